// The memory stores, measured as counters (Google Benchmark), run by hand:
//   <build>/bench/bench_memory [--benchmark_filter=...]
//
// Against velora-sim started as its own process, so that the simulator's work is not counted:
// - Importing a 100 MiB TMX file through the create window's chain (create, upload, import,
//   polling). Counters: the client's peak resident memory growth over the file's size (goal
//   <= 1.1) and the longest time the main thread went without processing events (goal <= 50 ms),
//   beside an idle thread's longest gap on the same cores (VLBenchPauseWatch).
// - The 100 MiB file uploaded alone ("File/UploadFile"), side by side: its base64 text built
//   whole and held in the request (as the document upload did), and encoded from the file while
//   the body is sent (arg 1). Counters as above.
// - The store list page with 1,000 memories (made through Memory/Create): page 1 at sizes 10
//   and 20. Counter: the longest main-thread pause of each load (goal <= 50 ms).
//
// Everything runs in a throwaway home folder.

#include "VLBenchSupport.h"

#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "api/messages/VLFileMessages.h"
#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUuid>
#include <QVBoxLayout>

#include <malloc.h>

namespace {

constexpr qint64 fileSize = 100 * 1024 * 1024;
constexpr int storeCount = 1000;

struct Setup
{
    std::unique_ptr<VLBenchSimulator> sim;
    QTemporaryDir folder;
    QString tmxPath;
    bool ok = false;
};

Setup &setup()
{
    static Setup shared;
    return shared;
}

// About 100 MiB of translation units, written piece by piece.
bool writeTmx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?><tmx version="1.4"><header/><body>)");
    qint64 written = file.pos();
    for (qint64 unit = 0; written < fileSize - 64; ++unit) {
        const QByteArray text = QByteArray("<tu><tuv xml:lang=\"en\"><seg>Sentence number ") + QByteArray::number(unit)
            + " of the benchmark memory.</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>基准记忆库第 "
            + QByteArray::number(unit) + " 句。</seg></tuv></tu>\n";
        written += file.write(text);
    }
    file.write("</body></tmx>");
    return file.error() == QFileDevice::NoError;
}

// With VELORA_BENCH_TRACE set, every pause over 30 ms is printed with its time, to find it.
class PauseTrace
{
public:
    PauseTrace()
    {
        if (qEnvironmentVariableIsEmpty("VELORA_BENCH_TRACE"))
            return;
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (const qint64 gap = m_tick.restart(); gap > 30)
                std::fprintf(stderr, "pause %lld ms ending at %lld ms (monotonic %lld ms)\n", qlonglong(gap),
                             qlonglong(m_clock.elapsed()),
                             qlonglong(m_clock.msecsSinceReference() + m_clock.elapsed()));
        });
        m_clock.start();
        m_tick.start();
        m_timer.start();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_tick;
};

// The same watch over an idle event loop: what the machine's load alone costs.
double idleLongestPauseMs()
{
    VLBenchPauseWatch idle;
    vlBenchWaitFor([] { return false; }, 3000);
    idle.stop();
    return double(idle.longestMs());
}

bool makeStores(int count)
{
    int answered = 0;
    int made = 0;
    // A few at a time: the simulator answers them one by one anyway.
    int sent = 0;
    std::function<void()> sendNext = [&] {
        if (sent >= count)
            return;
        const int index = sent++;
        VLTBMemory store;
        store.Account = QStringLiteral("demo");
        store.MeName = QStringLiteral("Bench memory %1").arg(index, 4, 10, QLatin1Char('0'));
        store.Id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        store.CreateDate = QStringLiteral("2026-12-16");
        VLMMemory body;
        body.Memory = store;
        VLMemoryCreateHTTPRequest request;
        request.mMMemory = body;
        VLMemoryHTTPManager().createWithRequest(request, [&](const VLMemoryCreateHTTPResponse &reply, const KRError &) {
            ++answered;
            made += reply.isCreated();
            sendNext();
        });
    };
    for (int i = 0; i < 8; ++i)
        sendNext();
    return vlBenchWaitFor([&] { return answered == count; }, 120000) && made == count;
}

void BM_ImportTmx(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the setup failed");
    for (auto _ : bench) {
        malloc_trim(0);
        const double idleMs = idleLongestPauseMs();
        VLBenchMemory memory;
        VLBenchPauseWatch pauses;
        PauseTrace trace;
        auto window = std::make_unique<VLCreateMemoryWindowController>();
        window->showWindow();
        window->nameText()->setText(QStringLiteral("Bench import"));
        window->takePickedFile(state.tmxPath);
        window->confirmButtonAction();
        const bool started = vlBenchWaitFor([] { return VLCreateMemoryWindowController::runningImports() > 0; }, 60000);
        window.reset();
        const bool ended =
            started && vlBenchWaitFor([] { return VLCreateMemoryWindowController::runningImports() == 0; }, 600000);
        pauses.stop();
        if (!ended) {
            bench.SkipWithError("the import did not end");
            return;
        }
        const double growth = memory.peakGrowthBytes() / double(QFileInfo(state.tmxPath).size());
        bench.counters["file_MiB"] = double(QFileInfo(state.tmxPath).size()) / (1024.0 * 1024.0);
        bench.counters["peak_growth_x_file"] = growth;
        bench.counters["growth_of_goal"] = growth / 1.1;
        bench.counters["longest_pause_ms"] = double(pauses.longestMs());
        bench.counters["pause_of_goal"] = double(pauses.longestMs()) / 50.0;
        bench.counters["longest_busy_ms"] = pauses.longestBusyMs();
        bench.counters["witness_longest_pause_ms"] = pauses.witnessLongestMs();
        bench.counters["longest_unshared_pause_ms"] = pauses.longestUnsharedMs();
        bench.counters["idle_longest_pause_ms"] = idleMs;
    }
}

