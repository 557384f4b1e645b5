#pragma once

#include "api/http/VLConfiguration.h"

#include <QStringList>

// The options of one run: the four service addresses, --help and --version.
struct VLCommandLine
{
    enum class Outcome {
        Run,          // start the application with `configuration`
        PrintAndExit, // print `message` to standard output, exit 0
        Refuse,       // print `message` to standard error, exit 2
    };

    Outcome outcome = Outcome::Run;
    QString message;
    VLConfiguration configuration;

    static VLCommandLine parse(const QStringList &arguments, const VLConfiguration &defaults);
    static QString versionText();
};
