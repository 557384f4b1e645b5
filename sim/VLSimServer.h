#pragma once

#include "VLSimTypes.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpServer;
struct VLSimReply;

// One host of the simulator: an HTTP server on 127.0.0.1. Every request becomes an
// exchange that stays open until it is answered, cut or the server closes; the request
// handler decides which, now or later.
class VLSimServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using RequestHandler = std::function<void(VLSimServer &, quint64 exchange, const QHttpServerRequest &)>;

    explicit VLSimServer(VLSimHost host, QObject *parent = nullptr);
    ~VLSimServer() override;

    VLSimHost host() const { return m_host; }
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }

    // Listens on 127.0.0.1; port 0 takes any free port.
    bool start(quint16 port, QString *error = nullptr);
    quint16 port() const { return m_port; }
    QString url() const; // "http://127.0.0.1:PORT"

    // Each ends the exchange; nothing happens when the client has gone meanwhile.
    void reply(quint64 exchange, const VLSimReply &reply);
    // Sends the status line, headers promising more body than follows, half the body, and
    // closes the connection.
    void cut(quint64 exchange, const VLSimReply &reply);
    // Closes the connection without sending anything.
    void drop(quint64 exchange);
    // The client's port of the exchange's connection; 0 once it is gone.
    quint16 clientPort(quint64 exchange) const;
    // Closes every connection still waiting for an answer.
    void closeAll();

Q_SIGNALS:
    // The client closed the connection of an exchange still waiting for its answer.
    void clientLeft(quint64 exchange);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Exchange
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        QMetaObject::Connection onDisconnect;
    };

    // The exchange if its client is still connected; it is removed from the table either way.
    std::optional<Exchange> take(quint64 exchange);

    VLSimHost m_host;
    RequestHandler m_handler;
    QTcpServer *m_tcpServer = nullptr;
    quint16 m_port = 0;
    quint64 m_lastExchange = 0;
    std::map<quint64, Exchange> m_exchanges;
};
