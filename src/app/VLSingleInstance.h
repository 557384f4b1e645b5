#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;

// One client per user session. The first start listens on a local socket in the user's runtime
// folder; a later start hands its arguments to it and ends. A socket left by a client that
// crashed is taken over. A lock on a file beside it, held for that step alone, keeps two starts
// at the same moment from both taking over.
class VLSingleInstance final : public QObject
{
    Q_OBJECT
public:
    enum class Start {
        Primary,    // this process is the client; activated() reports later starts
        HandedOver, // a running client took the arguments: end with status 0
        NoAnswer,   // a client runs but did not answer: end with an error
    };

    // `serverName` is a socket path; the default lies in the user's runtime folder.
    explicit VLSingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~VLSingleInstance() override;

    Start start(const QStringList &arguments);
    QString serverName() const { return m_serverName; }

    static QString defaultServerName();

Q_SIGNALS:
    // A later start's arguments; the running client brings its window forward.
    void activated(const QStringList &arguments);

private:
    enum class HandOver { Done, NobodyListens, NoAnswer };
    HandOver handOver(const QStringList &arguments) const;
    bool listen();
    void readRequest(class QLocalSocket *socket);

    QString m_serverName;
    QPointer<QLocalServer> m_server;
};
