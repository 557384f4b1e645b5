/*
 * A Qt Test suite drives the file page against a simulated server and checks both the requests it
 * sends and the state it shows. Each test seeds projects into the simulator's store, opens the
 * page in its own window and acts through widgets or synthesized input. It then reads the
 * simulator's journal of requests and the page's controllers. The fixture signs in once for the
 * whole run. Between tests, init empties the store, journal and scripts, and cleanup closes the
 * page and waits for pending answers, so request counts start at zero in every test.
 */
#include "VLHistoryTestState.h"
#include "VLProjectSeed.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLMemoryStoreQueryViewController.h"
#include "editor/VLSentenceEditCellView.h"
#include "editor/VLTextView.h"
#include "files/VLMyFileViewController.h"
#include "home/VLProjectCellView.h"
#include "home/VLTaskCellView.h"
#include "home/shell/VLHomePromptMaskViewController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Controller and action names the simulator files requests under: the first pair is the sentence
// page request, the second the project list search of the history list.
const QString fragment = u"api/FileFragment"_s;
const QString pageAction = u"GetFragmentBySearchVer2"_s;
const QString project = u"api/Project"_s;
const QString search = u"SearchProjectByParas"_s;

// "Sentence 1. Sentence 2. …": `count` sentences.
QByteArray sentences(int count, const QString &word)
{
    // For example, sentences(3, "Beta") joins "Beta 1.", "Beta 2." and "Beta 3." with single
    // spaces and returns the result as UTF-8 bytes.
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts.append(u"%1 %2."_s.arg(word).arg(i));
    return parts.join(u' ').toUtf8();
}

// A top-level window holding the page's view in a vertical layout; each test builds a fresh one in
// open(), and cleanup destroys it by resetting m_shown.
struct ShownPage
{
    ShownPage()
    {
        window.resize(1400, 900);
        auto *layout = new QVBoxLayout(&window);
        page = new VLMyFileViewController(&window);
        layout->addWidget(page->view());
    }
    QWidget window;
    VLMyFileViewController *page = nullptr;
};

} // namespace

class TestMyFile : public QObject
{
    Q_OBJECT
private:
    // Created and signed in once in initTestCase, so the signed-in session lasts the whole run
    // while init clears its store between tests.
    std::unique_ptr<VLSimFixture> m_fixture;
    // Rebuilt in init, so alerts() only ever holds the alerts of the current test.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<ShownPage> m_shown;
    // Kept in the order passed to vlSeedProjects, so index 1 is Alpha; sentFrom and
    // aFocusedEditIsSavedFirst rely on that.
    QList<VLSeededProject> m_projects;

    VLSimulator &sim() { return m_fixture->sim(); }
    VLMyFileViewController *page() { return m_shown->page; }
    VLTaskDetailTableViewController *table() { return page()->tableController(); }

    // True while the page's progress overlay exists and is covering the view, which the helpers
    // below treat as a request still in flight.
    bool covered()
    {
        const ProgressOverlay *overlay = ProgressOverlay::overlayForView(page()->view());
        return overlay && overlay->isCovering();
    }
    bool answered(const QString &controller, const QString &action, int count)
    {
        // The count must equal the expected value exactly, so an extra request also makes the wait
        // fail. A zero httpStatus on the last entry means no answer has arrived yet, the same test
        // cleanup uses.
        return vlWaitUntil([&] {
            const std::optional<VLSimJournalEntry> last = sim().last(controller, action);
            return sim().count(controller, action) == count && last && last->httpStatus != 0 && !covered();
        });
    }
    // Waits until exactly `count` sentence page requests have been sent and the last one has been
    // answered.
    bool pages(int count) { return answered(fragment, pageAction, count); }
    int pageRequests() { return sim().count(fragment, pageAction); }

