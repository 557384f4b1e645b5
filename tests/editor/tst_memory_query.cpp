// The memory query panel in a window against the in-process simulator: its searches, result
// pages, marks, pager and the dictionary face with the recording web view.

#include "VLRecordingDictionaryView.h"
#include "VLScriptedModalHost.h"
#include "VLSentenceTestHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLMemoryStoreQueryTableCellView.h"
#include "editor/VLMemoryStoreQueryViewController.h"
#include "handlers/VLSimReferenceHandlers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Controller and action under which the panel's searches appear in the simulator journal.
const QString memoryController = u"api/Memory"_s;
const QString relatedSearch = u"RelatedSearch"_s;

// The panel's delegate in these tests; it only counts taps on the close button.
class ClosingHost final : public VLMemoryStoreQueryViewControllerDelegate
{
public:
    int closes = 0;
    void memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(VLMemoryStoreQueryViewController *) override
    {
        ++closes;
    }
};

// Builds a success reply with one corpus row per pair, all other fields fixed, and RecordCount
// equal to the number of rows; an empty list gives RecordCount 0.
VLSimReply corpusReply(const QList<QPair<QString, QString>> &texts)
{
    QJsonArray list;
    for (const auto &[src, tgt] : texts)
        list.append(QJsonObject{{u"Account"_s, u"a"_s},
                                {u"CompanyKey"_s, u""_s},
                                {u"Count"_s, 0},
                                {u"Id"_s, u"c"_s},
                                {u"IsActive"_s, true},
                                {u"MemoryId"_s, u"m1"_s},
                                {u"SHCode"_s, u""_s},
                                {u"ShardKey"_s, 0},
                                {u"THCode"_s, u""_s},
                                {u"SrcTokNum"_s, 1},
                                {u"TgtTokNum"_s, 1},
                                {u"Domain"_s, 0},
                                {u"IsPrivate"_s, true},
                                {u"SrcText"_s, src},
                                {u"TgtText"_s, tgt}});
    return VLSimReply::ok({{u"CorpusList"_s, list}, {u"RecordCount"_s, list.size()}});
}

} // namespace

class TestMemoryQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLQueryPanelWindow> m_window;
    // Owned by m_window; cleared in cleanup() once the window is gone.
    VLMemoryStoreQueryViewController *m_panel = nullptr;
    ClosingHost m_host;

    VLSimulator &sim() { return m_sim->sim(); }
    // Counts RelatedSearch requests; search() and choosePage() each require exactly one more.
    int searches() { return sim().count(memoryController, relatedSearch); }
    // The script keys of recorded alerts in the order shown, for example "4005" or
    // "KeywordEmptyAlert".
    QStringList alertKeys() const
    {
        QStringList keys;
        for (const VLScriptedModalHost::AlertRun &run : m_modal->alerts())
            keys.append(run.request.scriptKey());
        return keys;
    }

    // `count` pairs of English "apple" sentences with Chinese targets, numbered in order.
    void seed(int count) { VLSentenceTest::seedApples(sim(), count); }
    void openPanel()
    {
        m_window = std::make_unique<VLQueryPanelWindow>();
        m_panel = m_window->panel;
        m_panel->setDelegate(&m_host);
        m_window->show();
        // Exposed rather than active is enough here: the panel needs no keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void search(const QString &keyword)
    {
        const int before = searches();
        m_panel->keywordTextField()->setText(keyword);
        m_panel->queryButton()->click();
        QVERIFY(vlWaitUntil([&] { return searches() == before + 1 && !m_panel->isSearching(); }));
    }
    // With no button for that page nothing is clicked, and the wait then fails after its time-out.
    void choosePage(qint64 page)
    {
        const int before = searches();
        if (QPushButton *button = VLSentenceTest::pageButton(m_panel->tabController(), page))
            button->click();
        QVERIFY(vlWaitUntil([&] { return searches() == before + 1 && !m_panel->isSearching(); }));
    }
    // Reads the widget placed at column 0 of the row; a row without one gives an empty string.
    QString shownSource(int row)
    {
        auto *cell = qobject_cast<VLMemoryStoreQueryTableCellView *>(
            m_panel->tableView()->indexWidget(m_panel->tableView()->model()->index(row, 0)));
        return cell ? cell->contentLabel()->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSentenceTest::signIn(*m_sim);
    }
    void cleanup()
    {
        m_window.reset();
        m_panel = nullptr;
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    // Rows per page for a given number of matches: 25 gives 10, 10, 5; none gives no pages and no
    // rows.
    void resultPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("25") << 25 << QList<int>{10, 10, 5};
        QTest::newRow("15") << 15 << QList<int>{10, 5};
        QTest::newRow("30") << 30 << QList<int>{10, 10, 10};
        QTest::newRow("none") << 0 << QList<int>{};
    }
    // Every page asks again for the same first 30 and shows its ten; only page 1 makes a pager.
    void resultPages()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, rowsPerPage);
        seed(count);
        openPanel();
        search(u"apple"_s);
        const std::optional<VLSimJournalEntry> first = sim().last(memoryController, relatedSearch);
        QCOMPARE(first->params.value(u"KeyWord"_s).toString(), u"apple"_s);
        QCOMPARE(first->params.value(u"SrcLangCode"_s).toString(), u"en"_s);
        QCOMPARE(first->params.value(u"TgtLangCode"_s).toString(), u"zh-cn"_s);
        QCOMPARE(first->params.value(u"Minimum"_s).toString(), u"0"_s);
        QCOMPARE(first->params.value(u"MemoryId"_s).toInt(), 0);
        VLSelectTabController *pager = m_panel->tabController();
        QVERIFY(pager);
        QCOMPARE(pager->pages(), qint64(rowsPerPage.size()));
        QCOMPARE(pager->pageButtons().size(), rowsPerPage.size());
        // value(0, 0) yields 0 for the "none" row, which has no pages.
        QCOMPARE(m_panel->numberOfRowsInTableView(), rowsPerPage.value(0, 0));
        QCOMPARE(m_panel->tableView()->model()->rowCount(), rowsPerPage.value(0, 0));
        for (int page = 2; page <= rowsPerPage.size(); ++page) {
            choosePage(page);
            const std::optional<VLSimJournalEntry> again = sim().last(memoryController, relatedSearch);
            // Whatever page is chosen, the request asks for page 1 of 30 results; paging happens
            // in the panel.
            QCOMPARE(again->params.value(u"PageIndex"_s).toInt(), 1);
            QCOMPARE(again->params.value(u"PageSize"_s).toInt(), 30);
            QCOMPARE(m_panel->tabController(), pager);
            QCOMPARE(m_panel->numberOfRowsInTableView(), rowsPerPage.at(page - 1));
            // Page p starts at result (p - 1) * 10, so page 3 starts with "apple number 20".
            QCOMPARE(shownSource(0), u"apple number %1"_s.arg((page - 1) * 10));
        }
    }

    void newSearchShowsItsFirstPage()
    {
        seed(25);
        openPanel();
        search(u"apple"_s);
        choosePage(3);
        QCOMPARE(m_panel->numberOfRowsInTableView(), 5);
        // Matches "apple number 1" and 10 to 19: 11 results, so 2 pages and 10 rows on page 1.
        search(u"number 1"_s); // 1 and 10 to 19
        QCOMPARE(m_panel->tabController()->selectIndex(), qint64(1));
        QCOMPARE(m_panel->tabController()->pages(), qint64(2));
        QCOMPARE(m_panel->numberOfRowsInTableView(), 10);
        QCOMPARE(shownSource(0), u"apple number 1"_s);
    }

    // A failed page change must leave page 1 selected with its rows, and show one alert for code
    // 4005.
    void failedSearchKeepsResults()
    {
        seed(15);
        openPanel();
        search(u"apple"_s);
        sim().script(memoryController, relatedSearch, VLSimReply::fail(4005, u"refused"_s));
        choosePage(2);
        QCOMPARE(alertKeys(), QStringList{u"4005"_s});
        QCOMPARE(m_panel->tabController()->selectIndex(), qint64(1));
        QCOMPARE(shownSource(0), u"apple number 0"_s);
    }

    // Three ways a search stops before sending: the button with no keyword alerts, while a call
    // from the host with no keyword, or with no task, stays silent.
    void searchesThatSendNothing_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("withTask");
        QTest::addColumn<bool>("fromHost");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("query button, empty keyword")
            << QString() << true << false << QStringList{u"KeywordEmptyAlert"_s};
        QTest::newRow("host, empty keyword") << QString() << true << true << QStringList{};
        QTest::newRow("host, no task") << u"apple"_s << false << true << QStringList{};
    }
    void searchesThatSendNothing()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, withTask);
        QFETCH(bool, fromHost);
        QFETCH(QStringList, alerts);
        openPanel();
        if (!withTask)
            m_panel->updateTaskFile(std::nullopt);
        m_panel->keywordTextField()->setText(keyword);
        if (fromHost)
            m_panel->onStartSearch();
        else
            m_panel->queryButton()->click();
        // A fixed 100 ms wait whose result is ignored, giving any request time to reach the
        // simulator.
        vlWaitUntil([] { return false; }, 100);
        QCOMPARE(searches(), 0);
        QCOMPARE(alertKeys(), alerts);
    }

    void marks_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<VLUtils::VLHighlightedText::Range>>("hits");
        using R = VLUtils::VLHighlightedText::Range;
        // Ranges are start and length in the shown text: "apple" begins at 3 once the tags are
        // stripped.
        QTest::newRow("one word") << u"an <em>apple</em> a day"_s << u"an apple a day"_s << QList<R>{{3, 5}};
        QTest::newRow("two words") << u"<em>Apple</em> and <em>apple</em>"_s << u"Apple and apple"_s
                                   << QList<R>{{0, 5}, {10, 5}};
        // A closing tag with no opening one is removed and marks nothing.
        QTest::newRow("stray mark") << u"an </em>apple"_s << u"an apple"_s << QList<R>{};
        // Other tags and entities stay as literal text: "<b>x</b> " is 9 characters, so "&amp;" is
        // marked at 9 for 5.
        QTest::newRow("markup stays text") << u"<b>x</b> <em>&amp;</em>"_s << u"<b>x</b> &amp;"_s << QList<R>{{9, 5}};
    }
    void marks()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        QFETCH(QList<VLUtils::VLHighlightedText::Range>, hits);
        // Source and target get the same text, so the loop checks both columns.
        sim().script(memoryController, relatedSearch, corpusReply({{server, server}}));
        openPanel();
        search(u"apple"_s);
        for (int column = 0; column < 2; ++column) {
            auto *cell = qobject_cast<VLMemoryStoreQueryTableCellView *>(
                m_panel->tableView()->indexWidget(m_panel->tableView()->model()->index(0, column)));
            QVERIFY(cell);
            QCOMPARE(cell->contentLabel()->text(), shown);
            QCOMPARE(cell->contentLabel()->highlightedText().hits, hits);
            // One format range per hit.
            QCOMPARE(cell->contentLabel()->highlightedText().formatRanges().size(), hits.size());
        }
    }

    // The simulator marks the keyword as the service does, whatever its case.
    void simulatorMarksTheKeyword()
    {
        // Searching in capitals: the reply marks the stored lower-case word, and the store itself
        // stays unmarked.
        seed(1);
        openPanel();
        search(u"APPLE"_s);
        const VLESCorpus *item = m_panel->itemAtRow(0);
        QVERIFY(item);
        QCOMPARE(item->SrcText.value_or(QString()), u"<em>apple</em> number 0"_s);
        QCOMPARE(sim().store().memories.corpora.front().SrcText, u"apple number 0"_s);
    }

    // The row takes the height of the taller cell, here the 400-character target measured at
    // column 1's width, rounded up.
    void rowHeightsFollowTheLongerText()
    {
        const QString longText = QString(400, u'x');
        sim().script(memoryController, relatedSearch, corpusReply({{u"short"_s, longText}}));
        openPanel();
        search(u"x"_s);
        VLOnlyPopulateTableView *table = m_panel->tableView();
        const double expected =
            VLMemoryStoreQueryViewController::textHeight(longText, table->horizontalHeader()->sectionSize(1));
        // Makes sure the long text really measures taller, so the equality below shows the longer
        // text decides.
        QVERIFY(expected > VLMemoryStoreQueryViewController::textHeight(u"short"_s, 200));
        QCOMPARE(table->rowHeight(0), int(std::ceil(expected)));
    }

    void pagerInsideThePanel_data()
    {
        QTest::addColumn<qint64>("language");
        // Run under both system language settings.
        QTest::newRow("English") << qint64(2);
        QTest::newRow("Chinese") << qint64(1);
    }
    void pagerInsideThePanel()
    {
        QFETCH(qint64, language);
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        seed(25);
        openPanel();
        search(u"apple"_s);
        QWidget *panel = m_panel->view();
        const QList<QPushButton *> buttons = m_panel->tabController()->pageButtons();
        QCOMPARE(buttons.size(), 3);
        // The union of the button rectangles must lie inside the panel, be centred within 2 px and
        // start below the table.
        QRect span;
        for (QPushButton *button : buttons) {
            QVERIFY(button->isVisible());
            const QRect rect(button->mapTo(panel, QPoint(0, 0)), button->size());
            QVERIFY2(panel->rect().contains(rect),
                     qPrintable(u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
            span = span.united(rect);
        }
        // Centred under the results.
        QVERIFY(std::abs(span.center().x() - panel->rect().center().x()) <= 2);
        const QRect table(m_panel->tableView()->mapTo(panel, QPoint(0, 0)), m_panel->tableView()->size());
        QVERIFY(span.top() >= table.bottom());
    }

    void searchEndedByAnEventUncoversThePanel()
    {
        openPanel();
        sim().injectFault(memoryController, relatedSearch, VLSimFault::ServiceCode1202);
        m_panel->keywordTextField()->setText(u"apple"_s);
        m_panel->queryButton()->click();
        QVERIFY(vlWaitUntil([&] { return searches() == 1 && !m_panel->isSearching(); }));
        const ProgressOverlay *overlay = ProgressOverlay::overlayForView(m_panel->view());
        // The panel may have no overlay at all; either way nothing may cover it.
        QVERIFY(!overlay || !overlay->isCovering());
    }

    void closeAsksTheHost()
    {
        openPanel();
        m_panel->closeRelatedSearchButton()->click();
        QCOMPARE(m_host.closes, 1);
    }

    // Sites, then results: one load of the first site, the view over the results only while
    // the sites show, the combo hidden with the results.
    void toggleTwice()
    {
        VLRecordingDictionaryView::Registration views;
        openPanel();
        QWidget *panel = m_panel->view();
        m_panel->moreNetworkGlossaryButton()->click();
        QCOMPARE(views.record.views, 1);
        QCOMPARE(views.record.loads, QList<QUrl>{QUrl(m_panel->relatedNetworkServerList().at(0).website())});
        QCOMPARE(m_panel->relatedNetworkServerList().at(0).name(), u"必应词典"_s);
        QVERIFY(m_panel->networkServerCombobox()->isVisible());
        QCOMPARE(m_panel->networkServerCombobox()->width(), 100);
        QWidget *sites = m_panel->webView()->widget();
        QCOMPARE(sites->parentWidget(), panel);
        QVERIFY(sites->isVisible());
        // The sites view sits inside the panel with a 5 px margin and 41 px from the top.
        QCOMPARE(sites->geometry(), panel->rect().adjusted(5, 41, -5, -5));

        // Choosing site 2 loads it into the same view.
        m_panel->networkServerCombobox()->setCurrentIndex(2);
        QCOMPARE(views.record.loads.size(), 2);
        QCOMPARE(views.record.loads.last(), QUrl(m_panel->relatedNetworkServerList().at(2).website()));

        m_panel->moreNetworkGlossaryButton()->click();
        QVERIFY(!m_panel->networkServerCombobox()->isVisible());
        // Hiding the sites takes the view out of the panel and shows the results again.
        QVERIFY(sites->parentWidget() != panel);
        QVERIFY(!sites->isVisible());
        QVERIFY(m_panel->tableView()->isVisible());

        // Shown again: the same view, one load of the first site.
        m_panel->moreNetworkGlossaryButton()->click();
        QCOMPARE(views.record.views, 1);
        QCOMPARE(views.record.loads.size(), 3);
        QCOMPARE(views.record.loads.last(), QUrl(m_panel->relatedNetworkServerList().at(0).website()));
    }

    void aSiteThatHangsIsStopped()
    {
        // A very short load time-out; the recording view never reports the first site finished, so
        // it is stopped once.
        VLConfiguration::current().dictionaryLoadTimeout = vlScaledSeconds(0.05);
        VLRecordingDictionaryView::Registration views;
        openPanel();
        m_panel->moreNetworkGlossaryButton()->click();
        QVERIFY(vlWaitUntil([&] { return views.record.stops == 1; }));
        // A load that finishes in time is left alone.
        m_panel->networkServerCombobox()->setCurrentIndex(1);
        QVERIFY(views.record.finished);
        // This load reports success before the time-out, so no second stop follows within 150 ms.
        views.record.finished(true);
        vlWaitUntil([] { return false; }, 150);
        QCOMPARE(views.record.stops, 1);
    }

    void withoutAnEngineTheSitesSayWhy()
    {
        // With no factory no dictionary view can be made, so the panel shows its unavailable label
        // instead.
        VLDictionaryViewHost::registerFactory(nullptr);
        openPanel();
        m_panel->moreNetworkGlossaryButton()->click();
        QLabel *label = m_panel->unavailableLabel();
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), m_panel->localizedStringForKey(u"DictionaryUnavailable"_s));
        m_panel->networkServerCombobox()->setCurrentIndex(3); // nothing to load, nothing breaks
        m_panel->moreNetworkGlossaryButton()->click();
        QVERIFY(!label->isVisible());
        QVERIFY(!m_panel->networkServerCombobox()->isVisible());
    }

    // Which site settings replace a default: https anywhere and http only on loopback are taken;
    // other http, other schemes and non-addresses keep the default.
    void siteSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https") << u"https://dict.example.org/search?q="_s << true;
        QTest::newRow("http on loopback") << u"http://127.0.0.1:8080/dict/"_s << true;
        QTest::newRow("http elsewhere") << u"http://dict.example.org/"_s << false;
        QTest::newRow("another scheme") << u"file:///etc/passwd"_s << false;
        QTest::newRow("not an address") << u"dict"_s << false;
    }
    void siteSettings()
    {
        QFETCH(QString, setting);
        QFETCH(bool, taken);
        const QStringList defaults = VLConfiguration::defaultDictionarySites();
        // Six default sites, each https and accepted by the same check.
        QCOMPARE(defaults.size(), 6);
        for (const QString &site : defaults)
            QVERIFY2(QUrl(site).scheme() == u"https"_s && VLConfiguration::isAllowedSiteUrl(site), qPrintable(site));
        // Slot 4 of the current configuration is replaced before the list is built from it.
        VLConfiguration::current().dictionarySites[4] = setting;
        const QList<VLRelatedNetworkServer> list = VLRelatedNetworkServer::createRelatedNetworkServerList();
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.at(4).website(), taken ? setting : defaults.at(4));
    }
};

QTEST_MAIN(TestMemoryQuery)
#include "tst_memory_query.moc"
