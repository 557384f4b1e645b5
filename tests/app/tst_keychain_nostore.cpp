#include "app/state/VLKeychainCredentialStore.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLSecretServiceBackend.h"
#include "VLFreshModel.h"
#include "VLWaitUntil.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Takes every call and never answers, as a hung keyring daemon does.
class SilentService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

} // namespace

// Where no secret service answers, the store reads as "no store" within its bounded wait:
// a session bus that does not exist, then a service that takes the calls and never answers.
// (A bus that takes the connection and never answers stops every Qt program with a window
// before anything of ours runs: Qt connects to it on the way.)
class TestKeychainWithoutStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_sessionBus = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    }

    void noBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder.filePath(QStringLiteral("none")).toLocal8Bit());
        VLKeychainCredentialStore store;
        QVERIFY(!store.load({VLMainDataModel::userPwdItem}, 5s));
        QCOMPARE(store.state(), VLCredentialStore::State::Unavailable);
    }

    void silentService()
    {
        if (m_sessionBus.isEmpty())
            QSKIP("needs a session bus");
        QDBusConnection service = QDBusConnection::connectToBus(m_sessionBus, QStringLiteral("silent-service"));
        const QString name = QStringLiteral("org.velora.test.SilentSecrets");
        QVERIFY(service.registerService(name));
        QVERIFY(service.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &m_silent));
        QDBusConnection client = QDBusConnection::connectToBus(m_sessionBus, QStringLiteral("silent-client"));
        VLMainDataModel::resetSharedModelForTesting();
        VLMainDataModel *model = VLMainDataModel::shareModel();
        model->setCredentialStore(std::make_unique<VLKeychainCredentialStore>(
            std::make_unique<VLSecretServiceBackend>(QStringLiteral("Velora"), client, name)));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!model->load(300ms));
        // Bounded, not a hang: the service would keep it waiting for ever.
        QVERIFY2(waited.elapsed() < vlScaledTimeout(5000), qPrintable(QString::number(waited.elapsed())));
        QVERIFY(model->takeCredentialStoreNotice());
        QVERIFY(!model->takeCredentialStoreNotice());
        model->setUserPwd(QStringLiteral("s3cret"));
        QCOMPARE(model->userPwd(), QString());
        // Late answers of the abandoned reads change nothing.
        QTest::qWait(vlScaledTimeout(200));
        QVERIFY(!model->isCredentialStoreAvailable());
    }

    // The sign-in window's notice comes once per installation, not at every start, and
    // again after a run that found a store.
    void noticeOncePerInstallation()
    {
        auto keyring = std::make_shared<VLMemoryCredentialStore::Keyring>();
        keyring->answers = false;
        VLMainDataModel *model = freshModel(keyring);
        QVERIFY(model->takeCredentialStoreNotice());
        QVERIFY(!model->takeCredentialStoreNotice());
        const struct
        {
            bool storeAnswers;
            bool told;
        } restarts[] = {{false, false}, {false, false}, {true, false}, {false, true}, {false, false}};
        for (int i = 0; i < int(std::size(restarts)); ++i) {
            keyring->answers = restarts[i].storeAnswers;
            model = restartedModel(keyring);
            QVERIFY2(model->takeCredentialStoreNotice() == restarts[i].told, qPrintable(QString::number(i)));
        }
        VLMainDataModel::resetSharedModelForTesting();
    }

private:
    QTemporaryDir m_folder;
    QString m_sessionBus;
    SilentService m_silent;
};

QTEST_GUILESS_MAIN(TestKeychainWithoutStore)
#include "tst_keychain_nostore.moc"
