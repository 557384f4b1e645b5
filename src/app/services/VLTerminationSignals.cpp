#include "VLTerminationSignals.h"

#include "app/state/VLOpenWork.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write a byte; the event loop reads it and quits.
int signalSockets[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

bool VLTerminationSignals::install(QCoreApplication *application, std::function<void()> exit)
{
    if (!application || signalSockets[0] != -1)
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return false;
    ::fcntl(signalSockets[0], F_SETFL, O_NONBLOCK);
    if (!exit)
        exit = [] { QCoreApplication::exit(0); };
    auto *notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, application);
    // A signal that comes before the main loop runs (the credential store's bounded wait runs
    // a loop of its own) would be forgotten when the main loop starts: ask again until it ends.
    auto *again = new QTimer(application);
    again->setInterval(100);
    QObject::connect(again, &QTimer::timeout, application, exit);
    QObject::connect(application, &QCoreApplication::aboutToQuit, again, &QTimer::stop);
    auto ending = std::make_shared<bool>(false);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [again, exit, ending] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], bytes, sizeof bytes);
        // exit(), not quit(): a window that refuses to close (a question waiting for its
        // answer) must not keep the process alive; exit() also ends the modal loops.
        const auto end = [again, exit] {
            exit();
            again->start();
        };
        if (std::exchange(*ending, true)) {
            end();
            return;
        }
        VLOpenWork::shared()->finish(nullptr, nullptr, end);
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}
