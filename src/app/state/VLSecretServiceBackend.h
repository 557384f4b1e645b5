#pragma once

#include "VLSecretBackend.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class QDBusMessage;

// The secret service's own client over the session bus, with a plain session: the secret
// crosses the bus as it stands, which spares the key exchange and the crypto library it needs
// at every start. The bus is the user's own (its other clients could ask the service for the
// same item), and the service still keeps the item encrypted on disk.
//
// Where the service refuses a plain session, or no service answers, every call goes to the
// keychain library instead. Items carry the library's attributes, so each finds what the other
// kept.
class VLSecretServiceBackend final : public VLSecretBackend
{
public:
    // On the session bus, connected at the first read (which goes out after start-up's first
    // request).
    explicit VLSecretServiceBackend(QString service);
    // On another bus or under another name: for tests.
    VLSecretServiceBackend(QString service, const QDBusConnection &bus, QString busName);
    ~VLSecretServiceBackend() override;

    void read(const QStringList &items, std::function<void(bool, Values)> done) override;
    void write(const QString &item, const std::optional<QString> &value, std::function<void(bool)> done) override;

    // Whether the calls went to the keychain library (after the first read).
    bool fellBack() const { return m_fallback != nullptr; }

private:
    using Paths = QList<QDBusObjectPath>;

    QDBusConnection &bus();
    void call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments,
              std::function<void(const QDBusMessage &)> then);
    void search(const QString &item, std::function<void(bool ok, Paths unlocked, Paths locked)> then);
    void unlock(const Paths &objects, std::function<void(bool ok, Paths unlocked)> then);
    void prompt(const QDBusObjectPath &prompt, std::function<void(bool completed, QVariant result)> then);
    void storeItem(const QString &item, const QString &value, const QString &collection, bool retried,
                   std::function<void(bool)> done);
    void createDefaultCollection(std::function<void(bool ok, QString collection)> then);
    void removeItem(const QString &item, std::function<void(bool)> done);
    static void registerTypes();
    void deleteItems(const Paths &items, std::function<void(bool)> done);

    const QString m_service;
    std::optional<QDBusConnection> m_bus;
    const QString m_busName;
    QDBusObjectPath m_session;
    std::unique_ptr<VLSecretBackend> m_fallback;
    // Owns the pending calls and prompts: none answers after the backend is gone.
    std::unique_ptr<QObject> m_context;
};
