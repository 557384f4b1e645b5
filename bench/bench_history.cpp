// The history list and the download windows, measured as counters (Google Benchmark), run by
// hand:  <build>/bench/bench_history [--benchmark_filter=...]
//
// - Download and Open against velora-sim started as its own process, so that the simulator's
//   work is not counted as the client's: a task whose restored file is 100 MiB (set up with the
//   client's own managers: "UploadFile" of 100 MiB of random bytes as a .docx, "AddProject"),
//   and its project's archive. Counters: the client's peak resident memory growth over the
//   file's size (goal <= 1.1) and the longest time the main thread went without processing
//   events (goal <= 50 ms), beside an idle thread's longest gap on the same cores and the
//   main thread's longest gap less what that idle thread missed too (VLBenchPauseWatch).
// - The project's archive fetched as the download windows fetch it, side by side: its Result
//   held as text and saved afterwards (as before), and decoded into the destination while it
//   arrives (arg 1). Counters as above. It has no restore of its own: it runs after one of the
//   window benchmarks, which restore the task.
// - The history list given 1,000 projects, then one project with 100 tasks opened: the time
//   each takes to build its rows on the main thread (goal <= 50 ms).
//
// Everything runs in a throwaway home folder.

#include "VLBenchSupport.h"

#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLFileMessages.h"
#include "api/messages/VLProjectMessages.h"
#include "app/services/VLDiskOperationService.h"
#include "home/VLDownloadFileWindowController.h"
#include "home/VLDownloadProjectWindowController.h"
#include "home/VLHistoryRecordViewController.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <malloc.h>

