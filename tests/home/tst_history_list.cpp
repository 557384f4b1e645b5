/*
 * Drives the history record list through a host page that acts as its delegate, using cell
 * actions, mouse clicks and key presses. Each test checks the rows the list shows, the delegate
 * calls it makes, and the alerts and server requests that follow. Each test builds a fresh
 * TestHost, which owns the page, the list and the recorded calls, and fills the list with
 * projects() records; rows() reads the rows back as short strings, so a whole layout compares in
 * one line. A simulator fixture is signed in once for the run, and init() clears its journal,
 * scripts and faults and makes a new scripted modal host before each test.
 */
#include "VLAlertKeys.h"
#include "VLHistoryTestState.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/VLConfiguration.h"

#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLWidgetModalHost.h"
#include "home/VLHistoryRecordViewController.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The my-file page as far as the list sees it: a page with a panel holding the list, and the
// four delegate calls recorded in order.
class TestHost final : public QObject, public VLHistoryRecordViewControllerDelegate
{
public:
    // The list's view sits in a panel inside a shown 600×400 page, so rows get real heights and
    // tests can look up the progress overlay on the page. The delegate is set before any refresh,
    // so every delegate call lands in calls.
    TestHost()
    {
        page.resize(600, 400);
        auto *pageLayout = new QVBoxLayout(&page);
        panel = new QWidget(&page);
        pageLayout->addWidget(panel);
        list.setDelegate(this);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(list.view());
        page.show();
    }

    // Kept as one string such as "detail p1 p1-t1 1" (project, task, task index), so tests compare
    // both content and order with a single QCOMPARE.
    void getTaskDetailWithPId(const QString &projectId, const QString &taskId, qint64 index) override
    {
        calls.append(u"detail %1 %2 %3"_s.arg(projectId, taskId).arg(index));
    }
    // After recording, runs onRefresh if one is set, which lets a test answer the reload at once
    // with a new project list.
    void refreshProjectListWithController(VLHistoryRecordViewController *) override
    {
        calls.append(u"refresh"_s);
        if (onRefresh)
            onRefresh();
    }
    // A missing task or project id prints as an empty string rather than failing the test.
    void historyRecordViewControllerDidSelectTaskInProject(VLHistoryRecordViewController *, const TaskFile &task,
                                                           const SearchPTask &project) override
    {
        calls.append(
            u"select %1 %2"_s.arg(task.TaskInfo->Id.value_or(QString()), project.Project->Id.value_or(QString())));
    }
    void historyRecordViewControllerDidClickMoreButton(VLHistoryRecordViewController *) override
    {
        calls.append(u"more"_s);
    }
    // Deletions go to their own list, so they never change what tests expect in calls.
    void historyRecordViewControllerDidDeleteProject(VLHistoryRecordViewController *, const QString &projectId) override
    {
        deleted.append(projectId);
    }

    QWidget page;
    // Owned by page through Qt parenting; kept only to build the layout.
    QWidget *panel = nullptr;
    VLHistoryRecordViewController list;
    // Delegate calls in the order they came, in the string forms built by the overrides above.
    QStringList calls;
    // The projects the host was told are gone.
    QStringList deleted;
    // Empty by default, so a refresh only records the call.
    std::function<void()> onRefresh;
};

// Projects p0 … p<count-1>, p0 with three tasks, the others with one each.
QList<SearchPTask> projects(int count)
{
    QList<SearchPTask> list;
    // p0 gets statuses 900, 330 and 100, so opening it adds three task rows; every other project
    // adds one.
    for (int i = 0; i < count; ++i)
        list.append(projectRecord(u"p%1"_s.arg(i), u"Project %1"_s.arg(i),
                                  i == 0 ? QList<qint32>{900, 330, 100} : QList<qint32>{900}));
    return list;
}

VLProjectCellView *projectCell(VLHistoryRecordViewController &list, int row)
{
    // qobject_cast gives null both for a task row and for a row with no view, for example one
    // scrolled out of sight.
    return qobject_cast<VLProjectCellView *>(list.tableView()->viewAtRow(row));
}

VLTaskCellView *taskCell(VLHistoryRecordViewController &list, int row)
{
    return qobject_cast<VLTaskCellView *>(list.tableView()->viewAtRow(row));
}

