/*
 * Serves one simulated host over HTTP on the loopback address and keeps each request as a numbered
 * exchange until it is answered, cut, dropped or abandoned. handleRequest files the exchange
 * before passing it to the request handler, which may answer at once or later by id. take removes
 * an exchange from the table and detaches its disconnect watch. After that, a client leaving no
 * longer raises clientLeft for an exchange that has already ended.
 */
#include "VLSimServer.h"

#include "VLSimReply.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTcpServer>

namespace {

// Maps a numeric status to Qt's enum by checking the enum's known values; an unknown number such
// as 299 is logged and sent as 500.
QHttpServerResponder::StatusCode statusCode(int status)
{
    // Qt's responder knows only its own status codes and fails on any other.
    const QMetaEnum known = QMetaEnum::fromType<QHttpServerResponder::StatusCode>();
    if (known.valueToKey(status) == nullptr) {
        qWarning("velora-sim: HTTP status %d is not supported; sending 500", status);
        return QHttpServerResponder::StatusCode::InternalServerError;
    }
    return static_cast<QHttpServerResponder::StatusCode>(status);
}

} // namespace

VLSimServer::VLSimServer(VLSimHost host, QObject *parent) : QAbstractHttpServer(parent), m_host(host) {}

VLSimServer::~VLSimServer()
{
    closeAll();
}

bool VLSimServer::start(quint16 port, QString *error)
{
    // A second call keeps the running listener and ignores the new port.
    if (m_tcpServer)
        return true;
    auto *tcpServer = new QTcpServer(this);
    if (!tcpServer->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = tcpServer->errorString();
        delete tcpServer;
        return false;
    }
    m_tcpServer = tcpServer;
    // With port 0 the system picks the port, so it is read back from the listener rather than
    // taken from the argument.
    m_port = tcpServer->serverPort();
    bind(tcpServer);
    return true;
}

QString VLSimServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool VLSimServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Ids start at 1 and are never reused, so a late answer for a finished exchange finds nothing
    // in the table.
    const quint64 id = ++m_lastExchange;
    // A client that gives up takes its waiting exchange with it.
    const QMetaObject::Connection onDisconnect = connect(socket, &QTcpSocket::disconnected, this, [this, id] {
        m_exchanges.erase(id);
        Q_EMIT clientLeft(id);
    });
    // The exchange must be filed before the handler runs, because the handler may answer
    // synchronously and reply() looks it up by id.
    m_exchanges.emplace(id,
                        Exchange{std::make_unique<QHttpServerResponder>(makeResponder(request, socket)), socket,
                                 onDisconnect});
    if (m_handler)
        m_handler(*this, id, request);
    else
        reply(id, VLSimReply::raw(404, VLSimReply::jsonContentType(), QByteArrayLiteral("{}")));
    // Returning true claims every request, which is why missingHandler is not reached.
    return true;
}

void VLSimServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Not reached: handleRequest takes every request.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

std::optional<VLSimServer::Exchange> VLSimServer::take(quint64 exchange)
{
    const auto it = m_exchanges.find(exchange);
    if (it == m_exchanges.end())
        return std::nullopt;
    Exchange taken = std::move(it->second);
    m_exchanges.erase(it);
    // Once an exchange is taken its end is final; without this, a later disconnect would emit
    // clientLeft for an answered exchange.
    disconnect(taken.onDisconnect);
    // A socket deleted or already closed means the client left, so nothing may be written.
    if (!taken.socket || taken.socket->state() != QAbstractSocket::ConnectedState)
        return std::nullopt;
    return taken;
}

void VLSimServer::reply(quint64 exchange, const VLSimReply &reply)
{
    std::optional<Exchange> taken = take(exchange);
    if (!taken)
        return;
    taken->responder->write(reply.body, {{QByteArrayLiteral("Content-Type"), reply.contentType}},
                            statusCode(reply.status));
}

void VLSimServer::cut(quint64 exchange, const VLSimReply &reply)
{
    std::optional<Exchange> taken = take(exchange);
    if (!taken)
        return;
    QHttpServerResponder &responder = *taken->responder;
    responder.writeStatusLine(statusCode(reply.status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    // For a 100-byte body the header promises 164 bytes and only 50 follow, so the client sees a
    // short body.
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size() + 64));
    responder.writeBody(reply.body.left(reply.body.size() / 2));
    // A graceful close sends what was written first; an abort would drop it.
    taken->socket->disconnectFromHost();
}

void VLSimServer::drop(quint64 exchange)
{
    if (std::optional<Exchange> taken = take(exchange))
        taken->socket->disconnectFromHost();
}

quint16 VLSimServer::clientPort(quint64 exchange) const
{
    const auto it = m_exchanges.find(exchange);
    // Answered, cut, dropped or abandoned exchanges are no longer in the table, so their port
    // reads as 0.
    return it != m_exchanges.end() && it->second.socket ? it->second.socket->peerPort() : 0;
}

void VLSimServer::closeAll()
{
    std::map<quint64, Exchange> waiting;
    // The table is emptied before any socket is aborted, so any reply or clientLeft reached during
    // the aborts finds nothing; the watches are detached first, so no clientLeft is emitted.
    waiting.swap(m_exchanges);
    for (auto &[id, exchange] : waiting) {
        disconnect(exchange.onDisconnect);
        if (exchange.socket)
            exchange.socket->abort();
    }
}