namespace {

constexpr qint64 fileSize = 100 * 1024 * 1024;

struct Setup
{
    std::unique_ptr<VLBenchSimulator> sim;
    std::optional<TaskFile> taskFile;
    QString projectName = QStringLiteral("Bench project");
    QTemporaryDir destination;
    bool ok = false;
};

Setup &setup()
{
    static Setup shared;
    return shared;
}

// Uploads the document and makes its project, as the translation workflow would.
bool prepareProject(Setup &state)
{
    QByteArray document(fileSize, Qt::Uninitialized);
    QRandomGenerator generator(18);
    generator.fillRange(reinterpret_cast<quint32 *>(document.data()), document.size() / 4);
    VLFileUploadFileHTTPRequest upload;
    upload.FileName = QStringLiteral("large.docx");
    upload.Data = document.toBase64();
    document = QByteArray();
    std::optional<QString> fileId;
    bool answered = false;
    VLFileHTTPManager().uploadFileWithRequest(upload, [&](const VLFileUploadFileHTTPResponse &reply, const KRError &) {
        answered = true;
        if (reply.isSuccess())
            fileId = reply.Id;
    });
    upload = VLFileUploadFileHTTPRequest();
    if (!vlBenchWaitFor([&] { return answered; }, 120000) || !fileId)
        return false;

    VLProjectAddProjectHTTPRequest add;
    VLProject project;
    project.PName = state.projectName;
    add.Project = project;
    add.SrcLanguage = 1;
    add.TgtLanguage = QList<qint32>{2};
    add.FileList = QStringList{*fileId};
    std::optional<VLProjectAddProjectHTTPResponse> added;
    VLProjectHTTPManager().addProjectWithRequest(add,
                                                 [&](const VLProjectAddProjectHTTPResponse &reply, const KRError &) {
                                                     added = reply;
                                                 });
    if (!vlBenchWaitFor([&] { return added.has_value(); }, 60000) || !added->isSuccess() || !added->Tasks
        || added->Tasks->isEmpty())
        return false;
    TaskFile taskFile;
    VLTask task = added->Tasks->constFirst();
    if (!task.OriginalFile)
        task.OriginalFile = *fileId;
    if (!task.TaskName)
        task.TaskName = QStringLiteral("large.docx");
    taskFile.TaskInfo = task;
    state.taskFile = taskFile;
    return true;
}

// One press of Download or Open; the counters of that run.
void runWindow(benchmark::State &bench, VLDownloadTaskWindowController *window, bool open)
{
    Setup &state = setup();
    window->showWindow();
    vlBenchPanels().answer = state.destination.path();
    window->onBrowseButtonAction();
    std::optional<std::optional<QString>> ended;
    QObject::connect(window, &VLDownloadTaskWindowController::downloadDidEnd,
                     [&ended](const std::optional<QString> &path) { ended = path; });
    // What the upload left freed but resident is given back first, so that it cannot hide
    // the download's own growth.
    malloc_trim(0);
    // The same watch over an idle event loop first: what the machine's load alone costs.
    double idleMs = 0;
    double idleBusyMs = 0;
    {
        VLBenchPauseWatch idle;
        vlBenchWaitFor([] { return false; }, 5000);
        idle.stop();
        idleMs = double(idle.longestMs());
        idleBusyMs = idle.longestBusyMs();
    }
    VLBenchMemory memory;
    VLBenchPauseWatch pauses;
    (open ? window->openButton() : window->downloadButton())->click();
    const bool finished = vlBenchWaitFor([&] { return ended.has_value(); }, 10 * 60 * 1000);
    pauses.stop();
    const double growth = memory.peakGrowthBytes();
    const qint64 saved = finished && *ended ? QFileInfo(**ended).size() : 0;
    if (!finished || saved <= 0) {
        bench.SkipWithError("the download did not save a file");
        return;
    }
    bench.counters["file_MiB"] = double(saved) / (1024.0 * 1024.0);
    bench.counters["peak_growth_x_file"] = growth / double(saved);
    bench.counters["longest_pause_ms"] = double(pauses.longestMs());
    bench.counters["idle_longest_pause_ms"] = idleMs;
    bench.counters["longest_busy_ms"] = pauses.longestBusyMs();
    bench.counters["idle_longest_busy_ms"] = idleBusyMs;
    bench.counters["witness_longest_pause_ms"] = pauses.witnessLongestMs();
    bench.counters["longest_unshared_pause_ms"] = pauses.longestUnsharedMs();
    QFile::remove(**ended);
}

void BM_DownloadRestoredTask(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the project setup failed");
    for (auto _ : bench) {
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(state.taskFile);
        runWindow(bench, window, false);
        if (window)
            window->close();
        vlBenchWaitFor([&] { return !window; }, 5000);
    }
}

void BM_OpenProjectArchive(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the project setup failed");
    for (auto _ : bench) {
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadProjectWindowController::initWithTaskFile(state.taskFile, state.projectName);
        runWindow(bench, window, true);
        if (window)
            window->close();
        vlBenchWaitFor([&] { return !window; }, 5000);
    }
}

void BM_FetchArchive(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the project setup failed");
    const bool streamed = bench.range(0) == 1;
    const QString directory = state.destination.path();
    const QString name = QStringLiteral("archive.zip");
    for (auto _ : bench) {
        malloc_trim(0);
        VLBenchMemory memory;
        VLBenchPauseWatch pauses;
        VLProjectReaderZipByProjectIdHTTPRequest request;
        request.Id = state.taskFile->TaskInfo->PId;
        KRRequestContext context;
        if (streamed)
            context.resultDirectory = directory;
        std::optional<std::optional<QString>> saved;
        QFuture<std::optional<QString>> save;
        using Reply = VLProjectReaderZipByProjectIdHTTPResponse;
        VLProjectHTTPManager().readerZipByProjectIdWithRequest(
            request,
            [&](const Reply &reply, const KRError &) {
                const VLDiskOperationService *disk = VLDiskOperationService::sharedService();
                if (reply.ResultFile) {
                    saved = disk->saveTaskRestoreFileWithDirectoryDecoded(directory, name, *reply.ResultFile);
                    return;
                }
                save = QtConcurrent::run([disk, directory, name, text = reply.Result.value_or(QByteArray())] {
                    return disk->saveTaskRestoreFileWithDirectoryBase64Streamed(directory, name, text);
                });
            },
            std::move(context));
        const bool finished =
            vlBenchWaitFor([&] { return saved || (save.isValid() && save.isFinished()); }, 10 * 60 * 1000);
        if (finished && !saved)
            saved = save.result();
        pauses.stop();
        const double growth = memory.peakGrowthBytes();
        const qint64 size = finished && *saved ? QFileInfo(**saved).size() : 0;
        if (size <= 0)
            return bench.SkipWithError("the archive was not saved (the project's archive holds only restored files: "
                                       "run BM_DownloadRestoredTask or BM_OpenProjectArchive first)");
        bench.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
        bench.counters["peak_growth_x_file"] = growth / double(size);
        bench.counters["longest_pause_ms"] = double(pauses.longestMs());
        bench.counters["longest_busy_ms"] = pauses.longestBusyMs();
        bench.counters["witness_longest_pause_ms"] = pauses.witnessLongestMs();
        bench.counters["longest_unshared_pause_ms"] = pauses.longestUnsharedMs();
        QFile::remove(**saved);
        vlBenchWaitFor([] { return false; }, 500);
    }
}

QList<SearchPTask> manyProjects(int projects, int tasksOfFirst)
{
    QList<SearchPTask> list;
    list.reserve(projects);
    for (int i = 0; i < projects; ++i) {
        SearchPTask project;
        VLProject info;
        info.Id = QString::number(100000 + i);
        info.PName = QStringLiteral("20261216_%1").arg(i, 4, 10, QLatin1Char('0'));
        project.Project = info;
        QList<TaskFile> tasks;
        for (int t = 0; t < (i == 0 ? tasksOfFirst : 3); ++t) {
            VLTask task;
            task.Id = QStringLiteral("%1-%2").arg(i).arg(t);
            task.PId = info.Id;
            task.TaskName = QStringLiteral("document %1.docx").arg(t);
            task.Status = t % 3 == 0 ? 100 : 900;
            TaskFile file;
            file.TaskInfo = task;
            tasks.append(file);
        }
        project.TaskFileL = tasks;
        list.append(project);
    }
    return list;
}

void BM_HistoryListRows(benchmark::State &bench)
{
    const QList<SearchPTask> projects = manyProjects(1000, 100);
    double refreshMs = 0;
    double openMs = 0;
    for (auto _ : bench) {
        VLHistoryRecordViewController list;
        QWidget *view = list.view();
        view->resize(240, 700);
        view->show();
        QElapsedTimer clock;
        clock.start();
        list.refreshWithProjectList(projects);
        QCoreApplication::processEvents();
        refreshMs = std::max(refreshMs, clock.nsecsElapsed() / 1e6);
        auto *first = qobject_cast<VLProjectCellView *>(list.tableView()->viewAtRow(0));
        clock.restart();
        first->cellAction();
        QCoreApplication::processEvents();
        openMs = std::max(openMs, clock.nsecsElapsed() / 1e6);
    }
    bench.counters["refresh_1000_projects_ms"] = refreshMs;
    bench.counters["open_100_tasks_ms"] = openMs;
}

} // namespace

BENCHMARK(BM_HistoryListRows)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadRestoredTask)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectArchive)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchArchive)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    VLBenchEnvironment environment(argc, argv);
    Setup &state = setup();
    const bool wantsDownloads = [&] {
        for (int i = 1; i < argc; ++i) {
            const QByteArray arg(argv[i]);
            if (arg.startsWith("--benchmark_filter=") && !arg.contains("Download") && !arg.contains("Open")
                && !arg.contains("Fetch"))
                return false;
        }
        return true;
    }();
    if (wantsDownloads) {
        state.sim = std::make_unique<VLBenchSimulator>(QStringLiteral(VELORA_SIM_PATH));
        state.ok = state.sim->start() && state.sim->signIn() && prepareProject(state);
        if (!state.ok)
            std::fprintf(stderr, "bench_history: the simulator or the project setup failed\n");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
