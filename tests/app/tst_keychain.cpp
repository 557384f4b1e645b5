#include "app/state/VLKeychainCredentialStore.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLQtKeychainBackend.h"
#include "app/state/VLSecretServiceBackend.h"
#include "app/state/VLUserDefaults.h"

#include <QDirIterator>
#include <QTest>

using namespace std::chrono_literals;

// Against the desktop's secret service: the private, unlocked gnome-keyring that
// scripts/test starts on its own session bus. Skipped elsewhere, so that a plain ctest run
// never touches a developer's own keyring.
namespace {

const QStringList items{VLMainDataModel::userPwdItem, VLMainDataModel::currentUserItem};

bool homeHolds(const QByteArray &secret)
{
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            return true;
    }
    return false;
}

// The two ways to the service: its own client (a plain session) and the keychain library.
enum class Way { ServiceClient, Library };

std::unique_ptr<VLSecretBackend> backend(Way way)
{
    const QString service = QStringLiteral("Velora");
    if (way == Way::Library)
        return std::make_unique<VLQtKeychainBackend>(service);
    return std::make_unique<VLSecretServiceBackend>(service);
}

} // namespace

class TestKeychainStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("VELORA_TEST_IN_SESSION") != u"1")
            QSKIP("needs the private keyring session that scripts/test starts");
        VLKeychainCredentialStore probe;
        if (!probe.load(items, 5s))
            QSKIP("no secret service answers on this session bus");
    }

    void itemsSurviveANewStore_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("service client") << Way::ServiceClient;
        QTest::newRow("keychain library") << Way::Library;
    }

    void itemsSurviveANewStore()
    {
        QFETCH(Way, way);
        const QString password = QStringLiteral("pässwörd with blanks 🔑");
        {
            VLKeychainCredentialStore store(backend(way));
            QVERIFY(store.load(items, 5s));
            store.setValue(VLMainDataModel::userPwdItem, password);
            // Changes land in the order they were made, also when they follow each other closely.
            store.setValue(VLMainDataModel::currentUserItem, QStringLiteral("PASSPORT-FIRST"));
            store.removeValue(VLMainDataModel::currentUserItem);
            store.setValue(VLMainDataModel::currentUserItem, QStringLiteral("PASSPORT-KEYRING"));
            QCOMPARE(store.value(VLMainDataModel::userPwdItem), password);
        }
        {
            // The store that went waited for its changes, so this read follows them.
            VLKeychainCredentialStore store(backend(way));
            QVERIFY(store.load(items, 5s));
            QCOMPARE(store.value(VLMainDataModel::userPwdItem), password);
            QCOMPARE(store.value(VLMainDataModel::currentUserItem), QStringLiteral("PASSPORT-KEYRING"));
            store.removeValue(VLMainDataModel::userPwdItem);
        }
        VLKeychainCredentialStore store(backend(way));
        QVERIFY(store.load(items, 5s));
        QCOMPARE(store.value(VLMainDataModel::userPwdItem), QString());
        QCOMPARE(store.value(VLMainDataModel::currentUserItem), QStringLiteral("PASSPORT-KEYRING"));
        store.removeValue(VLMainDataModel::currentUserItem);
    }

    // What an earlier version kept through the library is read by the service client and
    // the other way round; a change by one replaces the other's item instead of adding one.
    void eachWayFindsWhatTheOtherKept_data()
    {
        QTest::addColumn<Way>("writer");
        QTest::addColumn<Way>("reader");
        QTest::newRow("library, then client") << Way::Library << Way::ServiceClient;
        QTest::newRow("client, then library") << Way::ServiceClient << Way::Library;
    }

    void eachWayFindsWhatTheOtherKept()
    {
        QFETCH(Way, writer);
        QFETCH(Way, reader);
        auto written = [](Way way) {
            VLKeychainCredentialStore store(backend(way));
            store.load(items, 5s);
            return std::pair(store.value(VLMainDataModel::userPwdItem), store.value(VLMainDataModel::currentUserItem));
        };
        {
            VLKeychainCredentialStore store(backend(writer));
            QVERIFY(store.load(items, 5s));
            store.setValue(VLMainDataModel::userPwdItem, QStringLiteral("FIRST"));
            store.setValue(VLMainDataModel::currentUserItem, QStringLiteral("PASSPORT"));
        }
        QCOMPARE(written(reader), std::pair(QStringLiteral("FIRST"), QStringLiteral("PASSPORT")));
        {
            VLKeychainCredentialStore store(backend(reader));
            QVERIFY(store.load(items, 5s));
            store.setValue(VLMainDataModel::userPwdItem, QStringLiteral("SECOND"));
            store.removeValue(VLMainDataModel::currentUserItem);
        }
        QCOMPARE(written(writer), std::pair(QStringLiteral("SECOND"), QString()));
        QCOMPARE(written(reader), std::pair(QStringLiteral("SECOND"), QString()));
        VLKeychainCredentialStore store(backend(writer));
        QVERIFY(store.load(items, 5s));
        store.removeValue(VLMainDataModel::userPwdItem);
    }

    // Where the service client gets no session (here: nobody owns the name it asks), the
    // library reads and writes the same items.
    void noSessionFallsBackToTheLibrary()
    {
        {
            VLKeychainCredentialStore store(backend(Way::Library));
            QVERIFY(store.load(items, 5s));
            store.setValue(VLMainDataModel::userPwdItem, QStringLiteral("KEPT"));
        }
        auto client = std::make_unique<VLSecretServiceBackend>(QStringLiteral("Velora"), QDBusConnection::sessionBus(),
                                                               QStringLiteral("org.velora.test.NoSecrets"));
        const VLSecretServiceBackend *way = client.get();
        {
            VLKeychainCredentialStore store(std::move(client));
            QVERIFY(store.load(items, 5s));
            QVERIFY(way->fellBack());
            QCOMPARE(store.value(VLMainDataModel::userPwdItem), QStringLiteral("KEPT"));
            store.removeValue(VLMainDataModel::userPwdItem);
        }
        // The service named as usual takes the plain session.
        auto usual = std::make_unique<VLSecretServiceBackend>(QStringLiteral("Velora"));
        way = usual.get();
        VLKeychainCredentialStore store(std::move(usual));
        QVERIFY(store.load(items, 5s));
        QVERIFY(!way->fellBack());
        QCOMPARE(store.value(VLMainDataModel::userPwdItem), QString());
    }

    void theModelKeepsItsSecretsThere()
    {
        VLMainDataModel::resetSharedModelForTesting();
        VLMainDataModel *model = VLMainDataModel::shareModel();
        QVERIFY(model->load());
        QVERIFY(model->isCredentialStoreAvailable());
        QVERIFY(!model->takeCredentialStoreNotice());
        // Remembered as the login window does: the name, its password, the flag.
        model->setUserName(QStringLiteral("alice"));
        model->setUserPwd(QStringLiteral("MODEL-PASSWORD-1"));
        model->setIsSelectSavePwd(true);
        VLUserInfo user;
        user.Account = QStringLiteral("alice");
        user.passport = QStringLiteral("MODEL-PASSPORT-1");
        model->setCurrentUser(user);

        VLMainDataModel::resetSharedModelForTesting(); // a restart
        model = VLMainDataModel::shareModel();
        QVERIFY(model->load());
        QCOMPARE(model->userPwd(), QStringLiteral("MODEL-PASSWORD-1"));
        QCOMPARE(model->currentPassport(), QStringLiteral("MODEL-PASSPORT-1"));
        // Neither the user defaults nor an insecure fallback file hold them.
        VLUserDefaults().sync();
        QVERIFY(!homeHolds("MODEL-PASSWORD-1"));
        QVERIFY(!homeHolds("MODEL-PASSPORT-1"));
        model->clearUserAndPwd();
        model->removeCurrentPassport();
    }
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain.moc"