// What the rows show, top to bottom: "P<index>" (with "v" when open) or "T<project>.<task>".
QStringList rows(VLHistoryRecordViewController &list)
{
    // For example, with p0 open among two projects this gives P0v, T0.0, T0.1, T0.2, P1; "?" marks
    // a row that has no cell of either kind.
    QStringList shown;
    for (int row = 0; row < list.tableView()->numberOfRows(); ++row) {
        if (VLProjectCellView *cell = projectCell(list, row))
            shown.append(u"P%1%2"_s.arg(cell->identity().index).arg(cell->isOpen() ? u"v"_s : QString()));
        else if (VLTaskCellView *task = taskCell(list, row))
            shown.append(u"T%1.%2"_s.arg(task->identity().projectIndex).arg(task->identity().taskIndex));
        else
            shown.append(u"?"_s);
    }
    return shown;
}

} // namespace

class TestHistoryList : public QObject
{
    Q_OBJECT
private:
    // Made and signed in once in initTestCase and shared by every test.
    std::unique_ptr<VLSimFixture> m_fixture;
    // Replaced for each test in init() and dropped in cleanup(), so scripted answers and recorded
    // alerts never carry over.
    std::unique_ptr<VLScriptedModalHost> m_modal;

    VLSimulator &sim() { return m_fixture->sim(); }

private Q_SLOTS:
    void initTestCase()
    {
        historySignedInModel();
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
    }

    void init()
    {
        m_modal = std::make_unique<VLScriptedModalHost>();
        // Cleared so that journal(), count() and last() see only this test's requests, and a fault
        // scripted by one data row cannot hit the next.
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
    }

    void cleanup() { m_modal.reset(); }

    void accordionKeepsOneProjectOpen()
    {
        TestHost host;
        // After a refresh no project is open, which currentSelect() reports as -1.
        host.list.refreshWithProjectList(projects(4));
        QCOMPARE(rows(host.list), (QStringList{u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s}));
        QCOMPARE(host.list.currentSelect(), -1);

        projectCell(host.list, 0)->cellAction();
        // Project rows are 30 high and task rows 40; row 4 is P1, a project row.
        QCOMPARE(rows(host.list), (QStringList{u"P0v"_s, u"T0.0"_s, u"T0.1"_s, u"T0.2"_s, u"P1"_s, u"P2"_s, u"P3"_s}));
        QCOMPARE(host.list.tableView()->rectOfRow(0).height(), 30);
        QCOMPARE(host.list.tableView()->rectOfRow(1).height(), 40);
        QCOMPARE(host.list.tableView()->rectOfRow(4).height(), 30);

        // Project 2 sits in row 5 below the open project's tasks.
        VLProjectCellView *second = projectCell(host.list, 5);
        // Rows 1 to 3 hold p0's tasks and row 4 holds P1, so P2 is at row 5.
        QCOMPARE(second->identity().index, 2);
        second->openAction();
        // Opening P2 closes P0, which removes its three task rows, so P2 moves up to row 2.
        QCOMPARE(rows(host.list), (QStringList{u"P0"_s, u"P1"_s, u"P2v"_s, u"T2.0"_s, u"P3"_s}));
        QCOMPARE(host.list.currentSelect(), 2);
        QCOMPARE(host.list.projectSelect(), 2);

        // The open project clicked closes, and opens again.
        projectCell(host.list, 2)->cellAction();
        // cellAction on the open project toggles it closed.
        QCOMPARE(rows(host.list), (QStringList{u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s}));
        QVERIFY(!host.list.isOpen());
        projectCell(host.list, 2)->cellAction();
        QCOMPARE(rows(host.list), (QStringList{u"P0"_s, u"P1"_s, u"P2v"_s, u"T2.0"_s, u"P3"_s}));
        // Opening and closing projects makes no delegate calls at all.
        QVERIFY(host.calls.isEmpty());
    }

