// The pagers of the store list and the sentence-pair page under a person's hands: a list that
// opens empty gets its pager once the count grows, and a page that fails to load leaves the
// pager on the page whose rows show.
#include "VLPairTestSupport.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"

#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLMemoryClock.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include "app/services/KREventService.h"
#include "home/pager/VLSelectTabController.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

namespace {

// The page's pager as a person sees it: there, on screen, with that many pages.
bool pagerShows(VLSelectTabController *pager, qint64 pages)
{
    // All four must hold: a pager exists, its view is loaded and visible, and it counts that many
    // pages.
    return pager && pager->isViewLoaded() && pager->view()->isVisible() && pager->pages() == pages;
}

QPushButton *pageButton(VLSelectTabController *pager, qint64 page)
{
    // tagOf gives the page number a button stands for; with no button for that page the result is
    // null.
    for (QPushButton *button : pager->pageButtons()) {
        if (VLSelectTabController::tagOf(button) == page)
            return button;
    }
    return nullptr;
}

// Opens the box's list with a click and clicks the entry.
void choose(QComboBox *box, int index)
{
    VLUserInput::click(box);
    // Waits for the popup to show, scrolls the entry into view so its rectangle is on screen,
    // clicks its centre, then waits for the popup to close before the chosen index is checked.
    QAbstractItemView *list = box->view();
    QVERIFY(vlWaitUntil([list] { return list->isVisible(); }));
    const QModelIndex item = list->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    VLUserInput::click(list->viewport(), list->visualRect(item).center());
    QVERIFY(vlWaitUntil([list] { return !list->isVisible(); }));
    QCOMPARE(box->currentIndex(), index);
}

} // namespace

class TestMemoryPagers : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLScriptedFilePanels> m_panels;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_host;
    // Deleted explicitly in cleanup; the QPointer is null if the page is already gone.
    QPointer<VLPersonalMemoryViewController> m_page;
    // Counts memoryListDidLoad signals during the whole test; loadBy and openList compare it
    // before and after.
    int m_loads = 0;

    void openList()
    {
        // A fixed-size host with a vertical layout holds the page's view, as a window would.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1100, 700);
        new QVBoxLayout(m_host.get());
        QVERIFY(VLUserInput::showWindow(m_host.get()));
        m_page = new VLPersonalMemoryViewController;
        // Connected before the view is added, so the load that follows is counted.
        connect(m_page, &VLPersonalMemoryViewController::memoryListDidLoad, this, [this] { ++m_loads; });
        const int before = m_loads;
        m_host->layout()->addWidget(m_page->view());
        QVERIFY(vlWaitUntil([&] { return m_loads > before; }));
    }
    bool loadBy(const std::function<void()> &action)
    {
        const int before = m_loads;
        action();
        return vlWaitUntil([&] { return m_loads > before; });
    }
    QStringList shownStores() const
    {
        QStringList names;
        for (const VLTBMemoryLang &row : m_page->memoryLangList())
            names.append(row.Memory->MeName.value_or(QString()));
        return names;
    }
    VLPersonalMemoryDetailViewController *openPairs(const QString &name)
    {
        const QStringList names = shownStores();
        auto *cell = qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(m_page->cellAt(names.indexOf(name), 0));
        if (!cell)
            return nullptr;
        // Search answers are counted before the click, so the wait sees the pair page's own
        // search.
        const int searches = answered(*m_sim, u"Search"_s);
        VLUserInput::click(cell->titleButton());
        auto *pairs =
            qobject_cast<VLPersonalMemoryDetailViewController *>(m_page->personalMemoryDetailViewController());
        if (!pairs || !vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches && pairs->lastResponse(); }))
            return nullptr;
        return pairs;
    }
    bool searchedBy(const std::function<void()> &action)
    {
        const int searches = answered(*m_sim, u"Search"_s);
        action();
        // Besides a new Search answer, waits until nothing covers the host any more.
        return vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > searches && !covered(m_host.get()); });
    }
    // Stores named "Store 01"… straight into the service, the newest first on the list.
    void addStores(int from, int count)
    {
        // Names are zero-padded to two digits and dated from 2024-01-01 plus i days, so a higher
        // number is newer: i = 10 gives "Store 10" dated 2024-01-11.
        for (int i = from; i < from + count; ++i)
            addStore(*m_sim, u"Store %1"_s.arg(i, 2, 10, QLatin1Char('0')),
                     QDate(2024, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_s));
    }

