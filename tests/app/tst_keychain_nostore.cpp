#include "app/state/VLKeychainCredentialStore.h"
#include "app/state/VLMainDataModel.h"
#include "VLFreshModel.h"
#include "VLWaitUntil.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Where no secret service answers, the store reads as "no store" within its bounded wait:
// a session bus that does not exist, then one that takes the connection and never answers.
class TestKeychainWithoutStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_silentBus.listen(m_folder.filePath(QStringLiteral("bus"))));
        connect(&m_silentBus, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_silentBus.nextPendingConnection())
                socket->setParent(this); // held open, never answered
        });
    }

    void noBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder.filePath(QStringLiteral("none")).toLocal8Bit());
        VLKeychainCredentialStore store;
        QVERIFY(!store.load({VLMainDataModel::userPwdItem}, 5s));
        QCOMPARE(store.state(), VLCredentialStore::State::Unavailable);
    }

    void silentBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_silentBus.fullServerName().toLocal8Bit());
        VLMainDataModel::resetSharedModelForTesting();
        VLMainDataModel *model = VLMainDataModel::shareModel(); // the application's own store
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!model->load(300ms));
        // Bounded, not a hang: the bus would keep it waiting for ever.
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
    QLocalServer m_silentBus;
};

QTEST_GUILESS_MAIN(TestKeychainWithoutStore)
#include "tst_keychain_nostore.moc"
