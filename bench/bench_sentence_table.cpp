// The sentence table with a page of 500 sentences, against velora-sim started as its own
// process; the task is made through the service's own actions (a 500-line text document
// translated by VLTranslationService). Run by hand:
//   <build>/bench/bench_sentence_table [Google Benchmark options]
// Prints each figure beside its goal: main-thread work per step of loading and showing the
// page and of opening a comment or match area, the longest main-thread block while scrolling
// from top to bottom, and the cost of one key typed into a target cell. Then the task-editing
// page on a task of long sentences, 20 rows at 22 points: a page switch, a font change and the
// memory panel opening and closing.

#include "api/http/KRPassportSource.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLFileFragmentHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/managers/VLUserHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "translation/service/VLTranslationService.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Polls done and runs the event loop for up to 5 ms between checks, so network replies, timers and
// paints proceed while waiting. done is checked before any event runs, so a condition already met
// returns true at once; false means timeoutMs passed first.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Receives the translation service's outcome. ended turns true on failure or success, succeeded
// only on success, and progress reports are ignored. Callers poll ended through waitFor.
class Delegate final : public QObject, public VLTranslationServiceDelegate
{
public:
    bool ended = false;
    bool succeeded = false;
    void translationServiceDidFailWithError(VLTranslationService *, const KRError &) override { ended = true; }
    void translationServiceDidChangeProgress(VLTranslationService *, qint64) override {}
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *, const QStringList &) override
    {
        ended = succeeded = true;
    }
};

class Host final : public QWidget, public VLTaskDetailTableViewControllerDelegate
{
public:
    Host()
    {
        // The window is 1200 by 800, and the four column widths below add up to 1,121 pixels.
        resize(1200, 800);
        auto *layout = new QVBoxLayout(this);
        auto *area = new QWidget(this);
        layout->addWidget(area);
        auto *inner = new QVBoxLayout(area);
        table = new VLTaskDetailTableViewController();
        table->setDelegate(this);
        table->setFontSize(14);
        table->setColumns(4);
        table->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        table->setWidArray({QStringLiteral("60"), QStringLiteral("471"), QStringLiteral("506"), QStringLiteral("84")});
        table->setTitleName({QStringLiteral("No."), QStringLiteral("Source"), QStringLiteral("Target"),
                             QStringLiteral("Score"), QStringLiteral("Format")});
        inner->addWidget(table->view());
    }
    // table is created without a parent in the constructor, so the host deletes it.
    ~Host() override { delete table; }
    void onReloadTableView(VLTaskDetailTableViewController *) override {}
    VLTaskDetailTableViewController *table = nullptr;
};

// The longest time the event loop went without running a 1 ms timer.
struct PauseWatch
{
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer heartbeat;
    // Each timeout records the time since the previous one and restarts the clock. The timer can
    // only fire when the event loop runs, so a 40 ms stretch with no event processing shows up as
    // a gap of about 40 ms on the next timeout. The figure therefore depends on the measured code
    // returning to the event loop.
    PauseWatch()
    {
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [this] {
            longest = std::max(longest, tick.elapsed());
            tick.restart();
        });
    }
    void start()
    {
        longest = 0;
        tick.start();
        heartbeat.start();
    }
    qint64 stop()
    {
        heartbeat.stop();
        // Also counts the gap since the last timeout, so a block that runs right up to stop() is
        // not lost.
        return std::max(longest, tick.elapsed());
    }
};

double msSince(const QElapsedTimer &clock)
{
    // Converts nanoseconds to fractional milliseconds: 2,500,000 ns gives 2.5 ms.
    return double(clock.nsecsElapsed()) / 1e6;
}

