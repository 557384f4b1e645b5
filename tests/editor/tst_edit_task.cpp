// The task-editing page in a window against the in-process simulator: the user's steps and
// the sentence page requests they send, the pager, the side panel, and edits that survive
// every reload.

#include "VLRecordingDictionaryView.h"
#include "VLScriptedModalHost.h"
#include "VLSentenceTestHost.h"
#include "VLSimFixture.h"
#include "VLTranslationRun.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString fragment = u"api/FileFragment"_s;
const QString pageAction = u"GetFragmentBySearchVer2"_s;
const QString memoryController = u"api/Memory"_s;

} // namespace

// Each test function, and each data row, starts from a new simulator and alert recorder and signs
// in as company-1 in init(); cleanup() then tears them down in a fixed order.
class TestEditTask : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // Records the alerts the page would show, so tests read alerts() instead of waiting on real
    // dialogs.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    // Owns the window and, through it, the page; resetting it is how cleanup() and the Back test
    // see the page leave.
    std::unique_ptr<VLTaskPageWindow> m_host;
    // A QPointer, so it turns null instead of dangling once the host destroys the page.
    QPointer<VLEditTaskViewController> m_page;

    VLSimulator &sim() { return m_sim->sim(); }
    VLTaskDetailTableViewController *table() { return m_page->tableController(); }
    // Counts page requests the simulator has received, opening included; the expected numbers in
    // userSteps_data are totals of this count.
    int loads() { return sim().count(fragment, pageAction); }
    QJsonObject lastLoad() { return sim().last(fragment, pageAction)->params; }
    // A reference into the simulator's store, so resizing it (the keep step) changes what later
    // loads are answered with; the default task matches openPage()'s default.
    QList<VLSimSentence> &stored(const QString &task = u"t1"_s)
    {
        return sim().store().memories.taskSentences[task].sentences;
    }
    void settle()
    {
        // The condition is never true, so this always runs the event loop for the full 50 ms,
        // letting queued replies and layout finish; the result is ignored.
        vlWaitUntil([] { return false; }, 50);
    }
    // Waits for the loads sent so far to be answered.
    bool idle(int expectedLoads)
    {
        // Both parts are needed: the count can match before the reply is handled, and isLoading()
        // can be false before the request is even sent.
        return vlWaitUntil([&] { return loads() == expectedLoads && !m_page->isLoading(); });
    }

    // Sentence i scores 0, 50, 80 or 100 by i % 4; sentence 0 has two comments.
    void seed(int count)
    {
        // Scores follow i % 4, so of 95 sentences indices 0, 4, …, 92 (24 of them) score 0 and 1,
        // 5, …, 93 (24) score 50.
        VLSentenceTest::seedTask(sim(), count, [&](int i, VLSimSentence &sentence) {
            sentence.Score = QList<int>{0, 50, 80, 100}.at(i % 4);
            if (i == 0) {
                for (int c = 0; c < 2; ++c)
                    sentence.comments.append({u"seg-%1"_s.arg(c), sim().options().demoAccount, u"comment %1"_s.arg(c),
                                              QDateTime::currentDateTime()});
            }
        });
    }
    // QVERIFY inside this void helper only returns from the helper; QTest still marks the test
    // failed, but the caller runs on. The window must be active before counting, and a plain open
    // sends expectedLoads requests, one by default.
    void openPage(const QString &projectId = u"p1"_s, const QString &taskId = u"t1"_s, int expectedLoads = 1)
    {
        m_host = std::make_unique<VLTaskPageWindow>(projectId, taskId);
        m_page = m_host->page;
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        QVERIFY(idle(expectedLoads));
    }
    VLSentenceEditCellView *cell(int s) { return table()->cellForSentence(s, true); }
    // Focus comes first so the change counts as the user's edit; it is only moving focus elsewhere
    // afterwards, as the save step does, that ends the edit and sends TransUpdate.
    void type(int s, const QString &value)
    {
        VLTextView *text = cell(s)->labelTextView();
        text->setFocus(Qt::MouseFocusReason);
        text->setPlainText(value);
    }
    // Fails the helper when the pager shows no button for that page number, for example a page
    // past the last one.
    void choosePage(qint64 page)
    {
        QPushButton *button = VLSentenceTest::pageButton(m_page->tabController(), page);
        QVERIFY2(button, "no button of that page");
        button->click();
    }
    // setCurrentIndex() alone never emits activated(), which Qt sends only for user choices, so
    // the signal is raised by hand. If the size is not listed, findText() gives -1 and the combo
    // is cleared.
    void choosePageSize(const QString &size)
    {
        QComboBox *box = m_page->tabController()->itemComboBox();
        const int index = box->findText(size);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

private Q_SLOTS:
    // A new simulator and modal host for every run, so journal counts start at zero.
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSentenceTest::signIn(*m_sim, u"company-1"_s);
    }
    // The host goes first so the page is destroyed, then settle() drains its pending replies
    // before the session and simulator they would reach are removed.
    void cleanup()
    {
        m_host.reset();
        settle();
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    // Steps run in order on a 95-sentence task: filter:N picks a combo index, text:S types search
    // text, search clicks Search, page:N and size:N use the pager, reload asks the page to reload,
    // keep:N cuts the stored task to N sentences, and save edits row 1. The other columns describe
    // the last request and the pager afterwards.
    void userSteps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("requests");   // sentence page requests in all
        QTest::addColumn<QString>("status"); // of the last one
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<int>("pages"); // the pager afterwards
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("rebuilt"); // a pager other than the first one
        QTest::addColumn<int>("rows");
        // 95 sentences; a quarter score 0, a quarter 50.
        QTest::newRow("open") << QStringList{} << 1 << u""_s << 1 << 10 << u""_s << 10 << 1 << false << 10;
        // The filter alone sends nothing; only Search builds a request, so the count stays 1.
        QTest::newRow("a filter waits for Search")
            << QStringList{u"filter:1"_s} << 1 << u""_s << 1 << 10 << u""_s << 10 << 1 << false << 10;
        QTest::newRow("filter and Search")
            << QStringList{u"filter:1"_s, u"search"_s} << 2 << u"pipei_0"_s << 1 << 10 << u""_s << 5 << 1 << true << 10;
        QTest::newRow("commented") << QStringList{u"filter:4"_s, u"search"_s} << 2 << u"pizhu_1"_s << 1 << 10 << u""_s
                                   << 1 << 1 << true << 1;
        QTest::newRow("another page keeps the pager")
            << QStringList{u"page:3"_s} << 2 << u""_s << 3 << 10 << u""_s << 10 << 3 << false << 10;
        // Page 3 at size 10 starts at stored sentence 20, so row 1 is sentence 21, the one checked
        // after saving.
        QTest::newRow("a saved target reloads its page")
            << QStringList{u"page:3"_s, u"save"_s} << 3 << u""_s << 3 << 10 << u""_s << 10 << 3 << false << 10;
        QTest::newRow("a reload takes the filter the combo shows")
            << QStringList{u"filter:1"_s, u"search"_s, u"page:2"_s, u"filter:0"_s, u"reload"_s} << 4 << u""_s << 2 << 10
            << u""_s << 10 << 2 << true << 10;
        // 95 sentences at 20 per page give ceil(95 / 20) = 5 pages, and a new pager is made.
        QTest::newRow("page size 20") << QStringList{u"size:20"_s} << 2 << u""_s << 1 << 20 << u""_s << 5 << 1 << true
                                      << 20;
        QTest::newRow("the search text goes with every load")
            << QStringList{u"text:number 1"_s, u"search"_s, u"page:2"_s, u"reload"_s} << 4 << u""_s << 2 << 10
            << u"number 1"_s << 2 << 2 << true << 1;
        // keep:25 then reload: 25 sentences at 10 per page give 3 pages, and page 3 still exists
        // with 5 rows, so a single reload is enough (3 requests).
        QTest::newRow("fewer sentences: the pager follows, the page stays")
            << QStringList{u"page:3"_s, u"keep:25"_s, u"reload"_s} << 3 << u""_s << 3 << 10 << u""_s << 3 << 3 << true
            << 5;
        // keep:15 leaves 2 pages, so page 3 no longer exists; the page sends one more request for
        // page 2, making 4, and shows its 5 rows.
        QTest::newRow("fewer sentences than the page: the last page")
            << QStringList{u"page:3"_s, u"keep:15"_s, u"reload"_s} << 4 << u""_s << 2 << 10 << u""_s << 2 << 2 << true
            << 5;
    }
    void userSteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, requests);
        QFETCH(QString, status);
        QFETCH(int, pageIndex);
        QFETCH(int, pageSize);
        QFETCH(QString, otherText);
        QFETCH(int, pages);
        QFETCH(int, selected);
        QFETCH(bool, rebuilt);
        QFETCH(int, rows);
        seed(95);
        openPage();
        QCOMPARE(table()->fontSize(), 14.0);
        QCOMPARE(m_page->tNameLabel()->text(), u"test.txt"_s);
        const VLSelectTabController *first = m_page->tabController();
        QVERIFY(first);
        for (const QString &step : steps) {
            const QString name = step.section(u':', 0, 0);
            const QString value = step.section(u':', 1);
            // Taken before the step so the save step can require exactly one extra load.
            const int before = loads();
            if (name == u"filter") {
                m_page->checkComboBox()->setCurrentIndex(value.toInt());
            } else if (name == u"text") {
                m_page->searchText()->setText(value);
            } else if (name == u"search") {
                m_page->searchButton()->click();
            } else if (name == u"page") {
                choosePage(value.toInt());
            } else if (name == u"size") {
                choosePageSize(value);
            } else if (name == u"reload") {
                // Calls the page's reload handler directly with its own table, as the table would.
                m_page->onReloadTableView(table());
            } else if (name == u"keep") {
                // Only the store changes here; nothing is shown until a later step reloads.
                stored().resize(value.toInt());
            } else if (name == u"save") {
                type(1, u"saved"_s);
                // Moving focus to the table ends the edit, which saves it and then reloads the
                // page.
                table()->tableView()->setFocus(Qt::MouseFocusReason);
                QVERIFY(
                    vlWaitUntil([&] { return sim().count(fragment, u"TransUpdate"_s) == 1 && loads() == before + 1; }));
                QCOMPARE(stored().at(21).Tgt, u"saved"_s);
            }
            // Steps that send nothing pass this at once; the settle() then lets any follow-up
            // request go out before the next step.
            QVERIFY(vlWaitUntil([&] { return !m_page->isLoading(); }));
            settle();
        }
        // The total must match exactly, so an extra or missing request from any step fails here.
        QVERIFY(idle(requests));
        const QJsonObject sent = lastLoad();
        QCOMPARE(sent.value(u"SearchStatus"_s).toString(), status);
        QCOMPARE(sent.value(u"PageIndex"_s).toInt(), pageIndex);
        QCOMPARE(sent.value(u"PageSize"_s).toInt(), pageSize);
        QCOMPARE(sent.value(u"OtherTxtKey"_s).toString(), otherText);
        QCOMPARE(sent.value(u"ProjectId"_s).toString(), u"p1"_s);
        QCOMPARE(sent.value(u"TaskId"_s).toString(), u"t1"_s);
        VLSelectTabController *pager = m_page->tabController();
        QCOMPARE(pager->pages(), qint64(pages));
        QCOMPARE(pager->selectIndex(), qint64(selected));
        QCOMPARE(pager->itemComboBox()->currentText(), QString::number(pageSize));
        // The pager is compared by pointer: a different object means it was rebuilt.
        QCOMPARE(pager != first, rebuilt);
        QCOMPARE(table()->rowModel().numberOfRows(), rows);
        QCOMPARE(m_page->currentPage(), qint64(pageIndex));
    }

    // Two kinds of failed reply: a success reply whose body carries ErrorCode 1, and a service
    // failure with code 4005.
    void repliesThatChangeNothing_data()
    {
        QTest::addColumn<bool>("serviceCode");
        QTest::newRow("ErrorCode other than 0: silent") << false;
        QTest::newRow("a service code: its alert") << true;
    }
    void repliesThatChangeNothing()
    {
        QFETCH(bool, serviceCode);
        seed(95);
        openPage();
        choosePage(2);
        QVERIFY(idle(2));
        const VLSelectTabController *pager = m_page->tabController();
        const VLSentencePageRef page = table()->sentencePage();
        // The scripted reply answers the next page request, which a new filter plus Search would
        // otherwise use to replace page 2.
        if (serviceCode)
            sim().script(fragment, pageAction, VLSimReply::fail(4005, u"refused"_s));
        else
            sim().script(fragment, pageAction,
                         VLSimReply::ok({{u"ErrorCode"_s, u"1"_s},
                                         {u"ErrorMsg"_s, u"x"_s},
                                         {u"Count"_s, 3},
                                         {u"Data"_s, u"[]"_s}}));
        m_page->checkComboBox()->setCurrentIndex(2);
        m_page->searchButton()->click();
        QVERIFY(idle(3));
        settle();
        // Only the service code raises an alert; the body error is dropped without one.
        QCOMPARE(m_modal->alerts().size(), serviceCode ? 1 : 0);
        if (serviceCode)
            QVERIFY(VLScriptedModalHost::textsOf(m_modal->lastAlert().request).join(u' ').contains(u"4005"_s));
        // Pager object, sentence page and rows all stay those of page 2 after either failure.
        QCOMPARE(m_page->tabController(), pager);
        QCOMPARE(table()->sentencePage(), page);
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
        QVERIFY(m_page->reloadTabView());
        QVERIFY(!ProgressOverlay::overlayForView(m_page->view())->isCovering());
    }

    // The injected fault ends the request without a normal reply; the overlay must still be
    // removed.
    void aLoadEndedByAnEventUncoversThePage()
    {
        seed(5);
        openPage();
        sim().injectFault(fragment, pageAction, VLSimFault::ServiceCode1202);
        m_page->searchButton()->click();
        QVERIFY(idle(2));
        QVERIFY(!ProgressOverlay::overlayForView(m_page->view())->isCovering());
    }

    void aSilentLoadIsGivenUpOn()
    {
        seed(15);
        openPage();
        const VLSentencePageRef shown = table()->sentencePage();
        // The setting is in seconds, so the scaled 300 ms is divided by 1000.
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;
        sim().injectFault(fragment, pageAction, VLSimFault::NoAnswer);
        // The fault means this request is never answered, so only the time-out can end it.
        VLUserInput::click(VLSentenceTest::pageButton(m_page->tabController(), 2));
        QVERIFY(vlWaitUntil([&] { return loads() == 2; }));
        QVERIFY(ProgressOverlay::overlayForView(m_page->view())->isCovering());
        // "Please wait…" holds Back too while the load may still come.
        VLUserInput::click(m_page->removeSelfButton());
        // pops counts pops performed by the host; Back is held while the overlay covers the page.
        QCOMPARE(m_host->pops, 0);
        // Given up on well before the client's long time-out of 5 s, and said so.
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }, 3000));
        // The alert must carry the localized text for key -1001; on failure the alert's text is
        // printed.
        QVERIFY2(VLScriptedModalHost::textsOf(m_modal->lastAlert().request)
                     .join(u' ')
                     .contains(VLLocalizationService::globalLocalizationService()->localizedStringForKey(u"-1001"_s)),
                 qPrintable(m_modal->lastAlert().request.messageText));
        QVERIFY(!m_page->isLoading());
        QVERIFY(!ProgressOverlay::overlayForView(m_page->view())->isCovering());
        // Giving up leaves the page that was already shown.
        QCOMPARE(table()->sentencePage(), shown);
        VLUserInput::click(m_page->removeSelfButton());
        QCOMPARE(m_host->pops, 1);
    }

    // Clicking button 1 of the focused first row grows the model from 10 rows to 12 (seed gives
    // sentence 0 two comments); page 2 must show plain 10 rows again.
    void anotherPageShowsNoInsertedRows()
    {
        seed(25);
        openPage();
        cell(0)->labelTextView()->setFocus(Qt::MouseFocusReason);
        cell(0)->buttonArray().at(1)->click();
        QCOMPARE(table()->rowModel().numberOfRows(), 12);
        choosePage(2);
        QVERIFY(idle(2));
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
    }

    // Opening the side panel must search the memory but never reload sentences.
    void sidePanel()
    {
        seed(5);
        VLSentenceTest::addCorpus(sim(), u"c1"_s, u"m1"_s, u"a number of things"_s, u"一些东西"_s);
        openPage();
        QVERIFY(!m_page->rightView()->isVisible());
        const int fullWidth = m_page->leftView()->width();
        m_page->searchText()->setText(u"number"_s);
        // Clicked twice, yet the wait and the settle() after it require exactly one search, and
        // the panel must still be open.
        m_page->relateButton()->click();
        m_page->relateButton()->click();
        QVERIFY(vlWaitUntil([&] {
            return !m_page->memoryQueryViewController()->isSearching()
                && sim().count(memoryController, u"RelatedSearch"_s) == 1;
        }));
        settle();
        QCOMPARE(sim().count(memoryController, u"RelatedSearch"_s), 1);
        QCOMPARE(sim().last(memoryController, u"RelatedSearch"_s)->params.value(u"KeyWord"_s).toString(), u"number"_s);
        QCOMPARE(m_page->memoryQueryViewController()->numberOfRowsInTableView(), 1);
        QVERIFY(m_page->rightView()->isVisible());
        // 400 px: the page beside it keeps room for its bars at the window's smallest size.
        QCOMPARE(m_page->rightView()->width(), 400);
        // The left view gives up exactly the panel's 400 px.
        QCOMPARE(m_page->leftView()->width(), fullWidth - 400);
        m_page->memoryQueryViewController()->closeRelatedSearchButton()->click();
        QVERIFY(!m_page->rightView()->isVisible());
        // After closing, the constraint is 0 at once, but the left view regains its width only
        // after settle() lets layout run.
        QCOMPARE(m_page->trailingConstraint(), 0);
        settle();
        QCOMPARE(m_page->leftView()->width(), fullWidth);
        // Still just the opening load.
        QCOMPARE(loads(), 1);
    }

    // A page chosen while the edit it ended is being saved goes out once the save is
    // answered, so that it shows the saved text; the save's own reload is that same load.
    void aPageWaitsForTheSave()
    {
        seed(25);
        openPage();
        // TransUpdate requests are held by the simulator until released.
        sim().hold(fragment, u"TransUpdate"_s);
        type(1, u"saved before the page"_s);
        choosePage(2);
        // Clicking the page button ends the edit, so the save goes out and is held.
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(m_page->isLoading());
        // Expected to time out: for 300 ms no second page load may go out while the save is held.
        QVERIFY(!vlWaitUntil([&] { return loads() > 1; }, 300));
        sim().release(fragment, u"TransUpdate"_s);
        QVERIFY(idle(2));
        settle();
        QCOMPARE(loads(), 2);
        QCOMPARE(lastLoad().value(u"PageIndex"_s).toInt(), 2);
        QList<QString> order;
        for (const VLSimJournalEntry &entry : sim().journal()) {
            if (entry.action == u"TransUpdate"_s || entry.action == pageAction)
                order.append(entry.action);
        }
        // From the journal: opening load, the save, then one load that serves both the chosen page
        // and the reload after saving.
        QCOMPARE(order, (QList<QString>{pageAction, u"TransUpdate"_s, pageAction}));
        QCOMPARE(stored().at(1).Tgt, u"saved before the page"_s);
        QCOMPARE(m_page->tabController()->selectIndex(), qint64(2));
    }

    // Three actions that each must end the open edit and save it.
    void editsEndBeforeEachReload_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Back") << u"back"_s;
        QTest::newRow("a font size") << u"font"_s;
        QTest::newRow("the panel opening") << u"panel"_s;
    }
    void editsEndBeforeEachReload()
    {
        QFETCH(QString, action);
        seed(5);
        openPage();
        type(2, u"edited before the reload"_s);
        if (action == u"back") {
            m_page->removeSelfButton()->click();
            // Back waits for the save it started: a save that fails asks before the rows go.
            QVERIFY(vlWaitUntil([&] { return m_host->pops == 1; }));
            // After the pop the page's view is detached from any parent.
            QVERIFY(!m_page->view()->parentWidget());
        } else if (action == u"font") {
            // Combo index 5 gives a font size of 22, checked on the next line.
            m_page->fontSizeComboBox()->setCurrentIndex(5);
            QCOMPARE(table()->fontSize(), 22.0);
        } else {
            m_page->relateButton()->click();
            QVERIFY(m_page->isRightViewOpen());
        }
        // Checked right after the action, before the save has been answered.
        QVERIFY(!table()->isEditing());
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(vlWaitUntil([&] { return stored().at(2).Tgt == u"edited before the reload"_s; }));
    }

    // Creating the page, searching and showing the sites with the recording view maps no web
    // engine into the process.
    void theEngineStaysOut()
    {
        // While this object lives, dictionary views are recording ones, so loads are counted
        // without a real engine.
        VLRecordingDictionaryView::Registration views;
        seed(5);
        openPage();
        m_page->relateButton()->click();
        m_page->memoryQueryViewController()->moreNetworkGlossaryButton()->click();
        // The sites button loaded one site into the recording view.
        QCOMPARE(views.record.loads.size(), 1);
        // On Linux /proc/self/maps lists every file mapped into the process, so a loaded WebEngine
        // library would appear by name.
        QFile maps(u"/proc/self/maps"_s);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.isEmpty());
        QVERIFY(!mapped.contains("WebEngine"));
    }

    // Defined outside the class, below.
    void endToEnd();
};

