#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Which of Qt's platforms the client starts on, chosen before the application is made: Qt
// aborts the process when the platform it was given cannot start.
//
// The round widget places itself, docks and stays above other windows, which an X server
// lets a client do (also a Wayland compositor's, XWayland, as far as it goes); Wayland does
// not. So: the platform the user set, else X11 wherever an X display answers, else Wayland,
// else nothing, with the reason.
namespace VLDisplayPlatform {

struct Environment
{
    QByteArray qtPlatform;     // QT_QPA_PLATFORM
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray runtimeDir;     // XDG_RUNTIME_DIR
};

// What is asked of the system, as functions so that a test gives the answers.
struct Probes
{
    // Whether an X server answers on the display.
    std::function<bool(const QByteArray &display)> xDisplayAnswers;
    // Whether a Wayland compositor listens on the socket (a path).
    std::function<bool(const QString &socket)> waylandSocketAnswers;
    // Whether Qt's Wayland platform plugin is installed.
    std::function<bool()> waylandPluginInstalled;
};

struct Choice
{
    // The platform to start on; empty when the client cannot start.
    QByteArray platform;
    // Why the client cannot start: one line, for standard error.
    QString reason;
    bool canStart() const { return !platform.isEmpty(); }
};

Choice choose(const Environment &environment, const Probes &probes);

// The socket WAYLAND_DISPLAY names: a path as it stands, a name in XDG_RUNTIME_DIR; empty when
// none is named.
QString waylandSocketPath(const Environment &environment);

Environment currentEnvironment();
Probes systemProbes();

} // namespace VLDisplayPlatform