// Translates the document through the service and gives its project and task ids.
bool translate(const QString &path, QString *projectId, QString *taskId)
{
    // Waits up to ten minutes for the service, then asks for the project's task list and takes the
    // first task's id. Returns false on a failed run, no answer within 10 seconds, or an empty id.
    Delegate delegate;
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setDelegate(&delegate);
    service->setType(0);
    service->translateWithFileUrlList({path});
    if (!waitFor([&] { return delegate.ended; }, 10 * 60 * 1000) || !delegate.succeeded)
        return false;
    // delegate is local, so the service must not keep pointing at it after this function returns.
    service->setDelegate(nullptr);
    *projectId = service->projectId();
    VLProjectFindProjectTaskFHTTPRequest request;
    request.PId = *projectId;
    bool answered = false;
    VLProjectHTTPManager()
        .findProjectTaskFWithRequest(request, [&](const VLProjectFindProjectTaskFHTTPResponse &reply, const KRError &) {
            answered = true;
            if (reply.TaskFileL && !reply.TaskFileL->isEmpty() && reply.TaskFileL->constFirst().TaskInfo)
                *taskId = reply.TaskFileL->constFirst().TaskInfo->Id.value_or(QString());
        });
    return waitFor([&] { return answered; }, 10000) && !taskId->isEmpty();
}

struct EditPageFigures
{
    // A value of -1 marks a figure not measured. The qint64 figures are PauseWatch blocks in whole
    // milliseconds, and the doubles are clock readings.
    int rows = 0;
    qint64 pageSwitch = -1;
    double fontChange = -1;
    qint64 panelOpen = -1;
    double panelClose = -1;
};

class EditPageHost final : public QWidget, public VLEditTaskViewControllerDelegate
{
public:
    void popVLEditTaskViewWith(VLEditTaskViewController *) override {}
};

// The task-editing page on a task of 60 long sentences: 20 rows at 22 points.
EditPageFigures measureEditPage(const QString &projectId, const QString &taskId)
{
    // Only the ids, file name and language numbers are filled in; the numbers 2 and 1 match those
    // main gives English and Chinese.
    EditPageFigures figures;
    SearchPTask project;
    VLProject info;
    info.Id = projectId;
    project.Project = info;
    VLTask task;
    task.Id = taskId;
    task.TaskName = QStringLiteral("long.txt");
    task.SrcLangNo = 2;
    task.TgtLangNo = 1;
    TaskFile file;
    file.TaskInfo = task;
    EditPageHost host;
    host.resize(1600, 900);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = VLEditTaskViewController::initWithPTask(project, file, &host);
    page->setDelegate(&host);
    layout->addWidget(page->view());
    host.show();
    // idle waits up to 30 seconds for the page to stop loading. Each action below is followed by
    // it, so the next action starts from a settled page.
    const auto idle = [&] { return waitFor([&] { return !page->isLoading(); }, 30000); };
    // The page-size call below needs the tab controller, so setup waits for it to exist.
    waitFor([&] { return page->tabController() != nullptr; }, 30000);
    idle();
    // Asks for 20 rows per page, the count that main's exit code requires.
    page->onSelectNewPageSizeWith(page->tabController(), 1, 20);
    idle();
    page->fontSizeComboBox()->setCurrentIndex(5); // 22
    QCoreApplication::processEvents();
    VLOnlyPopulateTableView *view = page->tableController()->tableView();
    figures.rows = page->tableController()->rowModel().numberOfRows();

    PauseWatch watch;
    QElapsedTimer clock;
    // A page switch: the longest main-thread block from the click until page 2 is painted.
    watch.start();
    // Clicks the page button tagged 2. The measured block runs from this click through the loading
    // and the forced paint.
    for (QPushButton *button : page->tabController()->pageButtons()) {
        if (VLSelectTabController::tagOf(button) == 2)
            button->click();
    }
    idle();
    // repaint paints synchronously, so the painting cost falls inside the measurement rather than
    // in a later event pass.
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    figures.pageSwitch = watch.stop();

    // A font change, painted.
    clock.start();
    // Timed from the size change through a synchronous paint. Index 5 is restored afterwards, so
    // the panel step runs at the same size as before.
    page->fontSizeComboBox()->setCurrentIndex(4);
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    figures.fontChange = msSince(clock);
    page->fontSizeComboBox()->setCurrentIndex(5);
    QCoreApplication::processEvents();

    // The panel opening with its search, then closing.
    page->searchText()->setText(QStringLiteral("fox"));
    watch.start();
    page->relateButton()->click();
    // Waits up to 30 seconds for the panel's search to end; any blocking during the search falls
    // inside the watched block.
    waitFor([&] { return !page->memoryQueryViewController()->isSearching(); }, 30000);
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    figures.panelOpen = watch.stop();
    clock.start();
    // Closing is timed over one event pass and a synchronous paint.
    page->memoryQueryViewController()->closeRelatedSearchButton()->click();
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    figures.panelClose = msSince(clock);
    return figures;
}

