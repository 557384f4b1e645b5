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
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <atomic>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Waits in the event loop as an application's main thread does: asleep until an event
// comes. A loop that spins on processEvents() never sleeps, and the kernel then schedules
// the main thread as the CPU hog it has become, behind every other thread: the pauses
// measured would be the loop's own. The heartbeat wakes the loop for its deadline.
inline bool vlBenchWaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer heartbeat;
    heartbeat.start(10);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
        // The client has shown its login window and the widget before any window measured
        // here opens: the system's fonts are known and the default one is loaded by then.
        QFontMetrics(QApplication::font()).height();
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
        // A session of its own, as a remote server would be: the kernel shares CPU time out per
        // session first, so a simulator in the client's session would take it from the
        // client's main thread.
        // Nor on the cores the benchmark is pinned to: a server does not take the client's CPUs.
        m_process.setChildProcessModifier([] {
            setsid();
            cpu_set_t pinned;
            if (sched_getaffinity(0, sizeof pinned, &pinned) != 0)
                return;
            cpu_set_t others;
            CPU_ZERO(&others);
            for (int cpu = 0; cpu < int(sysconf(_SC_NPROCESSORS_ONLN)) && cpu < CPU_SETSIZE; ++cpu) {
                if (!CPU_ISSET(cpu, &pinned))
                    CPU_SET(cpu, &others);
            }
            if (CPU_COUNT(&others) > 0)
                sched_setaffinity(0, sizeof others, &others);
        });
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

// Where the main thread stalls, for finding a pause rather than measuring it: with
// VELORA_BENCH_STALLS=<ms> in the environment, every gap of the watch longer than that is
// printed when the watch stops, with the main thread's own CPU time, its wait for a CPU and its
// page faults during the gap, and its stack sampled every 5 ms while the gap lasts. Addresses
// print as module(+offset); `addr2line -f -C -i -e module offset` names them.
class VLBenchStallSampler
{
public:
    explicit VLBenchStallSampler(int thresholdMs) : m_thresholdNs(qint64(thresholdMs) * 1000000)
    {
        m_mainThread = pthread_self();
        m_mainTid = pid_t(syscall(SYS_gettid));
        struct sigaction action = {};
        action.sa_handler = &VLBenchStallSampler::onSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGURG, &action, nullptr);
        void *warm[4];
        backtrace(warm, 4); // loads the unwinder outside the handler
        tick();
        m_thread = std::thread([this] { run(); });
    }
    ~VLBenchStallSampler()
    {
        m_stop = true;
        m_thread.join();
        if (m_schedstat >= 0)
            close(m_schedstat);
        if (m_stat >= 0)
            close(m_stat);
    }

    void tick() { m_lastTickNs.store(nowNs(), std::memory_order_relaxed); }

    void print() const
    {
        std::lock_guard lock(m_mutex);
        for (const Stall &stall : m_stalls) {
            std::fprintf(stderr,
                         "stall at %.3f s, %.1f ms: on CPU %.1f ms, waiting for a CPU %.1f ms, %lld minor faults\n",
                         (stall.startNs - m_startNs) / 1e9, stall.lengthNs / 1e6, stall.runNs / 1e6, stall.waitNs / 1e6,
                         stall.minorFaults);
            std::fprintf(stderr, "  threads that ran: %s\n", stall.busiest.c_str());
            for (const Sample &sample : stall.samples) {
                std::fprintf(stderr, "  at +%.1f ms:\n", sample.atNs / 1e6);
                char **names = backtrace_symbols(sample.frames.data(), sample.depth);
                for (int i = 2; i < sample.depth; ++i) // the handler and the signal frame
                    std::fprintf(stderr, "    %s\n", names ? names[i] : "?");
                std::free(names);
            }
        }
    }

