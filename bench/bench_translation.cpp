// One whole translation run of five 19 MiB documents against velora-sim started as its own
// process, so that the simulator's work is not counted as the client's. Run by hand:
//   <build>/bench/bench_translation [document count] [MiB per document] [random]
// "random" has the simulator translate every document into random bytes, so the archive does
// not compress and its download is as large as the documents.
// It runs in a throwaway home folder and reports the wall time beside the simulator's CPU
// time, the client's peak resident memory growth beside the documents' total size, and the
// longest time the main thread went without processing events.

#include "VLBenchSupport.h"

#include "app/state/VLMainDataModel.h"
#include "translation/service/VLTranslationService.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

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
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *,
                                                                   const QStringList &list) override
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

} // namespace

int main(int argc, char *argv[])
{
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const qint64 size = (argc > 2 ? std::max(1, atoi(argv[2])) : 19) * qint64(1024 * 1024);
    const bool incompressible = argc > 3 && qstrcmp(argv[3], "random") == 0;

    // Settings and the result archive go to a throwaway home, never the real one.
    VLBenchEnvironment environment(argc, argv);
    VLBenchSimulator sim(QStringLiteral(VELORA_SIM_PATH),
                         incompressible ? QStringList{QStringLiteral("--random-documents")} : QStringList{});
    if (!sim.start()) {
        std::fprintf(stderr, "bench_translation: velora-sim did not start\n");
        return 1;
    }
    if (!sim.signIn()) {
        std::fprintf(stderr, "bench_translation: cannot sign in to velora-sim\n");
        return 1;
    }
    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    VLLanguage target = setting->destinationLanguage();
    target.CultureCode = QStringLiteral("zh-CN");
    setting->setDestinationLanguage(target);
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

    const double simBefore = cpuMilliseconds(sim.processId());
    VLBenchMemory memory;
    const qint64 baseKiB = memory.baseKiB();
    QElapsedTimer wall;
    wall.start();
    VLBenchPauseWatch pauses;
    service->translateWithFileUrlList(paths);
    const bool finished = vlBenchWaitFor([&] { return delegate.ended; }, 30 * 60 * 1000);
    pauses.stop();
    const qint64 wallMs = wall.elapsed();
    const double simMs = cpuMilliseconds(sim.processId()) - simBefore;
    const double growthMiB = memory.peakGrowthBytes() / (1024.0 * 1024.0);
    // What stays resident once the run is over and the client idles.
    vlBenchWaitFor([] { return false; }, 5000);
    const qint64 afterKiB = vlBenchStatusKiB("VmRSS:");

    const double totalMiB = double(count) * double(size) / (1024.0 * 1024.0);
    std::printf("documents            %d x %.1f MiB = %.1f MiB%s\n", count, double(size) / (1024.0 * 1024.0), totalMiB,
                incompressible ? " (translated into random bytes: the archive does not compress)" : "");
    std::printf("outcome              %s\n",
                !finished                ? "did not end"
                    : delegate.succeeded ? "archive saved"
                                         : "failed");
    std::printf("wall time            %.2f s\n", double(wallMs) / 1000.0);
    std::printf("simulator CPU time   %.2f s\n", simMs / 1000.0);
    const double archiveMiB =
        delegate.paths.isEmpty() ? 0 : double(QFileInfo(delegate.paths.constFirst()).size()) / (1024.0 * 1024.0);
    std::printf("archive              %.1f MiB\n", archiveMiB);
    std::printf("peak memory growth   %.1f MiB (%.2fx the documents, %.2fx the archive; goal <= 1.1x each)\n",
                growthMiB, growthMiB / totalMiB, archiveMiB > 0 ? growthMiB / archiveMiB : 0.0);
    std::printf("longest event pause  %lld ms (goal <= 50 ms); the main thread on a CPU for at most %.1f ms of "
                "one pause\n",
                pauses.longestMs(), pauses.longestBusyMs());
    std::printf("idle thread's pause  %.1f ms at most, on the same cores at the same time; the longest event pause "
                "less what it missed too: %.1f ms\n",
                pauses.witnessLongestMs(), pauses.longestUnsharedMs());
    std::printf("resident before      %.1f MiB\n", double(baseKiB) / 1024.0);
    std::printf("resident 5 s after   %.1f MiB (%.2fx before; goal <= 1.3x)\n", double(afterKiB) / 1024.0,
                double(afterKiB) / double(baseKiB));
    return finished && delegate.succeeded ? 0 : 1;
}
