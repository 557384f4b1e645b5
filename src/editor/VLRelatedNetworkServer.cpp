/*
 * Builds the dictionary site list from six fixed display names, pairing each name with the
 * configured address at the same position or, when the check refuses that address, the built-in
 * default at that position.
 */
#include "VLRelatedNetworkServer.h"

#include "api/http/VLConfiguration.h"

QList<VLRelatedNetworkServer> VLRelatedNetworkServer::createRelatedNetworkServerList()
{
    static const QStringList names{
        QStringLiteral("必应词典"), QStringLiteral("法语助手"), QStringLiteral("谷歌翻译"),
        QStringLiteral("沪江小d"),  QStringLiteral("迈迪德语"), QStringLiteral("goo辞书"),
    };
    const QStringList defaults = VLConfiguration::defaultDictionarySites();
    const QStringList configured = VLConfiguration::current().dictionarySites;
    QList<VLRelatedNetworkServer> list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The page shows inside our own window: an address on a plain channel is not taken.
        QString site = configured.value(i);
        if (!VLConfiguration::isAllowedSiteUrl(site))
            site = defaults.value(i);
        list.append(VLRelatedNetworkServer(names.at(i), site));
    }
    return list;
}
