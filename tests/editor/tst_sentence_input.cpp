// The sentence table and the task-editing page under a person's mouse and keyboard: every
// press, move and key goes in through the shown window (VLUserInput), against the in-process
// simulator.

#include "VLScriptedModalHost.h"
#include "VLSentenceTestHost.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString fragment = u"api/FileFragment"_s;
const QString pageAction = u"GetFragmentBySearchVer2"_s;

using VLSentenceTest::sourceOf;

} // namespace

class TestSentenceInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLSentenceTestHost> m_host;
    std::unique_ptr<VLTaskPageWindow> m_pageHost;
    QPointer<VLEditTaskViewController> m_page;
    double m_timeout = 0;

    VLSimulator &sim() { return m_sim->sim(); }
    VLTaskDetailTableViewController *table() { return m_page ? m_page->tableController() : m_host->table; }
    VLSimSentence &stored(int i) { return sim().store().memories.taskSentences[u"t1"_s].sentences[i]; }
    int count(const QString &action) { return sim().count(fragment, action); }
    QString sentTarget() { return sim().last(fragment, u"TransUpdate"_s)->params.value(u"tgtText"_s).toString(); }

    // `count` sentences; sentence i has comments.value(i) comments.
    void seed(int sentences, const QList<int> &comments = {})
    {
        VLSentenceTest::seedTask(sim(), sentences, [&](int i, VLSimSentence &sentence) {
            VLSentenceTest::addComments(sim(), sentence, i, comments.value(i));
        });
    }
    void seedMatches(int i, int count) { VLSentenceTest::seedMatches(sim(), i, count); }
    void openHost()
    {
        m_host = std::make_unique<VLSentenceTestHost>(u"p1"_s, u"t1"_s);
        QVERIFY(VLUserInput::showWindow(m_host.get()));
        m_host->loadPage(1);
        QVERIFY(vlWaitUntil([&] { return m_host->loaded == 1; }));
    }
    // The task-editing page, 10 rows a page.
    void openPage()
    {
        m_pageHost = std::make_unique<VLTaskPageWindow>();
        m_page = m_pageHost->page;
        QVERIFY(VLUserInput::showWindow(m_pageHost.get()));
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 1 && !m_page->isLoading(); }));
    }
    VLSentenceEditCellView *cell(int s) { return table()->cellForSentence(s, true); }
    VLTextView *text(int s) { return cell(s)->labelTextView(); }
    // A press on the target's text (or on the cell's top band, outside the text), then the
    // cursor to the end.
    void startEdit(int s, bool onTheBand = false)
    {
        if (onTheBand)
            VLUserInput::click(cell(s), QPoint(cell(s)->width() / 2, 2));
        else
            VLUserInput::click(text(s));
        QVERIFY(vlWaitUntil([&] { return text(s)->hasStartedEdit(); }));
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
    }
    // A press on the score column of sentence row `row`: somewhere else in the table.
    void pressElsewhere(int row)
    {
        VLOnlyPopulateTableView *view = table()->tableView();
        const QRect score = view->visualRect(view->model()->index(row, 3));
        VLUserInput::click(view->viewport(), score.center());
    }
    QPushButton *pageButton(qint64 page) { return VLSentenceTest::pageButton(m_page->tabController(), page); }
    // The table view's rows and row views are those the row model counts.
    bool viewAgreesWithTheRows()
    {
        VLOnlyPopulateTableView *view = table()->tableView();
        const VLSentenceRowModel &rows = table()->rowModel();
        if (view->model()->rowCount() != rows.numberOfRows())
            return false;
        for (int r = 0; r < rows.numberOfRows(); ++r) {
            const bool inserted = rows.mapRow(r).kind != VLSentenceRowModel::Kind::Sentence;
            if (inserted != (view->indexWidget(view->model()->index(r, 0)) != nullptr))
                return false;
        }
        return true;
    }

