/*
 * A singleton, built on first use, that maps reply class names to factories.
 */
#include "KRReplyRegistry.h"

KRReplyRegistry &KRReplyRegistry::shared()
{
    static KRReplyRegistry registry;
    return registry;
}

KRReplyRegistry::KRReplyRegistry()
{
    // The envelope is listed first; a later registration under the same name replaces it.
    add<KRBasicHTTPResponseObject>();
    registerAllReplies(*this);
}

std::unique_ptr<KRBasicHTTPResponseObject> KRReplyRegistry::create(const QString &name) const
{
    const auto it = m_factories.constFind(name);
    return it == m_factories.constEnd() ? nullptr : (*it)();
}
