// Typed targets that are not on the server, on the real file pages of the home window of a
// signed-in application: every way out of a page that holds one asks first, and a target the
// session ended under comes back for the same account, and for no other.

#include "VLHomeTestSession.h"
#include "VLProjectSeed.h"
#include "VLScriptedModalHost.h"

#include "app/state/VLAccountDrafts.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"
#include "editor/VLSentenceEditCellView.h"
#include "editor/VLTextView.h"
#include "files/VLMoreFileTableController.h"
#include "files/VLMoreFileViewController.h"
#include "files/VLMyFileViewController.h"
#include "files/VLOperationCellView.h"
#include "home/VLCellTableView.h"
#include "home/VLHistoryRecordViewController.h"
#include "home/VLProjectCellView.h"
#include "home/VLTaskCellView.h"
#include "home/pager/VLSelectTabController.h"
#include "home/shell/VLHomePromptMaskViewController.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Page loads and target saves both go to this service path, so the counts of its actions are how
// the tests tell whether a page was loaded again or a target was sent.
const QString fragment = u"api/FileFragment"_s;
// The request a sentence page load sends; everyWayOutAsks compares its count before and after a
// way out to tell whether the shown page was left.
const QString pageAction = u"GetFragmentBySearchVer2"_s;
// Script key of the question asked before unsent text is left; unsentQuestions counts only the
// alerts that carry it.
const QString unsentAlert = u"UnsentTextAlert"_s;

// Builds the seeded file text: numbered sentences joined by spaces, e.g. (3, "Beta") gives "Beta
// 1. Beta 2. Beta 3." as UTF-8.
QByteArray sentences(int count, const QString &word)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts.append(u"%1 %2."_s.arg(word).arg(i));
    return parts.join(u' ').toUtf8();
}