private Q_SLOTS:

    void init()
    {
        m_timeout = VLConfiguration::current().startupTimeoutInterval;
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSentenceTest::signIn(*m_sim);
    }
    void cleanup()
    {
        m_host.reset();
        m_pageHost.reset();
        vlWaitUntil([] { return false; }, 30);
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
        VLConfiguration::current().startupTimeoutInterval = m_timeout;
    }

    // The three buttons of the cell being edited run their actions and keep the edit; a press
    // anywhere on a cell starts its edit, and a press elsewhere ends it.
    void cellButtonsWorkWithAMouse()
    {
        seed(10, {0, 2});
        seedMatches(1, 2);
        openHost();
        startEdit(1, true);
        VLUserInput::type(u" x"_s);
        QCOMPARE(text(1)->text(), u"target 1 x"_s);

        VLUserInput::click(cell(1)->firstButton());
        QVERIFY(vlWaitUntil([&] { return table()->translateRowCount() == 2; }));
        QCOMPARE(count(u"Search"_s), 1);
        QVERIFY(qobject_cast<VLTranslateRowView *>(table()->rowViewAtRow(2)));
        QVERIFY(text(1)->hasStartedEdit());

        VLUserInput::click(cell(1)->thirdButton());
        QCOMPARE(text(1)->text(), sourceOf(1));
        QVERIFY(text(1)->hasStartedEdit());

        VLUserInput::click(cell(1)->secondButton());
        QVERIFY(vlWaitUntil([&] { return table()->lastCommentRowCount() == 2; }));
        QVERIFY(qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(2)));
        QCOMPARE(table()->translateRowCount(), 0);
        QVERIFY(text(1)->hasStartedEdit());
        QVERIFY(viewAgreesWithTheRows());
        QCOMPARE(count(u"TransUpdate"_s), 0);

        pressElsewhere(4);
        QVERIFY(vlWaitUntil([&] { return count(u"TransUpdate"_s) == 1; }));
        QCOMPARE(sentTarget(), sourceOf(1));
        QVERIFY(!text(1)->hasStartedEdit());
    }

    // Return and Tab end the edit and save it; a pasted line break is a blank; one the server
    // sent stays.
    void aTargetIsOneLine_data()
    {
        QTest::addColumn<QString>("serverTarget");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<int>("endKey");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Return") << u""_s << u""_s << int(Qt::Key_Return) << u"target 1 more"_s;
        QTest::newRow("keypad Enter") << u""_s << u""_s << int(Qt::Key_Enter) << u"target 1 more"_s;
        QTest::newRow("Tab") << u""_s << u""_s << int(Qt::Key_Tab) << u"target 1 more"_s;
        QTest::newRow("pasted breaks") << u""_s << u"a\nb\r\nc"_s << int(Qt::Key_Return) << u"target 1 morea b c"_s;
        QTest::newRow("the server's break")
            << u"first\nsecond"_s << u""_s << int(Qt::Key_Return) << u"first\nsecond more"_s;
    }
    void aTargetIsOneLine()
    {
        QFETCH(QString, serverTarget);
        QFETCH(QString, paste);
        QFETCH(int, endKey);
        QFETCH(QString, saved);
        seed(10);
        if (!serverTarget.isEmpty())
            stored(1).Tgt = serverTarget;
        openHost();
        if (!serverTarget.isEmpty())
            QCOMPARE(text(1)->text(), serverTarget);
        startEdit(1);
        VLUserInput::type(u" more"_s);
        if (!paste.isEmpty()) {
            QGuiApplication::clipboard()->setText(paste);
            VLUserInput::key(Qt::Key_V, Qt::ControlModifier);
        }
        VLUserInput::key(Qt::Key(endKey));
        QVERIFY(vlWaitUntil([&] { return count(u"TransUpdate"_s) == 1; }));
        QCOMPARE(sentTarget(), saved);
        QVERIFY(!text(1)->hasStartedEdit());
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == saved; }));
    }

    // Code 0 without "success": the server did not save it, and the alert says so.
    void aRefusedSaveSaysSo()
    {
        seed(10);
        sim().script(fragment, u"TransUpdate"_s, VLSimReply::ok({{u"Result"_s, u"fail"_s}}));
        openHost();
        startEdit(1);
        VLUserInput::type(u" refused"_s);
        pressElsewhere(4);
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"SaveRefused"_s);
        QVERIFY(!VLScriptedModalHost::textsOf(m_modal->lastAlert().request).join(u' ').contains(u"empty"_s));
        QCOMPARE(text(1)->text(), u"target 1 refused"_s);
        QCOMPARE(stored(1).Tgt, u"target 1"_s);
    }

    // A save the server never answers gives up after the page time-out, says so and keeps
    // its text in the cell.
    void aHangingSaveGivesUp()
    {
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(500) / 1000.0;
        seed(10);
        openHost();
        sim().hold(fragment, u"TransUpdate"_s);
        startEdit(1);
        VLUserInput::type(u" held"_s);
        pressElsewhere(4);
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }, 3000));
        QVERIFY(VLScriptedModalHost::textsOf(m_modal->lastAlert().request).join(u' ').contains(u"-1001"_s));
        QCOMPARE(text(1)->text(), u"target 1 held"_s);
        QCOMPARE(table()->savesInFlight(), 0);
    }

    // A comment added or deleted whose reload fails: the rows on screen are the rows the
    // model counts, and the next press counts against them.
    void commentAreaAgreesAfterAFailedReload_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("delete") << false;
        QTest::newRow("add") << true;
    }
    void commentAreaAgreesAfterAFailedReload()
    {
        QFETCH(bool, add);
        seed(10, {0, 2});
        openHost();
        startEdit(1);
        VLUserInput::click(cell(1)->secondButton());
        QVERIFY(vlWaitUntil([&] { return table()->lastCommentRowCount() == 2; }));
        auto *first = qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(2));
        QVERIFY(first);
        sim().injectFault(fragment, pageAction, VLSimFault::Http500);
        if (add) {
            VLUserInput::click(first->addCommentButton());
            QVERIFY(vlWaitUntil([&] { return table()->isAddingComment(); }));
            QPointer<VLFirstCommentRowView> input = qobject_cast<VLFirstCommentRowView *>(table()->rowViewAtRow(2));
            QVERIFY(input);
            // The new row is laid out before a hand can reach it.
            vlWaitUntil([] { return false; }, 50);
            VLUserInput::click(input->contentTextView());
            QVERIFY(vlWaitUntil([&] { return input && input->contentTextView()->hasStartedEdit(); }));
            VLUserInput::type(u"a new note"_s);
            VLUserInput::click(input->submitButton());
        } else {
            VLUserInput::click(first->deleteButton());
        }
        QVERIFY(vlWaitUntil([&] { return count(u"EditFileFragmentSecComs"_s) == 1; }));
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 2; }));
        vlWaitUntil([] { return false; }, 50);
        QVERIFY(viewAgreesWithTheRows());
        QCOMPARE(table()->lastCommentRowCount(), 0);
        QVERIFY(!table()->rowViewAtRow(2));

        // The next press opens the area again on the rows as shown.
        startEdit(1);
        VLUserInput::click(cell(1)->secondButton());
        QVERIFY(vlWaitUntil([&] { return table()->lastCommentRowCount() == 2; }));
        QVERIFY(viewAgreesWithTheRows());
    }

    // The pager shows the page the rows come from: a failed load keeps page 1, and the save's
    // reload loads page 1 again.
    void currentPageOnlyWithItsRows()
    {
        seed(25);
        openPage();
        sim().injectFault(fragment, pageAction, VLSimFault::Http500);
        QPushButton *second = pageButton(2);
        QVERIFY(second);
        VLUserInput::click(second);
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 2 && !m_page->isLoading(); }));
        m_modal->clear();
        QCOMPARE(m_page->currentPage(), 1);
        QCOMPARE(m_page->tabController()->selectIndex(), 1);
        QCOMPARE(m_page->tableController()->sentencePage()->sentenceIdArray.value(0), u"f0"_s);

        startEdit(1);
        VLUserInput::type(u" saved"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 3 && !m_page->isLoading(); }));
        QCOMPARE(sim().last(fragment, pageAction)->params.value(u"PageIndex"_s).toInt(), 1);
        QCOMPARE(m_page->tableController()->sentencePage()->sentenceIdArray.value(1), u"f1"_s);
        QCOMPARE(text(1)->text(), u"target 1 saved"_s);
    }

    // A page change (the pager, Back) waits for the save of the edit it ended, at most as long
    // as that save takes to give up, under the overlay. When the save fails or gives up, the
    // change asks before it takes the text away: staying keeps the page and the text, marked;
    // leaving goes on.
    void aPageChangeAfterAFailedSaveAsks_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("way");
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<bool>("leaves");
        const qint64 stay = VLScriptedModalHost::PressEscape;
        const qint64 leave = VLModalResponse::SecondButton;
        QTest::newRow("gave up, pager, stay") << u"hang"_s << u"pager"_s << stay << false;
        QTest::newRow("gave up, pager, leave") << u"hang"_s << u"pager"_s << leave << true;
        QTest::newRow("server error, pager, leave") << u"500"_s << u"pager"_s << leave << true;
        QTest::newRow("server error, Back, stay") << u"500"_s << u"back"_s << stay << false;
        QTest::newRow("gave up, Back, leave") << u"hang"_s << u"back"_s << leave << true;
    }
    void aPageChangeAfterAFailedSaveAsks()
    {
        QFETCH(QString, failure);
        QFETCH(QString, way);
        QFETCH(qint64, answer);
        QFETCH(bool, leaves);
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(600) / 1000.0;
        seed(25);
        openPage();
        if (failure == u"hang"_s)
            sim().hold(fragment, u"TransUpdate"_s);
        else
            sim().injectFault(fragment, u"TransUpdate"_s, VLSimFault::Http500);
        startEdit(1);
        VLUserInput::type(u" kept"_s);
        m_modal->answerAlert(u"UnsentTextAlert"_s, answer);
        if (way == u"pager"_s)
            VLUserInput::click(pageButton(2));
        else
            VLUserInput::click(m_page->removeSelfButton());
        QVERIFY(vlWaitUntil([&] { return count(u"TransUpdate"_s) == 1; }));
        QCOMPARE(count(pageAction), 1);
        QCOMPARE(m_pageHost->pops, 0);
        QVERIFY(vlWaitUntil(
            [&] {
                return !m_modal->alerts().isEmpty() && m_modal->lastAlert().request.scriptKey() == u"UnsentTextAlert"_s;
            },
            4000));
        // The save's failure is told first, then the question.
        QCOMPARE(m_modal->alerts().size(), 2);
        if (leaves) {
            if (way == u"pager"_s) {
                QVERIFY(vlWaitUntil([&] { return count(pageAction) == 2 && !m_page->isLoading(); }));
                QCOMPARE(sim().last(fragment, pageAction)->params.value(u"PageIndex"_s).toInt(), 2);
                QCOMPARE(m_page->currentPage(), 2);
            } else {
                QVERIFY(vlWaitUntil([&] { return m_pageHost->pops == 1; }));
            }
            QVERIFY(!VLOpenWork::shared()->hasUnsentText());
        } else {
            QVERIFY(!vlWaitUntil([&] { return count(pageAction) > 1 || m_pageHost->pops > 0; }, 300));
            QVERIFY(!m_page->isLoading());
            QCOMPARE(m_page->currentPage(), 1);
            QCOMPARE(m_page->tabController()->selectIndex(), 1);
            QCOMPARE(text(1)->text(), u"target 1 kept"_s);
            QVERIFY(cell(1)->isUnsaved());
            QVERIFY(VLOpenWork::shared()->hasUnsentText(m_pageHost.get()));
        }
        sim().release(fragment, u"TransUpdate"_s);
    }

    // A load that waited for a save belongs to the session it was asked in: after logout it
    // is never sent, nor is the save.
    void aWaitingLoadEndsWithTheSession()
    {
        seed(25);
        openPage();
        sim().hold(u"api/Memory"_s, u"GetMemoryByMeName"_s);
        startEdit(1);
        VLUserInput::type(u" late"_s);
        VLUserInput::click(pageButton(2));
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(u"api/Memory"_s, u"GetMemoryByMeName"_s) == 1; }));
        KRSession::endCurrent();
        sim().release(u"api/Memory"_s, u"GetMemoryByMeName"_s);
        QVERIFY(!vlWaitUntil([&] { return count(pageAction) > 1 || count(u"TransUpdate"_s) > 0; }, 400));
        QVERIFY(vlWaitUntil([&] { return !m_page->isLoading(); }));
    }

    // A press on a target starts its edit also when another window had the focus (or an
    // alert had just closed): the window is not active yet when the press comes.
    void aPressStartsTheEditWhateverHadTheFocus()
    {
        seed(10);
        openHost();
        startEdit(1);
        VLUserInput::type(u" first"_s);
        QWidget other;
        other.resize(200, 100);
        QVERIFY(VLUserInput::showWindow(&other));
        QVERIFY(text(1)->hasStartedEdit());

        VLUserInput::click(text(3));
        QVERIFY(text(3)->hasStartedEdit());
        QVERIFY(!text(3)->isReadOnly());
        QVERIFY(!text(1)->hasStartedEdit());
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == u"target 1 first"_s; }));
        // The window manager activates the window under the press; the keys then go in.
        m_host->activateWindow();
        QVERIFY(vlWaitUntil([&] { return QApplication::activeWindow() == m_host.get(); }));
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" third"_s);
        QCOMPARE(text(3)->text(), u"target 3 third"_s);
    }

    // A save that fails or gives up keeps its text in the cell, marked, and is sent again when
    // the user leaves the target again.
    void aFailedSaveKeepsItsTextUntilSaved_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << u"refused"_s;
        QTest::newRow("server error") << u"500"_s;
        QTest::newRow("gave up") << u"hang"_s;
    }
    void aFailedSaveKeepsItsTextUntilSaved()
    {
        QFETCH(QString, failure);
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(500) / 1000.0;
        seed(10);
        if (failure == u"refused")
            sim().script(fragment, u"TransUpdate"_s, VLSimReply::ok({{u"Result"_s, u"fail"_s}}));
        else if (failure == u"500")
            sim().injectFault(fragment, u"TransUpdate"_s, VLSimFault::Http500);
        else
            sim().hold(fragment, u"TransUpdate"_s);
        openHost();
        startEdit(1);
        VLUserInput::type(u" kept"_s);
        pressElsewhere(4);
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }, 3000));
        QVERIFY(vlWaitUntil([&] { return cell(1)->isUnsaved(); }));
        QCOMPARE(text(1)->text(), u"target 1 kept"_s);
        QVERIFY(!cell(1)->toolTip().isEmpty());
        QVERIFY(VLOpenWork::shared()->hasUnsentText(m_host.get()));
        // Over a reload (a font change, another save) the text and its mark stay.
        table()->reloadData();
        QCOMPARE(text(1)->text(), u"target 1 kept"_s);
        QVERIFY(cell(1)->isUnsaved());

        sim().release(fragment, u"TransUpdate"_s);
        sim().clearFaults();
        const int sends = count(u"TransUpdate"_s);
        startEdit(1);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return count(u"TransUpdate"_s) == sends + 1; }));
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == u"target 1 kept"_s && !cell(1)->isUnsaved(); }));
        QCOMPARE(sim().last(fragment, u"TransUpdate"_s)->params.value(u"Id"_s).toString(), u"f1"_s);
        QVERIFY(!VLOpenWork::shared()->hasUnsentText());
    }

    // A page change over a target that is not saved asks: Escape stays on the page with the
    // text; "Leave without it" goes to the page asked for.
    void aPageChangeOverUnsentTextAsks()
    {
        seed(25);
        sim().script(fragment, u"TransUpdate"_s, VLSimReply::ok({{u"Result"_s, u"fail"_s}}));
        openPage();
        startEdit(1);
        VLUserInput::type(u" kept"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return cell(1)->isUnsaved(); }));
        m_modal->clear();

        m_modal->answerAlert(u"UnsentTextAlert"_s, VLScriptedModalHost::PressEscape);
        m_modal->answerAlert(u"UnsentTextAlert"_s, VLModalResponse::SecondButton);
        VLUserInput::click(pageButton(2));
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QVERIFY(!vlWaitUntil([&] { return count(pageAction) > 1 || m_modal->alerts().size() > 1; }, 300));
        QCOMPARE(m_page->tabController()->selectIndex(), 1);
        QCOMPARE(text(1)->text(), u"target 1 kept"_s);

        VLUserInput::click(pageButton(2));
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 2 && !m_page->isLoading(); }));
        QCOMPARE(m_page->currentPage(), 2);
        QVERIFY(!VLOpenWork::shared()->hasUnsentText());
    }

    // A translator works down the page with the keyboard alone: Return, F2 or a typed
    // character starts the focused target's edit, Return saves it and goes to the next
    // target, Shift+Tab back to the one before.
    void keysWalkDownTheTargets()
    {
        seed(10);
        openHost();
        startEdit(0);
        const auto keys = [](const QString &typed) { QTest::keyClicks(QApplication::focusWidget(), typed); };
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        };
        keys(u" a"_s);
        key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(1); }));
        QVERIFY(!text(1)->hasStartedEdit());
        QCOMPARE(text(1)->accessibleName(), u"Target of sentence 2"_s);
        key(Qt::Key_Return);
        QVERIFY(text(1)->hasStartedEdit());
        keys(u" b"_s);
        key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(2); }));
        keys(u"c"_s);
        key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(3); }));
        key(Qt::Key_F2);
        QVERIFY(text(3)->hasStartedEdit());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(2); }));
        QVERIFY(!text(3)->hasStartedEdit());

        QVERIFY(vlWaitUntil([&] {
            return stored(0).Tgt == u"target 0 a"_s && stored(1).Tgt == u"target 1 b"_s
                && stored(2).Tgt == u"target 2c"_s;
        }));
        QStringList ids;
        for (const VLSimJournalEntry &request : sim().journal()) {
            if (request.controller == fragment && request.action == u"TransUpdate")
                ids.append(request.params.value(u"Id"_s).toString());
        }
        QCOMPARE(ids, (QStringList{u"f0"_s, u"f1"_s, u"f2"_s}));
        QCOMPARE(stored(3).Tgt, u"target 3"_s);
    }

    // The table is one stop of the page's Tab order: Tab walks its targets in row order and,
    // past the last, leaves it for the controls after it (the pager among them), never Qt's
    // walk of its cells; Shift+Tab comes back to the target last focused and, before the first,
    // leaves it the other way. The arrows move between targets and stop at the ends.
    void tabLeavesTheTable()
    {
        seed(10);
        openPage();
        VLOnlyPopulateTableView *view = table()->tableView();
        QVERIFY(!view->tabKeyNavigation());
        const auto focus = [] { return QApplication::focusWidget(); };
        const auto inTable = [view](QWidget *widget) {
            return widget && (widget == view || view->isAncestorOf(widget));
        };
        startEdit(0);
        for (int s = 1; s < 10; ++s) {
            VLUserInput::key(Qt::Key_Tab);
            QVERIFY(vlWaitUntil([&] { return focus() == text(s); }));
        }
        VLUserInput::key(Qt::Key_Tab);
        QVERIFY(vlWaitUntil([&] { return focus() && !inTable(focus()); }));
        VLUserInput::key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(vlWaitUntil([&] { return focus() == text(9); }));
        QVERIFY(!text(9)->hasStartedEdit());
        // The arrows.
        VLUserInput::key(Qt::Key_Up);
        QVERIFY(vlWaitUntil([&] { return focus() == text(8); }));
        VLUserInput::key(Qt::Key_Down);
        VLUserInput::key(Qt::Key_Down);
        QVERIFY(vlWaitUntil([&] { return focus() == text(9); }));
        VLUserInput::key(Qt::Key_Down);
        QCOMPARE(focus(), text(9));
        QVERIFY(!text(9)->hasStartedEdit());
        for (int s = 8; s >= 0; --s) {
            VLUserInput::key(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(vlWaitUntil([&] { return focus() == text(s); }));
        }
        VLUserInput::key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(vlWaitUntil([&] { return focus() && !inTable(focus()); }));

        // 100 Tabs reach the pager and come round to the table's first target only once per
        // round; 50 Shift+Tabs and Escape never trap the keys in the table either.
        VLSelectTabController *pager = m_page->tabController();
        QVERIFY(pager && pager->view());
        bool reachedPager = false;
        int outside = 0;
        for (int i = 0; i < 100; ++i) {
            VLUserInput::key(Qt::Key_Tab);
            reachedPager = reachedPager || pager->view()->isAncestorOf(focus());
            outside += !inTable(focus());
        }
        QVERIFY(reachedPager);
        QVERIFY(outside > 50);
        int outsideBack = 0;
        for (int i = 0; i < 50; ++i) {
            VLUserInput::key(Qt::Key_Backtab, Qt::ShiftModifier);
            outsideBack += !inTable(focus());
        }
        QVERIFY(outsideBack > 25);
        QCOMPARE(count(u"TransUpdate"_s), 0);
    }

    // Return saves a target and moves to the next one, and the save's reload shows that one
    // where it was, in view and framed as focused, so what is typed next goes where it is seen.
    void theNextTargetStaysInViewAfterTheReload()
    {
        seed(10);
        openPage();
        VLOnlyPopulateTableView *view = table()->tableView();
        // Down the page by keys to a target below the first screen.
        startEdit(0);
        for (int s = 1; s <= 8; ++s) {
            VLUserInput::key(Qt::Key_Tab);
            QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(s); }));
        }
        QVERIFY(view->verticalScrollBar()->value() > 0);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(text(8)->hasStartedEdit());
        VLUserInput::type(u"x"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return count(pageAction) == 2 && !m_page->isLoading(); }));
        QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == text(9); }));
        QCOMPARE(stored(8).Tgt, u"target 8x"_s);
        QVERIFY(!text(9)->hasStartedEdit());
        VLTextView *next = text(9);
        QVERIFY(vlWaitUntil([&] {
            const QRect shown = QRect(next->mapTo(view->viewport(), QPoint(0, 0)), next->size());
            return next->isVisible() && view->viewport()->rect().contains(shown);
        }));
        QVERIFY(VLKeyboardAccess::focusMark());
        VLUserInput::key(Qt::Key_Return);
        VLUserInput::type(u"y"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return stored(9).Tgt == u"target 9y"_s; }));
    }
};

QTEST_MAIN(TestSentenceInput)
#include "tst_sentence_input.moc"
