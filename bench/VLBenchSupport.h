#pragma once

// What the benchmarks of whole windows share: a throwaway home, a QApplication, modal and
// desktop seams that answer at once, velora-sim as its own process, and the two measures
// (peak resident memory growth, the longest pause of the event loop). Header-only.

#include "api/http/KRPassportSource.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLUserHTTPManager.h"
#include "api/messages/VLUserMessages.h"
#include "app/services/VLDesktop.h"
#include "app/services/VLFilePanels.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/ui/VLModalHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

inline bool vlBenchWaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Every alert answers its first button, every dialog is accepted.
class VLBenchModalHost final : public VLModalHost
{
public:
    VLAlertAnswer runAlert(const VLAlertRequest &request) override
    {
        VLAlertAnswer answer;
        answer.response = VLModalResponse::FirstButton;
        for (const VLAlertCheckBox &box : request.checkBoxes)
            answer.checkStates.append(box.checked);
        return answer;
    }
    int runDialog(QDialog *, const QString &) override { return 1; }
    void terminateApplication() override {}
};

class VLBenchPanels final : public VLFilePanels
{
public:
    QStringList runOpenPanel(const VLOpenPanelRequest &) override { return {answer}; }
    std::optional<QString> runSavePanel(const VLSavePanelRequest &) override { return answer; }
    QString answer;
};

class VLBenchDesktop final : public VLDesktop
{
public:
    bool openUrl(const QUrl &) override { return true; }
    bool openFile(const QString &) override { return true; }
    bool openDirectory(const QString &) override { return true; }
};

inline VLBenchPanels &vlBenchPanels()
{
    static VLBenchPanels panels;
    return panels;
}

// The process set-up: a throwaway home before Qt starts, the application, the seams.
class VLBenchEnvironment
{
public:
    VLBenchEnvironment(int &argc, char **argv)
    {
        if (!m_home.isValid())
            std::fprintf(stderr, "bench: no temporary home\n");
        const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                                 {"XDG_CONFIG_HOME", "/.config"},
                                                                 {"XDG_DATA_HOME", "/.local/share"},
                                                                 {"XDG_CACHE_HOME", "/.cache"},
                                                                 {"XDG_STATE_HOME", "/.local/state"}};
        for (const auto &[variable, folder] : folders)
            qputenv(variable, m_home.path().toLocal8Bit() + folder);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        VLModalHost::setCurrent(&m_modal);
        VLFilePanels::setCurrent(&vlBenchPanels());
        VLDesktop::setCurrent(&m_desktop);
    }
    ~VLBenchEnvironment()
    {
        VLModalHost::setCurrent(nullptr);
        VLFilePanels::setCurrent(nullptr);
        VLDesktop::setCurrent(nullptr);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<QApplication> m_app;
    VLBenchModalHost m_modal;
    VLBenchDesktop m_desktop;
};

// velora-sim as its own process, and the demo user signed in to it.
class VLBenchSimulator
{
public:
    explicit VLBenchSimulator(QString program, QStringList arguments = {})
        : m_program(std::move(program)), m_arguments(std::move(arguments))
    {
    }
    ~VLBenchSimulator()
    {
        KRPassportSource::install(nullptr);
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(m_program, m_arguments);
        QString mainHost;
        QString webHost;
        if (!m_process.waitForStarted(10000))
            return false;
        const bool started = vlBenchWaitFor(
            [&] {
                while (m_process.canReadLine()) {
                    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("main-host ")))
                        mainHost = line.mid(10);
                    else if (line.startsWith(QLatin1String("web-host ")))
                        webHost = line.mid(9);
                }
                return !mainHost.isEmpty() && !webHost.isEmpty();
            },
            10000);
        VLConfiguration::current().mainHost = mainHost;
        VLConfiguration::current().webHost = webHost;
        return started;
    }

    qint64 processId() const { return m_process.processId(); }

    bool signIn()
    {
        KRPassportSource::install(&m_passport);
        VLUserLoginHTTPRequest login;
        login.LoginName = QStringLiteral("demo");
        login.EncryptPwd = QStringLiteral("velora-demo"); // the simulator's documented demo account
        std::optional<VLUserInfo> user;
        VLUserHTTPManager().loginWithRequest(login, [&](const VLUserLoginHTTPResponse &reply, const KRError &) {
            user = reply.isSuccess() && reply.Result ? reply.Result : std::optional<VLUserInfo>(VLUserInfo());
        });
        if (!vlBenchWaitFor([&] { return user.has_value(); }, 10000) || !user->passport)
            return false;
        m_passport.setPassport(*user->passport);
        VLMainDataModel *model = VLMainDataModel::shareModel();
        model->updateCurrentUser(*user);
        const std::shared_ptr<VLUserSetting> setting = model->userSetting();
        VLLanguage source;
        source.Code = QStringLiteral("en");
        source.No = 1;
        VLLanguage target;
        target.Code = QStringLiteral("zh");
        target.No = 2;
        setting->setSourceLanguage(source);
        setting->setDestinationLanguage(target);
        setting->setCompareSetting(0);
        return true;
    }

private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    KRFixedPassportSource m_passport;
};

inline qint64 vlBenchStatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Peak resident memory from now on, over the resident memory now.
class VLBenchMemory
{
public:
    VLBenchMemory()
    {
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5"); // the peak starts again from the current size
        clearRefs.close();
        m_baseKiB = vlBenchStatusKiB("VmRSS:");
    }
    qint64 baseKiB() const { return m_baseKiB; }
    double peakGrowthBytes() const { return double(vlBenchStatusKiB("VmHWM:") - m_baseKiB) * 1024.0; }

private:
    qint64 m_baseKiB = 0;
};

// The longest time the event loop went without running a 1 ms timer.
class VLBenchPauseWatch
{
public:
    VLBenchPauseWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_tick.elapsed());
            m_tick.restart();
        });
        m_tick.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
};