// These are globals because Google Benchmark functions receive only their state. main sets both
// before registering the benchmarks that read them.
Host *gHost = nullptr;
VLFileFragmentGetFragmentBySearchHTTPResponse gReply;

void BM_ReadPageReply(benchmark::State &state)
{
    // Reads the same stored reply on every iteration, so only the conversion into rows is timed,
    // with no network.
    for (auto _ : state)
        benchmark::DoNotOptimize(VLSentencePageLoader::readReply(gReply));
}

void BM_TypeKeyInTarget(benchmark::State &state)
{
    VLTextView *text = gHost->table->cellForSentence(0, true)->labelTextView();
    text->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    int n = 0;
    // Each iteration types one character into sentence 0's text view and paints it. The key code
    // stays Key_A while the text cycles from a to z, so the cell's text grows by one letter each
    // time. sendEvent delivers synchronously, so handling the key falls inside the iteration.
    for (auto _ : state) {
        const QChar c = QChar(u'a' + (n++ % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(text, &press);
        QCoreApplication::sendEvent(text, &release);
        text->viewport()->repaint();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A throwaway home: HOME and the XDG folders point into it before QApplication exists, so
    // files written under them land there and are removed with it.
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
    // offscreen lets the benchmark run without a display, unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication comes first and removes the arguments Qt recognises; Google Benchmark then
    // reads its own flags from what is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator announces its addresses on standard output as lines starting with main-host or
    // web-host. mid(10) drops the 10 characters of "main-host " and mid(9) drops the 9 of
    // "web-host ". Both lines must arrive within 10 seconds.
    sim.start(QStringLiteral(VELORA_SIM_PATH), {});
    QString mainHost;
    QString webHost;
    if (!sim.waitForStarted(10000)
        || !waitFor(
            [&] {
                while (sim.canReadLine()) {
                    const QString line = QString::fromUtf8(sim.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("main-host ")))
                        mainHost = line.mid(10);
                    else if (line.startsWith(QLatin1String("web-host ")))
                        webHost = line.mid(9);
                }
                return !mainHost.isEmpty() && !webHost.isEmpty();
            },
            10000)) {
        std::fprintf(stderr, "bench_sentence_table: velora-sim did not start\n");
        return 1;
    }
    VLConfiguration::current().mainHost = mainHost;
    VLConfiguration::current().webHost = webHost;
    // Every exit after the simulator starts goes through quit, which terminates it, waits up to 5
    // seconds, and passes the code on.
    const auto quit = [&](int code) {
        sim.terminate();
        sim.waitForFinished(5000);
        return code;
    };

    VLMainDataModel *model = VLMainDataModel::shareModel();
    KRFixedPassportSource passport;
    // The passport source is installed before signing in and filled from the login reply
    // afterwards.
    KRPassportSource::install(&passport);
    VLUserLoginHTTPRequest login;
    login.LoginName = QStringLiteral("demo");
    login.EncryptPwd = QStringLiteral("velora-demo"); // the simulator's documented demo account
    std::optional<VLUserInfo> user;
    VLUserHTTPManager().loginWithRequest(login, [&](const VLUserLoginHTTPResponse &reply, const KRError &) {
        // A failed login still stores an empty VLUserInfo, so the wait ends at once and the
        // missing passport check below reports the failure.
        user = reply.isSuccess() && reply.Result ? reply.Result : std::optional<VLUserInfo>(VLUserInfo());
    });
    if (!waitFor([&] { return user.has_value(); }, 10000) || !user->passport) {
        std::fprintf(stderr, "bench_sentence_table: cannot sign in to velora-sim\n");
        return quit(1);
    }
    passport.setPassport(*user->passport);
    model->updateCurrentUser(*user);
    const std::shared_ptr<VLUserSetting> setting = model->userSetting();
    // Numbers 2 for English and 1 for Chinese are the same ones the table and the editing page are
    // given later.
    VLLanguage source;
    source.Code = QStringLiteral("en");
    source.No = 2;
    VLLanguage target;
    target.Code = QStringLiteral("zh-cn");
    target.No = 1;
    target.CultureCode = QStringLiteral("zh-CN");
    setting->setSourceLanguage(source);
    setting->setDestinationLanguage(target);
    setting->setCompareSetting(0);
    setting->setIsShowEmailAlert(false);
    model->updateLanguageList({target, source});

    // A 500-line document: one sentence per line.
    QTemporaryDir documents;
    // 500 near-identical lines, one sentence each, so the single page requested below holds every
    // sentence.
    const QString path = documents.filePath(QStringLiteral("sentences.txt"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return quit(1);
        for (int line = 1; line <= 500; ++line)
            out.write("Line " + QByteArray::number(line)
                      + " of the benchmark tells how the quick brown fox jumps over the lazy dog again\n");
    }
    Delegate delegate;
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setDelegate(&delegate);
    service->setType(0);
    service->translateWithFileUrlList({path});
    // Waits up to ten minutes for the translation; the task id is then found from the project's
    // task list, as translate() does.
    if (!waitFor([&] { return delegate.ended; }, 10 * 60 * 1000) || !delegate.succeeded) {
        std::fprintf(stderr, "bench_sentence_table: the translation run failed\n");
        return quit(1);
    }
    VLProjectFindProjectTaskFHTTPRequest tasksRequest;
    tasksRequest.PId = service->projectId();
    QString taskId;
    bool tasksAnswered = false;
    VLProjectHTTPManager().findProjectTaskFWithRequest(
        tasksRequest, [&](const VLProjectFindProjectTaskFHTTPResponse &reply, const KRError &) {
            tasksAnswered = true;
            if (reply.TaskFileL && !reply.TaskFileL->isEmpty() && reply.TaskFileL->constFirst().TaskInfo)
                taskId = reply.TaskFileL->constFirst().TaskInfo->Id.value_or(QString());
        });
    if (!waitFor([&] { return tasksAnswered; }, 10000) || taskId.isEmpty()) {
        std::fprintf(stderr, "bench_sentence_table: the task was not found\n");
        return quit(1);
    }

    VLSentencePageLoader::Query query;
    query.projectId = service->projectId();
    query.taskId = taskId;
    // A page size of 500 fits the whole document into one reply, which is kept in gReply for
    // BM_ReadPageReply.
    query.pageSize = 500;
    bool pageAnswered = false;
    VLFileFragmentHTTPManager().getFragmentBySearchWithRequest(
        VLSentencePageLoader::requestFor(query),
        [&](const VLFileFragmentGetFragmentBySearchHTTPResponse &reply, const KRError &) {
            gReply = reply;
            pageAnswered = true;
        });
    if (!waitFor([&] { return pageAnswered; }, 30000) || !gReply.isSuccess()) {
        std::fprintf(stderr, "bench_sentence_table: the sentence page did not come\n");
        return quit(1);
    }

    Host host;
    gHost = &host;
    host.show();
    host.activateWindow();
    // Waits up to 2 seconds for the window to become active, and goes on even if it never does.
    waitFor([&] { return host.isActiveWindow(); }, 2000);
    QCoreApplication::processEvents();
    VLTaskDetailTableViewController *table = host.table;
    VLOnlyPopulateTableView *view = table->tableView();

    // Step 1: the reply read into rows.
    QElapsedTimer clock;
    clock.start();
    // readReply works only on the stored reply, so this step contains no network wait.
    const VLSentencePageLoader::Result result = VLSentencePageLoader::readReply(gReply);
    const double replyToRows = msSince(clock);
    // The count is 0 when no page came back, and the exit code then reports failure.
    const int rows = result.page ? result.page->size() : 0;

    // Step 2: the rows into the table, painted.
    clock.start();
    // The timed block ends with a synchronous paint; the event pass after it falls outside the
    // timing.
    table->endEditing();
    table->setSentencePage(result.page);
    table->setSrcLanguageNo(QStringLiteral("2"));
    table->setTgtLanguageNo(QStringLiteral("1"));
    table->clearStatusMethod();
    table->reloadData();
    view->viewport()->repaint();
    const double rowsToPainted = msSince(clock);
    QCoreApplication::processEvents();

    // Three saved targets put pairs into the default memory: the lines are alike, so sentence 3
    // then has matches.
    for (int s = 0; s < 3; ++s) {
        // Each edit sets focus, replaces the text, then moves focus back to the view and runs an
        // event pass before the next sentence.
        VLTextView *edited = table->cellForSentence(s, true)->labelTextView();
        edited->setFocus(Qt::MouseFocusReason);
        edited->setPlainText(QStringLiteral("saved target %1").arg(s));
        view->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    {
        // About one second with the event loop running rather than a sleep, so work started by
        // those edits can proceed before sentence 3 is opened.
        QElapsedTimer pause;
        pause.start();
        waitFor([&] { return pause.elapsed() > 1000; }, 2000);
    }

    // Step 3: a comment area opened under sentence 3 (the input row), painted.
    VLSentenceEditCellView *cell = table->cellForSentence(3, true);
    cell->labelTextView()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock.start();
    // Button 1 is clicked again after the measurement to close the area, so the next step starts
    // without it.
    cell->buttonArray().at(1)->click();
    view->viewport()->repaint();
    const double openComments = msSince(clock);
    cell->buttonArray().at(1)->click();
    QCoreApplication::processEvents();

    // Step 4: a match area under sentence 3: the longest main-thread block from the press
    // until the rows are painted (the fetch itself is the simulator's).
    PauseWatch watch;
    // The reported figure is the watch's longest block. Time the loop spends processing events
    // while waiting for the simulator does not count as a block.
    watch.start();
    clock.start();
    cell->buttonArray().at(0)->click();
    waitFor([&] { return !table->isBusy(); }, 30000);
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 openMatchesBlock = watch.stop();
    // The match-row count is printed with the results. The rows are then removed at the editing
    // row, so the scroll step runs over the plain page.
    const int matches = table->translateRowCount();
    table->onDeleteTranslateRowMethodWithRow(table->editingRow());
    table->tableView()->setFocus();
    QCoreApplication::processEvents();

    // Step 5: scrolling from top to bottom, a wheel step (120 px) at a time: each step is the
    // scroll and the event processing it causes (the repaint of what came into view).
    QScrollBar *bar = view->verticalScrollBar();
    // Steps go in 120-pixel increments until the maximum. setValue clamps to the maximum, so the
    // last step lands on it and ends the loop: with a maximum of 1,000 the values are 120, 240, up
    // to 960, then 1,000, nine steps.
    bar->setValue(0);
    QCoreApplication::processEvents();
    double longestScrollStep = 0;
    double totalScroll = 0;
    double longestFullRepaint = 0;
    int slowSteps = 0;
    int scrollSteps = 0;
    watch.start();
    while (bar->value() < bar->maximum()) {
        clock.start();
        bar->setValue(bar->value() + 120);
        QCoreApplication::processEvents();
        const double step = msSince(clock);
        // 16 ms is about one frame at 60 Hz, so longer steps are counted as slow.
        if (step > 16)
            ++slowSteps;
        longestScrollStep = std::max(longestScrollStep, step);
        totalScroll += step;
        ++scrollSteps;
        // The whole view repainted, as after an expose, for comparison.
        clock.start();
        view->viewport()->repaint();
        longestFullRepaint = std::max(longestFullRepaint, msSince(clock));
    }
    const qint64 scrollBlock = watch.stop();

    // What one target cell costs to make and drop (scrolling makes them as rows come into view).
    QElapsedTimer made;
    made.start();
    // Each cell is made with the viewport as parent and deleted at once; 50 rounds are averaged.
    for (int i = 0; i < 50; ++i)
        delete VLSentenceEditCellView::createSentenceEditCellView(view->viewport());
    const double cellCost = msSince(made) / 50;
    // Registered only now, because both benchmarks read gHost and gReply set up above.
    // RunSpecifiedBenchmarks uses the console reporter and honours any filter flags.
    benchmark::RegisterBenchmark("BM_ReadPageReply/500", BM_ReadPageReply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TypeKeyInTarget", BM_TypeKeyInTarget)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();

    // Per key, measured once more by hand so it can be printed beside its goal.
    VLTextView *text = table->cellForSentence(0, true)->labelTextView();
    text->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    double typingTotal = 0;
    double typingWorst = 0;
    // 200 presses of b, each timed through a synchronous paint, with the event pass after it left
    // outside the timing. Unlike BM_TypeKeyInTarget, no release event is sent.
    const int keys = 200;
    for (int i = 0; i < keys; ++i) {
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCoreApplication::sendEvent(text, &press);
        text->viewport()->repaint();
        const double ms = msSince(clock);
        typingTotal += ms;
        typingWorst = std::max(typingWorst, ms);
        QCoreApplication::processEvents();
    }

    // The task-editing page on a document of long sentences.
    EditPageFigures editPage;
    {
        const QString longPath = documents.filePath(QStringLiteral("long.txt"));
        QFile out(longPath);
        if (!out.open(QIODevice::WriteOnly))
            return quit(1);
        // 60 sentences of about 400 characters each: a prefix of about 40 characters and six
        // clauses of 59.
        for (int line = 1; line <= 60; ++line) {
            QByteArray sentence = "Sentence " + QByteArray::number(line) + " of the long benchmark document";
            for (int clause = 0; clause < 6; ++clause)
                sentence += ", and the quick brown fox jumps over the lazy dog once more";
            out.write(sentence + ".\n");
        }
        // Closed so the whole file is written before the service reads it.
        out.close();
        QString longProject;
        QString longTask;
        if (!translate(longPath, &longProject, &longTask)) {
            std::fprintf(stderr, "bench_sentence_table: the long document was not translated\n");
            return quit(1);
        }
        editPage = measureEditPage(longProject, longTask);
    }

    std::printf("\npage                      %d rows, %d match rows\n", rows, matches);
    std::printf("reply to rows             %.1f ms (goal <= 50 ms)\n", replyToRows);
    std::printf("rows to painted table     %.1f ms (goal <= 50 ms)\n", rowsToPainted);
    std::printf("open comment area         %.1f ms (goal <= 50 ms)\n", openComments);
    std::printf("open match area           %lld ms longest block (goal <= 50 ms)\n", openMatchesBlock);
    std::printf(
        "scroll top to bottom      %.1f ms longest step of %d (%.2f ms mean), %lld ms longest block (goal <= 16 ms)\n",
        longestScrollStep, scrollSteps, totalScroll / std::max(1, scrollSteps), scrollBlock);
    std::printf("  steps over 16 ms: %d; a full repaint of the view while scrolling: %.1f ms at most\n", slowSteps,
                longestFullRepaint);
    std::printf("  one target cell made and dropped: %.2f ms\n", cellCost);
    std::printf("typing into a target      %.3f ms per key, %.3f ms worst (goal <= 2 ms)\n", typingTotal / keys,
                typingWorst);
    std::printf("\ntask-editing page         %d rows of long sentences at 22 points\n", editPage.rows);
    std::printf("page switch               %lld ms longest block (goal <= 50 ms)\n", editPage.pageSwitch);
    std::printf("font change               %.1f ms (goal <= 50 ms)\n", editPage.fontChange);
    std::printf("panel opening             %lld ms longest block, with its search (goal <= 50 ms)\n",
                editPage.panelOpen);
    std::printf("panel closing             %.1f ms (goal <= 50 ms)\n", editPage.panelClose);
    // Cleared before host is destroyed at the end of main, so the global is not left pointing at
    // it.
    gHost = nullptr;
    // Succeeds only when the page held 500 rows and the editing page held 20.
    return quit(rows == 500 && editPage.rows == 20 ? 0 : 1);
}
