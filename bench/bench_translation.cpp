// One whole translation run of five 19 MiB documents against velora-sim started as its own
// process, so that the simulator's work is not counted as the client's. Run by hand:
//   <build>/bench/bench_translation [document count] [MiB per document] [random]
// "random" has the simulator translate every document into random bytes, so the archive does
// not compress and its download is as large as the documents.
// It runs in a throwaway home folder and reports the wall time beside the simulator's CPU
// time, the client's peak resident memory growth beside the documents' total size, and the
// longest time the main thread went without processing events.

#include "api/http/KRPassportSource.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLUserHTTPManager.h"
#include "api/messages/VLUserMessages.h"
#include "app/state/VLMainDataModel.h"
#include "translation/service/VLTranslationService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

qint64 statusValueKiB(const char *field)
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

// User plus system CPU time of a process, in milliseconds.
double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

class Delegate final : public QObject, public VLTranslationServiceDelegate
{
public:
    bool ended = false;
    bool succeeded = false;
    QStringList paths;
    void translationServiceDidFailWithError(VLTranslationService *, const KRError &) override { ended = true; }
    void translationServiceDidChangeProgress(VLTranslationService *, qint64) override {}
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *, const QStringList &list) override
    {
        ended = succeeded = true;
        paths = list;
    }
};

// A text document of about `size` bytes, so that the simulator translates every line.
bool writeDocument(const QString &path, qint64 size, int seed)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (int line = 0; block.size() < 1024 * 1024; ++line)
        block += "Document " + QByteArray::number(seed) + ", line " + QByteArray::number(line)
                 + ": the quick brown fox jumps over the lazy dog.\n";
    for (qint64 written = 0; written < size;) {
        const qint64 n = std::min<qint64>(block.size(), size - written);
        if (out.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const qint64 size = (argc > 2 ? std::max(1, atoi(argv[2])) : 19) * qint64(1024 * 1024);
    const bool incompressible = argc > 3 && qstrcmp(argv[3], "random") == 0;

    // Settings and the result archive go to a throwaway home, never the real one.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                             {"XDG_CONFIG_HOME", "/.config"},
                                                             {"XDG_DATA_HOME", "/.local/share"},
                                                             {"XDG_CACHE_HOME", "/.cache"},
                                                             {"XDG_STATE_HOME", "/.local/state"}};
    for (const auto &[variable, folder] : folders)
        qputenv(variable, home.path().toLocal8Bit() + folder);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(VELORA_SIM_PATH),
              incompressible ? QStringList{QStringLiteral("--random-documents")} : QStringList{});
    QString mainHost;
    QString webHost;
    if (!sim.waitForStarted(10000)
        || !waitFor([&] {
               while (sim.canReadLine()) {
                   const QString line = QString::fromUtf8(sim.readLine()).trimmed();
                   if (line.startsWith(QLatin1String("main-host ")))
                       mainHost = line.mid(10);
                   else if (line.startsWith(QLatin1String("web-host ")))
                       webHost = line.mid(9);
               }
               return !mainHost.isEmpty() && !webHost.isEmpty();
           }, 10000)) {
        std::fprintf(stderr, "bench_translation: velora-sim did not start\n");
        return 1;
    }
    VLConfiguration::current().mainHost = mainHost;
    VLConfiguration::current().webHost = webHost;

    VLMainDataModel *model = VLMainDataModel::shareModel();
    KRFixedPassportSource passport;
    KRPassportSource::install(&passport);
    VLUserLoginHTTPRequest login;
    login.LoginName = QStringLiteral("demo");
    login.EncryptPwd = QStringLiteral("velora-demo"); // the simulator's documented demo account
    std::optional<VLUserInfo> user;
    VLUserHTTPManager().loginWithRequest(login, [&](const VLUserLoginHTTPResponse &reply, const KRError &) {
        user = reply.isSuccess() && reply.Result ? reply.Result : std::optional<VLUserInfo>(VLUserInfo());
    });
    if (!waitFor([&] { return user.has_value(); }, 10000) || !user->passport) {
        std::fprintf(stderr, "bench_translation: cannot sign in to velora-sim\n");
        return 1;
    }
    passport.setPassport(*user->passport);
    model->updateCurrentUser(*user);
    const std::shared_ptr<VLUserSetting> setting = model->userSetting();
    VLLanguage source;
    source.Code = QStringLiteral("en");
    source.No = 1;
    VLLanguage target;
    target.Code = QStringLiteral("zh");
    target.No = 2;
    target.CultureCode = QStringLiteral("zh-CN");
    setting->setSourceLanguage(source);
    setting->setDestinationLanguage(target);
    setting->setCompareSetting(0);
    setting->setIsShowEmailAlert(false);

    QTemporaryDir documents;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(documents.filePath(QStringLiteral("document%1.txt").arg(i + 1)));
        if (!writeDocument(paths.constLast(), size, i)) {
            std::fprintf(stderr, "bench_translation: cannot write the documents\n");
            return 1;
        }
    }

    Delegate delegate;
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setDelegate(&delegate);
    service->setType(0);

    // Longest pause of the event loop, seen by a 1 ms timer.
    QElapsedTimer tick;
    qint64 longestPause = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, tick.elapsed());
        tick.restart();
    });

    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // resets the peak to the current size
    clearRefs.close();
    const qint64 baseKiB = statusValueKiB("VmRSS:");
    const double simBefore = cpuMilliseconds(sim.processId());
    QElapsedTimer wall;
    wall.start();
    tick.start();
    heartbeat.start();
    service->translateWithFileUrlList(paths);
    const bool finished = waitFor([&] { return delegate.ended; }, 30 * 60 * 1000);
    heartbeat.stop();
    const qint64 wallMs = wall.elapsed();
    const double simMs = cpuMilliseconds(sim.processId()) - simBefore;
    const qint64 peakKiB = statusValueKiB("VmHWM:");
    // What stays resident once the run is over and the client idles.
    waitFor([] { return false; }, 5000);
    const qint64 afterKiB = statusValueKiB("VmRSS:");

    const double totalMiB = double(count) * double(size) / (1024.0 * 1024.0);
    const double growthMiB = double(peakKiB - baseKiB) / 1024.0;
    std::printf("documents            %d x %.1f MiB = %.1f MiB%s\n", count, double(size) / (1024.0 * 1024.0), totalMiB,
                incompressible ? " (translated into random bytes: the archive does not compress)" : "");
    std::printf("outcome              %s\n", !finished ? "did not end" : delegate.succeeded ? "archive saved" : "failed");
    std::printf("wall time            %.2f s\n", double(wallMs) / 1000.0);
    std::printf("simulator CPU time   %.2f s\n", simMs / 1000.0);
    std::printf("peak memory growth   %.1f MiB (%.2fx the documents; goal <= 3x)\n", growthMiB, growthMiB / totalMiB);
    std::printf("longest event pause  %lld ms (goal <= 50 ms)\n", longestPause);
    std::printf("resident before      %.1f MiB\n", double(baseKiB) / 1024.0);
    std::printf("resident 5 s after   %.1f MiB (%.2fx before; goal <= 1.3x)\n", double(afterKiB) / 1024.0,
                double(afterKiB) / double(baseKiB));

    sim.terminate();
    sim.waitForFinished(5000);
    return finished && delegate.succeeded ? 0 : 1;
}
