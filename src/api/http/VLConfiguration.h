#pragma once

#include <QString>

// The hosts, sites and timings of the client, with their defaults in one place. Command-line
// options override them for one run; tests shorten the timings.
struct VLConfiguration
{
    QString mainHost = QStringLiteral("https://api.velora-translate.com");
    QString webHost = QStringLiteral("https://webapi.velora-translate.com");
    QString webSite = QStringLiteral("https://www.velora-translate.com");
    QString helpSite = QStringLiteral("https://help.velora-translate.com");

    // Seconds without any progress before a request gives up.
    double timeoutInterval = 500.0;
    // The same for the three reads of the start-up chain, which no window waits on yet.
    double startupTimeoutInterval = 30.0;
    // Service code of a reply that cannot be decoded.
    qint32 undecodableReplyCode = -1;
    // Pause between two progress polls, in milliseconds.
    int progressPollInterval = 0;

    static VLConfiguration &current();

    // The password and passport travel in requests: only https, or http on a loopback address.
    static bool isAllowedServiceUrl(const QString &url, QString *why = nullptr);
};