    void refreshShowsRows()
    {
        TestHost host;
        // The more button stays disabled until the list has projects, and it is disabled again
        // when the list is emptied.
        QVERIFY(!host.list.moreButton()->isEnabled());
        host.list.refreshWithProjectList(projects(4));
        QVERIFY(host.list.moreButton()->isEnabled());
        // Titles are numbered from 1, so index 0 reads "1. Project 0".
        QCOMPARE(projectCell(host.list, 0)->title(), u"1. Project 0"_s);
        QVERIFY(projectCell(host.list, 0)->selectButton()->isHidden());
        QTest::mouseClick(host.list.moreButton(), Qt::LeftButton);
        QCOMPARE(host.calls, QStringList{u"more"_s});

        // The last project open, then a refresh without it: every project closed.
        projectCell(host.list, 3)->cellAction();
        // The last row is P3's single task, which shows that P3 is open.
        QCOMPARE(rows(host.list).last(), u"T3.0"_s);
        // Three projects no longer include index 3, so no project stays open.
        host.list.refreshWithProjectList(projects(3));
        QCOMPARE(rows(host.list), (QStringList{u"P0"_s, u"P1"_s, u"P2"_s}));
        // A refresh that keeps it shows it open, as the index is kept.
        host.list.refreshWithProjectList(projects(4));
        QCOMPARE(rows(host.list).last(), u"T3.0"_s);

        host.list.refreshWithProjectList({});
        QCOMPARE(host.list.tableView()->numberOfRows(), 0);
        QVERIFY(!host.list.moreButton()->isEnabled());

        // Names are plain text: '&' marks no shortcut.
        host.list.refreshWithProjectList({projectRecord(u"x"_s, u"R&D <b>"_s, {900})});
        // The expected text doubles the '&', the form QLabel shows as one literal ampersand.
        QCOMPARE(projectCell(host.list, 0)->titleLabel()->text(), u"1. R&&D <b>"_s);
    }

