#pragma once

#include "KRBasicHTTPResponseObject.h"

#include <QHash>

#include <functional>
#include <memory>

// Finds a reply class by name, for the name rule of the requests. Every reply class is listed
// explicitly (registerAllReplies), so none can be dropped by the linker or forgotten silently.
class KRReplyRegistry
{
public:
    using Factory = std::function<std::unique_ptr<KRBasicHTTPResponseObject>()>;

    static KRReplyRegistry &shared();

    template <class Reply>
    void add()
    {
        static_assert(std::is_base_of_v<KRBasicHTTPResponseObject, Reply>);
        m_factories.insert(Reply::staticClassName(), [] { return std::make_unique<Reply>(); });
    }
    void add(const QString &name, Factory factory) { m_factories.insert(name, std::move(factory)); }

    bool contains(const QString &name) const { return m_factories.contains(name); }
    // Null when no reply class has that name.
    std::unique_ptr<KRBasicHTTPResponseObject> create(const QString &name) const;

private:
    KRReplyRegistry();
    QHash<QString, Factory> m_factories;
};

// Defined with the message classes: adds every reply class of the API.
void registerAllReplies(KRReplyRegistry &registry);
