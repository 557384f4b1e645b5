// The more-files page and its table, measured as counters (Google Benchmark), run by hand:
//   <build>/bench/bench_files [--benchmark_filter=...]
//
// - The more-files table given a page of 20 projects, then the first of them, with 1,000
//   tasks, opened: the time each takes to build its rows and paint on the main thread
//   (goal <= 50 ms).
// - A more-files page load at size 20 against velora-sim started as its own process, so that
//   the simulator's work is not counted as the client's: 20 projects of 50 tasks each (made
//   with the client's own managers: "UploadFile" and "AddProject"). Counter: the longest time
//   the main thread went without processing events (goal <= 50 ms), beside the same watch
//   over an idle event loop, which shows what the machine's load alone costs.
//
// Everything runs in a throwaway home folder.

#include "VLBenchSupport.h"

#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLFileMessages.h"
#include "api/messages/VLProjectMessages.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "files/VLMoreFileTableController.h"
#include "files/VLMoreFileViewController.h"
#include "home/VLProjectCellView.h"

#include <benchmark/benchmark.h>

#include <QVBoxLayout>

namespace {

// Used as the page size requested, the number of projects made on the simulator, and the number of
// project rows expected above the opened project's tasks.
constexpr int projectCount = 20;
// Equals the number of uploaded files; every project lists all of them, so each project gets 50
// tasks.
constexpr int tasksPerProject = 50;
constexpr double goalMs = 50;

// Shared by both benchmarks; ok is true only when the simulator started, the demo user signed in
// and every project was made.
struct Setup
{
    std::unique_ptr<VLBenchSimulator> sim;
    bool ok = false;
};

Setup &setup()
{
    // A function-local static lives until exit, so the simulator process is terminated only after
    // all benchmarks ran.
    static Setup shared;
    return shared;
}

// Language numbers are the list positions plus one, so "zh" is 1 and "en" is 2; the tasks'
// SrcLangNo 2 and TgtLangNo 1 resolve against this list.
QList<VLLanguage> benchLanguages()
{
    QList<VLLanguage> list;
    const char *codes[] = {"zh", "en", "ja", "ko", "fr", "de", "es", "ru", "pt", "it", "ar", "th"};
    for (int i = 0; i < int(std::size(codes)); ++i) {
        VLLanguage language;
        language.No = i + 1;
        language.Code = QString::fromLatin1(codes[i]);
        language.Name = language.Code;
        language.ENName = language.Code;
        list.append(language);
    }
    return list;
}

// The page's column set-up, as the more-files page makes it.
void setUpColumns(VLMoreFileTableController &table)
{
    // The widths sum to 1,150 px, which fits inside the 1,200 px test window.
    table.setFontSize(14);
    table.setColumns(6);
    table.setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5"), QStringLiteral("6")});
    table.setWidArray({300, 200, 200, 250, 150, 50});
    table.setTitleName({QStringLiteral("File"), QStringLiteral("Source"), QStringLiteral("Target"),
                        QStringLiteral("Created"), QStringLiteral("State"), QStringLiteral("Action")});
}

// Only the first project gets tasksOfFirst tasks and the others get 3 each. For i = 7 the id is
// "100007" and the name is "20261216_0007"; tasks 0, 3, 6… get status 100 and the rest get 900.
QList<SearchPTask> pageOfProjects(int projects, int tasksOfFirst)
{
    QList<SearchPTask> list;
    for (int i = 0; i < projects; ++i) {
        SearchPTask project;
        VLProject info;
        info.Id = QString::number(100000 + i);
        info.PName = QStringLiteral("20261216_%1").arg(i, 4, 10, QLatin1Char('0'));
        info.CreateDate = QStringLiteral("2026-12-16T09:30:00");
        info.Status = 900;
        project.Project = info;
        QList<TaskFile> tasks;
        for (int t = 0; t < (i == 0 ? tasksOfFirst : 3); ++t) {
            VLTask task;
            task.Id = QStringLiteral("%1-%2").arg(i).arg(t);
            task.PId = info.Id;
            task.TaskName = QStringLiteral("document %1.docx").arg(t);
            task.SrcLangNo = 2;
            task.TgtLangNo = 1;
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

// Both timings keep the worst of the five iterations, not the mean.
void BM_MoreFileTableRows(benchmark::State &bench)
{
    VLMainDataModel::shareModel()->updateLanguageList(benchLanguages());
    const QList<SearchPTask> projects = pageOfProjects(projectCount, 1000);
    double refreshMs = 0;
    double openMs = 0;
    for (auto _ : bench) {
        QWidget window;
        window.resize(1200, 700);
        auto *layout = new QVBoxLayout(&window);
        VLMoreFileTableController table;
        setUpColumns(table);
        layout->addWidget(table.view());
        window.show();
        // Lets the first show and layout finish before the clock starts, so they are not counted
        // as refresh time.
        QCoreApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        table.setProjectArray(projects);
        table.setIsOpen(false);
        table.reloadData();
        QCoreApplication::processEvents();
        refreshMs = std::max(refreshMs, clock.nsecsElapsed() / 1e6);

        // The open is driven through the first row's cell; any other widget there ends the run
        // with an error.
        auto *first = qobject_cast<VLProjectCellView *>(table.cellAt(0, 0));
        if (!first)
            return bench.SkipWithError("the first project has no cell");
        clock.restart();
        first->cellAction();
        // The open reloads the table queued, out of the cell's own click.
        while (table.tableView()->model()->rowCount() < projectCount + 1000)
            QCoreApplication::processEvents();
        // Row count reaching 20 + 1,000 = 1,020 only means the model is filled; this extra pass
        // lets the paint fall inside the timing.
        QCoreApplication::processEvents();
        openMs = std::max(openMs, clock.nsecsElapsed() / 1e6);
    }
    // The x_goal counters are ratios: for example 25 ms gives 0.5, and anything above 1 misses the
    // 50 ms goal.
    bench.counters["refresh_20_projects_ms"] = refreshMs;
    bench.counters["open_1000_tasks_ms"] = openMs;
    bench.counters["refresh_x_goal"] = refreshMs / goalMs;
    bench.counters["open_x_goal"] = openMs / goalMs;
}

// Uploads the documents once and makes every project of them, as the translation workflow
// would.
bool makeProjects()
{
    // Two phases: first all uploads are answered, then all project creations; projects need the
    // file ids returned by the uploads.
    QStringList fileIds;
    int answered = 0;
    for (int t = 0; t < tasksPerProject; ++t) {
        VLFileUploadFileHTTPRequest upload;
        upload.FileName = QStringLiteral("document %1.txt").arg(t);
        upload.Data = QByteArray("One sentence. Another one.").toBase64();
        VLFileHTTPManager().uploadFileWithRequest(upload,
                                                  [&](const VLFileUploadFileHTTPResponse &reply, const KRError &) {
                                                      // Failed replies are counted too, so the wait ends
                                                      // on the last answer; failures show up in the
                                                      // fileIds size check below.
                                                      ++answered;
                                                      if (reply.isSuccess() && reply.Id)
                                                          fileIds.append(*reply.Id);
                                                  });
    }
    // Each phase may take up to 60 s.
    if (!vlBenchWaitFor([&] { return answered == tasksPerProject; }, 60000) || fileIds.size() != tasksPerProject)
        return false;
    int made = 0;
    // The counter is reused for the project phase, so it must start again from zero.
    answered = 0;
    for (int p = 0; p < projectCount; ++p) {
        VLProjectAddProjectHTTPRequest add;
        VLProject project;
        project.PName = QStringLiteral("Bench project %1").arg(p + 1);
        project.ProjectType = 6;
        add.Project = project;
        add.SrcLanguage = 2;
        add.TgtLanguage = QList<qint32>{1};
        // Every project gets the same 50 file ids, giving 20 × 50 = 1,000 tasks in all.
        add.FileList = fileIds;
        VLProjectHTTPManager().addProjectWithRequest(add,
                                                     [&](const VLProjectAddProjectHTTPResponse &reply,
                                                         const KRError &) {
                                                         ++answered;
                                                         made += reply.isSuccess() ? 1 : 0;
                                                     });
    }
    // Succeeds only if all 20 answers arrived and every one reported success.
    return vlBenchWaitFor([&] { return answered == projectCount; }, 60000) && made == projectCount;
}

// A setup failure in main makes every iteration skip instead of measuring an empty page.
void BM_MoreFilePageLoad(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok)
        return bench.SkipWithError("velora-sim or the project setup failed");
    double idleMs = 0;
    double loadMs = 0;
    double rows = 0;
    for (auto _ : bench) {
        {
            VLBenchPauseWatch idle;
            // The condition is never true, so this always runs the loop idle for the full 3 s,
            // giving the machine's own pause baseline.
            vlBenchWaitFor([] { return false; }, 3000);
            idle.stop();
            idleMs = std::max(idleMs, double(idle.longestMs()));
        }
        QWidget window;
        window.resize(1300, 900);
        auto *layout = new QVBoxLayout(&window);
        VLMoreFileViewController page;
        layout->addWidget(page.view());
        // The page counts as settled once it has a tab controller and no progress overlay covers
        // its view.
        const auto settled = [&] {
            const ProgressOverlay *overlay = ProgressOverlay::overlayForView(page.view());
            return page.tabController() && !(overlay && overlay->isCovering());
        };
        // The first showing loads page 1 at size 10; the measured load is size 20.
        window.show();
        if (!vlBenchWaitFor(settled, 60000))
            return bench.SkipWithError("the first page did not load");
        // The size-20 load is recognised by the page replacing its tab controller. Keeping the old
        // one in a QPointer lets the comparison still work if that controller is deleted.
        QPointer<VLSelectTabController> pager = page.tabController();
        // The watch starts only after the first load settled, so only the size-20 load is
        // measured.
        VLBenchPauseWatch pauses;
        page.onSelectNewPageSizeWith(pager, 1, projectCount);
        const bool loaded = vlBenchWaitFor(
            [&] {
                return settled() && page.tabController() != pager
                    && page.tableController()->projectArray().size() == projectCount;
            },
            60000);
        // One more pass lets the paint after the last model change fall inside the watch.
        QCoreApplication::processEvents();
        pauses.stop();
        if (!loaded)
            return bench.SkipWithError("the page did not load");
        // longestMs is in whole milliseconds.
        loadMs = std::max(loadMs, double(pauses.longestMs()));
        // Taken from the last iteration only.
        rows = double(page.tableController()->tableView()->model()->rowCount());
    }
    bench.counters["rows"] = rows;
    bench.counters["longest_pause_ms"] = loadMs;
    bench.counters["pause_x_goal"] = loadMs / goalMs;
    bench.counters["idle_longest_pause_ms"] = idleMs;
}

} // namespace

// Fixed iteration counts keep each run to five window builds; the unit affects only how times are
// reported.
BENCHMARK(BM_MoreFileTableRows)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoreFilePageLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come first: the throwaway home and the QApplication have to exist before any other Qt
    // object or manager is used.
    VLBenchEnvironment environment(argc, argv);
    Setup &state = setup();
    // Skips starting the simulator when a filter excludes the page benchmark. For example,
    // --benchmark_filter=TableRows gives false, while no filter or one containing "Page" gives
    // true.
    const bool wantsPage = [&] {
        for (int i = 1; i < argc; ++i) {
            const QByteArray arg(argv[i]);
            if (arg.startsWith("--benchmark_filter=") && !arg.contains("Page"))
                return false;
        }
        return true;
    }();
    if (wantsPage) {
        state.sim = std::make_unique<VLBenchSimulator>(QStringLiteral(VELORA_SIM_PATH));
        // Short-circuit order matters: sign-in needs the hosts that start() reads, and
        // makeProjects needs the signed-in passport.
        state.ok = state.sim->start() && state.sim->signIn() && makeProjects();
        if (!state.ok)
            std::fprintf(stderr, "bench_files: the simulator or the project setup failed\n");
    }
    std::printf("goals: refresh_20_projects_ms <= 50, open_1000_tasks_ms <= 50, longest_pause_ms <= 50\n");
    // Called after QApplication has already seen argv; Initialize removes the benchmark flags it
    // recognises from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
