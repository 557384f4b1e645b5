/*
 * Decides from scheme, host and path alone whether the dictionary view may open a URL; anything no
 * rule allows is refused.
 */
#include "VLDictionaryUrlPolicy.h"

#include <QHostAddress>
#include <QUrl>

namespace VLDictionaryUrlPolicy {

bool mayNavigate(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // about URLs have no host, so they are decided by path before the host test.
    if (scheme == u"about")
        return url.path() == u"blank" || url.path() == u"srcdoc";
    const QString host = url.host();
    if (host.isEmpty())
        return false;
    if (scheme == u"https")
        return true;
    if (scheme == u"http") {
        if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
            return true;
        const QHostAddress address(host);
        // Only a literal loopback address passes; any other host name builds a null QHostAddress
        // and is refused.
        return !address.isNull() && address.isLoopback();
    }
    return false;
}

} // namespace VLDictionaryUrlPolicy
