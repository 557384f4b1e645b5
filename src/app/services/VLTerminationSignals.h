#pragma once

class QCoreApplication;

// Ends the application through its event loop on SIGTERM and SIGINT (a session ending its
// clients, `kill`, a service manager, Ctrl+C), so that aboutToQuit runs and the settings are
// saved; the process then exits with status 0. Install once, after the application exists.
namespace VLTerminationSignals {
// Returns false when the signals could not be taken over (they then end the process as before).
bool install(QCoreApplication *application);
} // namespace VLTerminationSignals
