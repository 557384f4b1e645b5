// The home window opened and closed again and again, as the desktop widget's "My files" does,
// measured as counters (Google Benchmark), run by hand:  <build>/bench/bench_home_window
//
// Against velora-sim started as its own process, with the application's own pages: the widget
// opens the home window on the my-file page (which loads its history and its default memory),
// the window is closed as the window manager closes it, and the widget comes back. Counters:
// resident memory after 20 cycles over resident memory after the first (goal <= 1.05), and
// the growth per cycle after the first. Offscreen by default; with an X server (xvfb-run),
// QT_QPA_PLATFORM=xcb. With VELORA_BENCH_WIDGETS set, the live widgets by class after the
// first and the last cycle are printed, to find what a closed window keeps.
//
// Everything runs in a throwaway home folder.

#include "VLBenchSupport.h"

#include "files/VLMoreFileViewController.h"
#include "files/VLMyFileViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"
#include "settings/VLSettingViewController.h"
#include "translation/widget/VLMainWindowController.h"

#include <benchmark/benchmark.h>

#include <QMap>
#include <QWidget>

namespace {

constexpr int cycles = 20;

struct Setup
{
    std::unique_ptr<VLBenchSimulator> sim;
    bool ok = false;
};

Setup &setup()
{
    static Setup shared;
    return shared;
}

// Runs the event loop for a while: the page's requests are answered, deferred deletes run.
void idle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    vlBenchWaitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

QMap<QString, int> liveWidgets()
{
    QMap<QString, int> count;
    for (QWidget *widget : QApplication::allWidgets())
        ++count[QString::fromLatin1(widget->metaObject()->className())];
    return count;
}

void printWidgets(const char *when, const QMap<QString, int> &count)
{
    int total = 0;
    for (int n : count)
        total += n;
    std::fprintf(stderr, "%s: %d widgets\n", when, total);
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        std::fprintf(stderr, "  %5d %s\n", it.value(), qPrintable(it.key()));
}

// One opening and closing through the widget's own path.
bool cycle(VLMainWindowController &widget)
{
    widget.showHomeWindowWithPageType(VLHomeWindow::MyFilePage);
    auto *home = dynamic_cast<VLHomeWindowController *>(widget.homeWindowController());
    if (!home || !home->window()->isVisible())
        return false;
    idle(300);
    home->window()->close();
    widget.showWidget();
    idle(200);
    return true;
}

void BM_HomeWindowOpenClose(benchmark::State &bench)
{
    Setup &state = setup();
    if (!state.ok) {
        bench.SkipWithError("the simulator did not start or sign in");
        return;
    }
    const bool printing = !qEnvironmentVariableIsEmpty("VELORA_BENCH_WIDGETS");
    for (auto _ : bench) {
        VLMainWindowController widget;
        widget.showWidget();
        idle(200);
        if (!cycle(widget)) {
            bench.SkipWithError("the home window did not open");
            return;
        }
        const qint64 firstKiB = vlBenchStatusKiB("VmRSS:");
        const QMap<QString, int> firstWidgets = liveWidgets();
        for (int i = 1; i < cycles; ++i) {
            if (!cycle(widget)) {
                bench.SkipWithError("the home window did not open");
                return;
            }
        }
        const qint64 lastKiB = vlBenchStatusKiB("VmRSS:");
        if (printing) {
            printWidgets("after the first cycle", firstWidgets);
            printWidgets("after the last cycle", liveWidgets());
        }
        bench.counters["rss_first_MiB"] = double(firstKiB) / 1024.0;
        bench.counters["rss_last_MiB"] = double(lastKiB) / 1024.0;
        bench.counters["rss_ratio"] = double(lastKiB) / double(firstKiB);
        bench.counters["ratio_of_goal"] = double(lastKiB) / double(firstKiB) / 1.05;
        bench.counters["growth_per_cycle_KiB"] = double(lastKiB - firstKiB) / double(cycles - 1);
        widget.closeWidget();
        idle(100);
    }
}

} // namespace

BENCHMARK(BM_HomeWindowOpenClose)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    VLBenchEnvironment environment(argc, argv);
    VLHomeWindowController::registerHomeWindow();
    VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); });
    VLMoreFilePageSlot::registerFactory([] { return std::make_unique<VLMoreFileViewController>(); });
    VLPersonalMemoryViewController::registerPersonalMemoryPage();
    VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
    VLSettingViewController::registerSettingPage();
    Setup &state = setup();
    state.sim = std::make_unique<VLBenchSimulator>(QStringLiteral(VELORA_SIM_PATH));
    state.ok = state.sim->start() && state.sim->signIn();
    if (!state.ok)
        std::fprintf(stderr, "bench_home_window: the simulator did not start or sign in\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
