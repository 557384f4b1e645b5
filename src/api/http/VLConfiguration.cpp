/*
 * Holds the configuration used by the whole process in a function-local static and checks
 * addresses before they are used. Service bases must be https, or http on a loopback host, with no
 * user info, path, query or fragment. Site pages follow the same scheme rule but may carry a path
 * and a query. withoutUserInfo strips credentials by plain text search, so even an address that
 * cannot be parsed can be shown in a refusal.
 */
#include "VLConfiguration.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>

VLConfiguration &VLConfiguration::current()
{
    // Created on the first call; later calls return the same object.
    static VLConfiguration configuration;
    return configuration;
}

namespace {

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

QString userInfoRefusal()
{
    return QStringLiteral("the address may not hold a user or password");
}

} // namespace

QString VLConfiguration::withoutUserInfo(const QString &text)
{
    // By hand, not by QUrl: an address it cannot parse is shown too, and must lose its password
    // all the same. The user part ends at the last '@' before the path.
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    // With no scheme, the authority is taken from the start of the text.
    const qsizetype authority = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype authorityEnd = text.size();
    for (const QChar end : {u'/', u'?', u'#'}) {
        const qsizetype at = text.indexOf(end, authority);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    if (authorityEnd <= authority)
        return text;
    // The last '@' is used, so a password that itself holds '@' is removed whole.
    const qsizetype at = text.lastIndexOf(u'@', authorityEnd - 1);
    // No '@' within the authority (lastIndexOf gives -1 or an earlier one): nothing to strip.
    if (at < authority)
        return text;
    return text.left(authority) + text.mid(at + 1);
}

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
    // The text search also works when QUrl cannot parse the address or does not read an '@' as
    // user info.
    if (!url.userInfo().isEmpty() || withoutUserInfo(text) != text)
        return refuse(userInfoRefusal());
    if (!url.isValid() || url.host().isEmpty())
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
    if (!url.userInfo().isEmpty() || withoutUserInfo(text) != text)
        return refuse(userInfoRefusal());
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("not a valid URL"));
    if (!url.path().isEmpty() && url.path() != u"/")
        return refuse(QStringLiteral("a base URL has no path"));
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("a base URL has no query or fragment"));
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme == u"http") {
        const QString host = url.host();
        const QHostAddress address(host);
        // The same loopback test as isLoopbackHost.
        if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback()))
            return true;
        return refuse(QStringLiteral("http is allowed only on a loopback address; use https"));
    }
    return refuse(QStringLiteral("the scheme must be https"));
}