    // Two projects: "Alpha" (35 sentences, its task first in the list) and "Beta" (5).
    void seedTwo()
    {
        VLSeedProject beta{u"Beta"_s,
                           QDateTime::currentDateTime().addDays(-1),
                           2,
                           1,
                           {u"beta.txt"_s},
                           sentences(5, u"Beta"_s)};
        VLSeedProject alpha{u"Alpha"_s,       QDateTime::currentDateTime(), 1, 2,
                            {u"alpha.txt"_s}, sentences(35, u"Alpha"_s)};
        // The seed order puts Beta first, but Alpha has the newer date; the history list shows
        // Alpha first, as the tests that open projectCell(0) expect.
        m_projects = vlSeedProjects(*m_fixture, {beta, alpha});
    }
    void open()
    {
        // Builds a new window on each call, so the page's first project list search is the only
        // request expected at this point.
        m_shown = std::make_unique<ShownPage>();
        m_shown->window.show();
        m_shown->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_shown->window));
        // A QVERIFY failure here leaves only open(), not the calling test.
        QVERIFY(answered(project, search, 1));
    }
    // Opens the project at that index of the history list and clicks its first task.
    void choose(int projectIndex)
    {
        VLCellTableView *rows = page()->historyRecordViewController()->tableView();
        // Finds the row by the cell's identity index, not its position, because opening a project
        // inserts task rows below it and shifts the rows after it.
        const auto rowOf = [&] {
            for (int row = 0; row < rows->numberOfRows(); ++row) {
                auto *cell = qobject_cast<VLProjectCellView *>(rows->viewAtRow(row));
                if (cell && cell->identity().index == projectIndex)
                    return row;
            }
            return -1;
        };
        const int row = rowOf();
        QVERIFY(row >= 0);
        auto *cell = qobject_cast<VLProjectCellView *>(rows->viewAtRow(row));
        // The click only opens a project that is closed; a second click on an open one could close
        // it again.
        if (!cell->isOpen())
            cell->cellAction();
        QVERIFY(vlWaitUntil([&] {
            const int open = rowOf();
            // The row right after the project row becomes a task cell once the project's tasks are
            // listed.
            return open >= 0 && qobject_cast<VLTaskCellView *>(rows->viewAtRow(open + 1));
        }));
        qobject_cast<VLTaskCellView *>(rows->viewAtRow(rowOf() + 1))->cellAction();
    }
    VLTextView *target(int sentence) { return table()->cellForSentence(sentence, true)->labelTextView(); }
    // Leaves an edit in progress: the target editor has focus and new text, and focus is never
    // moved away, so any save has to come from whatever the page does next.
    void type(int sentence, const QString &text)
    {
        target(sentence)->setFocus(Qt::MouseFocusReason);
        // A press starts the edit also where the focus came with the window.
        QTest::mouseClick(target(sentence)->viewport(), Qt::LeftButton);
        target(sentence)->setPlainText(text);
    }
    QPushButton *pageButton(const QString &title)
    {
        for (QPushButton *button : page()->tabController()->pageButtons()) {
            if (button->text() == title)
                return button;
        }
        // Returns nullptr when no pager button has that title.
        return nullptr;
    }
    // "task page size status search" of every sentence request from `from` on.
    QStringList sentFrom(int from)
    {
        // For each sentence page request from the `from`-th on, builds a line such as "A p3 s10".
        // Alpha's task is written A, a request with no task "-", and any other task B. The status
        // and search text follow, and trimming drops trailing spaces when both are empty.
        QStringList sent;
        int seen = 0;
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.controller != fragment || entry.action != pageAction || seen++ < from)
                continue;
            const QString task = entry.params.value(u"TaskId"_s).toString();
            sent.append(u"%1 p%2 s%3 %4 %5"_s
                            .arg(task == m_projects.value(1).taskIds.value(0) ? u"A"_s
                                     : task.isEmpty()                         ? u"-"_s
                                                                              : u"B"_s)
                            .arg(entry.params.value(u"PageIndex"_s).toInt())
                            .arg(entry.params.value(u"PageSize"_s).toInt())
                            .arg(entry.params.value(u"SearchStatus"_s).toString(),
                                 entry.params.value(u"OtherTxtKey"_s).toString())
                            .trimmed());
        }
        return sent;
    }
    // Gives the journal sequence of the nth matching entry (counting from 0), or 0 when there are
    // fewer matches.
    quint64 sequenceOf(const QString &controller, const QString &action, int nth)
    {
        int seen = 0;
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.controller == controller && entry.action == action && seen++ == nth)
                return entry.sequence;
        }
        return 0;
    }

    // One step of the user, as the table's rows name them.
    void step(const QString &name)
    {
        // Each branch except font18 expects exactly one more sentence page request than before it,
        // waited for until answered.
        const int before = pageRequests();
        if (name == u"chooseA"_s || name == u"chooseB"_s) {
            // chooseA picks list index 0 and chooseB index 1.
            choose(name == u"chooseA"_s ? 0 : 1);
            QVERIFY(pages(before + 1));
        } else if (name == u"filter"_s) {
            page()->checkComboBox()->setCurrentIndex(1);
            QVERIFY(pages(before + 1));
        } else if (name == u"search"_s) {
            page()->searchTextField()->setText(u"1"_s);
            page()->siftSearchButton()->click();
            QVERIFY(pages(before + 1));
        } else if (name == u"page3"_s) {
            pageButton(u"3"_s)->click();
            QVERIFY(pages(before + 1));
        } else if (name == u"size20"_s) {
            QComboBox *box = page()->tabController()->itemComboBox();
            // Finds the index of the "20" entry among the pager's size choices instead of assuming
            // its position.
            const int index = int(page()->tabController()->comboboxArray().indexOf(u"20"_s));
            box->setCurrentIndex(index);
            // setCurrentIndex from code does not emit activated, which Qt only sends for user
            // choices, so the signal is emitted by hand to reach the page's handler.
            Q_EMIT box->activated(index);
            QVERIFY(pages(before + 1));
        } else if (name == u"font18"_s) {
            page()->fontSizeComboBox()->setCurrentIndex(3);
        } else if (name == u"save"_s) {
            // Edits sentence 1's target, then moving focus to the table ends the edit; the save is
            // followed by a reload of the current page.
            type(1, u"a corrected target"_s);
            table()->tableView()->setFocus(Qt::MouseFocusReason);
            QVERIFY(vlWaitUntil([&] { return sim().count(fragment, u"TransUpdate"_s) > 0; }));
            QVERIFY(pages(before + 1));
        } else if (name == u"failedPage"_s) {
            // Scripts a failing reply for the page request the click on page 2 sends.
            sim().script(fragment, pageAction, VLSimReply::fail(4005, u"refused"_s));
            pageButton(u"2"_s)->click();
            QVERIFY(pages(before + 1));
        } else {
            // Names outside the table fail the test instead of being skipped silently.
            QFAIL(qPrintable(u"unknown step "_s + name));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        VLMainDataModel *model = historySignedInModel();
        // The language setting is fixed before the fixture exists, so every test runs with the
        // same UI language.
        model->appSetting()->setSystemLanguage(2);
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
    }

    void init()
    {
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLHomePromptMaskViewController::resetForTesting();
        // Empties everything seeded or saved by the previous test, so each test starts from no
        // projects and a zero journal.
        VLSimStore &store = m_fixture->store();
        store.projects.projects.clear();
        store.projects.tasks.clear();
        store.projects.files.clear();
        store.memories.taskSentences.clear();
        // Saved targets go into the memory, whose matches would fill the next test's targets.
        store.memories.corpora.clear();
        // Clearing the journal makes pageRequests() and sim().count() start at zero in every test;
        // clearing scripts and faults stops a scripted failure from reaching the next test.
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
    }

    void cleanup()
    {
        // The page is destroyed first, so no new request can start while the wait below runs.
        m_shown.reset();
        // Saves of the page just gone are still sent: their answers come before the next test.
        vlWaitUntil([&] {
            // Done only when every journal entry has an answer; the wait's result is ignored, so a
            // timeout here does not fail the test.
            for (const VLSimJournalEntry &entry : sim().journal()) {
                if (entry.httpStatus == 0)
                    return false;
            }
            return true;
        });
        // The prompt mask and modal host are reset only after the late answers have come in.
        VLHomePromptMaskViewController::resetForTesting();
        m_modal.reset();
    }

    void noProjectsShowsTheEmptyView()
    {
        open();
        // Checks the parameters of the first project list search: page 1 of 10, the signed-in
        // account and company, and none of the optional filters set.
        const QJsonObject sent = sim().last(project, search)->params;
        QCOMPARE(sent.value(u"Page"_s).toInt(), 1);
        QCOMPARE(sent.value(u"PageSize"_s).toInt(), 10);
        QCOMPARE(sent.value(u"ProjectType"_s).toInt(), 6);
        QCOMPARE(sent.value(u"Account"_s).toString(), sim().options().demoAccount);
        QCOMPARE(sent.value(u"CompanyKey"_s).toString(), u"company-1"_s);
        for (const char *unset : {"Seartxt", "StartCreateDate", "EndCreateDate", "Domain", "TaskId"})
            QVERIFY2(!sent.contains(QLatin1String(unset)), unset);
        QVERIFY(page()->emptyView()->isVisible());
        QCOMPARE(page()->historyRecordViewController()->tableView()->numberOfRows(), 0);
        // With no projects no task is chosen, so no sentence page request is sent.
        QCOMPARE(pageRequests(), 0);
        QVERIFY(m_modal->alerts().isEmpty());
    }

    void withoutATaskTheSearchSendsNoIds()
    {
        seedTwo();
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLUserInput::click(page()->searchTextField());
        QVERIFY(vlWaitUntil([&] { return page()->searchTextField()->hasFocus(); }));
        // Uses synthesized clicks and keys, so the real focus and key paths of the search field
        // run.
        VLUserInput::type(u"Alpha"_s);
        VLUserInput::click(page()->siftSearchButton());
        QVERIFY(answered(fragment, pageAction, 1));
        VLUserInput::click(page()->searchTextField());
        QVERIFY(vlWaitUntil([&] { return page()->searchTextField()->hasFocus(); }));
        // Return in the search field must send a second request just as the search button did.
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(answered(fragment, pageAction, 2));
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.controller != fragment || entry.action != pageAction)
                continue;
            // Every sentence page request carries the search text, and none has a project or task
            // id, since no task was chosen.
            QCOMPARE(entry.params.value(u"OtherTxtKey"_s).toString(), u"Alpha"_s);
            QVERIFY(!entry.params.contains(u"ProjectId"_s));
            QVERIFY(!entry.params.contains(u"TaskId"_s));
        }
        QVERIFY(!covered());
    }

    void failedProjectListAlerts()
    {
        // The project list search is scripted to fail before the page opens, so its first request
        // gets the failure.
        sim().script(project, search, VLSimReply::fail(4005, u"refused"_s));
        open();
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        // The alert's texts are joined so the error code can be found anywhere in them.
        QVERIFY(VLScriptedModalHost::textsOf(m_modal->lastAlert().request).join(u' ').contains(u"4005"_s));
    }

    // Each row: the user's steps, then the sentence requests they sent.
    void stepsSendTheirPages_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");

        // The empty "view load" row checks that opening the page alone sends no sentence page
        // request.
        QTest::newRow("view load") << QStringList{} << QStringList{};
        QTest::newRow("a task choice") << QStringList{u"chooseA"_s} << QStringList{u"A p1 s10"_s};
        // The filter row expects "pipei_0" as the status sent when the filter combo is at index 1.
        QTest::newRow("the filter") << QStringList{u"chooseA"_s, u"filter"_s}
                                    << QStringList{u"A p1 s10"_s, u"A p1 s10 pipei_0"_s};
        // The double space is an empty status followed by the search text "1".
        QTest::newRow("the search") << QStringList{u"chooseA"_s, u"search"_s}
                                    << QStringList{u"A p1 s10"_s, u"A p1 s10  1"_s};
        // Alpha's 35 sentences fill 4 pages of 10; the save reloads the current page, so page 3 is
        // requested twice.
        QTest::newRow("a save on page 3") << QStringList{u"chooseA"_s, u"page3"_s, u"save"_s}
                                          << QStringList{u"A p1 s10"_s, u"A p3 s10"_s, u"A p3 s10"_s};
        // Choosing Beta goes back to page 1, and the save then reloads Beta's page 1, not Alpha's
        // page 3.
        QTest::newRow("a save after another task")
            << QStringList{u"chooseA"_s, u"page3"_s, u"chooseB"_s, u"save"_s}
            << QStringList{u"A p1 s10"_s, u"A p3 s10"_s, u"B p1 s10"_s, u"B p1 s10"_s};
        // A new page size goes back to page 1 with 20 sentences per page.
        QTest::newRow("size 20") << QStringList{u"chooseA"_s, u"page3"_s, u"size20"_s}
                                 << QStringList{u"A p1 s10"_s, u"A p3 s10"_s, u"A p1 s20"_s};
        QTest::newRow("a font size") << QStringList{u"chooseA"_s, u"font18"_s} << QStringList{u"A p1 s10"_s};
        // Without a task the search keeps the filter's status, and no task id is sent.
        QTest::newRow("no task") << QStringList{u"filter"_s, u"search"_s}
                                 << QStringList{u"- p1 s10 pipei_0"_s, u"- p1 s10 pipei_0 1"_s};
        // The failed request still asks for page 2, but the assertions below expect page 1 to
        // stay.
        QTest::newRow("a failed page") << QStringList{u"chooseA"_s, u"failedPage"_s}
                                       << QStringList{u"A p1 s10"_s, u"A p2 s10"_s};
    }
    void stepsSendTheirPages()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        seedTwo();
        open();
        for (const QString &name : steps) {
            step(name);
            // A QVERIFY inside step() returns only from step(), so the loop checks the failure
            // flag itself to stop at the first failed step.
            if (QTest::currentTestFailed())
                return;
        }
        // Nothing more goes out.
        QVERIFY(!vlWaitUntil([&] { return pageRequests() > sent.size(); }, 100));
        // Comparing the whole list also checks the order of the requests, not just their number.
        QCOMPARE(sentFrom(0), sent);
        // value() gives an empty string for the empty "view load" row, so none of the checks below
        // apply to it.
        const QString last = steps.value(steps.size() - 1);
        if (last == u"size20"_s) {
            QCOMPARE(page()->tabController()->itemComboBox()->currentText(), u"20"_s);
            // 35 sentences at 20 per page give 2 pages, and the pager is on page 1.
            QCOMPARE(page()->tabController()->pages(), 2);
            QCOMPARE(page()->tabController()->selectIndex(), 1);
        }
        if (last == u"font18"_s)
            QCOMPARE(table()->fontSize(), 18.0);
        if (last == u"failedPage"_s) {
            // The rows stay, silently, and so does the page they come from.
            QCOMPARE(page()->sentencePage()->sentenceIdArray.size(), 10);
            QCOMPARE(page()->currentPage(), 1);
            QCOMPARE(page()->tabController()->selectIndex(), 1);
            QVERIFY(page()->sentencePage()->taskTableSource.first().Src.startsWith(u"Alpha 1."_s));
        }
        // Saves and failed pages may raise alerts, so only the other rows check that none
        // appeared.
        if (!steps.contains(u"save"_s) && !steps.contains(u"failedPage"_s))
            QVERIFY(m_modal->alerts().isEmpty());
    }

    void aTaskChoiceResetsThePage()
    {
        seedTwo();
        open();
        step(u"chooseA"_s);
        // 35 sentences at 10 per page round up to 4 pages.
        QCOMPARE(page()->tabController()->pages(), 4);
        // Changes the font, search text and filter so that the task choice below must undo each of
        // them.
        page()->fontSizeComboBox()->setCurrentIndex(4);
        page()->searchTextField()->setText(u"Alpha"_s);
        step(u"filter"_s);
        VLTaskDetailTableViewController *before = table();
        VLSelectTabController *pagerBefore = page()->tabController();
        step(u"chooseB"_s);
        // Three requests: chooseA, filter and chooseB; the check confirms no fourth one follows.
        QVERIFY(!vlWaitUntil([&] { return pageRequests() > 3; }, 100));
        // Choosing another task replaces the table and pager controllers instead of reusing them.
        QVERIFY(table() != before);
        QVERIFY(page()->tabController() != pagerBefore);
        QCOMPARE(page()->fontSizeComboBox()->currentText(), u"14"_s);
        QCOMPARE(table()->fontSize(), 14.0);
        QCOMPARE(page()->checkComboBox()->currentIndex(), 0);
        QCOMPARE(page()->searchTextField()->text(), QString());
        QCOMPARE(page()->pageSize(), 10);
        // Beta's 5 sentences fit one page of 10.
        QCOMPARE(page()->tabController()->pages(), 1);
        // The languages of the project's first task.
        QCOMPARE(page()->projectSrcLanguageNo(), u"2"_s);
        QCOMPARE(page()->projectTgtLanguageNo(), u"1"_s);
        QCOMPARE(table()->srcLanguageNo(), u"2"_s);
        QCOMPARE(page()->sentencePage()->size(), 5);
        // The page and its table share the same sentence page object.
        QCOMPARE(table()->sentencePage(), page()->sentencePage());
        // Sentences shown: the guide mask of the run.
        QVERIFY(VLHomePromptMaskViewController::sharedMask());
    }

    void aDeletedProjectLeavesThePage_data()
    {
        QTest::addColumn<bool>("ofTheTaskShown");
        QTest::newRow("the project of the task shown") << true;
        QTest::newRow("another project") << false;
    }
    void aDeletedProjectLeavesThePage()
    {
        QFETCH(bool, ofTheTaskShown);
        VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(true);
        // The scope guard restores the setting when the test returns, including on a failed check.
        const auto guide =
            qScopeGuard([] { VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(false); });
        seedTwo();
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLCellTableView *rows = page()->historyRecordViewController()->tableView();
        const auto projectCell = [&](int index) -> VLProjectCellView * {
            for (int row = 0; row < rows->numberOfRows(); ++row) {
                auto *cell = qobject_cast<VLProjectCellView *>(rows->viewAtRow(row));
                if (cell && cell->identity().index == index)
                    return cell;
            }
            return nullptr;
        };
        // Alpha, the newest, is listed first: open it and press its task.
        VLUserInput::click(projectCell(0)->titleLabel());
        // Row 1 turns into a task cell once Alpha has been opened.
        QVERIFY(vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(rows->viewAtRow(1)); }));
        VLUserInput::click(qobject_cast<VLTaskCellView *>(rows->viewAtRow(1))->titleLabel());
        QVERIFY(pages(1));
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
        // The shown project's id, or an empty string when none is set.
        const QString shownProject = page()->PId().value_or(QString());

        // The delete question is answered OK by the scripted host.
        const int deletedIndex = ofTheTaskShown ? 0 : 1;
        const QString deletedId = projectCell(deletedIndex)->identity().projectId;
        // Confirms each data row deletes the project it says it does.
        QCOMPARE(deletedId == shownProject, ofTheTaskShown);
        VLUserInput::click(projectCell(deletedIndex)->deleteButton());
        // Deleting reloads the project list, so a second search must be sent and the overlay gone.
        QVERIFY(vlWaitUntil([&] { return sim().count(project, search) == 2 && !covered(); }));
        QVERIFY(answered(project, search, 2));
        // Only the other of the two seeded projects is left in the list.
        QCOMPARE(page()->historyRecordViewController()->ProjectList().size(), 1);

        if (ofTheTaskShown) {
            // Deleting the shown project clears the chosen task and empties the table.
            QVERIFY(!page()->TId());
            QVERIFY(!table()->sentencePage() || table()->sentencePage()->taskTableSource.isEmpty());
            QCOMPARE(table()->rowModel().numberOfRows(), 0);
        } else {
            // Deleting another project keeps the shown project and its 10 rows.
            QCOMPARE(page()->PId(), std::optional<QString>(shownProject));
            QCOMPARE(table()->rowModel().numberOfRows(), 10);
        }
        // "Download translation" runs only for a task the server still has.
        m_modal->clear();
        VLUserInput::click(page()->downloadTranslatedFileButton());
        if (ofTheTaskShown) {
            QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
            QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"SelectFile"_s);
            // With no task left, only the SelectFile alert appears and no download window opens.
            QVERIFY(!page()->downloadTaskWindowController());
        } else {
            QVERIFY(vlWaitUntil([&] { return page()->downloadTaskWindowController(); }));
            // The window is closed so it does not outlive the test.
            page()->downloadTaskWindowController()->close();
        }
    }

    void moreFilesIsSetLikeTheRowsAboveIt()
    {
        seedTwo();
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLHistoryRecordViewController *list = page()->historyRecordViewController();
        VLCellTableView *rows = list->tableView();
        VLUserInput::click(qobject_cast<VLProjectCellView *>(rows->viewAtRow(0))->titleLabel());
        QVERIFY(vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(rows->viewAtRow(1)); }));
        const QFont task = qobject_cast<VLTaskCellView *>(rows->viewAtRow(1))->titleLabel()->font();
        // Compares pixel sizes from QFontInfo, which reflect the fonts as resolved, not the sizes
        // requested.
        QCOMPARE(QFontInfo(list->moreButton()->font()).pixelSize(), QFontInfo(task).pixelSize());
        // The more button must be at least one line of the task font tall.
        QVERIFY(list->moreButton()->height() >= QFontMetrics(task).height());
    }

    void noSentencesShowNoPagerAndNoMask()
    {
        seedTwo();
        open();
        sim().script(fragment, pageAction,
                     VLSimReply::ok({{u"ErrorCode"_s, u"0"_s}, {u"Count"_s, 0}, {u"Data"_s, u"[]"_s}}));
        step(u"chooseA"_s);
        QCOMPARE(page()->sentencePage()->size(), 0);
        QVERIFY(page()->tabController());
        // The pager exists but has no page buttons when there are no sentences.
        QVERIFY(page()->tabController()->pageButtons().isEmpty());
        // With no sentences shown, the guide mask is not created, unlike in
        // aTaskChoiceResetsThePage.
        QVERIFY(!VLHomePromptMaskViewController::sharedMask());
    }

    void panelsAreNeverShownTogether()
    {
        seedTwo();
        open();
        QVERIFY(page()->isLeftViewShown());
        QVERIFY(!page()->isRightViewShown());
        // No task: the related search and the download say so, and nothing opens.
        page()->relatedSearchButton()->click();
        // The related search button shows the DocumentDeselectedAlert alert while no task is
        // chosen.
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"DocumentDeselectedAlert"_s);
        QVERIFY(!page()->isRightViewShown());
        page()->downloadTranslatedFileButton()->click();
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 2; }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"SelectFile"_s);
        QVERIFY(!page()->downloadTaskWindowController());

        step(u"chooseA"_s);
        page()->searchTextField()->setText(u"Alpha"_s);
        page()->relatedSearchButton()->click();
        QVERIFY(page()->isRightViewShown());
        // Opening the related search copies the page's search text into its keyword field and
        // hides the history list.
        QCOMPARE(page()->memoryStoreQueryViewController()->keywordTextField()->text(), u"Alpha"_s);
        QVERIFY(!page()->isLeftViewShown());
        page()->leftScalingButton()->click();
        QVERIFY(page()->isLeftViewShown());
        QVERIFY(!page()->isRightViewShown());
        page()->rightScalingButton()->click();
        QVERIFY(page()->isRightViewShown());
        QVERIFY(!page()->isLeftViewShown());
        page()->memoryStoreQueryViewController()->closeRelatedSearchButton()->click();
        // The close button hides the related search without showing the history list, leaving
        // neither panel shown.
        QVERIFY(!page()->isRightViewShown());
        QVERIFY(!page()->isLeftViewShown());
        page()->leftScalingButton()->click();
        QVERIFY(page()->isLeftViewShown());
        // The two alerts are still those from before the task was chosen, and panel changes send
        // no sentence page request.
        QCOMPARE(m_modal->alerts().size(), 2);
        QCOMPARE(pageRequests(), 1);
    }

    // The panel toggles are Tab stops: once the related search has hidden the history list by
    // keys, its toggle brings it back by keys.
    void panelTogglesByKeys()
    {
        // Without the first-use guide, which would hold the keys.
        VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(true);
        const auto guide =
            qScopeGuard([] { VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(false); });
        seedTwo();
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        step(u"chooseA"_s);
        const auto focus = [] { return QApplication::focusWidget(); };
        VLUserInput::click(page()->searchTextField());
        // Tab presses are capped, so a button missing from the Tab order ends in a failed
        // comparison rather than an endless loop.
        for (int tabs = 0; tabs < 40 && focus() != page()->relatedSearchButton(); ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(focus(), page()->relatedSearchButton());
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return page()->isRightViewShown() && !page()->isLeftViewShown(); }));
        for (int tabs = 0; tabs < 60 && focus() != page()->leftScalingButton(); ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(focus(), page()->leftScalingButton());
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return page()->isLeftViewShown() && !page()->isRightViewShown(); }));
        for (int tabs = 0; tabs < 60 && focus() != page()->rightScalingButton(); ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(focus(), page()->rightScalingButton());
        // Space on the right toggle must work too, not only Return.
        VLUserInput::key(Qt::Key_Space);
        QVERIFY(vlWaitUntil([&] { return page()->isRightViewShown(); }));
    }

    // A target being typed is saved before whatever replaces the rows.
    void aFocusedEditIsSavedFirst_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("sendsAPage");
        QTest::newRow("a page") << u"page"_s << true;
        QTest::newRow("the filter") << u"filter"_s << true;
        QTest::newRow("the search") << u"search"_s << true;
        QTest::newRow("a page size") << u"size"_s << true;
        QTest::newRow("another task") << u"task"_s << true;
        QTest::newRow("a font size") << u"font"_s << false;
        QTest::newRow("a panel") << u"panel"_s << false;
        QTest::newRow("full screen") << u"fullscreen"_s << false;
    }
    void aFocusedEditIsSavedFirst()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, sendsAPage);
        seedTwo();
        open();
        step(u"chooseA"_s);
        type(2, u"typed, never left"_s);
        // Confirms an edit is open before the trigger, so any save that follows comes from the
        // trigger itself.
        QVERIFY(target(2)->hasStartedEdit());
        if (trigger == u"page"_s)
            pageButton(u"2"_s)->click();
        else if (trigger == u"filter"_s)
            page()->checkComboBox()->setCurrentIndex(2);
        else if (trigger == u"search"_s)
            page()->siftSearchButton()->click();
        else if (trigger == u"size"_s)
            page()->onSelectNewPageSizeWith(page()->tabController(), 1, 20);
        else if (trigger == u"task"_s)
            choose(1);
        else if (trigger == u"font"_s)
            page()->fontSizeComboBox()->setCurrentIndex(5);
        else if (trigger == u"panel"_s)
            page()->leftScalingButton()->click();
        else
            page()->refreshView();
        // Exactly one save with the typed text, whatever the trigger.
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, u"TransUpdate"_s) == 1; }));
        QCOMPARE(sim().last(fragment, u"TransUpdate"_s)->params.value(u"tgtText"_s).toString(), u"typed, never left"_s);
        if (sendsAPage) {
            QVERIFY(vlWaitUntil([&] { return pageRequests() >= 2; }));
            // The save's journal sequence must be lower than the second page request's, so it was
            // sent before the rows were replaced.
            QVERIFY(sequenceOf(fragment, u"TransUpdate"_s, 0) < sequenceOf(fragment, pageAction, 1));
        }
        QVERIFY(vlWaitUntil([&] {
            // m_projects.at(1) is Alpha, the task being edited; the wait ends once the store holds
            // the typed target for that sentence.
            return m_fixture->store().memories.taskSentences.value(m_projects.at(1).taskIds.at(0)).sentences.at(2).Tgt
                == u"typed, never left"_s;
        }));
    }
};

QTEST_MAIN(TestMyFile)
#include "tst_my_file.moc"
