#include "VLConfiguration.h"

#include <QHostAddress>
#include <QUrl>

VLConfiguration &VLConfiguration::current()
{
    static VLConfiguration configuration;
    return configuration;
}

namespace {

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

} // namespace

QStringList VLConfiguration::defaultDictionarySites()
{
    return {
        QStringLiteral("https://cn.bing.com/dict/"),     QStringLiteral("https://www.frdic.com/"),
        QStringLiteral("https://translate.google.com/"), QStringLiteral("https://dict.hjenglish.com/"),
        QStringLiteral("https://www.godic.net/"),        QStringLiteral("https://dictionary.goo.ne.jp/"),
    };
}

bool VLConfiguration::isAllowedSiteUrl(const QString &text, QString *why)
{
    const QUrl url(text, QUrl::StrictMode);
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return refuse(QStringLiteral("not a valid site address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme == u"http")
        return isLoopbackHost(url.host())
            ? true
            : refuse(QStringLiteral("http is allowed only on a loopback address; use https"));
    return refuse(QStringLiteral("the scheme must be https"));
}

bool VLConfiguration::isAllowedServiceUrl(const QString &text, QString *why)
{
    const QUrl url(text, QUrl::StrictMode);
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("not a valid URL"));
    if (!url.path().isEmpty() && url.path() != u"/")
        return refuse(QStringLiteral("a base URL has no path"));
    if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return refuse(QStringLiteral("a base URL has no query, fragment or user"));
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme == u"http") {
        const QString host = url.host();
        const QHostAddress address(host);
        if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback()))
            return true;
        return refuse(QStringLiteral("http is allowed only on a loopback address; use https"));
    }
    return refuse(QStringLiteral("the scheme must be https"));
}
