/*
 * Speaks the freedesktop Secret Service protocol over D-Bus directly. A read opens a plain session
 * once (kept in m_session, which later reads and every write need), searches each item by its
 * "user" and "server" attributes side by side, unlocks locked matches through the service's
 * prompts and fetches all the secrets in one GetSecrets call. A write creates or replaces the item
 * in the default collection; a removal searches, unlocks and deletes. Once the service refuses the
 * session, every later read and write goes to a VLQtKeychainBackend. Replies are received through
 * m_context, so none arrive after the backend is gone.
 */
#include "VLSecretServiceBackend.h"

#include "VLQtKeychainBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString collectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString defaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");
// The path the service gives back where no prompt is needed; an empty path is treated the same way
// throughout.
const QString noPrompt = QStringLiteral("/");

// A call that takes longer is taken as failed (prompts, which wait for the user, are not
// calls: they answer with a signal).
constexpr int callTimeoutMs = 10000;

// The protocol's secret structure. Parameters stay empty for the plain session, and the two stream
// operators keep the field order of the D-Bus signature.
struct Secret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Secret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Secret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

using Secrets = QMap<QDBusObjectPath, Secret>;
using Attributes = QMap<QString, QString>;

// Any message that is not a method reply, an error reply included, counts as failed.
bool isError(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

// Errors that mean the object is not there: deleteItems counts them as deleted, and storeItem
// makes the default collection after one.
bool isNoSuchObject(const QDBusMessage &reply)
{
    return reply.errorName() == u"org.freedesktop.Secret.Error.NoSuchObject"
        || reply.errorName() == u"org.freedesktop.DBus.Error.UnknownObject"
        || reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod";
}

// Returns a default T (empty path or list) when the reply has too few arguments, as error replies
// do, so callers see "nothing" rather than reading out of range.
template <class T>
T argumentAt(const QDBusMessage &reply, int index)
{
    const QVariantList arguments = reply.arguments();
    return index < arguments.size() ? qdbus_cast<T>(arguments.at(index)) : T();
}

// What the keychain library looks an item up by; it writes "type" and the schema name too.
Attributes lookupAttributes(const QString &service, const QString &item)
{
    return {{QStringLiteral("user"), item}, {QStringLiteral("server"), service}};
}

// Waits for one prompt's answer, the Completed signal of its object.
class PromptWaiter : public QObject
{
    Q_OBJECT
public:
    // Parented to m_context, so a pending waiter goes with the backend and its callback never runs
    // afterwards.
    PromptWaiter(QObject *parent, std::function<void(bool, QVariant)> then) : QObject(parent), m_then(std::move(then))
    {
    }

    void answer(bool completed, const QVariant &result)
    {
        // std::exchange makes `then` run at most once, even when both the Completed signal and a
        // failed Prompt call answer.
        if (auto then = std::exchange(m_then, nullptr))
            then(completed, result);
        deleteLater();
    }

public Q_SLOTS:
    // A dismissed prompt answers as not completed.
    void completed(bool dismissed, const QDBusVariant &result) { answer(!dismissed, result.variant()); }

private:
    std::function<void(bool, QVariant)> m_then;
};

} // namespace

Q_DECLARE_METATYPE(Secret)

VLSecretServiceBackend::VLSecretServiceBackend(QString service)
    : m_service(std::move(service))
    , m_busName(QStringLiteral("org.freedesktop.secrets"))
    , m_context(std::make_unique<QObject>())
{
    registerTypes();
}

// Uses the given connection and bus name instead of the session bus and the standard service name.
VLSecretServiceBackend::VLSecretServiceBackend(QString service, const QDBusConnection &bus, QString busName)
    : m_service(std::move(service)), m_bus(bus), m_busName(std::move(busName)), m_context(std::make_unique<QObject>())
{
    registerTypes();
}

VLSecretServiceBackend::~VLSecretServiceBackend() = default;

QDBusConnection &VLSecretServiceBackend::bus()
{
    // The session bus is taken at first use when no connection was given.
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

void VLSecretServiceBackend::registerTypes()
{
    // The static initializer registers the D-Bus types once per process, however many backends are
    // built.
    static const bool registered = [] {
        qDBusRegisterMetaType<Secret>();
        qDBusRegisterMetaType<Secrets>();
        qDBusRegisterMetaType<Attributes>();
        return true;
    }();
    Q_UNUSED(registered);
}

void VLSecretServiceBackend::call(const QString &path, const QString &interface, const QString &method,
                                  const QVariantList &arguments, std::function<void(const QDBusMessage &)> then)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_busName, path, interface, method);
    message.setArguments(arguments);
    // The watcher is parented to m_context; deleteLater postpones its deletion, so the reply can
    // still be read in the handler.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(message, callTimeoutMs), m_context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(), [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->reply());
    });
}

