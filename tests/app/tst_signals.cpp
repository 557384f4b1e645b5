// Ending by a signal: SIGTERM and SIGINT end the client through its event loop, so that the
// settings changed in the session are on disk afterwards.

#include "VLFreshModel.h"
#include "VLSimFixture.h"

#include "app/services/VLTerminationSignals.h"
#include "app/state/VLMainDataModel.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

const char childMode[] = "--settings-child";

// The child: a session that changes its settings, the last change still waiting for its
// coalesced save when the signal comes.
int runSettingsChild(int argc, char **argv)
{
    QApplication application(argc, argv);
    VLTerminationSignals::install(&application);
    VLMainDataModel *model = VLMainDataModel::shareModel();
    model->setCredentialStore(std::make_unique<VLMemoryCredentialStore>());
    model->load();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, model, [model] { model->restoreUpdates(); });
    VLUserInfo user;
    user.Account = QStringLiteral("alice");
    user.passport = QStringLiteral("PASSPORT");
    model->updateCurrentUser(user);
    model->userSetting()->setCompareSetting(1);
    QTimer::singleShot(20, model, [model] {
        model->userSetting()->setCompareSetting(4);
        model->userSetting()->setNeedNotTransWordsPrompt(true);
        const qint64 language = model->appSetting()->systemLanguage() == 1 ? 2 : 1;
        model->appSetting()->setSystemLanguage(language);
        std::printf("ready %d\n", int(language));
        std::fflush(stdout);
    });
    return application.exec();
}

QProcessEnvironment freshHome(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELORA_TEST_GIVEN_HOME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    return environment;
}

QString settingsFile(const QString &home)
{
    return home + QStringLiteral("/.config/Kestro/Velora.conf");
}

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT

    static void addSignalRows()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

private Q_SLOTS:
    void settingsSurviveASignal_data() { addSignalRows(); }
    void settingsSurviveASignal()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QProcess child;
        child.setProcessEnvironment(freshHome(home.path()));
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childMode)});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains('\n'), 20000);
        QVERIFY2(output.startsWith("ready "), output.constData());
        const qint64 language = output.mid(6).trimmed().toLongLong();
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        QSettings stored(settingsFile(home.path()), QSettings::IniFormat);
        VLUserSetting user;
        QVERIFY(user.fillFromBase64String(
            stored.value(VLUserSetting::keyForLoginName(QStringLiteral("alice"))).toString()));
        QCOMPARE(user.compareSetting(), qint64(4));
        QVERIFY(user.needNotTransWordsPrompt());
        VLAppSetting app;
        QVERIFY(app.fillFromBase64String(stored.value(VLAppSetting::key()).toString()));
        QCOMPARE(app.systemLanguage(), language);
    }

    // The client itself, signed out with its login window up, ends as a quit would.
    void clientEndsCleanlyOnASignal_data() { addSignalRows(); }
    void clientEndsCleanlyOnASignal()
    {
        QFETCH(int, signal);
        VLSimFixture simulator;
        QTemporaryDir home;
        QProcess client;
        client.setProcessEnvironment(freshHome(home.path()));
        client.start(QStringLiteral(VELORA_BINARY),
                     {QStringLiteral("--main-host"), simulator.sim().mainHostUrl(), QStringLiteral("--web-host"),
                      simulator.sim().webHostUrl()});
        QVERIFY(client.waitForStarted());
        // Its start-up chain has run: the login window is up.
        QTRY_VERIFY_WITH_TIMEOUT(simulator.sim().count(QStringLiteral("api/Publicity"),
                                                       QStringLiteral("GetMACVersionInfo"))
                                     == 1,
                                 20000);
        ::kill(pid_t(client.processId()), signal);
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        QVERIFY(QSettings(settingsFile(home.path()), QSettings::IniFormat).contains(VLAppSetting::key()));
        // Its first launch logged the preferred language in the client's line form.
        if (!qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN")) {
            const QByteArray log = client.readAllStandardError();
            QVERIFY2(log.contains("VLMainDataModel::createAppDefaultSetting [Line ")
                         && log.contains("] Preferred Language:"),
                     log.constData());
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childMode) == 0)
        return runSettingsChild(argc, argv);
    QApplication application(argc, argv);
    TestSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signals.moc"