private Q_SLOTS:
    void init()
    {
        KREventService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_panels = std::make_unique<VLScriptedFilePanels>();
        m_dir = std::make_unique<QTemporaryDir>();
        signIn(*m_sim);
        VLMainDataModel *model = VLMainDataModel::shareModel();
        VLUserInfo user = *model->currentUser();
        user.Companykey = m_sim->store().findAccount(user.Account.value_or(QString()))->Companykey;
        model->updateCurrentUser(user);
        VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
        // Every test sees the clock fixed at 2024-03-05 09:30; cleanup clears it.
        VLMemoryClock::setNowForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    }
    void cleanup()
    {
        // Waits up to 10 s for the create window's imports to finish before anything is torn down.
        QVERIFY(vlWaitUntil([] { return VLCreateMemoryWindowController::runningImports() == 0; }, 10000));
        delete m_page;
        m_host.reset();
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_panels.reset();
        m_modal.reset();
        m_sim.reset();
        m_dir.reset();
        VLMemoryClock::setNowForTesting({});
    }

    // An empty list, a store made in the create window, ten more and a Search: eleven stores
    // under a pager of two pages, whose second page shows the eleventh.
    void storeListFromEmptyGetsPager()
    {
        // A new account, whose default memory the service has not made yet.
        m_sim->sim().script(u"api/Memory"_s, u"GetMemorysByPage"_s,
                            VLSimReply::ok({{u"MemoryLangList"_s, QJsonArray()}, {u"RecordCount"_s, 0}}));
        // The scripted empty reply leaves the list with no rows.
        openList();
        QCOMPARE(m_page->tableModel()->rowCount(), 0);

        VLUserInput::click(m_page->createMemoryStoreButton());
        VLCreateMemoryWindowController *window = nullptr;
        QVERIFY(vlWaitUntil([&] { return (window = m_page->createMemoryWindowController()) && window->isShown(); }));
        QVERIFY(VLUserInput::showWindow(window->window()));
        VLUserInput::click(window->nameText());
        VLUserInput::type(u"First"_s);
        // Confirming the new store makes the list load again.
        QVERIFY(loadBy([&] { VLUserInput::click(window->confirmButton()); }));
        // With the default memory the service made with it.
        QCOMPARE(m_page->tableModel()->rowCount(), 2);
        // The create window may have taken the activation; the host is brought back so later
        // clicks reach it.
        QVERIFY(m_host->isActiveWindow() || VLUserInput::showWindow(m_host.get()));

        addStores(1, 10);
        QVERIFY(loadBy([&] { VLUserInput::click(m_page->queryButton()); }));
        // 12 records: "First", the default memory and ten more; ten rows show per page, so there
        // are two pages.
        QCOMPARE(m_page->lastResponse()->RecordCount, 12);
        QCOMPARE(m_page->tableModel()->rowCount(), 10);
        QVERIFY(vlWaitUntil([&] { return pagerShows(m_page->tabController(), 2); }));

        // Page 2 holds the rest: 12 − 10 = 2 rows.
        QVERIFY(loadBy([&] { VLUserInput::click(pageButton(m_page->tabController(), 2)); }));
        QCOMPARE(m_page->tableModel()->rowCount(), 2);
        QCOMPARE(m_page->tabController()->selectIndex(), qint64(2));
    }

    // A store whose pairs are all in another language pair than the one the page opens on:
    // the pair chosen and Search give the pager of its count.
    void pairPageFromEmptyGetsPager()
    {
        // Eleven pairs in ja→ko; the page opens on another language pair, so it shows none.
        const QString memoryId = addStore(*m_sim, u"Japanese"_s).Id;
        for (int i = 0; i < 11; ++i)
            addPair(*m_sim, memoryId, u"文 %1"_s.arg(i), u"문장 %1"_s.arg(i), u"ja"_s, u"ko"_s);
        openList();
        VLPersonalMemoryDetailViewController *pairs = openPairs(u"Japanese"_s);
        QVERIFY(pairs);
        QCOMPARE(pairs->tableModel()->rowCount(), 0);

        // Entries 2 and 3 of the two boxes are taken as the pair that matches these rows.
        choose(pairs->sourceLanguageComboBox(), 2);
        choose(pairs->targetLanguageComboBox(), 3);
        QVERIFY(searchedBy([&] { VLUserInput::click(pairs->searchButton()); }));
        // 11 records at ten per page give two pages, and page 2 shows 11 − 10 = 1 row.
        QCOMPARE(pairs->lastResponse()->RecordCount, 11);
        QCOMPARE(pairs->tableModel()->rowCount(), 10);
        QVERIFY(vlWaitUntil([&] { return pagerShows(pairs->tabController(), 2); }));

        QVERIFY(searchedBy([&] { VLUserInput::click(pageButton(pairs->tabController(), 2)); }));
        QCOMPARE(pairs->tableModel()->rowCount(), 1);
        QCOMPARE(pairs->tabController()->selectIndex(), qint64(2));
    }

    // Page 2 fails to load: the pager stays on page 1 with page 1's rows; the next try goes
    // to page 2 and shows it.
    void failedPageKeepsPager_data()
    {
        QTest::addColumn<bool>("pairPage");
        QTest::newRow("store list") << false;
        QTest::newRow("pair page") << true;
    }
    void failedPageKeepsPager()
    {
        QFETCH(bool, pairPage);
        addStores(1, 11);
        // "Pairs" has the latest date, so it is the newest store; its eleven pairs give the pair
        // page two pages.
        const QString memoryId = addStore(*m_sim, u"Pairs"_s, u"2025-01-01"_s).Id;
        for (int i = 0; i < 11; ++i)
            addPair(*m_sim, memoryId, u"源 %1"_s.arg(i), u"target %1"_s.arg(i));
        openList();
        VLPersonalMemoryDetailViewController *pairs = pairPage ? openPairs(u"Pairs"_s) : nullptr;
        QVERIFY(!pairPage || pairs);
        // Both lambdas read the page again on each call, so every check sees its current state.
        const auto pager = [&] { return pairPage ? pairs->tabController() : m_page->tabController(); };
        const auto rows = [&] {
            QStringList shown;
            if (pairPage) {
                // Pairs are compared by Id, stores by name.
                for (const VLESCorpus &pair : pairs->corpusList())
                    shown.append(pair.Id.value_or(QString()));
            } else {
                shown = shownStores();
            }
            return shown;
        };
        QVERIFY(vlWaitUntil([&] { return pagerShows(pager(), 2); }));
        const QStringList firstPage = rows();
        QCOMPARE(firstPage.size(), 10);

        const QString action = pairPage ? u"Search"_s : u"GetMemorysByPage"_s;
        // The scripted reply makes the next request of this action fail with an alert.
        m_sim->sim().script(u"api/Memory"_s, action, VLSimReply::fail(1001, u"Busy"_s));
        const qsizetype alerts = m_modal->alerts().size();
        const int before = answered(*m_sim, action);
        VLUserInput::click(pageButton(pager(), 2));
        // Waits for both the failed answer and a new alert.
        QVERIFY(vlWaitUntil([&] { return answered(*m_sim, action) > before && m_modal->alerts().size() > alerts; }));
        QVERIFY(vlWaitUntil([&] { return !covered(m_host.get()); }));
        // The pager falls back to page 1: its button is checked and the rows are the ones page 1
        // showed before.
        QCOMPARE(pager()->selectIndex(), qint64(1));
        QVERIFY(pageButton(pager(), 1)->isChecked());
        QVERIFY(!pageButton(pager(), 2)->isChecked());
        QCOMPARE(rows(), firstPage);

        const int again = answered(*m_sim, action);
        VLUserInput::click(pageButton(pager(), 2));
        // Thirteen stores with the default one, eleven pairs.
        const qsizetype secondPage = pairPage ? 1 : 3;
        QVERIFY(vlWaitUntil([&] { return answered(*m_sim, action) > again && rows().size() == secondPage; }));
        // The list sends the page as From, the pair page as PageCurrent; both must ask for page 2.
        QCOMPARE(lastParams(*m_sim, action).value(pairPage ? u"PageCurrent"_s : u"From"_s).toInt(), 2);
        QCOMPARE(pager()->selectIndex(), qint64(2));
    }
};

QTEST_MAIN(TestMemoryPagers)
#include "tst_memory_pagers.moc"
