// The memory pages under a person's hands, driven by mouse and key events on shown windows
// against the in-process simulator: a window's reply outlives a second open and a rebuilt
// page, windows end with their session, the pair page's pager follows the count, the import
// takes only memory files and reloads the list when it ends, the pair window keeps a pair's
// own marks, Return searches, and the pages' requests give up after the pages' time-out.
#include "VLPairTestSupport.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"

#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLMemoryClock.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include "editor/VLMemoryStoreQueryTableCellView.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLCurrentRowMark.h"
#include "app/ui/VLModalHost.h"
#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/services/KREventService.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

// Each test gets a fresh simulator, modal host, file panels and temporary directory from init.
// Pages live in one host widget, and cleanup takes them down before the services they use.
class TestMemoryHands : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // Records every alert the pages raise and answers them as scripted.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    // Answers file choosers from openAnswers, one queued list per open.
    std::unique_ptr<VLScriptedFilePanels> m_panels;
    // Holds the files written for import; it goes in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A top-level widget standing in for the home window. openList builds it once, and rebuilt
    // pages reuse it.
    std::unique_ptr<QWidget> m_host;
    // A QPointer, so it reads null once the page is deleted, whether by rebuildList or by cleanup.
    QPointer<VLPersonalMemoryViewController> m_page;
    // A copy of the configuration taken in init and written back in cleanup, because
    // requestsGiveUp lowers its time-outs.
    VLConfiguration m_configuration;
    // Counts memoryListDidLoad from every page built in a test. Waits compare it against its value
    // taken before the action, not against a fixed number.
    int m_loads = 0;

    // Writes into the test's temporary directory and returns the file's path for the panels to
    // answer with.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        return VLMemoryTest::writeFile(*m_dir, name, content);
    }
    // Counts journal entries that match both the controller and the action. Each comparison adds 0
    // or 1.
    int journaled(const QString &controller, const QString &action) const
    {
        int count = 0;
        for (const VLSimJournalEntry &entry : m_sim->sim().journal())
            count += entry.controller == controller && entry.action == action;
        return count;
    }
    // The script keys of the alerts shown so far, in order.
    QStringList alertKeys() const { return VLMemoryTest::alertKeys(*m_modal); }
    // The store list in a host window, as the home window holds it.
    void openList()
    {
        // The host is built and shown once. The layout gets the host as its parent, so it is
        // installed on it. A shown window is needed for the mouse and key events.
        if (!m_host) {
            m_host = std::make_unique<QWidget>();
            m_host->resize(1100, 700);
            new QVBoxLayout(m_host.get());
            QVERIFY(VLUserInput::showWindow(m_host.get()));
        }
        // The page has no QObject parent, so it is deleted explicitly by rebuildList or cleanup.
        // Adding its view to the layout starts its first load.
        m_page = new VLPersonalMemoryViewController;
        connect(m_page, &VLPersonalMemoryViewController::memoryListDidLoad, this, [this] { ++m_loads; });
        const int before = m_loads;
        m_host->layout()->addWidget(m_page->view());
        // Tests read memoryLangList right after opening, so opening is not done until the first
        // load has reported.
        QVERIFY(vlWaitUntil([&] { return m_loads > before; }));
    }
    // A click on the page's tab builds a new page in place of the old one.
    void rebuildList()
    {
        // Deleting through the QPointer is harmless when it is already null. The new page sits in
        // the same host.
        delete m_page;
        openList();
    }
    // Linear search by MeName. It returns the first matching row, or -1 when no row has the name.
    int rowOfStore(const QString &name) const
    {
        const QList<VLTBMemoryLang> rows = m_page->memoryLangList();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).Memory->MeName == name)
                return row;
        }
        return -1;
    }
    // A copy of the store's row data, taken at call time. It is empty when the name is not listed.
    std::optional<VLTBMemory> shownStore(const QString &name) const
    {
        const int row = rowOfStore(name);
        return row < 0 ? std::nullopt : m_page->memoryLangList().at(row).Memory;
    }
    // Column 6 holds the edit and delete buttons. qobject_cast gives null for any other kind of
    // cell.
    VLPersonalMemoryStoreOperationTableCellView *storeOperations(int row) const
    {
        return qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(m_page->cellAt(row, 6));
    }
    // A click on a store's name opens its pairs over the list.
    VLPersonalMemoryDetailViewController *openPairs(const QString &name)
    {
        // Column 0 holds the name button. A missing name still reaches cellAt with row -1, and the
        // null check below handles the result.
        const int row = rowOfStore(name);
        auto *cell = qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(m_page->cellAt(row, 0));
        if (!cell)
            return nullptr;
        // The Search count is taken before the click, so the wait needs a new answer and is not
        // met by an earlier one.
        const int searches = answered(*m_sim, u"Search"_s);
        VLUserInput::click(cell->titleButton());
        auto *pairs =
            qobject_cast<VLPersonalMemoryDetailViewController *>(m_page->personalMemoryDetailViewController());
        // Null when the detail page is missing or when its search is not answered in time.
        if (!pairs || !vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches && pairs->lastResponse(); }))
            return nullptr;
        return pairs;
    }
    // The operations column of the pair table, named by the controller's own constant.
    VLPersonalMemoryStoreOperationTableCellView *pairOperations(VLPersonalMemoryDetailViewController *pairs, int row)
    {
        return qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(
            pairs->cellAt(row, VLPersonalMemoryDetailViewController::OperationColumn));
    }
    // Clicks into the field and types, as a person replaces what it shows.
    static void typeInto(QWidget *field, const QString &text)
    {
        // Ctrl+A then Delete empties the field, so the typed text replaces what was there rather
        // than being added to it.
        VLUserInput::click(field);
        VLUserInput::key(Qt::Key_A, Qt::ControlModifier);
        VLUserInput::key(Qt::Key_Delete);
        VLUserInput::type(text);
    }
    // Waits for the window to appear, then makes it active, so the following keys and clicks reach
    // it.
    static bool shownAndActive(VLBasicWindowController *controller)
    {
        return vlWaitUntil([controller] { return controller->window()->isVisible(); })
            && VLUserInput::showWindow(controller->window());
    }

