#pragma once

#include <QString>
#include <QStringList>

// The hosts, sites and timings of the client, with their defaults in one place. Command-line
// options override them for one run; tests shorten the timings.
struct VLConfiguration
{
    QString mainHost = QStringLiteral("https://api.velora-translate.com");
    QString webHost = QStringLiteral("https://webapi.velora-translate.com");
    QString webSite = QStringLiteral("https://www.velora-translate.com");
    QString helpSite = QStringLiteral("https://help.velora-translate.com");
    // The dictionary sites of the memory query panel, in its combo box's order.
    QStringList dictionarySites = defaultDictionarySites();
    // Seconds a dictionary site may take to load before it is stopped.
    double dictionaryLoadTimeout = 20.0;

    // Seconds without any progress before a request gives up.
    double timeoutInterval = 500.0;
    // The same for the three reads of the start-up chain, which no window waits on yet.
    double startupTimeoutInterval = 30.0;
    // Service code of a reply that cannot be decoded.
    qint32 undecodableReplyCode = -1;
    // Pause between two progress polls, in milliseconds.
    int progressPollInterval = 0;
    // Seconds an idle connection may wait to be reused; an older one is closed.
    int reusableConnectionSeconds = 2;

    static VLConfiguration &current();

    // The password and passport travel in requests: only https, or http on a loopback address.
    static bool isAllowedServiceUrl(const QString &url, QString *why = nullptr);
    static QStringList defaultDictionarySites();
    // A page the application shows in its own window: https, or http on a loopback address.
    // Unlike a service base it may have a path and a query.
    static bool isAllowedSiteUrl(const QString &url, QString *why = nullptr);
    // The address with any user and password taken out, to be shown in a refusal.
    static QString withoutUserInfo(const QString &url);
};
