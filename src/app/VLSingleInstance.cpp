#include "VLSingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The running client answers within this time, or it is taken for hung.
constexpr int answerTimeoutMs = 5000;
// How long a start waits for another start that is taking over at the same moment.
constexpr int lockTimeoutMs = 10000;
constexpr char acknowledgement = '1';

// Held while a start looks for a running client and takes the socket, so that two starts at the
// same moment take turns. The kernel lets go of it when its holder ends, however it ends: a lock
// is never stale, and nothing is written or synced to the disk for it.
class StartLock
{
public:
    explicit StartLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
    }
    ~StartLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

    bool take(int timeoutMs)
    {
        if (m_fd < 0)
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
        return true;
    }

private:
    int m_fd;
};

// A folder only its owner can enter keeps others from the socket already; elsewhere the socket
// itself is made the user's own (which costs a temporary folder at every start).
bool isPrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return info.isDir() && info.ownerId() == ::geteuid() && !(info.permissions() & others);
}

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
    // A living holder is another start in the middle of this same step, which is quick. Not the
    // earlier versions' ".lock": they would take this empty file for a lock held.
    StartLock lock(m_serverName + QStringLiteral(".start"));
    const bool locked = lock.take(lockTimeoutMs);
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
    if (!isPrivateFolder(QFileInfo(m_serverName).absolutePath()))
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