private:
    struct Sample
    {
        qint64 atNs = 0;
        std::array<void *, 48> frames{};
        int depth = 0;
    };
    struct Stall
    {
        qint64 startNs = 0;
        qint64 lengthNs = 0;
        qint64 runNs = 0;
        qint64 waitNs = 0;
        long long minorFaults = 0;
        std::vector<Sample> samples;
        std::string busiest; // the process's threads that ran most during the gap
    };
    struct ThreadStats
    {
        qint64 runNs = 0;
        qint64 waitNs = 0;
        long long minorFaults = 0;
    };

    static qint64 nowNs()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    static inline std::atomic<int> s_depth{-1};
    static inline std::array<void *, 48> s_frames{};
    static void onSignal(int)
    {
        s_depth.store(backtrace(s_frames.data(), int(s_frames.size())), std::memory_order_release);
    }

    // Run time of every thread of the process, by thread id.
    static std::map<int, std::pair<std::string, qint64>> threadTimes()
    {
        std::map<int, std::pair<std::string, qint64>> times;
        if (DIR *dir = opendir("/proc/self/task")) {
            while (const dirent *entry = readdir(dir)) {
                const int tid = std::atoi(entry->d_name);
                if (tid <= 0)
                    continue;
                char path[64];
                char name[32] = {};
                long long run = 0;
                std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", tid);
                if (FILE *file = std::fopen(path, "r")) {
                    if (std::fscanf(file, "%lld", &run) != 1)
                        run = 0;
                    std::fclose(file);
                }
                std::snprintf(path, sizeof path, "/proc/self/task/%d/comm", tid);
                if (FILE *file = std::fopen(path, "r")) {
                    if (!std::fgets(name, sizeof name, file))
                        name[0] = 0;
                    std::fclose(file);
                }
                name[std::strcspn(name, "\n")] = 0;
                times[tid] = {name, run};
            }
            closedir(dir);
        }
        return times;
    }

    static std::string busiest(const std::map<int, std::pair<std::string, qint64>> &before,
                               const std::map<int, std::pair<std::string, qint64>> &after)
    {
        std::vector<std::pair<qint64, std::string>> deltas;
        for (const auto &[tid, entry] : after) {
            const auto it = before.find(tid);
            const qint64 delta = entry.second - (it == before.end() ? 0 : it->second.second);
            if (delta > 1000000)
                deltas.emplace_back(delta, entry.first + "/" + std::to_string(tid));
        }
        std::sort(deltas.rbegin(), deltas.rend());
        std::string text;
        for (const auto &[delta, name] : deltas) {
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %.1f ms", text.empty() ? "" : ", ", name.c_str(), delta / 1e6);
            text += part;
        }
        return text;
    }

    ThreadStats stats() const
    {
        ThreadStats result;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", int(m_mainTid));
        if (m_schedstat < 0)
            m_schedstat = open(path, O_RDONLY);
        char text[1024] = {};
        if (const ssize_t read = pread(m_schedstat, text, sizeof text - 1, 0); read > 0) {
            text[read] = 0;
            long long run = 0, wait = 0;
            if (std::sscanf(text, "%lld %lld", &run, &wait) == 2)
                result = {run, wait, 0};
        }
        std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", int(m_mainTid));
        if (m_stat < 0)
            m_stat = open(path, O_RDONLY);
        if (const ssize_t read = pread(m_stat, text, sizeof text - 1, 0); read > 0) {
            text[read] = 0;
            // Fields after the command name; minflt is the 10th field of the line.
            if (const char *rest = std::strrchr(text, ')')) {
                char state = 0;
                long long ignored[6], minflt = 0;
                if (std::sscanf(rest + 2, "%c %lld %lld %lld %lld %lld %lld %lld", &state, &ignored[0], &ignored[1],
                                &ignored[2], &ignored[3], &ignored[4], &ignored[5], &minflt)
                    == 8)
                    result.minorFaults = minflt;
            }
        }
        return result;
    }

    void run()
    {
        std::optional<Stall> open;
        ThreadStats before;
        qint64 openedAfterTick = 0;
        qint64 nextSampleNs = 0;
        ThreadStats last = stats();
        std::map<int, std::pair<std::string, qint64>> threadsBefore;
        qint64 lastTick = m_lastTickNs.load();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const qint64 tickNs = m_lastTickNs.load(std::memory_order_relaxed);
            const qint64 now = nowNs();
            if (tickNs != lastTick) {
                if (open) {
                    const ThreadStats after = stats();
                    open->lengthNs = tickNs - openedAfterTick;
                    open->runNs = after.runNs - before.runNs;
                    open->waitNs = after.waitNs - before.waitNs;
                    open->minorFaults = after.minorFaults - before.minorFaults;
                    open->busiest = busiest(threadsBefore, threadTimes());
                    if (open->lengthNs > m_thresholdNs) {
                        std::lock_guard lock(m_mutex);
                        m_stalls.push_back(std::move(*open));
                    }
                    open.reset();
                }
                lastTick = tickNs;
                last = stats();
                continue;
            }
            if (!open && now - tickNs > m_thresholdNs / 4) {
                // Stats from the last tick would be better; these lag by a quarter of the limit.
                open.emplace();
                before = last;
                threadsBefore = threadTimes();
                openedAfterTick = tickNs;
                open->startNs = tickNs;
                nextSampleNs = now;
            }
            if (open && now >= nextSampleNs && open->samples.size() < 40) {
                s_depth.store(-1);
                pthread_kill(m_mainThread, SIGURG);
                for (int i = 0; i < 200 && s_depth.load(std::memory_order_acquire) < 0; ++i)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                if (const int depth = s_depth.load(std::memory_order_acquire); depth > 0) {
                    Sample sample;
                    sample.atNs = now - tickNs;
                    sample.depth = depth;
                    sample.frames = s_frames;
                    open->samples.push_back(sample);
                }
                nextSampleNs = now + 5000000;
            }
        }
    }

    qint64 m_thresholdNs;
    mutable int m_schedstat = -1;
    mutable int m_stat = -1;
    qint64 m_startNs = nowNs();
    pthread_t m_mainThread;
    pid_t m_mainTid;
    std::atomic<qint64> m_lastTickNs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Stall> m_stalls;
};

