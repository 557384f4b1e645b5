#include "app/state/VLKeychainCredentialStore.h"
#include "app/state/VLMainDataModel.h"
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

    void itemsSurviveANewStore()
    {
        const QString password = QStringLiteral("pässwörd with blanks 🔑");
        {
            VLKeychainCredentialStore store;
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
            VLKeychainCredentialStore store;
            QVERIFY(store.load(items, 5s));
            QCOMPARE(store.value(VLMainDataModel::userPwdItem), password);
            QCOMPARE(store.value(VLMainDataModel::currentUserItem), QStringLiteral("PASSPORT-KEYRING"));
            store.removeValue(VLMainDataModel::userPwdItem);
        }
        VLKeychainCredentialStore store;
        QVERIFY(store.load(items, 5s));
        QCOMPARE(store.value(VLMainDataModel::userPwdItem), QString());
        QCOMPARE(store.value(VLMainDataModel::currentUserItem), QStringLiteral("PASSPORT-KEYRING"));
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