private Q_SLOTS:
    void init()
    {
        // The event service and the configuration are reset or copied before the simulator and
        // sign-in, which use them.
        KREventService::resetDefaultServiceForTesting();
        m_configuration = VLConfiguration::current();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_panels = std::make_unique<VLScriptedFilePanels>();
        m_dir = std::make_unique<QTemporaryDir>();
        signIn(*m_sim);
        VLMainDataModel *model = VLMainDataModel::shareModel();
        // The signed-in user gets the company key that the simulator's account holds, so the
        // pages' requests match that account.
        VLUserInfo user = *model->currentUser();
        user.Companykey = m_sim->store().findAccount(user.Account.value_or(QString()))->Companykey;
        model->updateCurrentUser(user);
        VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
        // A fixed clock gives every run the same "now".
        VLMemoryClock::setNowForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    }
    void cleanup()
    {
        // Waits up to 10000 ms for imports to end, so no import reply arrives after the simulator
        // is gone.
        QVERIFY(vlWaitUntil([] { return VLCreateMemoryWindowController::runningImports() == 0; }, 10000));
        // The page and host go first, while the services they may call during teardown still
        // exist.
        delete m_page;
        m_host.reset();
        // Windows let go of by their page delete themselves later.
        QTest::qWait(1);
        // Runs the deleteLater calls now, so no window outlives the modal host and simulator that
        // are reset next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_panels.reset();
        m_modal.reset();
        m_sim.reset();
        m_dir.reset();
        // The configuration is restored and the fixed clock cleared, so the next test starts from
        // the defaults.
        VLConfiguration::current() = m_configuration;
        VLMemoryClock::setNowForTesting({});
    }

    // Memory/Create on its way: a second Create brings the window forward and a rebuilt page
    // leaves it alone; its reply still imports the file, and the list on show then shows the
    // store with the imported pairs.
    void createReplyOutlivesItsWindow_data()
    {
        QTest::addColumn<bool>("rebuildPage");
        QTest::newRow("second Create") << false;
        QTest::newRow("page rebuilt") << true;
    }
    // Holding Create keeps its reply back. Waiting for heldCount 1 makes sure the request has left
    // before the page is rebuilt or Create is clicked again.
    void createReplyOutlivesItsWindow()
    {
        QFETCH(bool, rebuildPage);
        openList();
        m_panels->openAnswers.append(QStringList{writeFile(u"pairs.tmx"_s, tmxFile)});
        VLUserInput::click(m_page->createMemoryStoreButton());
        QPointer<VLCreateMemoryWindowController> window = m_page->createMemoryWindowController();
        QVERIFY(window && shownAndActive(window));
        typeInto(window->nameText(), u"Contracts"_s);
        VLUserInput::click(window->importFileButton());
        QVERIFY(vlWaitUntil([&] { return window->uploadFilePath().has_value(); }));
        m_sim->sim().hold(u"api/Memory"_s, u"Create"_s);
        VLUserInput::click(window->confirmButton());
        QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Memory"_s, u"Create"_s) == 1; }));

        if (rebuildPage) {
            rebuildList();
        } else {
            VLUserInput::click(m_page->createMemoryStoreButton());
            // The second click returns the same controller, not a new window.
            QCOMPARE(m_page->createMemoryWindowController(), window.data());
        }
        QVERIFY(window && window->window()->isVisible());

        // After release, the reply must still start the import. The store then shows up with two
        // pairs in the list now on show, which may be a rebuilt page.
        m_sim->sim().release(u"api/Memory"_s, u"Create"_s);
        QVERIFY(vlWaitUntil([&] { return alertKeys().contains(u"UploadFileForCreate"_s); }));
        QVERIFY(vlWaitUntil([&] { return journaled(u"api/Import"_s, u"RunImportMemory"_s) == 1; }));
        QVERIFY(vlWaitUntil(
            [&] {
                const std::optional<VLTBMemory> store = shownStore(u"Contracts"_s);
                return store && store->MemoryCorpusCount == 2;
            },
            10000));
        // One Create in all: the second click sent nothing.
        QCOMPARE(journaled(u"api/Memory"_s, u"Create"_s), 1);
    }

    // The edit-store and edit-pair windows with their save on its way when the page is rebuilt:
    // they stay until the reply, which is shown, and then go.
    void editRepliesOutliveThePage_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::newRow("edit store") << false;
        QTest::newRow("edit pair") << true;
    }
    // Holds the save, rebuilds the page, and then releases. The window must stay visible meanwhile
    // and go once the reply is handled.
    void editRepliesOutliveThePage()
    {
        QFETCH(bool, pair);
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        addPair(*m_sim, memoryId, u"租金"_s, u"rent"_s);
        openList();
        QPointer<VLBasicWindowController> window;
        QString action;
        if (pair) {
            VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
            QVERIFY(pairs);
            // Row 0 is the single pair added above.
            VLUserInput::click(pairOperations(pairs, 0)->editButton());
            auto *edit = pairs->detailEditWindowController();
            QVERIFY(edit && shownAndActive(edit));
            typeInto(edit->tgtTextView(), u"the rent"_s);
            action = u"SaveCorpora"_s;
            m_sim->sim().hold(u"api/Memory"_s, action);
            VLUserInput::click(edit->confirmButton());
            window = edit;
        } else {
            VLUserInput::click(storeOperations(rowOfStore(u"Contracts"_s))->editButton());
            auto *edit = m_page->editMemoryWindowController();
            QVERIFY(edit && shownAndActive(edit));
            typeInto(edit->memoryNameTextField(), u"Leases"_s);
            action = u"Update"_s;
            m_sim->sim().hold(u"api/Memory"_s, action);
            VLUserInput::click(edit->confirmButton());
            window = edit;
        }
        QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Memory"_s, action) == 1; }));
        rebuildList();
        QVERIFY(window && window->window()->isVisible());

        m_sim->sim().release(u"api/Memory"_s, action);
        // The QPointer turns null once the window has deleted itself after the reply.
        QVERIFY(vlWaitUntil([&] { return !window; }));
        if (pair) {
            QCOMPARE(pairsOf(*m_sim, memoryId).first().TgtText, u"the rent"_s);
        } else {
            QVERIFY(alertKeys().contains(u"EditMemoryLibrary"_s));
            // A success informs.
            QCOMPARE(m_modal->lastAlert().request.style, VLAlertRequest::Style::Informational);
            // The new page on show hears of the change.
            QVERIFY(vlWaitUntil([&] { return rowOfStore(u"Leases"_s) >= 0; }));
        }
    }

    // Logout closes the memory windows, also an add-pairs window whose page went during its
    // save run and which kept a refused row; nothing it prepared is sent after another sign-in.
    void windowsEndWithTheSession_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("create") << u"create"_s;
        QTest::newRow("add pairs, saving") << u"saving"_s;
        QTest::newRow("add pairs, refused row kept") << u"refused"_s;
    }
    // Ends the session with a memory window open. The window must close, and nothing it prepared
    // may reach the simulator after the next sign-in.
    void windowsEndWithTheSession()
    {
        QFETCH(QString, window);
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        openList();
        QPointer<VLBasicWindowController> shown;
        if (window == u"create"_s) {
            VLUserInput::click(m_page->createMemoryStoreButton());
            shown = m_page->createMemoryWindowController();
            QVERIFY(shown && shownAndActive(shown));
            typeInto(m_page->createMemoryWindowController()->nameText(), u"Draft"_s);
        } else {
            VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
            QVERIFY(pairs);
            VLUserInput::click(pairs->importCSentenceButton());
            QPointer<VLAddCorpusOneByOneWindowController> add = pairs->addCorpusOneByOneWindowController();
            QVERIFY(add && shownAndActive(add));
            typeInto(add->cellAt(0)->srcContentTextField(), u"rent"_s);
            typeInto(add->cellAt(0)->tgtContentTextField(), u"Miete"_s);
            // The failure is scripted before the hold, so the held reply released below is the
            // refusal.
            if (window == u"refused"_s)
                m_sim->sim().script(u"api/Memory"_s, u"SaveCorpora"_s, VLSimReply::fail(1001, u"Refused"_s));
            m_sim->sim().hold(u"api/Memory"_s, u"SaveCorpora"_s);
            VLUserInput::click(add->confirmButton());
            QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Memory"_s, u"SaveCorpora"_s) == 1; }));
            // The page goes during the run.
            rebuildList();
            QVERIFY(add && add->window()->isVisible());
            if (window == u"refused"_s) {
                m_sim->sim().release(u"api/Memory"_s, u"SaveCorpora"_s);
                QVERIFY(vlWaitUntil([&] { return add && !add->isSaving(); }));
                // Within its session the refused row stays for another try.
                QVERIFY(add->window()->isVisible());
                // The refused row stays in the window's request list, ready for another try.
                QCOMPARE(add->requestList().size(), 1);
            }
            shown = add.data();
        }

        // The session ends while the page is gone and a save may still be held.
        KRSession::endCurrent();
        QVERIFY(vlWaitUntil([&] { return !shown || !shown->window()->isVisible(); }));
        signIn(*m_sim);
        if (window != u"create"_s) {
            // Let go of by its page, it goes with its session.
            QVERIFY(vlWaitUntil([&] { return !shown; }));
        }
        QTest::qWait(vlScaledTimeout(50));
        // The create window never confirmed, so it sent no SaveCorpora. The add-pairs cases sent
        // exactly the one SaveCorpora made before logout.
        QCOMPARE(journaled(u"api/Memory"_s, u"SaveCorpora"_s), window == u"create"_s ? 0 : 1);
        QCOMPARE(journaled(u"api/Memory"_s, u"Create"_s), 0);
        // At most one pair: none when refused or still held, one when the held save went through.
        QVERIFY(pairsOf(*m_sim, memoryId).size() <= 1);
    }

    // Pairs added to an empty page, typed or imported, show with a pager that counts them,
    // without another search.
    void pagerFollowsAddedPairs_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("typed") << false;
        QTest::newRow("imported") << true;
    }
    // The detail page starts with no rows. The added pairs must show, and the pager must say one
    // page, without a new search.
    void pagerFollowsAddedPairs()
    {
        QFETCH(bool, import);
        addStore(*m_sim, u"Contracts"_s);
        openList();
        VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
        QVERIFY(pairs);
        QCOMPARE(pairs->tableModel()->rowCount(), 0);
        if (import) {
            m_panels->openAnswers.append(QStringList{writeFile(u"pairs.tmx"_s, tmxFile)});
            VLUserInput::click(pairs->importCFileButton());
            VLCreateMemoryWindowController *window = pairs->createMemoryWindowController();
            QVERIFY(window && shownAndActive(window));
            VLUserInput::click(window->importFileButton());
            QVERIFY(vlWaitUntil([&] { return window->uploadFilePath().has_value(); }));
            VLUserInput::click(window->confirmButton());
        } else {
            VLUserInput::click(pairs->importCSentenceButton());
            VLAddCorpusOneByOneWindowController *add = pairs->addCorpusOneByOneWindowController();
            QVERIFY(add && shownAndActive(add));
            typeInto(add->cellAt(0)->srcContentTextField(), u"rent"_s);
            typeInto(add->cellAt(0)->tgtContentTextField(), u"Miete"_s);
            VLUserInput::click(add->confirmButton());
        }
        // The TMX content gives two pairs; the typed case adds one.
        const int rows = import ? 2 : 1;
        QVERIFY(vlWaitUntil([&] { return pairs->tableModel()->rowCount() == rows; }, 10000));
        QVERIFY(pairs->tabController());
        QCOMPARE(pairs->tabController()->pages(), qint64(1));
        QVERIFY(vlWaitUntil([&] { return pairs->tabController()->view()->isVisible(); }));
    }

    // A name typed into the chooser is judged by its suffix, in any case, before any request.
    void importTakesMemoryFilesOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("txt") << u"notes.txt"_s << false;
        QTest::newRow("no suffix") << u"tmx"_s << false;
        QTest::newRow("TMX") << u"pairs.TMX"_s << true;
        QTest::newRow("Xlsx") << u"book.Xlsx"_s << true;
    }
    // The file's name decides whether it is taken. The TMX content is the same in every row.
    void importTakesMemoryFilesOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        openList();
        m_panels->openAnswers.append(QStringList{writeFile(name, tmxFile)});
        VLUserInput::click(m_page->createMemoryStoreButton());
        VLCreateMemoryWindowController *window = m_page->createMemoryWindowController();
        QVERIFY(window && shownAndActive(window));
        // The journal is cleared after the window opens, so the final check sees only what the
        // import button caused.
        m_sim->sim().clearJournal();
        VLUserInput::click(window->importFileButton());
        // The panel answer has been used once its queue is empty. The short wait gives any request
        // a chance to show up.
        QVERIFY(vlWaitUntil([&] { return m_panels->openAnswers.isEmpty(); }));
        QTest::qWait(vlScaledTimeout(20));
        QCOMPARE(window->uploadFilePath().has_value(), taken);
        QCOMPARE(window->uploadFileLabel()->isVisible(), taken);
        QCOMPARE(alertKeys().contains(u"ImportFileUnsupported"_s), !taken);
        QVERIFY(m_sim->sim().journal().isEmpty());
    }

    // Only a keyword search marks its hits: a pair's own "<em>" is shown and saved unchanged.
    void pairWindowKeepsOwnMarks_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no keyword, own marks")
            << QString() << u"a <em>literal</em> tag"_s << u"a <em>literal</em> tag"_s;
        QTest::newRow("keyword, server marks") << u"rent"_s << u"the rent is due"_s << u"the rent is due"_s;
    }
    // With a keyword, the cells carry the server's hit marks, yet the shown text, the edit window
    // and the saved text stay the plain source.
    void pairWindowKeepsOwnMarks()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        addPair(*m_sim, memoryId, source, u"target"_s);
        openList();
        VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
        QVERIFY(pairs);
        if (!keyword.isEmpty()) {
            const int searches = answered(*m_sim, u"Search"_s);
            typeInto(pairs->keywordTextField(), keyword);
            VLUserInput::key(Qt::Key_Return);
            QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches; }));
            // The rows of the keyword search, with the server's marks.
            QVERIFY(vlWaitUntil([&] {
                auto *cell = qobject_cast<VLMemoryStoreQueryTableCellView *>(pairs->cellAt(0, 0));
                return cell && !cell->contentLabel()->highlightedText().hits.isEmpty();
            }));
        }
        QCOMPARE(pairs->cellText(0, 0), shown);
        VLUserInput::click(pairOperations(pairs, 0)->editButton());
        VLMemoryDetailEditWindowController *edit = pairs->detailEditWindowController();
        QVERIFY(edit && shownAndActive(edit));
        QCOMPARE(edit->srcTextView()->toPlainText(), shown);
        VLUserInput::click(edit->confirmButton());
        QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"SaveCorpora"_s) == 1; }));
        // The first entry of MemoryCopus in the last SaveCorpora request carries the saved text.
        const QJsonObject body =
            lastParams(*m_sim, u"SaveCorpora"_s).value(u"MemoryCopus"_s).toArray().first().toObject();
        QCOMPARE(body.value(u"SrcText"_s).toString(), shown);
        QCOMPARE(pairsOf(*m_sim, memoryId).first().SrcText, shown);
    }

    // Return in a search field runs the search with what was typed.
    void returnSearches_data()
    {
        QTest::addColumn<bool>("pairPage");
        QTest::newRow("store list") << false;
        QTest::newRow("pair page") << true;
    }
    // Return is pressed in the search field, with no click on a query button. The request must
    // carry the typed text, and the result must narrow to one row.
    void returnSearches()
    {
        QFETCH(bool, pairPage);
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        addStore(*m_sim, u"Leases"_s);
        addPair(*m_sim, memoryId, u"the rent"_s, u"Miete"_s);
        addPair(*m_sim, memoryId, u"the lease"_s, u"Pacht"_s);
        openList();
        if (pairPage) {
            VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
            QVERIFY(pairs);
            const int searches = answered(*m_sim, u"Search"_s);
            typeInto(pairs->keywordTextField(), u"lease"_s);
            VLUserInput::key(Qt::Key_Return);
            QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches; }));
            QCOMPARE(lastParams(*m_sim, u"Search"_s).value(u"Keyword"_s).toString(), u"lease"_s);
            QVERIFY(vlWaitUntil([&] { return pairs->tableModel()->rowCount() == 1; }));
        } else {
            const int before = m_loads;
            typeInto(m_page->memoryStoreNameTextField(), u"Leases"_s);
            VLUserInput::key(Qt::Key_Return);
            QVERIFY(vlWaitUntil([&] { return m_loads > before; }));
            QCOMPARE(lastParams(*m_sim, u"GetMemorysByPage"_s).value(u"MeName"_s).toString(), u"Leases"_s);
            QCOMPARE(m_page->memoryLangList().size(), 1);
        }
    }

    // The memory windows belong to the home window: they close with it and do not come back
    // when it opens again.
    void windowsCloseWithTheHomeWindow_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::newRow("create") << false;
        QTest::newRow("edit pair") << true;
    }
    // Closes the host's native window while a memory window is shown. Showing the host again must
    // not bring that window back.
    void windowsCloseWithTheHomeWindow()
    {
        QFETCH(bool, pair);
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        addPair(*m_sim, memoryId, u"租金"_s, u"rent"_s);
        openList();
        QPointer<VLBasicWindowController> window;
        if (pair) {
            VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
            QVERIFY(pairs);
            VLUserInput::click(pairOperations(pairs, 0)->editButton());
            window = pairs->detailEditWindowController();
        } else {
            VLUserInput::click(m_page->createMemoryStoreButton());
            QVERIFY(vlWaitUntil([&] { return m_page->createMemoryWindowController(); }));
            window = m_page->createMemoryWindowController();
        }
        QVERIFY(window && shownAndActive(window));
        // The host is activated before its window handle is closed.
        QVERIFY(VLUserInput::showWindow(m_host.get()));
        m_host->windowHandle()->close();
        QVERIFY(vlWaitUntil([&] { return !m_host->isVisible(); }));
        QVERIFY(vlWaitUntil([&] { return !window || !window->window()->isVisible(); }));
        QVERIFY(VLUserInput::showWindow(m_host.get()));
        QTest::qWait(vlScaledTimeout(20));
        QVERIFY(!window || !window->window()->isVisible());
    }

    // A second open of a window still waiting on its request brings that window forward, also
    // after it was closed or its page rebuilt; its outcome then shows over it.
    void secondOpenBringsWaitingWindowForward_data()
    {
        QTest::addColumn<bool>("addPairs");
        QTest::addColumn<bool>("rebuildPage");
        QTest::newRow("create, closed") << false << false;
        QTest::newRow("create, page rebuilt") << false << true;
        QTest::newRow("add pairs, closed") << true << false;
        QTest::newRow("add pairs, page rebuilt") << true << true;
    }
    // Holds the request, hides or orphans the window, then opens it again. The same window must
    // come forward, alone, and the outcome alert must use it as its parent.
    void secondOpenBringsWaitingWindowForward()
    {
        QFETCH(bool, addPairs);
        QFETCH(bool, rebuildPage);
        addStore(*m_sim, u"Contracts"_s);
        openList();
        VLPersonalMemoryDetailViewController *pairs = addPairs ? openPairs(u"Contracts"_s) : nullptr;
        QVERIFY(!addPairs || pairs);
        const QString action = addPairs ? u"SaveCorpora"_s : u"Create"_s;
        const auto open = [&]() -> QPushButton * {
            return addPairs ? pairs->importCSentenceButton() : m_page->createMemoryStoreButton();
        };
        const auto opened = [&]() -> VLMemoryWindowController * {
            return addPairs ? static_cast<VLMemoryWindowController *>(pairs->addCorpusOneByOneWindowController())
                            : m_page->createMemoryWindowController();
        };
        VLUserInput::click(open());
        QPointer<VLMemoryWindowController> window;
        // The lambda also records the window, so the QPointer follows the controller that was
        // actually opened.
        QVERIFY(vlWaitUntil([&] { return (window = opened()) && window->isShown(); }));
        QVERIFY(shownAndActive(window));
        if (addPairs) {
            auto *add = static_cast<VLAddCorpusOneByOneWindowController *>(window.data());
            typeInto(add->cellAt(0)->srcContentTextField(), u"rent"_s);
            typeInto(add->cellAt(0)->tgtContentTextField(), u"Miete"_s);
            m_sim->sim().hold(u"api/Memory"_s, action);
            VLUserInput::click(add->confirmButton());
        } else {
            auto *create = static_cast<VLCreateMemoryWindowController *>(window.data());
            typeInto(create->nameText(), u"Draft"_s);
            m_sim->sim().hold(u"api/Memory"_s, action);
            VLUserInput::click(create->confirmButton());
        }
        QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Memory"_s, action) == 1; }));

        if (rebuildPage) {
            rebuildList();
            // A rebuilt list drops its detail page, so the pairs are opened again and the pointer
            // used by open() is refreshed.
            if (addPairs)
                QVERIFY((pairs = openPairs(u"Contracts"_s)));
        } else {
            window->window()->windowHandle()->close();
            QVERIFY(vlWaitUntil([&] { return window && !window->isShown(); }));
            QVERIFY(VLUserInput::showWindow(m_host.get()));
        }
        // The title is taken before the second open. Exactly one visible top-level window with it
        // means no duplicate was made.
        const QString title = window->window()->windowTitle();
        VLUserInput::click(open());
        QVERIFY(vlWaitUntil(
            [&] { return window && window->isShown() && QApplication::activeWindow() == window->window(); }));
        QTest::qWait(vlScaledTimeout(20));
        int shownOfTitle = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shownOfTitle += top->isVisible() && top->windowTitle() == title;
        QCOMPARE(shownOfTitle, 1);

        // Compared, never used: the window may go once its outcome has shown.
        const QWidget *shown = window->window();
        const QWidget *alertParent = nullptr;
        // Records the dialog parent while the alert is up. It is compared with the window after
        // the window may have gone.
        m_modal->setDuringModal([&] { alertParent = VLModalHost::dialogParent(); });
        const QString outcome = addPairs ? u"CompareAddSuccess"_s : u"MemoryCreated"_s;
        m_sim->sim().release(u"api/Memory"_s, action);
        QVERIFY(vlWaitUntil([&] { return alertKeys().contains(outcome); }));
        m_modal->setDuringModal({});
        QCOMPARE(alertParent, shown);
        QCOMPARE(journaled(u"api/Memory"_s, action), 1);
    }

    // With the focus on the create window, Escape closes it and its open file chooser with it.
    void fileChooserClosesWithItsWindow()
    {
        // Without scripted panels, the import button opens a real QFileDialog inside the window.
        m_panels.reset(); // the system's chooser
        openList();
        VLUserInput::click(m_page->createMemoryStoreButton());
        QPointer<VLCreateMemoryWindowController> window = m_page->createMemoryWindowController();
        QVERIFY(window && shownAndActive(window));
        VLUserInput::click(window->importFileButton());
        QPointer<QFileDialog> chooser;
        QVERIFY(vlWaitUntil([&] {
            // Keeps the last visible QFileDialog child found. The pointer reads null if that
            // dialog is deleted.
            for (QFileDialog *dialog : window->window()->findChildren<QFileDialog *>())
                chooser = dialog->isVisible() ? dialog : chooser.data();
            return chooser;
        }));
        QVERIFY(VLUserInput::showWindow(window->window()));
        VLUserInput::click(window->nameText());
        VLUserInput::key(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([&] { return !window || !window->isShown(); }));
        QVERIFY(vlWaitUntil([&] { return !chooser || !chooser->isVisible(); }));
        // The chooser closed with no answer, so no file path was taken.
        QVERIFY(!window || !window->uploadFilePath());
    }

    // Small things a person sees: a long file name cut with its whole text as the tip; the
    // file-type tip over no control, and not at the window's corner at open.
    void createWindowTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 2;
        QTest::newRow("Chinese") << 1;
    }
    // Run in both languages: a 200-character file name (196 'n' plus ".tmx") must be cut with an
    // ellipsis and still fit the window. The file-type tip must stay inside the window and overlap
    // no control.
    void createWindowTexts()
    {
        QFETCH(int, language);
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        const QString longName = QString(196, u'n') + u".tmx"_s;
        m_panels->openAnswers.append(QStringList{writeFile(longName, tmxFile)});
        openList();
        VLUserInput::click(m_page->createMemoryStoreButton());
        QPointer<VLCreateMemoryWindowController> window = m_page->createMemoryWindowController();
        QVERIFY(window && shownAndActive(window));
        QWidget *shown = window->window();
        VLUserInput::click(window->importFileButton());
        QVERIFY(vlWaitUntil([&] { return window->uploadFileLabel()->isVisible(); }));
        QLabel *label = window->uploadFileLabel();
        QVERIFY2(label->text().endsWith(u"…"_s), qPrintable(label->text()));
        // Zero-width spaces are removed from the tip before the search, so break points in the tip
        // do not hide the name.
        QVERIFY(label->toolTip().remove(QChar(0x200B)).contains(longName));
        // The label's rectangle in window coordinates must lie fully inside the window.
        const QRect labelRect(label->mapTo(shown, QPoint(0, 0)), label->size());
        QVERIFY(shown->rect().contains(labelRect));

        VLUserInput::pointAt(window->tipsImageView());
        QVERIFY(vlWaitUntil([&] { return window->tipsView()->isVisible(); }));
        const QRect tip = window->tipsView()->geometry();
        QVERIFY(shown->rect().contains(tip));
        for (QWidget *control : std::initializer_list<QWidget *>{window->downSampleButton(), window->confirmButton(),
                                                                 window->cancelButton(), label}) {
            const QRect rect(control->mapTo(shown, QPoint(0, 0)), control->size());
            QVERIFY2(!tip.intersects(rect), qPrintable(control->objectName()));
        }

        // The next window, with the pointer resting on the new window's corner as it opens.
        const QPoint corner = shown->mapToGlobal(QPoint(4, 4));
        VLUserInput::click(window->cancelButton());
        QVERIFY(vlWaitUntil([&] { return !window || !window->isShown(); }));
        QVERIFY(VLUserInput::showWindow(m_host.get()));
        VLUserInput::click(m_page->createMemoryStoreButton());
        // The pointer is placed after the click that opens the window, so it rests where the tip's
        // trigger could be.
        QCursor::setPos(corner);
        window = m_page->createMemoryWindowController();
        QVERIFY(window && shownAndActive(window));
        QTest::qWait(vlScaledTimeout(30));
        QVERIFY(!window->tipsView()->isVisible());
    }

    // A row of blanks is text: it is saved, as typed.
    void blankPairIsSaved()
    {
        // Blank source and target pass the save and arrive unchanged, spaces included.
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        openList();
        VLPersonalMemoryDetailViewController *pairs = openPairs(u"Contracts"_s);
        QVERIFY(pairs);
        VLUserInput::click(pairs->importCSentenceButton());
        VLAddCorpusOneByOneWindowController *add = pairs->addCorpusOneByOneWindowController();
        QVERIFY(add && shownAndActive(add));
        typeInto(add->cellAt(0)->srcContentTextField(), u"  "_s);
        typeInto(add->cellAt(0)->tgtContentTextField(), u" "_s);
        VLUserInput::click(add->confirmButton());
        QVERIFY(vlWaitUntil([&] { return alertKeys().contains(u"CompareAddSuccess"_s); }));
        QCOMPARE(pairsOf(*m_sim, memoryId).size(), 1);
        QCOMPARE(pairsOf(*m_sim, memoryId).first().SrcText, u"  "_s);
        QCOMPARE(pairsOf(*m_sim, memoryId).first().TgtText, u" "_s);
    }

    // The store list by keys alone: Tab reaches it, the arrows move the row, Return opens the
    // store and Delete asks to delete it, as the row's bin does.
    void storeListByKeys_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return opens") << Qt::Key_Return;
        QTest::newRow("Delete asks") << Qt::Key_Delete;
    }
    void storeListByKeys()
    {
        QFETCH(Qt::Key, key);
        // The dates set the two stores apart. Which one lands in row 1 is read from the list below
        // and not assumed.
        addStore(*m_sim, u"Leases"_s, u"2024-01-01"_s);
        addStore(*m_sim, u"Contracts"_s, u"2024-02-01"_s);
        openList();
        QTableView *table = m_page->tableView();
        VLUserInput::click(m_page->memoryStoreNameTextField());
        // Tab is capped at 40 presses, so a focus chain that never reaches the table ends the loop
        // and fails the check that follows.
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != table; ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentIndex().row(), 0);
        const QString second = m_page->memoryLangList().at(1).Memory->MeName.value_or(QString());
        VLUserInput::key(Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        // Framed, not filled: the row's name and buttons keep their readable colours.
        auto *mark = table->viewport()->findChild<VLCurrentRowMark *>();
        QVERIFY(mark);
        QCOMPARE(mark->shownRow(), 1);
        // The current row is marked by the frame alone; the selection stays empty.
        QVERIFY(!table->selectionModel()->hasSelection());

        if (key == Qt::Key_Return) {
            const int searches = answered(*m_sim, u"Search"_s);
            VLUserInput::key(Qt::Key_Return);
            QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches; }));
            auto *pairs =
                qobject_cast<VLPersonalMemoryDetailViewController *>(m_page->personalMemoryDetailViewController());
            QVERIFY(pairs && pairs->view()->isVisible());
            QCOMPARE(pairs->memoryLang().Memory->MeName.value_or(QString()), second);
        } else {
            const int loads = m_loads;
            VLUserInput::key(Qt::Key_Delete);
            QVERIFY(vlWaitUntil([&] { return alertKeys().contains(u"ConfirmDelect"_s); }));
            QVERIFY(m_modal->lastAlert().request.messageText.contains(second));
            // After the confirmation, a new load must report and the store must be gone from the
            // list.
            QVERIFY(vlWaitUntil([&] { return m_loads > loads && rowOfStore(second) < 0; }));
            // The keys stay on the list.
            QCOMPARE(QApplication::focusWidget(), table);
            QVERIFY(table->currentIndex().isValid());
        }
    }

    // A screen reader reads each cell of the store list as the text it shows, in the
    // interface language.
    void storeCellsHaveNames_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("actions");
        QTest::newRow("English") << 2 << u"Default memory"_s << u"Actions"_s;
        QTest::newRow("Chinese") << 1 << u"默认记忆库"_s << u"操作"_s;
    }
    // Every accessible cell of the store list must have a non-empty name. The names must include
    // the store, the localized default memory, the pair count 3 and the localized actions header.
    void storeCellsHaveNames()
    {
        QFETCH(int, language);
        QFETCH(QString, defaultName);
        QFETCH(QString, actions);
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        addStore(*m_sim, u"Contracts"_s, u"2024-02-01"_s, 3, {VLSimLanguagePair{u"zh-cn"_s, u"en"_s}});
        openList();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_page->tableView());
        QVERIFY(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        QStringList names;
        const int rows = int(m_page->memoryLangList().size());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < cells->columnCount(); ++column) {
                QAccessibleInterface *cell = cells->cellAt(row, column);
                QVERIFY(cell);
                const QString name = cell->text(QAccessible::Name);
                QVERIFY2(!name.isEmpty(), qPrintable(u"%1,%2"_s.arg(row).arg(column)));
                names.append(name);
            }
        }
        QVERIFY(names.contains(u"Contracts"_s));
        QVERIFY(names.contains(defaultName));
        QVERIFY(names.contains(u"3"_s));
        QVERIFY(names.contains(actions));
    }

    // A list request without an answer gives up after the pages' time-out and gives the page back.
    void requestsGiveUp()
    {
        openList();
        // timeoutInterval is set in milliseconds here, while the startup interval is given in
        // seconds, hence the division by 1000.0.
        VLConfiguration::current().timeoutInterval = 500;
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;
        // The list request gets no answer at all, so only the time-out can end it.
        m_sim->sim().injectFault(u"api/Memory"_s, u"GetMemorysByPage"_s, VLSimFault::NoAnswer);
        const qsizetype alerts = m_modal->alerts().size();
        VLUserInput::click(m_page->queryButton());
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() > alerts; }, 10000));
        // After the time-out alert, nothing is left covering the host window.
        QVERIFY(!covered(m_host.get()));
    }
};

QTEST_MAIN(TestMemoryHands)
#include "tst_memory_hands.moc"