void VLSecretServiceBackend::read(const QStringList &items, std::function<void(bool, Values)> done)
{
    // After a refused session all reads go to the keychain library.
    if (m_fallback) {
        m_fallback->read(items, std::move(done));
        return;
    }
    // The session of an earlier read is reused, so OpenSession is sent only while none is held.
    const bool needSession = m_session.path().isEmpty();
    if (needSession && !bus().isConnected()) {
        done(false, {});
        return;
    }
    // The session and the searches go out side by side (a search needs no session); the
    // secrets come in one call once all are back.
    struct Reading
    {
        qsizetype pending = 0;
        bool failed = false;
        bool refused = false;
        QHash<QString, QString> itemOfPath;
        Paths found;
        Paths locked;
        std::function<void(bool, Values)> done;
    };
    auto reading = std::make_shared<Reading>();
    // One count per search, plus one for the session when it is opened: two items without a
    // session give 3, and only the last answer goes on.
    reading->pending = items.size() + (needSession ? 1 : 0);
    reading->done = std::move(done);
    // Only reached with no items and a session held; with no items and no session the session is
    // still opened and fetch answers empty.
    if (reading->pending == 0) {
        reading->done(true, {});
        return;
    }

    // Each returned path is mapped back to its item through itemOfPath; a failed GetSecrets fails
    // the whole read.
    auto fetch = [this, reading] {
        if (reading->found.isEmpty()) {
            reading->done(true, {});
            return;
        }
        call(servicePath, serviceInterface, QStringLiteral("GetSecrets"),
             {QVariant::fromValue(reading->found), QVariant::fromValue(m_session)},
             [reading](const QDBusMessage &reply) {
                 if (isError(reply)) {
                     reading->done(false, {});
                     return;
                 }
                 Values values;
                 const auto secrets = argumentAt<Secrets>(reply, 0);
                 for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
                     values.insert(reading->itemOfPath.value(it.key().path()), QString::fromUtf8(it->value));
                 reading->done(true, std::move(values));
             });
    };
    auto answered = [this, reading, items, fetch] {
        if (--reading->pending > 0)
            return;
        // A refused session outranks a failed search: the fallback is made, kept, and asked for
        // all the items again.
        if (reading->refused) {
            m_fallback = std::make_unique<VLQtKeychainBackend>(m_service);
            m_fallback->read(items, std::move(reading->done));
            return;
        }
        if (reading->failed) {
            reading->done(false, {});
            return;
        }
        if (reading->locked.isEmpty()) {
            fetch();
            return;
        }
        // Whether the unlock succeeded is not checked here: only the paths it reports as unlocked
        // are fetched.
        unlock(reading->locked, [reading, fetch](bool, const Paths &unlocked) {
            // What stays locked (the user dismissed the prompt) reads as not there.
            for (const QDBusObjectPath &path : unlocked)
                reading->found.append(path);
            fetch();
        });
    };
    if (needSession) {
        // The "plain" algorithm takes an empty string as input; the session path comes back as the
        // second argument.
        call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))},
             [this, reading, answered](const QDBusMessage &reply) {
                 const auto session = argumentAt<QDBusObjectPath>(reply, 1);
                 if (isError(reply) || session.path().isEmpty())
                     reading->refused = true;
                 else
                     m_session = session;
                 answered();
             });
    }
    for (const QString &item : items) {
        // A failed search fails the read, but its count is still taken, so the other answers are
        // still awaited.
        search(item, [reading, item, answered](bool ok, const Paths &unlocked, const Paths &locked) {
            reading->failed = reading->failed || !ok;
            // The first item that can be read is the one the keychain library would read.
            const Paths &from = unlocked.isEmpty() ? locked : unlocked;
            if (!from.isEmpty()) {
                reading->itemOfPath.insert(from.first().path(), item);
                (unlocked.isEmpty() ? reading->locked : reading->found).append(from.first());
            }
            answered();
        });
    }
}

