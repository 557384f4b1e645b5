/*
 * Exercises a credential store whose keyring is locked and must be unlocked through a prompt
 * before it can be read or written. LockedKeyring is a QDBusVirtualObject that takes every call
 * under /org/freedesktop/secrets on its own bus connection, which owns the well-known name m_name.
 * Each store gets a fresh VLSecretServiceBackend that reaches that name over the default session
 * connection. The keyring decides every answer from its fields: items, locked, dismiss and its
 * remembered unlock paths. It also appends each method name to calls, which the tests check after
 * the store returns. init resets those fields before every test, so each test starts from one
 * stored item behind a locked collection.
 */
#include "app/state/VLKeychainCredentialStore.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLSecretServiceBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// A locked keyring: the store's reads and writes go through the service's unlock prompt. The
// service here is a small stand-in on the session bus (a real prompt needs a person), which
// answers as the freedesktop Secret Service API has it.
namespace {

// Fields are in the order of the Secret Service secret struct (session path, parameters, value,
// content type); the two operators below marshal them in that same order.
struct FakeSecret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// Writes the four fields as one D-Bus structure; qDBusRegisterMetaType needs both this and the
// reading operator.
QDBusArgument &operator<<(QDBusArgument &argument, const FakeSecret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

// Reads the structure back in the same field order; CreateItem uses it to take the secret's value.
const QDBusArgument &operator>>(const QDBusArgument &argument, FakeSecret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

using FakeSecrets = QMap<QDBusObjectPath, FakeSecret>;
using Paths = QList<QDBusObjectPath>;

// Serves both as the prompt that Unlock returns and as the path that the Completed signal is sent
// from, so the client must watch this path for the signal.
const QString promptPath = QStringLiteral("/org/freedesktop/secrets/prompt/p1");
const QString collectionPath = QStringLiteral("/org/freedesktop/secrets/aliases/default");

} // namespace

namespace {

// Claims every message under the registered subtree and answers it by hand from its public fields,
// which the tests set and then inspect.
class LockedKeyring : public QDBusVirtualObject
{
public:
    // Keyed by the value of the "user" attribute, which is also the last segment of the item's
    // path.
    QHash<QString, QByteArray> items; // by "user" attribute
    // While true, searches report matches as locked, GetSecrets returns nothing and CreateItem
    // fails. A Prompt call sets it to dismiss.
    bool locked = true;
    // How the next prompt ends: true leaves the collection locked and reports it as dismissed.
    bool dismiss = false;
    // Method names in the order they arrived; tests look for Prompt and count CreateItem.
    QStringList calls;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // A copy made from the connection that delivered the message, so each reply and signal
        // goes back out on the service's connection.
        QDBusConnection bus(connection);
        const QString method = message.member();
        calls.append(method);
        const QVariantList in = message.arguments();
        auto reply = [&](const QVariantList &out) { bus.send(message.createReply(out)); };
        if (method == u"OpenSession") {
            // Ignores the requested algorithm and answers with an empty output value and a fixed
            // session path.
            reply({QVariant::fromValue(QDBusVariant(QString())),
                   QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/session/s1")))});
        } else if (method == u"SearchItems") {
            // Only the "user" attribute is consulted; an item is found only if items holds that
            // user.
            const auto attributes = qdbus_cast<QMap<QString, QString>>(in.at(0));
            Paths found;
            if (items.contains(attributes.value(QStringLiteral("user"))))
                found.append(itemPath(attributes.value(QStringLiteral("user"))));
            // The reply is (unlocked, locked). While locked, every match goes in the second list,
            // which forces the client to call Unlock before reading.
            reply({QVariant::fromValue(locked ? Paths() : found), QVariant::fromValue(locked ? found : Paths())});
        } else if (method == u"Unlock") {
            // Unlocks nothing at once and hands back the prompt path. The requested paths are kept
            // so that Completed can report them.
            reply({QVariant::fromValue(Paths()), QVariant::fromValue(QDBusObjectPath(promptPath))});
            m_unlocking = qdbus_cast<Paths>(in.at(0));
        } else if (method == u"Prompt") {
            // Replies to Prompt first and only then changes state and emits Completed, so the
            // client sees the signal after its call returns.
            reply({});
            locked = dismiss;
            QDBusMessage completed =
                QDBusMessage::createSignal(promptPath, QStringLiteral("org.freedesktop.Secret.Prompt"),
                                           QStringLiteral("Completed"));
            // Completed carries (dismissed, result). The result is the remembered paths, or an
            // empty list when dismissed.
            completed << dismiss
                      << QVariant::fromValue(QDBusVariant(QVariant::fromValue(dismiss ? Paths() : m_unlocking)));
            bus.send(completed);
        } else if (method == u"GetSecrets") {
            FakeSecrets secrets;
            for (const QDBusObjectPath &path : qdbus_cast<Paths>(in.at(0))) {
                // Item paths end in the user name (see itemPath), so the last section finds the
                // stored value.
                const QString user = path.path().section(u'/', -1);
                if (!locked && items.contains(user))
                    secrets.insert(path,
                                   {qdbus_cast<QDBusObjectPath>(in.at(1)), {}, items.value(user), u"text/plain"_s});
            }
            reply({QVariant::fromValue(secrets)});
        } else if (method == u"CreateItem") {
            // A write into the locked collection is refused with IsLocked. The client has to
            // unlock and retry, which is why the write test expects two CreateItem calls.
            if (locked) {
                bus.send(
                    message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"), u"locked"_s));
                return true;
            }
            const QVariantMap properties = qdbus_cast<QVariantMap>(in.at(0));
            const auto attributes = qdbus_cast<QMap<QString, QString>>(
                properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
            const QString user = attributes.value(QStringLiteral("user"));
            // Stores or overwrites the value for that user.
            items.insert(user, qdbus_cast<FakeSecret>(in.at(1)).value);
            // The path "/" as the prompt tells the client that no prompt is needed.
            reply({QVariant::fromValue(itemPath(user)), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
        } else {
            bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), method));
        }
        // Every message counts as handled, including unknown ones, which have already been
        // answered with an error.
        return true;
    }

private:
    // Gives each user one path under a fixed collection, e.g. user "x" gets
    // ".../collection/login/x".
    static QDBusObjectPath itemPath(const QString &user)
    {
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login/") + user);
    }

    // Paths from the last Unlock call, returned by Completed when a prompt is accepted.
    Paths m_unlocking;
};

} // namespace

class TestSecretPrompts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without the variable set the whole class is skipped, so the keyring is never registered on a
    // bus it does not own.
    void initTestCase()
    {
        if (qEnvironmentVariable("VELORA_TEST_IN_SESSION") != u"1")
            QSKIP("needs the private session bus that scripts/test starts");
        // Registers the custom types so that qdbus_cast and QVariant::fromValue can marshal them
        // in replies and arguments.
        qDBusRegisterMetaType<FakeSecret>();
        qDBusRegisterMetaType<FakeSecrets>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // A second, named connection, so the service and the client talk as separate peers on one
        // bus.
        m_service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("locked-keyring"));
        QVERIFY(m_service.registerService(m_name));
        // SubPath makes the keyring answer for every path beneath this one: the service, session,
        // prompt and item paths alike.
        QVERIFY(m_service.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &m_keyring,
                                                QDBusConnection::SubPath));
    }

    void init()
    {
        // Each test starts with the password item stored and the collection locked.
        m_keyring.items = {{VLMainDataModel::userPwdItem, "REMEMBERED"}};
        m_keyring.locked = true;
        m_keyring.calls.clear();
    }

    // A read finds the item locked, asks the service to unlock it, and reads it once the
    // prompt says so; a dismissed prompt reads as nothing kept.
    void aLockedItemIsReadAfterThePrompt_data()
    {
        QTest::addColumn<bool>("dismiss");
        QTest::addColumn<QString>("read");
        QTest::newRow("unlocked") << false << u"REMEMBERED"_s;
        QTest::newRow("dismissed") << true << QString();
    }

    void aLockedItemIsReadAfterThePrompt()
    {
        QFETCH(bool, dismiss);
        QFETCH(QString, read);
        m_keyring.dismiss = dismiss;
        VLKeychainCredentialStore store(client());
        // Waits at most five seconds for the search, unlock, prompt and read. A dismissed prompt
        // still loads, and the missing value reads as an empty string.
        QVERIFY(store.load({VLMainDataModel::userPwdItem, VLMainDataModel::currentUserItem}, 5s));
        QCOMPARE(store.value(VLMainDataModel::userPwdItem), read);
        // On failure the recorded calls are printed, which shows where the exchange stopped.
        QVERIFY2(m_keyring.calls.contains(u"Prompt"_s), qPrintable(m_keyring.calls.join(u' ')));
    }

    // A change into a locked collection unlocks it through the prompt and is then written.
    void aWriteIntoALockedCollectionUnlocksItFirst()
    {
        // An empty keyring and an accepted prompt, so only the write path is exercised.
        m_keyring.items.clear();
        m_keyring.dismiss = false;
        {
            VLKeychainCredentialStore store(client());
            QVERIFY(store.load({VLMainDataModel::userPwdItem}, 5s));
            store.setValue(VLMainDataModel::userPwdItem, u"NEW"_s);
        } // waits for the write
        QCOMPARE(m_keyring.items.value(VLMainDataModel::userPwdItem), QByteArray("NEW"));
        // The first CreateItem is refused as locked; the second follows the unlock.
        QCOMPARE(m_keyring.calls.filter(u"CreateItem"_s).size(), 2);
    }

    // Dismissed there, the change is refused: the store says so and keeps nothing from then on.
    void aDismissedWriteIsRefused()
    {
        m_keyring.items.clear();
        m_keyring.dismiss = true;
        VLKeychainCredentialStore store(client());
        bool refused = false;
        // The callback is the only way the test learns of the refusal, since setValue returns
        // before the exchange ends.
        store.setOnRefused([&refused] { refused = true; });
        QVERIFY(store.load({VLMainDataModel::userPwdItem}, 5s));
        store.setValue(VLMainDataModel::userPwdItem, u"NEW"_s);
        // Keeps the event loop running until the D-Bus replies arrive and the callback fires, up
        // to QTRY's default timeout.
        QTRY_VERIFY(refused);
        // After a refusal the store reports itself unavailable, so it keeps nothing further.
        QCOMPARE(store.state(), VLCredentialStore::State::Unavailable);
        QVERIFY(m_keyring.items.isEmpty());
    }

private:
    std::unique_ptr<VLSecretBackend> client()
    {
        // A fresh backend for each store; it reaches the service by its well-known name over the
        // default session connection.
        return std::make_unique<VLSecretServiceBackend>(u"Velora"_s, QDBusConnection::sessionBus(), m_name);
    }

    const QString m_name = QStringLiteral("org.velora.test.LockedSecrets");
    // Unconnected until initTestCase replaces it with the named connection.
    QDBusConnection m_service{QString()};
    // A member, so the registered object lives as long as the test object that registered it.
    LockedKeyring m_keyring;
};

// No GUI is needed, only an event loop for the D-Bus replies and signals.
QTEST_GUILESS_MAIN(TestSecretPrompts)
#include "tst_secret_prompts.moc"
