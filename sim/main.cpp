// velora-sim: the local service simulator as a program of its own, for the demo and for
// benchmarks that must not count the simulator's work as the client's.

#include "VLSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends stay -1 until socketpair fills them; end 0 is watched by the event loop and end 1 is
// written by onSignal.
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, since write is async-signal-safe and Qt calls are not; a failed
// or short write is ignored.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop through a socket pair, the one safe way out of a
// signal handler.
bool quitOnSignals(QCoreApplication &app)
{
    // Fails before any handler is installed, so a false result leaves the default signal actions
    // in place.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    // The notifier is parented to app, which deletes it; its slot runs on the event loop, not
    // inside the signal handler.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // Disabled after the first byte, so a second Ctrl-C while quitting does not trigger
        // another read or quit.
        notifier->setEnabled(false);
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// An absent option leaves *port as the caller set it and succeeds; a value that is not an unsigned
// number or is above 65535, such as 70000 or -1, fails.
bool readPort(const QCommandLineParser &parser, const QString &option, quint16 *port)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velora-sim"));

    // Used only to show the default account and password in the help text.
    const VLSimOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local simulator of the Velora document-translation service. Listens on 127.0.0.1 only."));
    parser.addHelpOption();
    const QString mainPortOption = QStringLiteral("main-port");
    const QString webPortOption = QStringLiteral("web-port");
    const QString accountOption = QStringLiteral("account");
    const QString passwordOption = QStringLiteral("password");
    const QString randomOption = QStringLiteral("random-documents");
    parser.addOptions({
        {mainPortOption, QStringLiteral("Port of the main API host (default 0: any free port)."), QStringLiteral("N")},
        {webPortOption, QStringLiteral("Port of the web API host (default 0: any free port)."), QStringLiteral("N")},
        {accountOption, QStringLiteral("Name of the demo account (default \"%1\").").arg(defaults.demoAccount),
         QStringLiteral("NAME")},
        {passwordOption, QStringLiteral("Password of the demo account (default \"%1\").").arg(defaults.demoPassword),
         QStringLiteral("TEXT")},
        {randomOption,
         QStringLiteral(
             "Answer every translation with a document of random bytes (an archive that does not compress).")},
    });
    parser.process(app);

    quint16 mainPort = 0;
    quint16 webPort = 0;
    // Bad arguments end the program with status 2; failures to watch signals or to listen end it
    // with 1.
    if (!readPort(parser, mainPortOption, &mainPort) || !readPort(parser, webPortOption, &webPort)) {
        std::fputs("velora-sim: a port must be a number from 0 to 65535\n", stderr);
        return 2;
    }
    VLSimOptions options;
    if (parser.isSet(accountOption))
        options.demoAccount = parser.value(accountOption);
    if (parser.isSet(passwordOption))
        options.demoPassword = parser.value(passwordOption);
    options.randomDocuments = parser.isSet(randomOption);
    if (options.demoAccount.isEmpty()) {
        std::fputs("velora-sim: the account name must not be empty\n", stderr);
        return 2;
    }

    // Installed before the simulator starts, so an interrupt at any later point ends the event
    // loop and still reaches stop().
    if (!quitOnSignals(app)) {
        std::perror("velora-sim: cannot watch for signals");
        return 1;
    }

    VLSimulator simulator(options);
    QString error;
    if (!simulator.start(&error, mainPort, webPort)) {
        std::fprintf(stderr, "velora-sim: cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    // The two host URLs are printed on stdout and flushed at once, since stdout into a pipe is
    // fully buffered and a parent waiting for them would otherwise block.
    std::printf("main-host %s\nweb-host %s\n", qPrintable(simulator.mainHostUrl()), qPrintable(simulator.webHostUrl()));
    std::fflush(stdout);

    const int status = QCoreApplication::exec();
    // Runs once exec returns after quit, stopping the simulator before it is destroyed.
    simulator.stop();
    return status;
}
