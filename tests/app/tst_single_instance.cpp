// The client program itself. One client per session: a second start hands its arguments to
// the running client and ends with 0, without a start-up of its own; a start after the first
// was killed takes over the socket it left behind. A refused address ends it with 2, and it
// runs on an X server under the options of the sanitized test run.

#include "VLSimFixture.h"

#include "app/VLSingleInstance.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>

namespace {

QProcessEnvironment sessionEnvironment(const QString &home, const QString &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELORA_TEST_GIVEN_HOME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

class tst_single_instance : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;

    QStringList clientArguments() const
    {
        return {QStringLiteral("--main-host"), m_sim->sim().mainHostUrl(), QStringLiteral("--web-host"),
                m_sim->sim().webHostUrl()};
    }
    int startUps() const
    {
        return m_sim->sim().count(QStringLiteral("api/Publicity"), QStringLiteral("GetMACVersionInfo"));
    }
    void startClient(QProcess &client)
    {
        client.setProcessEnvironment(sessionEnvironment(m_home.path(), m_runtime.path()));
        client.start(QStringLiteral(VELORA_BINARY), clientArguments());
        QVERIFY(client.waitForStarted());
    }

private Q_SLOTS:
    void init() { m_sim = std::make_unique<VLSimFixture>(); }
    void cleanup() { m_sim.reset(); }

    // The protocol: the arguments arrive whole at the running instance.
    void argumentsReachTheRunningInstance()
    {
        const QString name = m_runtime.filePath(QStringLiteral("protocol.instance"));
        VLSingleInstance first(name);
        QCOMPARE(first.start({}), VLSingleInstance::Start::Primary);
        QSignalSpy activated(&first, &VLSingleInstance::activated);
        const QStringList arguments{QStringLiteral("--main-host"), QStringLiteral("http://127.0.0.1:1/ 空格")};
        // The second start blocks until it is answered, and the answer needs this event loop.
        std::future<VLSingleInstance::Start> second =
            std::async(std::launch::async, [&] { return VLSingleInstance(name).start(arguments); });
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toStringList(), arguments);
        QCOMPARE(second.get(), VLSingleInstance::Start::HandedOver);
    }

    // The lock's file, left behind by a start that was killed holding it, holds nobody up: the
    // lock went with its holder.
    void lockOfAKilledStartIsFree()
    {
        const QString name = m_runtime.filePath(QStringLiteral("left.instance"));
        const QString lockFile = name + QStringLiteral(".start");
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\" && flock 9 && kill -9 $$"), lockFile});
        QVERIFY(QFile::exists(lockFile));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("lock could not be taken")));
        VLSingleInstance first(name);
        QCOMPARE(first.start({}), VLSingleInstance::Start::Primary);
        // And it is taken again by the next start, which hands over.
        QSignalSpy activated(&first, &VLSingleInstance::activated);
        std::future<VLSingleInstance::Start> second =
            std::async(std::launch::async, [&] { return VLSingleInstance(name).start({}); });
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(second.get(), VLSingleInstance::Start::HandedOver);
    }

    // The program itself: a refused address ends it with status 2 before anything starts, and
    // what it prints holds no password.
    void addressWithAPasswordIsRefused()
    {
        QProcess client;
        client.setProcessEnvironment(sessionEnvironment(m_home.path(), m_runtime.path()));
        client.start(QStringLiteral(VELORA_BINARY),
                     {QStringLiteral("--main-host"), QStringLiteral("https://user:secret@api.example.org")});
        QVERIFY(client.waitForFinished(vlScaledTimeout(20000)));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 2);
        const QString printed = QString::fromUtf8(client.readAllStandardError() + client.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("may not hold a user or password")), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("secret")), qPrintable(printed));
    }

    // Under X (xcb) with the environment of this run: in the sanitized run that is its strict
    // string checks, which the X keyboard library's names must pass.
    void runsOnAnXServer()
    {
        QProcess server;
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x800x24")});
        if (!server.waitForStarted())
            QSKIP("no Xvfb (scripts/install-deps installs it)");
        const auto stopServer = qScopeGuard([&] {
            server.terminate();
            server.waitForFinished();
        });
        QByteArray display;
        QVERIFY(vlWaitUntil(
            [&] {
                display += server.readAllStandardOutput();
                return display.endsWith('\n');
            },
            20000));
        QProcess client;
        QProcessEnvironment environment = sessionEnvironment(m_home.path(), m_runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(display.trimmed()));
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral(VELORA_BINARY), clientArguments());
        QVERIFY(client.waitForStarted());
        QVERIFY(vlWaitUntil([&] { return startUps() == 1 || client.state() != QProcess::Running; }, 30000));
        QCOMPARE(client.state(), QProcess::Running);
        ::kill(pid_t(client.processId()), SIGTERM);
        QVERIFY(client.waitForFinished(vlScaledTimeout(20000)));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }

    void secondStartHandsOverAndEnds()
    {
        QProcess first;
        startClient(first);
        QVERIFY(vlWaitUntil([&] { return startUps() == 1; }, 20000));

        QProcess second;
        startClient(second);
        QVERIFY(second.waitForFinished(vlScaledTimeout(20000)));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(startUps(), 1);
        QCOMPARE(first.state(), QProcess::Running);

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(vlScaledTimeout(20000)));
    }

    void startAfterACrashTakesOver()
    {
        QProcess crashed;
        startClient(crashed);
        QVERIFY(vlWaitUntil([&] { return startUps() == 1; }, 20000));
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(vlScaledTimeout(20000)));
        // What it left behind: its socket, which nobody answers at now.
        QVERIFY(QFile::exists(m_runtime.filePath(QStringLiteral("com.kestro.Velora.instance"))));

        QProcess next;
        startClient(next);
        QVERIFY(vlWaitUntil([&] { return startUps() == 2; }, 20000));
        QCOMPARE(next.state(), QProcess::Running);
        // It listens now: one more start hands over to it.
        QProcess third;
        startClient(third);
        QVERIFY(third.waitForFinished(vlScaledTimeout(20000)));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(startUps(), 2);

        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(vlScaledTimeout(20000)));
    }
};

QTEST_MAIN(tst_single_instance)
#include "tst_single_instance.moc"