// A text document translated by the service; its task worked through on the page.
void TestEditTask::endToEnd()
{
    // Source en, target zh-cn on the shared settings; the corpus languages and the filter labels
    // checked below depend on them.
    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    VLLanguage en;
    en.No = 2;
    en.Code = u"en"_s;
    VLLanguage zh;
    zh.No = 1;
    zh.Code = u"zh-cn"_s;
    zh.CultureCode = u"zh-CN"_s;
    setting->setSourceLanguage(en);
    setting->setDestinationLanguage(zh);
    setting->setCompareSetting(0);
    setting->setIsShowEmailAlert(false);
    // A pair in another memory whose source equals the file's last line, so the related search for
    // "twelve" finds one row.
    VLSimCorpus pair;
    pair.Id = u"pair-1"_s;
    pair.MemoryId = u"elsewhere"_s;
    pair.Account = sim().options().demoAccount;
    pair.languages = {u"en"_s, u"zh-cn"_s};
    pair.SrcText = u"Line twelve is in memory."_s;
    pair.TgtText = u"第十二行"_s;
    sim().store().memories.corpora.push_back(pair);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"story.txt"_s);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // 14 numbered lines plus one more: 15 sentences, which at 10 per page gives the 2 pages
    // checked after opening.
    for (int i = 1; i <= 14; ++i)
        out.write(u"Line %1 of the story.\n"_s.arg(i).toUtf8());
    out.write("Line twelve is in memory.\n");
    out.close();
    VLRecordingTranslationDelegate run;
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setType(0);
    QVERIFY(vlTranslateToEnd(run, {path}));
    QCOMPARE(run.successes, 1);
    const QString projectId = service->projectId();
    const QString taskId = vlFirstTaskOfProject(projectId);
    QVERIFY(!taskId.isEmpty());
    // Cleared so the order check at the end sees only requests made from opening the page on.
    sim().clearJournal();

    openPage(projectId, taskId);
    QCOMPARE(m_page->tabController()->pages(), qint64(2));
    // Filter: the sentences without comments (all of them).
    m_page->checkComboBox()->setCurrentIndex(5);
    m_page->searchButton()->click();
    QVERIFY(idle(2));
    choosePage(2);
    QVERIFY(idle(3));
    QCOMPARE(table()->rowModel().numberOfRows(), 5);
    // The row's id is taken before editing, so the stored sentence can be found later whatever
    // order the store keeps.
    const QString fragmentId = table()->sentencePage()->sentenceIdArray.at(4);
    type(4, u"edited on page two"_s);
    m_page->searchText()->setText(u"twelve"_s);
    // Clicking Related moves focus from the row, which ends the edit and saves it, while also
    // starting the search.
    m_page->relateButton()->click();
    QVERIFY(vlWaitUntil([&] {
        return sim().count(memoryController, u"RelatedSearch"_s) == 1
            && !m_page->memoryQueryViewController()->isSearching();
    }));
    QCOMPARE(m_page->memoryQueryViewController()->numberOfRowsInTableView(), 1);
    QVERIFY(vlWaitUntil([&] { return sim().count(fragment, u"TransUpdate"_s) == 1; }));
    settle();
    // The save was answered before Back, so the pop happens at once.
    m_page->removeSelfButton()->click();
    QCOMPARE(m_host->pops, 1);
    settle();

    bool found = false;
    for (const VLSimSentence &sentence : stored(taskId)) {
        if (sentence.Id == fragmentId) {
            found = true;
            QCOMPARE(sentence.Tgt, u"edited on page two"_s);
        }
    }
    QVERIFY(found);
    // The steps that waited for each other, in their order.
    QStringList order;
    for (const VLSimJournalEntry &entry : sim().journal()) {
        if (entry.action == pageAction)
            order.append(u"page %1 %2"_s.arg(entry.params.value(u"PageIndex"_s).toInt())
                             .arg(entry.params.value(u"SearchStatus"_s).toString()));
        else if (entry.action == u"RelatedSearch"_s)
            order.append(u"related "_s + entry.params.value(u"KeyWord"_s).toString());
    }
    // The open (empty status), Search with the filter, then page 2 keeping that filter.
    QCOMPARE(order.mid(0, 3), (QStringList{u"page 1 "_s, u"page 1 pizhu_0"_s, u"page 2 pizhu_0"_s}));
    QVERIFY(order.contains(u"related twelve"_s));
}

QTEST_MAIN(TestEditTask)
#include "tst_edit_task.moc"