    // Statuses 330, 900 and 950 open the task. Status 450 and status 100 grey the row and raise
    // the alert with the given key instead; an empty key means no alert is expected.
    void taskClicks_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::addColumn<QString>("alertKey");
        QTest::newRow("330 finished") << 330 << QString();
        QTest::newRow("900 finished") << 900 << QString();
        QTest::newRow("950 finished") << 950 << QString();
        QTest::newRow("450 failed") << 450 << u"TranslateFail"_s;
        QTest::newRow("100 translating") << 100 << u"Translating"_s;
    }

    void taskClicks()
    {
        QFETCH(qint32, status);
        QFETCH(QString, alertKey);
        TestHost host;
        QList<SearchPTask> list = projects(2);
        // Project 1 gets a second task with the row's status, so the task under test is at index
        // 1.
        list[1] = projectRecord(u"p1"_s, u"Project 1"_s, {900, status});
        host.list.refreshWithProjectList(list);
        // Opening P1 gives rows P0, P1v, T1.0 and T1.1, so row 3 is the task under test.
        projectCell(host.list, 1)->cellAction();
        VLTaskCellView *cell = taskCell(host.list, 3);
        QVERIFY(cell);
        QCOMPARE(cell->isGreyed(), !alertKey.isEmpty());
        cell->cellAction();
        if (alertKey.isEmpty()) {
            // The detail call carries task index 1, and it comes before the selection call.
            QCOMPARE(host.calls, (QStringList{u"detail p1 p1-t1 1"_s, u"select p1-t1 p1"_s}));
            QCOMPARE(host.list.selectedTask()->TaskInfo->Id, u"p1-t1"_s);
            QCOMPARE(host.list.selectedProject()->Project->Id, u"p1"_s);
            // The predicate is never true, so this only lets 20 ms of queued events run, to show
            // that no alert turns up late.
            vlWaitUntil([] { return false; }, 20);
            QVERIFY(m_modal->alerts().isEmpty());
        } else {
            // Queued out of the click, never inside it.
            QVERIFY(m_modal->alerts().isEmpty());
            QVERIFY(vlWaitUntil([this] { return !m_modal->alerts().isEmpty(); }));
            QCOMPARE(m_modal->lastAlert().request.scriptKey(), alertKey);
            // The alert's message is the list's own localised text for the same key.
            QCOMPARE(m_modal->lastAlert().request.messageText, host.list.localizedStringForKey(alertKey));
            QVERIFY(host.calls.isEmpty());
            QVERIFY(!host.list.selectedTask());
        }
    }

    // answer is the reply to the delete question, fails scripts a server error, and
    // refreshDuringQuestion replaces the list while the question is open. sent holds the PId
    // values expected in remove requests, and calls holds the expected delegate calls. The failure
    // row still sends p2 but makes no refresh call. The reset row still deletes p2, the project
    // whose row was clicked.
    void deletes_data()
    {
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("refreshDuringQuestion");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("OK deletes the clicked project")
            << VLModalResponse::FirstButton << false << false << QStringList{u"p2"_s} << QStringList{u"refresh"_s};
        QTest::newRow("Cancel sends nothing")
            << VLModalResponse::SecondButton << false << false << QStringList() << QStringList();
        QTest::newRow("closed question sends nothing")
            << VLModalResponse::Abort << false << false << QStringList() << QStringList();
        QTest::newRow("failed delete alerts")
            << VLModalResponse::FirstButton << true << false << QStringList{u"p2"_s} << QStringList();
        QTest::newRow("rows reset during the question")
            << VLModalResponse::FirstButton << false << true << QStringList{u"p2"_s} << QStringList{u"refresh"_s};
    }

    void deletes()
    {
        QFETCH(qint64, answer);
        QFETCH(bool, fails);
        QFETCH(bool, refreshDuringQuestion);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, calls);
        TestHost host;
        const QString removeAction = u"RemoveProjectByParas"_s;
        const QString controller = u"api/Project"_s;
        // Puts p0 to p3 into the simulator's store, owned by the signed-in demo account, so the
        // remove request has server projects to act on.
        for (const QString &id : {u"p0"_s, u"p1"_s, u"p2"_s, u"p3"_s}) {
            VLSimProject project;
            project.Id = id;
            project.Owner = m_fixture->store().findAccount(sim().options().demoAccount)->Id;
            m_fixture->store().projects.projects.push_back(project);
        }
        host.list.refreshWithProjectList(projects(4));
        // Opening P0 adds three task rows, which puts P2 at row 5, the row deleted below.
        projectCell(host.list, 0)->cellAction();
        m_modal->answerAlert(u"AlertConfirmDelect"_s, answer);
        if (fails)
            sim().script(controller, removeAction, VLSimReply::fail(5001, u"no"_s));
        if (refreshDuringQuestion)
            m_modal->setDuringModal([&host] { host.list.refreshWithProjectList(projects(6)); });
        bool coveredWhileSent = false;
        // Records whether the page's overlay covers it at the moment the remove request reaches
        // the simulator.
        connect(&sim(), &VLSimulator::requestReceived, this, [&](const QString &, const QString &action) {
            if (action == removeAction)
                coveredWhileSent = ProgressOverlay::overlayForView(&host.page)
                    && ProgressOverlay::overlayForView(&host.page)->isCovering();
        });

        projectCell(host.list, 5)->deleteAction();
        QVERIFY(m_modal->alerts().isEmpty()); // queued out of the click
        QVERIFY(vlWaitUntil([this] { return !m_modal->alerts().isEmpty(); }));
        // The hook is cleared so that a failure alert shown later does not refresh the list again.
        m_modal->setDuringModal({});
        QCOMPARE(m_modal->alerts().constFirst().request.scriptKey(), u"AlertConfirmDelect"_s);
        // When calls are expected, waits until they match. Otherwise waits until the alert count
        // is 1 (the question alone) or 2 (the question plus the failure alert).
        QVERIFY(vlWaitUntil(
            [&] { return !calls.isEmpty() ? host.calls == calls : m_modal->alerts().size() == (fails ? 2 : 1); }));
        // Another 50 ms catches late requests or calls before counting.
        vlWaitUntil([] { return false; }, 50);

        QStringList sentIds;
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.action == removeAction)
                sentIds.append(entry.params.value(u"PId"_s).toString());
        }
        QCOMPARE(sentIds, sent);
        QCOMPARE(host.calls, calls);
        if (!sent.isEmpty()) {
            QVERIFY(coveredWhileSent);
            // The request carries the company key "company-1" along with the project id.
            QCOMPARE(sim().last(controller, removeAction)->params.value(u"CompanyKey"_s).toString(), u"company-1"_s);
        }
        // In every row the overlay is gone, or no longer covers the page, once the delete has
        // ended.
        QVERIFY(!ProgressOverlay::overlayForView(&host.page)
                || !ProgressOverlay::overlayForView(&host.page)->isCovering());
        if (fails) {
            QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"5001"_s);
            // The failure alert is keyed by the server's code as text, and the list still holds
            // all four projects.
            QCOMPARE(host.list.ProjectList().size(), 4);
        }
        // Emptied so that later tests start with no server projects.
        m_fixture->store().projects.projects.clear();
    }

    // The list by keys alone: Tab reaches it, the arrows move, Return opens a project and a
    // task, Delete asks as the bin does, and the question's Cancel reached by Tab cancels.
    void keysOpenTasksAndAskToDelete()
    {
        TestHost host;
        VLSimProject stored;
        stored.Id = u"p0"_s;
        stored.Owner = m_fixture->store().findAccount(sim().options().demoAccount)->Id;
        // Only p0 is stored, which is enough because no delete is sent here.
        m_fixture->store().projects.projects.push_back(stored);
        host.list.refreshWithProjectList(projects(3));
        QVERIFY(VLUserInput::showWindow(&host.page));
        VLCellTableView *table = host.list.tableView();
        // Tab is pressed at most five times, stopping once the table has focus, so the test does
        // not depend on how many widgets come before it.
        for (int i = 0; i < 5 && QApplication::focusWidget() != table; ++i)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentRow(), 0);

        VLUserInput::key(Qt::Key_Return);
        QCOMPARE(rows(host.list), (QStringList{u"P0v"_s, u"T0.0"_s, u"T0.1"_s, u"T0.2"_s, u"P1"_s, u"P2"_s}));
        VLUserInput::key(Qt::Key_Down);
        // Down moves to T0.0, a task with status 900, and Return acts like a click on it.
        VLUserInput::key(Qt::Key_Return);
        QCOMPARE(host.calls, (QStringList{u"detail p0 p0-t0 0"_s, u"select p0-t0 p0"_s}));

        // Delete on a task row asks nothing; on its project it asks.
        VLUserInput::key(Qt::Key_Delete);
        // The scripted host is still current here, so an empty alert list shows that no question
        // was asked.
        vlWaitUntil([] { return false; }, 20);
        QVERIFY(m_modal->alerts().isEmpty());
        VLWidgetModalHost realHost;
        // A real widget modal host makes the question a real dialog, so it can be answered by real
        // key presses: Tab, then Return.
        VLModalHost::setCurrent(&realHost);
        const std::shared_ptr<VLAlertKeysSeen> seen = vlAnswerNextAlertByKeys({Qt::Key_Tab, Qt::Key_Return});
        // Up returns to the P0 row.
        VLUserInput::key(Qt::Key_Up);
        VLUserInput::key(Qt::Key_Delete);
        // The wait ends once the dialog has opened and no modal widget is left.
        const bool closed = vlWaitUntil([&] { return seen->opened && !QApplication::activeModalWidget(); });
        // Restored before QVERIFY because QVERIFY returns on failure, which would leave the
        // stack-local realHost current after it is destroyed.
        VLModalHost::setCurrent(m_modal.get());
        QVERIFY(closed);
        // Tab moved focus onto Cancel before Return pressed it.
        QCOMPARE(seen->focusedAtLastKey, host.list.localizedStringForKey(u"AlertCancelButton"_s));
        vlWaitUntil([] { return false; }, 50);
        QCOMPARE(sim().count(u"api/Project"_s, u"RemoveProjectByParas"_s), 0);
        // Only the two calls from the task's Return were made.
        QCOMPARE(host.calls.size(), 2);
        m_fixture->store().projects.projects.clear();
    }

    // A delete given up on (by the keys, as a person may): the connection is closed before the
    // time-out alert, the host reloads the list once it closes, and only a reloaded list
    // without the project makes it go as a delete does.
    void aDeleteGivenUpOnReloadsTheList_data()
    {
        QTest::addColumn<bool>("serverDeleted");
        QTest::newRow("the server deleted it") << true;
        QTest::newRow("the server did not") << false;
    }
    void aDeleteGivenUpOnReloadsTheList()
    {
        QFETCH(bool, serverDeleted);
        const QString controller = u"api/Project"_s;
        const QString removeAction = u"RemoveProjectByParas"_s;
        TestHost host;
        for (const QString &id : {u"p0"_s, u"p1"_s}) {
            VLSimProject stored;
            stored.Id = id;
            stored.Owner = m_fixture->store().findAccount(sim().options().demoAccount)->Id;
            m_fixture->store().projects.projects.push_back(stored);
        }
        host.list.refreshWithProjectList(projects(2));
        VLConfiguration &configuration = VLConfiguration::current();
        // A copy of the global configuration, put back after the wait.
        const VLConfiguration kept = configuration;
        configuration.timeoutInterval = 600;
        // A scaled 0.3 second startup time-out, so the given-up request ends within the test's
        // waits.
        configuration.startupTimeoutInterval = vlScaledSeconds(0.3);
        // hold keeps the request pending until release() at the end; otherwise the NoAnswer fault
        // is injected. Either way the client is left waiting.
        if (serverDeleted)
            sim().hold(controller, removeAction);
        else
            sim().injectFault(controller, removeAction, VLSimFault::NoAnswer);
        bool closedFirst = false;
        m_modal->setDuringModal([&] {
            // When the hook runs with one alert recorded, it waits up to 2000 ms for the journal
            // to show the remove request closed by the client. It also checks that no refresh has
            // been asked for yet.
            if (m_modal->alerts().size() == 1) {
                closedFirst = vlWaitUntil(
                    [&] {
                        const std::optional<VLSimJournalEntry> entry = sim().last(controller, removeAction);
                        return entry && entry->closedByClient;
                    },
                    2000);
                QVERIFY(host.calls.isEmpty());
            }
        });
        // The host answers the reload with what the server holds.
        host.onRefresh = [&] {
            QList<SearchPTask> held = projects(2);
            if (serverDeleted)
                held.removeLast();
            host.list.refreshWithProjectList(held);
        };
        m_modal->answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
        QVERIFY(VLUserInput::showWindow(&host.page));
        VLCellTableView *table = host.list.tableView();
        for (int i = 0; i < 5 && QApplication::focusWidget() != table; ++i)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        // With no project open, Down moves from P0 to P1, so P1 is the project deleted.
        VLUserInput::key(Qt::Key_Down);
        VLUserInput::key(Qt::Key_Delete);
        // Two alerts: the delete question and the time-out.
        const bool told = vlWaitUntil([&] { return m_modal->alerts().size() == 2; });
        // Restored before QVERIFY, so that a failure does not leave the short time-out or a hook
        // that captures locals by reference in place.
        configuration = kept;
        m_modal->setDuringModal({});
        QVERIFY(told);
        // "-1001" is the key of the time-out alert.
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"-1001"_s);
        QVERIFY(closedFirst);
        QCOMPARE(host.calls, QStringList{u"refresh"_s});
        // The host is told of the deletion only when the reloaded list lacks p1.
        QCOMPARE(host.deleted, serverDeleted ? QStringList{u"p1"_s} : QStringList());
        QCOMPARE(rows(host.list), serverDeleted ? QStringList{u"P0"_s} : QStringList({u"P0"_s, u"P1"_s}));
        // A later list says nothing more of it.
        host.list.refreshWithProjectList(projects(1));
        QCOMPARE(host.deleted.size(), serverDeleted ? 1 : 0);
        // Releases the held request so it does not linger into the next test.
        sim().release(controller, removeAction);
        m_fixture->store().projects.projects.clear();
    }

    void deleteEndedByAnEventGivesThePageBack()
    {
        TestHost host;
        host.list.refreshWithProjectList(projects(2));
        // The remove request gets the 1101 service code instead of an ordinary reply.
        sim().injectFault(u"api/Project"_s, u"RemoveProjectByParas"_s, VLSimFault::ServiceCode1101);
        projectCell(host.list, 1)->deleteAction();
        QVERIFY(vlWaitUntil([&] { return sim().count(u"api/Project"_s, u"RemoveProjectByParas"_s) == 1; }));
        // The wait needs an overlay to exist but not cover the page, which shows it was put up and
        // then taken down.
        QVERIFY(vlWaitUntil([&] {
            return ProgressOverlay::overlayForView(&host.page)
                && !ProgressOverlay::overlayForView(&host.page)->isCovering();
        }));
        QVERIFY(host.calls.isEmpty());
    }

    void longListsMakeCellsOnlyForRowsInView()
    {
        TestHost host;
        // A thousand project rows, but fewer than 40 project cells are made for them.
        host.list.refreshWithProjectList(projects(1000));
        QCOMPARE(host.list.tableView()->numberOfRows(), 1000);
        const int cells = host.list.tableView()->viewport()->findChildren<VLProjectCellView *>().size();
        QVERIFY2(cells < 40, qPrintable(QString::number(cells)));
        // Scrolled to the end, the last project is there and reused cells show their new rows.
        host.list.tableView()->scrollRowToVisible(999);
        QVERIFY(projectCell(host.list, 999));
        QCOMPARE(projectCell(host.list, 999)->title(), u"1000. Project 999"_s);
        // Row 0 is out of sight and has no cell, so the cells are reused rather than kept for
        // every row.
        QVERIFY(!projectCell(host.list, 0));
    }
};

QTEST_MAIN(TestHistoryList)
#include "tst_history_list.moc"
