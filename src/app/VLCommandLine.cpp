/*
 * Turns the program's arguments into one of three outcomes: run with a configuration, print and
 * exit, or refuse with a message. One table of the four URL options supplies both the parser's
 * options and, by the same index, the configuration field that each value is written to through a
 * member pointer. Help wins over version, both win over a stray positional argument, and URL
 * values are checked only after all of those.
 */
#include "VLCommandLine.h"

#include <QCommandLineParser>

namespace {

// One URL option: its long name, its help text and the VLConfiguration field its value goes into.
struct UrlOption
{
    const char *name;
    const char *description;
    QString VLConfiguration::*field;
};

const UrlOption urlOptions[] = {
    {"main-host", "Base URL of the main API host.", &VLConfiguration::mainHost},
    {"web-host", "Base URL of the web API host.", &VLConfiguration::webHost},
    {"web-site", "Base URL of the product web site.", &VLConfiguration::webSite},
    {"help-site", "Base URL of the help site.", &VLConfiguration::helpSite},
};

} // namespace

QString VLCommandLine::versionText()
{
    return QStringLiteral("Velora %1").arg(QStringLiteral(VELORA_VERSION));
}

VLCommandLine VLCommandLine::parse(const QStringList &arguments, const VLConfiguration &defaults)
{
    VLCommandLine result;
    result.configuration = defaults;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velora, the desktop client of the document-translation service."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // Built in the order of urlOptions, so options[i] and urlOptions[i] describe the same option
    // in the loop below.
    QList<QCommandLineOption> options;
    for (const UrlOption &option : urlOptions) {
        options.append(QCommandLineOption(QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                                          QStringLiteral("URL")));
        parser.addOption(options.last());
    }

    // The parser names the program by a placeholder before the application exists, and by
    // however it was started after: the usage line says "velora" either way.
    QString helpText = parser.helpText();
    helpText.replace(0, helpText.indexOf(u'\n'), QStringLiteral("Usage: velora [options]"));
    // Marks the result refused with the message and returns a copy, so each failing check ends
    // parse in one statement.
    auto refuse = [&result](const QString &message) {
        result.outcome = Outcome::Refuse;
        result.message = message;
        return result;
    };

    if (!parser.parse(arguments))
        return refuse(parser.errorText() + u'\n' + helpText);
    if (parser.isSet(help)) {
        result.outcome = Outcome::PrintAndExit;
        result.message = helpText;
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = Outcome::PrintAndExit;
        result.message = versionText() + u'\n';
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument: %1\n")
                          .arg(VLConfiguration::withoutUserInfo(parser.positionalArguments().first())));

    // The first refused URL ends parsing, with the outcome Refuse, even though fields of earlier
    // options may already be set in the returned configuration.
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (!parser.isSet(options[i]))
            continue;
        QString url = parser.value(options[i]).trimmed();
        // Trailing slashes are dropped before the check and before the value is stored, so "
        // host// " becomes "host".
        while (url.endsWith(u'/'))
            url.chop(1);
        QString why;
        if (!VLConfiguration::isAllowedServiceUrl(url, &why))
            return refuse(
                QStringLiteral("--%1 %2 is refused: %3.\n")
                    .arg(QString::fromLatin1(urlOptions[i].name), VLConfiguration::withoutUserInfo(url), why));
        result.configuration.*urlOptions[i].field = url;
    }
    return result;
}