// A thread with nothing to do but wake every millisecond, on the cores the benchmark runs on:
// the time it is kept from running is what the machine costs any thread at that moment (other
// programs on the cores, a virtual machine's processors taken away), and also what this
// program's own busy threads cost it. Its missed time, per gap of more than 2 ms.
class VLBenchWitness
{
public:
    using Gap = std::pair<qint64, qint64>; // monotonic ns: from when it should have woken, to when it did

    VLBenchWitness() : m_thread([this] { run(); }) {}
    ~VLBenchWitness() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Only once stopped.
    const std::vector<Gap> &gaps() const { return m_gaps; }

    static qint64 nowNs()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

private:
    void run()
    {
        constexpr qint64 periodNs = 1000000;
        qint64 last = nowNs();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(periodNs));
            const qint64 now = nowNs();
            if (now - last > 2 * periodNs)
                m_gaps.emplace_back(last + periodNs, now);
            last = now;
        }
    }

    std::atomic<bool> m_stop{false};
    std::vector<Gap> m_gaps;
    std::thread m_thread;
};

// The longest time the event loop went without running a 1 ms timer, and the most CPU time
// the main thread spent within one such gap: the first is what a user sees, on a loaded
// machine largely the wait for a CPU; the second is the program's own share of it. Beside
// them, the longest gap of an idle thread on the same cores in the same time, and the longest
// gap of the event loop less the time that idle thread missed within it.
class VLBenchPauseWatch
{
public:
    VLBenchPauseWatch()
    {
        if (const int stallMs = qEnvironmentVariableIntValue("VELORA_BENCH_STALLS"); stallMs > 0)
            m_sampler = std::make_unique<VLBenchStallSampler>(stallMs);
        m_witness = std::make_unique<VLBenchWitness>();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        m_lastCpuNs = threadCpuNs();
        m_lastTickNs = VLBenchWitness::nowNs();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_tick.elapsed());
            m_tick.restart();
            const qint64 now = VLBenchWitness::nowNs();
            if (now - m_lastTickNs > 2000000)
                m_gaps.emplace_back(m_lastTickNs, now);
            m_lastTickNs = now;
            const qint64 cpu = threadCpuNs();
            m_longestBusyNs = std::max(m_longestBusyNs, cpu - m_lastCpuNs);
            m_lastCpuNs = cpu;
            if (m_sampler)
                m_sampler->tick();
        });
        m_tick.start();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        if (m_witness) {
            m_witness->stop();
            compareWithWitness(m_witness->gaps());
            m_witness.reset();
        }
        if (m_sampler) {
            m_sampler->print();
            m_sampler.reset();
        }
    }
    qint64 longestMs() const { return m_longest; }
    double longestBusyMs() const { return double(m_longestBusyNs) / 1e6; }
    // After stop().
    double witnessLongestMs() const { return double(m_witnessLongestNs) / 1e6; }
    double longestUnsharedMs() const { return double(m_longestUnsharedNs) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    void compareWithWitness(const std::vector<VLBenchWitness::Gap> &witness)
    {
        for (const auto &[from, to] : witness)
            m_witnessLongestNs = std::max(m_witnessLongestNs, to - from);
        // Both lists are in time order and their gaps do not overlap among themselves.
        size_t first = 0;
        for (const auto &[from, to] : m_gaps) {
            while (first < witness.size() && witness[first].second <= from)
                ++first;
            qint64 shared = 0;
            for (size_t i = first; i < witness.size() && witness[i].first < to; ++i)
                shared += std::min(to, witness[i].second) - std::max(from, witness[i].first);
            m_longestUnsharedNs = std::max(m_longestUnsharedNs, to - from - shared);
        }
    }

    QTimer m_timer;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
    qint64 m_lastCpuNs = 0;
    qint64 m_longestBusyNs = 0;
    qint64 m_lastTickNs = 0;
    std::vector<VLBenchWitness::Gap> m_gaps;
    qint64 m_witnessLongestNs = 0;
    qint64 m_longestUnsharedNs = 0;
    std::unique_ptr<VLBenchStallSampler> m_sampler;
    std::unique_ptr<VLBenchWitness> m_witness;
};
