#include "VLSingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// The running client answers within this time, or it is taken for hung.
constexpr int answerTimeoutMs = 5000;
// How long a start waits for another start that is taking over at the same moment.
constexpr int lockTimeoutMs = 10000;
constexpr char acknowledgement = '1';

} // namespace

VLSingleInstance::VLSingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

VLSingleInstance::~VLSingleInstance()
{
    if (m_server)
        m_server->close();
}

QString VLSingleInstance::defaultServerName()
{
    // The runtime folder is the user's own (0700) and ends with the session.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/com.kestro.Velora.instance");
}

VLSingleInstance::Start VLSingleInstance::start(const QStringList &arguments)
{
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    // A lock whose holder died is stale and taken over; a living holder is another start in
    // the middle of this same step, which is quick.
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(lockTimeoutMs);
    switch (handOver(arguments)) {
    case HandOver::Done: return Start::HandedOver;
    case HandOver::NoAnswer: return Start::NoAnswer;
    case HandOver::NobodyListens: break;
    }
    if (!locked)
        qWarning("VLSingleInstance: the instance lock could not be taken; starting anyway");
    // Nobody answers at the socket: whatever lies there is left from a crash.
    if (!listen())
        qWarning("VLSingleInstance: %s; a second start will not find this client", qPrintable(m_server->errorString()));
    return Start::Primary;
}

VLSingleInstance::HandOver VLSingleInstance::handOver(const QStringList &arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(answerTimeoutMs))
        return socket.error() == QLocalSocket::SocketTimeoutError ? HandOver::NoAnswer : HandOver::NobodyListens;
    QByteArray request;
    {
        QDataStream writer(&request, QIODevice::WriteOnly);
        writer << arguments;
    }
    QDataStream out(&socket);
    out << request;
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return HandOver::NoAnswer;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return HandOver::NoAnswer;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement ? HandOver::Done : HandOver::NoAnswer;
}

bool VLSingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        if (m_server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            if (socket->bytesAvailable() > 0)
                readRequest(socket);
        }
    });
    return true;
}

void VLSingleInstance::readRequest(QLocalSocket *socket)
{
    QDataStream stream(socket);
    stream.startTransaction();
    QByteArray request;
    stream >> request;
    if (!stream.commitTransaction())
        return; // the rest is still on its way
    QStringList arguments;
    QDataStream reader(request);
    reader >> arguments;
    socket->putChar(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT activated(arguments);
}