// Finds a pager button by its title; returns nullptr when there is no pager or no button has that
// text.
QPushButton *pageButton(VLSelectTabController *pager, const QString &title)
{
    if (!pager)
        return nullptr;
    for (QPushButton *button : pager->pageButtons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Whether a file under the folder holds the text.
bool writtenUnder(const QString &folder, const QByteArray &text)
{
    // Hidden files are listed and subfolders are walked, so files under dot-folders of the home
    // folder are searched too.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is skipped, not counted as a failure; each readable file is
        // read whole before the search.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

// Drives the real file pages of the signed-in home window with simulated input against a simulated
// server; init builds fresh fixtures, a seeded pair of projects and a signed-in session for every
// test, and cleanup takes them down again.
class tst_unsent_text : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLHomeTestSession> m_session;
    std::unique_ptr<VLRecordingHomePages> m_recording;
    QList<VLSeededProject> m_projects;
    // A guarded pointer, so it reads null once the window controller is deleted; the page helpers
    // below check it before use.
    QPointer<VLHomeWindowController> m_home;

    VLSimulator &sim() { return m_sim->sim(); }
    VLMyFileViewController *myFile()
    {
        // Null when there is no home window or the shown page is not a my-files page.
        return m_home ? qobject_cast<VLMyFileViewController *>(m_home->myFileViewController()) : nullptr;
    }
    VLMoreFileViewController *moreFiles()
    {
        return m_home ? qobject_cast<VLMoreFileViewController *>(m_home->moreViewController()) : nullptr;
    }
    // Null unless the more-files page is shown and has a task-editing page open.
    VLEditTaskViewController *taskPage() { return moreFiles() ? moreFiles()->editTaskController() : nullptr; }
    // Counts only the unsent-text questions, so other alerts such as the passport-expiry prompt
    // are left out.
    int unsentQuestions()
    {
        int asked = 0;
        for (const VLScriptedModalHost::AlertRun &run : m_modal->alerts())
            asked += run.request.scriptKey() == unsentAlert;
        return asked;
    }
    // Every request the simulator got has been answered.
    bool answered()
    {
        // A status of 0 marks a request still waiting for its reply, e.g. one the simulator holds;
        // an empty journal counts as answered.
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.httpStatus == 0)
                return false;
        }
        return true;
    }

    // The home window of the signed-in application on my files, its projects listed.
    void openHome()
    {
        m_home = m_session->showHome();
        QVERIFY(m_home);
        // Waiting for every reply as well as for the rows lets later request counts start from a
        // quiet simulator.
        QVERIFY(vlWaitUntil([&] {
            return myFile() && myFile()->historyRecordViewController()->tableView()->numberOfRows() > 0 && answered();
        }));
    }
    // Opens the project at that position of the history list (0: the newest) and clicks its task.
    void choose(int projectIndex)
    {
        VLCellTableView *rows = myFile()->historyRecordViewController()->tableView();
        // Looked up again on each use because opening a project puts its task row beneath it and
        // shifts the rows; -1 when the project is not listed.
        const auto rowOf = [&] {
            for (int row = 0; row < rows->numberOfRows(); ++row) {
                auto *cell = qobject_cast<VLProjectCellView *>(rows->viewAtRow(row));
                if (cell && cell->identity().index == projectIndex)
                    return row;
            }
            return -1;
        };
        QVERIFY(rowOf() >= 0);
        auto *cell = qobject_cast<VLProjectCellView *>(rows->viewAtRow(rowOf()));
        // Clicking a project that is already open would fold it, so only a closed one is clicked.
        if (!cell->isOpen())
            VLUserInput::click(cell);
        QVERIFY(vlWaitUntil([&] {
            const int open = rowOf();
            return open >= 0 && qobject_cast<VLTaskCellView *>(rows->viewAtRow(open + 1));
        }));
        // The task row is the row right after its open project.
        QVERIFY(VLUserInput::clickWhenShown(rows->viewAtRow(rowOf() + 1)));
    }
    // The task of the newest project on my files, its first page shown.
    void openTaskOnMyFile()
    {
        // The count taken before the click makes the wait need a new page load, not one already
        // made.
        const int before = sim().count(fragment, pageAction);
        choose(0);
        QVERIFY(vlWaitUntil([&] {
            return sim().count(fragment, pageAction) > before && answered() && myFile()->tableController()
                && myFile()->tableController()->sentencePage()->size() > 1;
        }));
    }
    // The same task on the task-editing page, over more files.
    void openTaskPage()
    {
        // From more files, the first project's title opens its rows; the cell at row 1, column 5
        // holds the task's operations, whose button opens the task-editing page.
        VLUserInput::click(myFile()->historyRecordViewController()->moreButton());
        QVERIFY(vlWaitUntil([&] {
            return moreFiles() && moreFiles()->tableController()->numberOfRowsInTableView() > 0 && answered();
        }));
        VLMoreFileTableController *table = moreFiles()->tableController();
        auto *project = qobject_cast<VLProjectCellView *>(table->cellAt(0, 0));
        QVERIFY(project);
        VLUserInput::click(project->titleLabel());
        QVERIFY(vlWaitUntil([&] {
            auto *operations = qobject_cast<VLOperationCellView *>(table->cellAt(1, 5));
            return operations && operations->isTaskCell();
        }));
        QVERIFY(VLUserInput::clickWhenShown(qobject_cast<VLOperationCellView *>(table->cellAt(1, 5))->sButton()));
        // The page must have its sentences and have stopped loading, or later clicks could hit
        // cells about to be replaced.
        QVERIFY(vlWaitUntil([&] {
            return taskPage() && taskPage()->tableController()
                && taskPage()->tableController()->sentencePage()->size() > 1 && !taskPage()->isLoading();
        }));
    }
    VLTaskDetailTableViewController *shownTable()
    {
        // The task-editing page wins whenever it is open; otherwise the my-files table is used,
        // which needs myFile to exist.
        return taskPage() ? taskPage()->tableController() : myFile()->tableController();
    }
    VLSentenceEditCellView *cell(int sentence) { return shownTable()->cellForSentence(sentence, true); }
    // The user corrects the second target and presses Return; the server does not save it.
    void typeARefusedTarget()
    {
        // The reply is answered with success status but a failed result, so the save is refused:
        // the cell stays unsaved and its text is held as unsent.
        sim().script(fragment, u"TransUpdate"_s, VLSimReply::ok({{u"Result"_s, u"fail"_s}}));
        VLTextView *text = cell(1)->labelTextView();
        QVERIFY(VLUserInput::clickWhenShown(text));
        QVERIFY(vlWaitUntil([&] { return text->hasStartedEdit(); }));
        // Ctrl+End puts the cursor at the end, so the typed words are appended to the existing
        // target.
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" kept"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return cell(1)->isUnsaved() && answered(); }));
        QVERIFY(VLOpenWork::shared()->hasUnsentText());
    }
    void chooseLogOut()
    {
        VLUserInput::click(m_home->titlebarAccessoryViewController()->userSettingButton());
        QVERIFY(vlWaitUntil(
            [&] { return m_home->functionViewController() && m_home->functionViewController()->isOpen(); }));
        QTableWidget *menu = m_home->functionViewController()->navigationController()->tableView();
        // Log out is the menu's last row; the click goes to the centre of its rectangle in the
        // viewport.
        VLUserInput::click(menu->viewport(), menu->visualRect(menu->model()->index(menu->rowCount() - 1, 0)).center());
    }
    // The way out, as the user takes it.
    void takeWayOut(const QString &way)
    {
        // Each way is taken as the user takes it; a name not listed fails the test. The pager way
        // clicks page "2" on whichever page is shown.
        VLHomeTitlebarAccessoryViewController *band = m_home->titlebarAccessoryViewController();
        if (way == u"more files"_s)
            VLUserInput::click(myFile()->historyRecordViewController()->moreButton());
        else if (way == u"memory tab"_s)
            VLUserInput::click(band->personalMemoryStoreButton());
        else if (way == u"my file tab"_s)
            VLUserInput::click(band->myFileButton());
        else if (way == u"another task"_s)
            choose(1);
        else if (way == u"pager"_s)
            VLUserInput::click(
                pageButton(taskPage() ? taskPage()->tabController() : myFile()->tabController(), u"2"_s));
        else if (way == u"search"_s)
            VLUserInput::click(myFile()->siftSearchButton());
        else if (way == u"back"_s)
            VLUserInput::click(taskPage()->removeSelfButton());
        else if (way == u"close"_s)
            m_home->window()->windowHandle()->close();
        else if (way == u"log out"_s)
            chooseLogOut();
        else
            QFAIL(qPrintable(u"unknown way "_s + way));
    }
    // A second account of the service, with nothing of its own.
    void addOtherAccount()
    {
        // A second account with no projects of its own, used to check the kept target does not
        // cross accounts.
        VLSimAccount other;
        other.Account = u"other"_s;
        other.Password = u"other-password"_s;
        other.Email = u"other@velora.test"_s;
        m_sim->store().addAccount(other);
    }
    // The login window the logout showed, filled in and sent.
    bool signInAgain(const QString &account, const QString &password)
    {
        // Returns false if the application never reaches the signed-out state with a login window;
        // otherwise fills the window, sends it and returns whether signing in succeeds.
        if (!vlWaitUntil([&] {
                return m_session->delegate->state() == AppDelegate::State::SignedOut
                    && m_session->delegate->loginWindowController();
            }))
            return false;
        VLLoginWindowController *login = m_session->delegate->loginWindowController();
        login->userNameCell()->setText(account);
        login->userPwdCell()->setText(password);
        // Remember password is unchecked so the credentials need not be saved by this sign-in.
        login->setRememberPwdChecked(false);
        login->loginAction();
        return vlWaitUntil([&] { return m_session->delegate->state() == AppDelegate::State::SignedIn; });
    }

