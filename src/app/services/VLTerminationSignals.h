#pragma once

#include <functional>

class QCoreApplication;

// Ends the application through its event loop on SIGTERM and SIGINT (a session ending its
// clients, `kill`, a service manager, Ctrl+C), so that aboutToQuit runs and the settings are
// saved; the process then exits with status 0. What is being typed is saved first, as a focus
// loss would save it, for the page time-out at most; a second signal ends it at once. Install
// once, after the application exists.

namespace VLTerminationSignals {
// Returns false when the signals could not be taken over (they then end the process as before).
// `exit` ends the event loop (QCoreApplication::exit(0) when empty).
bool install(QCoreApplication *application, std::function<void()> exit = {});
} // namespace VLTerminationSignals