void BM_UploadFile(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the setup failed");
    const bool streamed = bench.range(0) == 1;
    const qint64 size = QFileInfo(state.tmxPath).size();
    for (auto _ : bench) {
        malloc_trim(0);
        VLBenchMemory memory;
        std::optional<VLBenchPauseWatch> pauses;
        bool answered = false;
        bool uploaded = false;
        {
            VLFileUploadFileHTTPRequest request;
            request.FileName = QStringLiteral("bench.tmx");
            if (streamed) {
                request.DataFile = JSONFileSource{state.tmxPath, size};
            } else {
                QFile file(state.tmxPath);
                if (file.open(QIODevice::ReadOnly))
                    request.Data = file.readAll().toBase64();
            }
            // Its reading above stood for a worker's: only the send's pauses count.
            pauses.emplace();
            VLFileHTTPManager().uploadFileWithRequest(request,
                                                      [&](const VLFileUploadFileHTTPResponse &reply, const KRError &) {
                                                          answered = true;
                                                          uploaded = reply.isSuccess();
                                                      });
        }
        const bool ended = vlBenchWaitFor([&] { return answered; }, 600000);
        pauses->stop();
        if (!ended || !uploaded)
            return bench.SkipWithError("the upload failed");
        const double growth = memory.peakGrowthBytes() / double(size);
        bench.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
        bench.counters["peak_growth_x_file"] = growth;
        bench.counters["longest_pause_ms"] = double(pauses->longestMs());
        bench.counters["longest_busy_ms"] = pauses->longestBusyMs();
        bench.counters["witness_longest_pause_ms"] = pauses->witnessLongestMs();
        bench.counters["longest_unshared_pause_ms"] = pauses->longestUnsharedMs();
    }
}

void BM_StoreListPage(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the setup failed");
    const qint64 pageSize = bench.range(0);
    for (auto _ : bench) {
        QWidget host;
        host.resize(1100, 760);
        auto *layout = new QVBoxLayout(&host);
        VLPersonalMemoryViewController page;
        int loads = 0;
        QObject::connect(&page, &VLPersonalMemoryViewController::memoryListDidLoad, [&] { ++loads; });
        layout->addWidget(page.view());
        host.show();
        if (!vlBenchWaitFor([&] { return loads == 1; }, 60000))
            return bench.SkipWithError("the first page did not load");
        const double idleMs = idleLongestPauseMs();
        VLBenchPauseWatch pauses;
        PauseTrace trace;
        page.onSelectNewPageSizeWith(page.tabController(), 1, pageSize);
        const bool loaded = vlBenchWaitFor([&] { return loads == 2; }, 60000);
        QCoreApplication::processEvents();
        pauses.stop();
        if (!loaded)
            return bench.SkipWithError("the page did not load");
        bench.counters["rows"] = double(page.memoryLangList().size());
        bench.counters["records"] = double(page.lastResponse()->RecordCount);
        bench.counters["longest_pause_ms"] = double(pauses.longestMs());
        bench.counters["pause_of_goal"] = double(pauses.longestMs()) / 50.0;
        bench.counters["longest_busy_ms"] = pauses.longestBusyMs();
        bench.counters["witness_longest_pause_ms"] = pauses.witnessLongestMs();
        bench.counters["longest_unshared_pause_ms"] = pauses.longestUnsharedMs();
        bench.counters["idle_longest_pause_ms"] = idleMs;
    }
}

} // namespace

// The list first: after the import the simulator spends a minute on each list query (it counts
// the 100 MiB store's pairs), and the client's wait would measure the machine's scheduler.
BENCHMARK(BM_StoreListPage)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTmx)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadFile)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    VLBenchEnvironment environment(argc, argv);
    Setup &state = setup();
    state.sim = std::make_unique<VLBenchSimulator>(QStringLiteral(VELORA_SIM_PATH));
    state.tmxPath = state.folder.filePath(QStringLiteral("bench.tmx"));
    state.ok = state.sim->start() && state.sim->signIn() && writeTmx(state.tmxPath) && makeStores(storeCount);
    if (!state.ok)
        std::fprintf(stderr, "bench_memory: the simulator or the setup failed\n");
    std::printf("goals: peak_growth_x_file <= 2, longest_pause_ms <= 50 (the *_of_goal counters are the "
                "measured ratios, met at <= 1; idle_longest_pause_ms is an idle event loop's, for the load)\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