void VLSecretServiceBackend::search(const QString &item, std::function<void(bool, Paths, Paths)> then)
{
    call(servicePath, serviceInterface, QStringLiteral("SearchItems"),
         {QVariant::fromValue(lookupAttributes(m_service, item))}, [then = std::move(then)](const QDBusMessage &reply) {
             // SearchItems answers the unlocked paths, then the locked ones; on an error both read
             // as empty.
             then(!isError(reply), argumentAt<Paths>(reply, 0), argumentAt<Paths>(reply, 1));
         });
}

void VLSecretServiceBackend::unlock(const Paths &objects, std::function<void(bool, Paths)> then)
{
    call(servicePath, serviceInterface, QStringLiteral("Unlock"), {QVariant::fromValue(objects)},
         [this, then = std::move(then)](const QDBusMessage &reply) mutable {
             if (isError(reply)) {
                 then(false, {});
                 return;
             }
             // The reply holds the paths unlocked at once and a prompt path; with a prompt, the
             // unlocked paths come back as the prompt's result.
             const auto promptPath = argumentAt<QDBusObjectPath>(reply, 1);
             if (promptPath.path() == noPrompt || promptPath.path().isEmpty()) {
                 then(true, argumentAt<Paths>(reply, 0));
                 return;
             }
             prompt(promptPath, [then = std::move(then)](bool completed, const QVariant &result) {
                 // A dismissed prompt reports nothing unlocked.
                 then(completed, completed ? qdbus_cast<Paths>(result) : Paths());
             });
         });
}

// The Completed signal is subscribed to before Prompt is called, so an answer that comes quickly
// is not missed; a failed subscription answers not completed at once.
void VLSecretServiceBackend::prompt(const QDBusObjectPath &prompt, std::function<void(bool, QVariant)> then)
{
    auto *waiter = new PromptWaiter(m_context.get(), std::move(then));
    // Only the service's own Completed counts: the bus matches the sender to its name.
    if (!bus().connect(m_busName, prompt.path(), promptInterface, QStringLiteral("Completed"), waiter,
                       SLOT(completed(bool, QDBusVariant)))) {
        waiter->answer(false, {});
        return;
    }
    // No window of ours to put the prompt over: the service places it itself.
    call(prompt.path(), promptInterface, QStringLiteral("Prompt"), {QString()},
         [waiter = QPointer(waiter)](const QDBusMessage &reply) {
             if (waiter && isError(reply))
                 waiter->answer(false, {});
         });
}

void VLSecretServiceBackend::write(const QString &item, const std::optional<QString> &value,
                                   std::function<void(bool)> done)
{
    if (m_fallback) {
        m_fallback->write(item, value, std::move(done));
        return;
    }
    // A session opened by an earlier read is needed; without one the write fails.
    if (m_session.path().isEmpty()) {
        done(false);
        return;
    }
    if (value)
        storeItem(item, *value, defaultCollection, false, std::move(done));
    else
        removeItem(item, std::move(done));
}

void VLSecretServiceBackend::storeItem(const QString &item, const QString &value, const QString &collection,
                                       bool retried, std::function<void(bool)> done)
{
    Attributes attributes = lookupAttributes(m_service, item);
    // Beside the lookup attributes, "type" and the schema name are written as the keychain library
    // writes them.
    attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
    attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
    const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Item.Label"), m_service},
                                 {QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                                  QVariant::fromValue(attributes)}};
    // The value goes as UTF-8 bytes; the read decodes them the same way.
    const Secret secret{m_session, {}, value.toUtf8(), QStringLiteral("text/plain")};
    // The last argument asks the service to replace an item with the same attributes instead of
    // adding a second.
    call(collection, collectionInterface, QStringLiteral("CreateItem"), {properties, QVariant::fromValue(secret), true},
         [this, item, value, collection, retried, done = std::move(done)](const QDBusMessage &reply) mutable {
             if (!isError(reply)) {
                 const auto promptPath = argumentAt<QDBusObjectPath>(reply, 1);
                 if (promptPath.path() == noPrompt || promptPath.path().isEmpty())
                     done(true);
                 else
                     prompt(promptPath,
                            [done = std::move(done)](bool completed, const QVariant &) { done(completed); });
                 return;
             }
             // After one retry any error is final, so a locked or missing collection cannot loop.
             if (retried) {
                 done(false);
             } else if (reply.errorName() == u"org.freedesktop.Secret.Error.IsLocked") {
                 // A locked collection is unlocked, then the item is stored once more.
                 unlock({QDBusObjectPath(collection)},
                        [this, item, value, collection, done = std::move(done)](bool ok, const Paths &) mutable {
                            if (ok)
                                storeItem(item, value, collection, true, std::move(done));
                            else
                                done(false);
                        });
             } else if (isNoSuchObject(reply) && collection == defaultCollection) {
                 // A user who never had a keyring: make the default one, as the library does.
                 createDefaultCollection(
                     [this, item, value, done = std::move(done)](bool ok, const QString &created) mutable {
                         if (ok)
                             storeItem(item, value, created, true, std::move(done));
                         else
                             done(false);
                     });
             } else {
                 done(false);
             }
         });
}

