/*
 * Picks the Qt platform before the application object exists, using four environment variables and
 * three probes. choose depends only on the Environment and Probes it is given, so a test can
 * supply fake answers. currentEnvironment reads the real variables. systemProbes supplies the real
 * checks: opening an X connection, connecting to a Unix socket, and looking for Qt's Wayland
 * plugin file. When nothing fits, the Choice has an empty platform and a one-line reason that
 * combines an X part and a Wayland part.
 */
#include "VLDisplayPlatform.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cstring>

namespace VLDisplayPlatform {

namespace {

bool xcbConnects(const QByteArray &display)
{
    // xcb_connect hands back a connection object even when it fails, so its error flag decides the
    // result. The connection exists only for this test and is closed at once.
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool ok = connection && !xcb_connection_has_error(connection);
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

bool unixSocketAnswers(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    // sun_path must keep room for a terminating zero. The address was zero-filled, so the byte
    // after the copied path is already 0.
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // SOCK_CLOEXEC keeps the descriptor from leaking into child processes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect means something is listening on the socket. The socket is closed
    // without sending anything.
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

bool waylandPluginFound()
{
    QStringList folders;
    // Folders from QT_PLUGIN_PATH are searched first, then Qt's built-in plugins folder. Any
    // libqwayland-*.so file under a platforms subfolder counts as found.
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(path);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString waylandSocketPath(const Environment &environment)
{
    const QString name = QFile::decodeName(environment.waylandDisplay);
    if (name.isEmpty())
        return {};
    // An absolute name is used as it stands, even if XDG_RUNTIME_DIR is unset.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (environment.runtimeDir.isEmpty())
        return {};
    // Example: a name "wayland-0" with runtime folder "/tmp/rt" gives "/tmp/rt/wayland-0".
    return QFile::decodeName(environment.runtimeDir) + QLatin1Char('/') + name;
}

Choice choose(const Environment &environment, const Probes &probes)
{
    // A platform the user set is returned without any probing.
    if (!environment.qtPlatform.isEmpty())
        return {environment.qtPlatform, {}};
    // X is tried before Wayland, so where both answer, as under XWayland, the choice is xcb.
    if (!environment.display.isEmpty() && probes.xDisplayAnswers(environment.display))
        return {QByteArrayLiteral("xcb"), {}};
    const QString socket = waylandSocketPath(environment);
    const bool wayland = !socket.isEmpty() && probes.waylandSocketAnswers(socket);
    // Wayland needs both a socket that answers and the installed plugin.
    if (wayland && probes.waylandPluginInstalled())
        return {QByteArrayLiteral("wayland"), {}};

    const QString x = environment.display.isEmpty()
        ? QStringLiteral("DISPLAY is not set")
        : QStringLiteral("no X server answers on DISPLAY %1").arg(QString::fromLocal8Bit(environment.display));
    QString other;
    // The Wayland part of the reason names the first thing that failed: a missing plugin when the
    // socket answered, then an unset WAYLAND_DISPLAY, then an unset runtime folder, and finally a
    // silent socket.
    if (wayland)
        other = QStringLiteral("Qt's Wayland platform (Debian package qt6-wayland) is not installed");
    else if (environment.waylandDisplay.isEmpty())
        other = QStringLiteral("WAYLAND_DISPLAY is not set");
    else if (socket.isEmpty())
        other = QStringLiteral("XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY %1")
                    .arg(QString::fromLocal8Bit(environment.waylandDisplay));
    else
        other = QStringLiteral("no Wayland compositor answers on %1").arg(socket);
    return {{}, QStringLiteral("velora: no display to open a window on: %1, and %2\n").arg(x, other)};
}

Environment currentEnvironment()
{
    // The values are listed in the field order of Environment.
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_RUNTIME_DIR")};
}

Probes systemProbes()
{
    return {xcbConnects, unixSocketAnswers, waylandPluginFound};
}

} // namespace VLDisplayPlatform