private Q_SLOTS:
    // Keeps the application running when the close way hides the last window, so the test and
    // later ones go on.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_sim = std::make_unique<VLSimFixture>();
        // Reset at both start and end so prompt-mask state from one test does not reach the next.
        VLHomePromptMaskViewController::resetForTesting();
        m_recording = std::make_unique<VLRecordingHomePages>();
        // The real page classes are built for these slots; cleanup clears both factories.
        VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); });
        VLMoreFilePageSlot::registerFactory([] { return std::make_unique<VLMoreFileViewController>(); });
        // Beta is dated a day back and Alpha now, so Alpha is the newest (index 0) that choose(0)
        // opens, with 25 sentences against Beta's 5.
        m_projects = vlSeedProjects(
            *m_sim,
            {{u"Beta"_s, QDateTime::currentDateTime().addDays(-1), 1, 2, {u"beta.txt"_s}, sentences(5, u"Beta"_s)},
             {u"Alpha"_s, QDateTime::currentDateTime(), 1, 2, {u"alpha.txt"_s}, sentences(25, u"Alpha"_s)}});
        m_session = std::make_unique<VLHomeTestSession>();
        QVERIFY(m_session->signIn());
        // The first-use guide would lie over the page.
        VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(true);
    }
    void cleanup()
    {
        // The session and its windows go first, then the factories; the wait whose condition never
        // holds just lets 30 ms pass before the session is ended.
        m_session.reset();
        m_recording.reset();
        VLMyFilePageSlot::registerFactory({});
        VLMoreFilePageSlot::registerFactory({});
        vlWaitUntil([] { return false; }, 30);
        KRSession::endCurrent();
        m_sim.reset();
        m_modal.reset();
        VLHomePromptMaskViewController::resetForTesting();
    }

    // Every way out of a page with a target not on the server asks: staying keeps the page
    // and the text, marked; leaving goes without it.
    void everyWayOutAsks_data()
    {
        // Eight ways out of my files and four out of the task page, twelve rows in all.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("way");
        for (const QString &way : {u"more files"_s, u"memory tab"_s, u"my file tab"_s, u"another task"_s, u"pager"_s,
                                   u"search"_s, u"close"_s, u"log out"_s})
            QTest::addRow("my files, %s", qPrintable(way)) << u"my files"_s << way;
        for (const QString &way : {u"memory tab"_s, u"my file tab"_s, u"back"_s, u"pager"_s})
            QTest::addRow("task page, %s", qPrintable(way)) << u"task page"_s << way;
    }
    void everyWayOutAsks()
    {
        QFETCH(QString, page);
        QFETCH(QString, way);
        openHome();
        if (QTest::currentTestFailed())
            return;
        openTaskOnMyFile();
        if (QTest::currentTestFailed())
            return;
        if (page == u"task page"_s) {
            openTaskPage();
            if (QTest::currentTestFailed())
                return;
        }
        typeARefusedTarget();
        if (QTest::currentTestFailed())
            return;
        QPointer<VLTaskDetailTableViewController> table = shownTable();
        const QString typed = cell(1)->labelTextView()->text();
        // The shown page, task page and table are recorded so staying can be checked to keep the
        // very same objects.
        QPointer<VLHomePageViewController> shown = m_home->displayingViewController();
        QPointer<VLEditTaskViewController> task = taskPage();
        const int loads = sim().count(fragment, pageAction);

        // The first question is answered with Escape, the next with "Leave without it".
        m_modal->answerAlert(unsentAlert, VLScriptedModalHost::PressEscape);
        // Queued answers are used in order: this one is for the second question.
        m_modal->answerAlert(unsentAlert, VLModalResponse::SecondButton);
        takeWayOut(way);
        QVERIFY(vlWaitUntil([&] { return unsentQuestions() == 1; }));
        // For 300 ms neither a new page load nor a logout may reach the server: Escape stayed.
        QVERIFY(!vlWaitUntil([&] { return sim().count(fragment, pageAction) > loads || logOuts() > 0; }, 300));
        QVERIFY(m_home->window()->isVisible());
        QCOMPARE(m_home->displayingViewController(), shown.data());
        QCOMPARE(taskPage(), task.data());
        QCOMPARE(shownTable(), table.data());
        QCOMPARE(cell(1)->labelTextView()->text(), typed);
        QVERIFY(cell(1)->isUnsaved());

        takeWayOut(way);
        QVERIFY(vlWaitUntil([&] { return unsentQuestions() == 2; }));
        // After "Leave without it" no unsent text may remain and every request must have been
        // answered.
        QVERIFY(vlWaitUntil([&] { return !VLOpenWork::shared()->hasUnsentText() && answered(); }));
        if (way == u"close"_s)
            QVERIFY(vlWaitUntil([&] { return !m_home || !m_home->window()->isVisible(); }));
        if (way == u"log out"_s)
            QVERIFY(vlWaitUntil([&] { return logOuts() == 1; }));
    }

    // The passport expires during the save of a target: the window closes and the target is
    // kept in memory, not on disk; the same account finds it marked on the task again, another
    // account never sees it.
    void aTargetTheSessionEndedUnderComesBack()
    {
        addOtherAccount();
        openHome();
        if (QTest::currentTestFailed())
            return;
        openTaskOnMyFile();
        if (QTest::currentTestFailed())
            return;
        // The fault makes this save end the session, as the wait on the signed-out state checks
        // below.
        sim().injectFault(fragment, u"TransUpdate"_s, VLSimFault::ServiceCode1202);
        VLTextView *text = cell(1)->labelTextView();
        // The server's text, kept to build the expected restored target later.
        const QString server = text->text();
        QVERIFY(VLUserInput::clickWhenShown(text));
        QVERIFY(vlWaitUntil([&] { return text->hasStartedEdit(); }));
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" after the expiry"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return m_session->delegate->state() == AppDelegate::State::SignedOut; }));
        QVERIFY(m_modal->alerts().size() >= 1);
        // The first alert is the expiry prompt, and no unsent question is asked: the session ended
        // without one.
        QCOMPARE(m_modal->alerts().constFirst().request.scriptKey(), u"PassportExpiredPromptMessage"_s);
        QCOMPARE(unsentQuestions(), 0);
        // Nothing of it on disk, settings saved or not.
        VLMainDataModel::shareModel()->restoreUpdates();
        const QByteArray typed = "after the expiry";
        // Each of these writable locations is searched recursively; a failure reports the folder
        // that held the text.
        for (const QStandardPaths::StandardLocation where :
             {QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
              QStandardPaths::GenericCacheLocation, QStandardPaths::RuntimeLocation}) {
            const QString folder = QStandardPaths::writableLocation(where);
            QVERIFY2(!writtenUnder(folder, typed), qPrintable(folder));
        }

        // Another account: nothing of it.
        QVERIFY(signInAgain(u"other"_s, u"other-password"_s));
        m_home = m_session->showHome();
        QVERIFY(m_home);
        QVERIFY(vlWaitUntil([&] { return myFile() && answered(); }));
        // The other account finds no unsent text, and its logout asks nothing.
        QVERIFY(!VLOpenWork::shared()->hasUnsentText());
        chooseLogOut();
        QCOMPARE(unsentQuestions(), 0);

        // The same account again: the task shows the typed target, marked as not saved.
        QVERIFY(signInAgain(m_sim->sim().options().demoAccount, m_sim->sim().options().demoPassword));
        openHome();
        if (QTest::currentTestFailed())
            return;
        openTaskOnMyFile();
        if (QTest::currentTestFailed())
            return;
        // The restored target is the server text plus the appended words, as typed before the
        // expiry.
        QCOMPARE(cell(1)->labelTextView()->text(), server + u" after the expiry"_s);
        QVERIFY(cell(1)->isUnsaved());
        QVERIFY(VLOpenWork::shared()->hasUnsentText(m_home->window()));
        // Leaving it again sends it.
        VLUserInput::click(cell(1)->labelTextView());
        QVERIFY(vlWaitUntil([&] { return cell(1)->labelTextView()->hasStartedEdit(); }));
        // Return with the text unchanged sends it; the last save must carry the restored target.
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return !VLOpenWork::shared()->hasUnsentText() && answered(); }));
        QCOMPARE(sim().last(fragment, u"TransUpdate"_s)->params.value(u"tgtText"_s).toString(),
                 server + u" after the expiry"_s);
    }

private:
    // Counts the logout requests the server has received.
    int logOuts() { return sim().count(u"api/User"_s, u"LogOutVer2"_s); }
};

QTEST_MAIN(tst_unsent_text)
#include "tst_unsent_text.moc"
