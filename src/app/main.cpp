/*
 * Parses the command line before any application object exists. Help, version or refusal text is
 * printed and the process exits. Otherwise the parsed configuration is installed and the
 * application is named.
 */
#include "VLCommandLine.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Options are read before the application exists: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const VLCommandLine commandLine = VLCommandLine::parse(arguments, VLConfiguration::current());
    switch (commandLine.outcome) {
    case VLCommandLine::Outcome::PrintAndExit:
        std::fputs(qPrintable(commandLine.message), stdout);
        return 0;
    // Refused command lines exit with status 2; printed messages exit with 0.
    case VLCommandLine::Outcome::Refuse:
        std::fputs(qPrintable(commandLine.message), stderr);
        return 2;
    case VLCommandLine::Outcome::Run:
        break;
    }
    // Stored before the application object is created, so that everything built after it reads the
    // parsed options.
    VLConfiguration::current() = commandLine.configuration;

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestro"));
    QApplication::setApplicationName(QStringLiteral("Velora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral(VELORA_VERSION));

    std::fputs("Velora: the application windows are not part of this build yet.\n", stderr);
    return 0;
}