void VLSecretServiceBackend::createDefaultCollection(std::function<void(bool, QString)> then)
{
    const QVariantMap properties{
        {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Default keyring")}};
    // Asks for the collection under the alias "default", so it answers later writes to
    // defaultCollection.
    call(servicePath, serviceInterface, QStringLiteral("CreateCollection"), {properties, QStringLiteral("default")},
         [this, then = std::move(then)](const QDBusMessage &reply) mutable {
             if (isError(reply)) {
                 then(false, {});
                 return;
             }
             const auto created = argumentAt<QDBusObjectPath>(reply, 0);
             const auto promptPath = argumentAt<QDBusObjectPath>(reply, 1);
             // Without a prompt the new path is the first argument; "/" or an empty path there
             // means nothing was made.
             if (promptPath.path() == noPrompt || promptPath.path().isEmpty()) {
                 then(!created.path().isEmpty() && created.path() != noPrompt, created.path());
                 return;
             }
             prompt(promptPath, [then = std::move(then)](bool completed, const QVariant &result) {
                 // With a prompt, the path of the created collection comes back as the prompt's
                 // result.
                 const QString path = qdbus_cast<QDBusObjectPath>(result).path();
                 then(completed && !path.isEmpty() && path != noPrompt, path);
             });
         });
}

void VLSecretServiceBackend::removeItem(const QString &item, std::function<void(bool)> done)
{
    search(item, [this, done = std::move(done)](bool ok, const Paths &unlocked, const Paths &locked) mutable {
        if (!ok) {
            done(false);
            return;
        }
        // Locked matches are unlocked first, then deleted together with the ones already unlocked;
        // a failed unlock fails the removal.
        if (locked.isEmpty()) {
            deleteItems(unlocked, std::move(done));
            return;
        }
        unlock(locked, [this, unlocked, done = std::move(done)](bool ok, const Paths &nowUnlocked) mutable {
            if (!ok) {
                done(false);
                return;
            }
            deleteItems(unlocked + nowUnlocked, std::move(done));
        });
    });
}

void VLSecretServiceBackend::deleteItems(const Paths &items, std::function<void(bool)> done)
{
    // Nothing to delete counts as removed.
    if (items.isEmpty()) {
        done(true);
        return;
    }
    struct Deleting
    {
        qsizetype pending = 0;
        bool failed = false;
        std::function<void(bool)> done;
    };
    auto deleting = std::make_shared<Deleting>();
    deleting->pending = items.size();
    deleting->done = std::move(done);
    // Counts the answers down, so `done` runs once, after the last; one failure fails the whole
    // removal.
    auto deleted = [deleting](bool ok) {
        deleting->failed = deleting->failed || !ok;
        if (--deleting->pending == 0)
            deleting->done(!deleting->failed);
    };
    for (const QDBusObjectPath &path : items) {
        call(path.path(), itemInterface, QStringLiteral("Delete"), {}, [this, deleted](const QDBusMessage &reply) {
            if (isError(reply)) {
                // An item gone meanwhile counts as deleted; any other error counts as failed.
                deleted(isNoSuchObject(reply));
                return;
            }
            // Delete answers only a prompt path; a dismissed prompt leaves the item and counts as
            // failed.
            const auto promptPath = argumentAt<QDBusObjectPath>(reply, 0);
            if (promptPath.path() == noPrompt || promptPath.path().isEmpty())
                deleted(true);
            else
                prompt(promptPath, [deleted](bool completed, const QVariant &) { deleted(completed); });
        });
    }
}

#include "VLSecretServiceBackend.moc"
