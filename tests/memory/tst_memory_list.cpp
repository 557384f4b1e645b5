/*
 * Qt Test cases that drive the personal memory list page against a simulated server and check what
 * it sends, shows and alerts. Before each test, init builds a fresh simulator fixture and scripted
 * modal host, signs in and pins the memory clock. openPage then hosts the page's view in a window
 * and waits for the first list to show. Tests act through widgets or page methods, then inspect
 * the simulator journal, the alerts the modal host recorded, and the table rows. loadBy counts
 * memoryListDidLoad signals, so waits end on a shown result rather than on a sent request.
 */
#include "VLMemoryTestSupport.h"
#include "VLScriptedModalHost.h"
#include "VLWaitUntil.h"

#include "memory/VLMemoryClock.h"
#include "memory/VLPersonalMemoryStoreLanguageTableCellView.h"
#include "memory/VLPersonalMemoryViewController.h"

#include "app/services/KREventService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <ctime>

using namespace VLMemoryTest;
using namespace Qt::StringLiterals;

namespace {

// Sends the press and release to the top-level window, the way a real click arrives, rather than
// straight to the widget; dateRange relies on this so that an open date picker sees the press
// first.
void click(QWidget *widget)
{
    // The centre is mapped into window coordinates because the events target the window handle,
    // not the widget.
    const QPoint at = widget->rect().center();
    QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
    QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
}

} // namespace

// Every member is rebuilt per test in init or openPage and dropped in cleanup, so no state carries
// over between test functions.
class TestMemoryList : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<QWidget> m_host;
    // A QPointer, so it reads as null if the page is destroyed elsewhere, and the delete in
    // cleanup then does nothing.
    QPointer<VLPersonalMemoryViewController> m_page;

    // Counts GetMemorysByPage entries across the whole journal; each match adds the bool as 1.
    // deleteStore compares this count before and after to tell whether a reload was sent.
    int listRequests() const
    {
        int count = 0;
        for (const VLSimJournalEntry &entry : m_sim->sim().journal())
            count += entry.action == "GetMemorysByPage"_L1;
        return count;
    }
    // Raised only by the memoryListDidLoad connection made in openPage, so it only grows within a
    // test.
    int m_loads = 0;
    // Runs `action` and waits until the list it asks for has been shown.
    bool loadBy(const std::function<void()> &action)
    {
        // The count is taken before action runs, so a load that finishes during action itself
        // already satisfies the wait.
        const int before = m_loads;
        action();
        return vlWaitUntil([&] { return m_loads > before; });
    }
    QJsonObject lastListFields() const
    {
        // Dereferences the last journaled list request, so at least one must have been sent;
        // callers use it only after openPage.
        return ownFields(m_sim->sim().last(u"api/Memory"_s, u"GetMemorysByPage"_s)->params);
    }
    int rowOf(const QString &name) const
    {
        // Linear scan that returns the first row whose memory name matches, or -1 when none does;
        // tests use -1 to prove a store is gone.
        const QList<VLTBMemoryLang> rows = m_page->memoryLangList();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).Memory->MeName == name)
                return row;
        }
        return -1;
    }
    QPushButton *titleButton(int row, int column) const
    {
        // Returns null when the cell at that position is not the normal cell type, e.g. the
        // language columns 1 and 2 or the operation column 6.
        auto *cell = qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(m_page->cellAt(row, column));
        return cell ? cell->titleButton() : nullptr;
    }
    VLPersonalMemoryStoreOperationTableCellView *operations(int row) const
    {
        // Column 6 holds the edit and delete buttons.
        return qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(m_page->cellAt(row, 6));
    }
    void openPage()
    {
        // A fixed 1100x700 host gives the table room for all seven columns before it is exposed.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1100, 700);
        auto *layout = new QVBoxLayout(m_host.get());
        m_page = new VLPersonalMemoryViewController;
        // Connected before the view is added, so the first load triggered by adding it is counted.
        connect(m_page, &VLPersonalMemoryViewController::memoryListDidLoad, this, [this] { ++m_loads; });
        // Adding the view to the layout is what starts the first list request, so that step runs
        // inside loadBy.
        QVERIFY(loadBy([&] { layout->addWidget(m_page->view()); }));
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }

private Q_SLOTS:
    void init()
    {
        // The event service is reset before the fixture is built, so a new test never sees the
        // previous test's default service.
        KREventService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        signIn(*m_sim);
        // Fixes "now" at 2024-03-05 09:30, which is why an empty date button in dateRange fills in
        // as 2024-03-05.
        VLMemoryClock::setNowForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    }
    void cleanup()
    {
        // The page goes first, then the host, modal host and simulator; the empty function passed
        // last removes the fixed clock.
        delete m_page;
        m_host.reset();
        m_modal.reset();
        m_sim.reset();
        VLMemoryClock::setNowForTesting({});
    }

    // Filter settings → the request's own fields, exactly: anything else present is a fault.
    void listRequest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("firstDomain");
        QTest::addColumn<int>("secondDomain");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QByteArray>("timeZone");
        QTest::addColumn<QJsonObject>("expected");

        // The fields a query with no filter set sends: the signed-in account, page 1 of 10, newest
        // CreateDate first, and 0 for both languages.
        const QJsonObject base{{u"Account"_s, u"demo"_s}, {u"From"_s, 1},
                               {u"Limit"_s, 10},          {u"Orderby"_s, QJsonObject{{u"CreateDate"_s, -1}}},
                               {u"SrcLang"_s, 0},         {u"TgtLang"_s, 0}};
        // Later pairs replace base keys, e.g. SrcLang 2 overwrites the base 0 instead of adding a
        // second field.
        const auto with = [&](std::initializer_list<std::pair<QString, QJsonValue>> fields) {
            QJsonObject all = base;
            for (const auto &[key, value] : fields)
                all.insert(key, value);
            return all;
        };
        QTest::newRow("defaults") << QString() << 0 << 0 << 0 << 0 << QString() << QString() << QByteArray() << base;
        QTest::newRow("name and languages")
            << u"legal + tech"_s << 2 << 3 << 0 << 0 << QString() << QString() << QByteArray()
            << with({{u"MeName"_s, u"legal + tech"_s}, {u"SrcLang"_s, 2}, {u"TgtLang"_s, 3}});
        // Domain combo index 1 is sent as the law constant written as a string, not as the index.
        QTest::newRow("first domain only") << QString() << 0 << 0 << 1 << 0 << QString() << QString() << QByteArray()
                                           << with({{u"DomainFirst"_s, QString::number(law)}});
        QTest::newRow("both domains") << QString() << 0 << 0 << 1 << 2 << QString() << QString() << QByteArray()
                                      << with({{u"DomainFirst"_s, QString::number(law)},
                                               {u"DomainSecond"_s, QString::number(patents)}});
        // The end date goes out one day later, 2024-03-10 → 2024-03-11, so the whole chosen last
        // day is inside the range.
        QTest::newRow("date range") << QString() << 0 << 0 << 0 << 0 << u"2024-03-01"_s << u"2024-03-10"_s
                                    << QByteArray()
                                    << with({{u"StartTime"_s, u"2024-03-01"_s}, {u"EndTime"_s, u"2024-03-11"_s}});
        // In Berlin, 2024-10-27 lasts 25 hours; adding 24 hours to its midnight gives 23:00 the
        // same day, so expecting 2024-10-28 checks that the next calendar day is taken.
        QTest::newRow("end on the day the clocks go back")
            << QString() << 0 << 0 << 0 << 0 << QString() << u"2024-10-27"_s << QByteArray("Europe/Berlin")
            << with({{u"EndTime"_s, u"2024-10-28"_s}});
    }
    void listRequest()
    {
        QFETCH(QByteArray, timeZone);
        const QByteArray savedZone = qgetenv("TZ");
        // The zone is set before openPage so that all date handling in the page runs under it.
        if (!timeZone.isEmpty()) {
            qputenv("TZ", timeZone);
            // tzset makes the C library reread TZ; without it the new value would not take effect.
            tzset();
        }
        openPage();
        QFETCH(QString, name);
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(int, firstDomain);
        QFETCH(int, secondDomain);
        QFETCH(QString, start);
        QFETCH(QString, end);
        m_page->memoryStoreNameTextField()->setText(name);
        m_page->sourceLanguageComboBox()->setCurrentIndex(source);
        m_page->targetLanguageComboBox()->setCurrentIndex(target);
        m_page->firstRegionComboBox()->setCurrentIndex(firstDomain);
        m_page->secondRegionComboBox()->setCurrentIndex(secondDomain);
        // The query reads the dates from the buttons' text, so setting the text alone stands in
        // for using the pickers.
        m_page->startDateButton()->setText(start);
        m_page->endDateButton()->setText(end);
        QVERIFY(loadBy([&] { m_page->queryButton()->click(); }));
        const QJsonObject sent = lastListFields();
        // The old zone is restored before QTEST, because a failing QTEST returns at once and would
        // leave TZ changed for later tests.
        if (!timeZone.isEmpty()) {
            // When TZ was unset before, it is removed again rather than set to an empty value.
            if (savedZone.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", savedZone);
            tzset();
        }
        QTEST(sent, "expected");
        // None of these rows may alert, which is why the languages row uses two different
        // languages.
        QVERIFY(m_modal->alerts().isEmpty());
    }

    // The same language twice is refused after the alert; "All" twice is fine.
    void languageRevert()
    {
        openPage();
        m_page->sourceLanguageComboBox()->setCurrentIndex(3);
        m_page->targetLanguageComboBox()->setCurrentIndex(3);
        // Choosing index 3 on both sides alerts; the wait allows that alert to arrive after the
        // call returns.
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.key, u"LanguageRepet"_s);
        QCOMPARE(m_page->targetLanguageComboBox()->currentIndex(), 0);
        QCOMPARE(m_page->sourceLanguageComboBox()->currentIndex(), 3);
        m_page->sourceLanguageComboBox()->setCurrentIndex(0);
        // Both the wait and processEvents run so any queued second alert would have shown before
        // the count is checked.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_modal->alerts().size(), 1);
    }

    void dateRange()
    {
        openPage();
        QPushButton *startButton = m_page->startDateButton();
        QPushButton *endButton = m_page->endDateButton();
        // An empty button takes today at once.
        m_page->onStartDateButtonAction();
        QCOMPARE(startButton->text(), u"2024-03-05"_s);
        QVERIFY(m_page->startDatePicker()->isVisible());
        // Picking a date closes the picker.
        m_page->onDataPickerAction(m_page->startDatePicker(), QDate(2024, 3, 5));
        QVERIFY(!m_page->startDatePicker()->isVisible());
        // The same day as the end is a range.
        m_page->onEndDateButtonAction();
        m_page->onDataPickerAction(m_page->endDatePicker(), QDate(2024, 3, 5));
        // Lets a deferred alert surface; none may come for an end equal to the start.
        QCoreApplication::processEvents();
        QCOMPARE(endButton->text(), u"2024-03-05"_s);
        QVERIFY(m_modal->alerts().isEmpty());
        // An end before the start is emptied after the alert; the start stays.
        m_page->onEndDateButtonAction();
        m_page->onDataPickerAction(m_page->endDatePicker(), QDate(2024, 3, 4));
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.key, u"EndDateSize"_s);
        QCOMPARE(endButton->text(), QString());
        QCOMPARE(startButton->text(), u"2024-03-05"_s);

        // A press outside an open picker closes it and still reaches what it hit.
        m_page->onStartDateButtonAction();
        QVERIFY(m_page->startDatePicker()->isVisible());
        // Uses the window-level click, not QPushButton::click, so the press travels through the
        // open picker and still triggers the query and a load.
        QVERIFY(loadBy([&] { click(m_page->queryButton()); }));
        QVERIFY(!m_page->startDatePicker()->isVisible());
    }

    void rows()
    {
        // The markup in the name checks that it is shown as text; 2 is what column 4 shows, and
        // the "xx" pair has a language the page does not know.
        addStore(*m_sim, u"<b>Legal</b>"_s, u"2024-02-01"_s, 2,
                 {{u"zh-cn"_s, u"en"_s}, {u"en"_s, u"zh-cn"_s}, {u"en"_s, u"ja"_s}, {u"xx"_s, u"en"_s}}, contracts);
        openPage();
        // The default memory comes from the fixture, not from addStore.
        const int defaultRow = rowOf(u"Default memory"_s);
        const int legal = rowOf(u"<b>Legal</b>"_s);
        QVERIFY(defaultRow >= 0 && legal >= 0);

        QCOMPARE(titleButton(defaultRow, 0)->text(), u"Default memory"_s);
        // The default store can be neither edited nor deleted, and its tooltip differs from that
        // of a user store.
        QVERIFY(!operations(defaultRow)->editButton()->isEnabled());
        QVERIFY(!operations(defaultRow)->deleteButton()->isEnabled());
        QVERIFY(!titleButton(defaultRow, 0)->toolTip().isEmpty());

        QCOMPARE(titleButton(legal, 0)->text(), u"<b>Legal</b>"_s);
        QVERIFY(operations(legal)->editButton()->isEnabled() && operations(legal)->deleteButton()->isEnabled());
        QVERIFY(titleButton(legal, 0)->toolTip() != titleButton(defaultRow, 0)->toolTip());
        QCOMPARE(titleButton(legal, 3)->text(), u"Law > Contracts"_s);
        QCOMPARE(titleButton(legal, 4)->text(), u"2"_s);
        QCOMPARE(titleButton(legal, 5)->text(), u"2024-02-01"_s);
        // Both language columns: every language of the store once, after "All"; an unknown
        // language adds nothing.
        for (const int column : {1, 2}) {
            auto *cell = qobject_cast<VLPersonalMemoryStoreLanguageTableCellView *>(m_page->cellAt(legal, column));
            QVERIFY(cell);
            // Four pairs over zh-cn, en, ja and xx give three names after "All": duplicates show
            // once and xx adds nothing.
            QCOMPARE(cell->languageNameList(), (QStringList{u"All"_s, u"Chinese"_s, u"English"_s, u"Japanese"_s}));
            QCOMPARE(cell->comboBox()->currentIndex(), 0);
        }
        QCOMPARE(m_page->tableView()->verticalHeader()->defaultSectionSize(), 44);
        // Row 0 of the model is painted the light grey given here.
        QCOMPARE(m_page->tableModel()->item(0, 0)->background().color(), QColor::fromRgbF(0.976f, 0.976f, 0.976f));
    }

    void pager()
    {
        // 24 added stores plus the default one make 25; at 10 per page that is 3 pages.
        for (int i = 0; i < 24; ++i)
            addStore(*m_sim, u"store %1"_s.arg(i));
        openPage();
        QPointer<VLSelectTabController> first = m_page->tabController();
        QVERIFY(first);
        QCOMPARE(first->pages(), 3);
        // Page 3 holds 25 − 20 = 5 rows; From carries the page number 3, not an offset, and the
        // same pager stays.
        QVERIFY(loadBy([&] { m_page->getProjectWith(first, 3, 10); }));
        QCOMPARE(m_page->tabController(), first.data());
        QCOMPARE(lastListFields().value(u"From"_s).toInt(), 3);
        QCOMPARE(m_page->memoryLangList().size(), 5);
        // Changing the page size replaces the pager; 25 stores at 20 per page give 2 pages.
        QVERIFY(loadBy([&] { m_page->onSelectNewPageSizeWith(first, 3, 20); }));
        QVERIFY(m_page->tabController() != first.data());
        QCOMPARE(m_page->tabController()->pages(), 2);
        QCOMPARE(lastListFields().value(u"Limit"_s).toInt(), 20);
    }

    // Delete as the user answers and as the server answers.
    void deleteStore_data()
    {
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<int>("serverCode"); // 0: the simulator's own answer; -2: a cut connection
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("alertKey");

        // FirstButton confirms the delete; the success alert is matched by its key.
        QTest::newRow("OK") << VLModalResponse::FirstButton << 0 << QString() << true << u"DelectMemorySuccess"_s;
        QTest::newRow("Cancel") << VLModalResponse::SecondButton << 0 << QString() << false << QString();
        // PressEscape is a modal host constant, so it is cast to fit the qint64 column.
        QTest::newRow("Escape") << qint64(VLScriptedModalHost::PressEscape) << 0 << QString() << false << QString();
        QTest::newRow("question destroyed") << VLModalResponse::Abort << 0 << QString() << false << QString();
        QTest::newRow("refused with a text")
            << VLModalResponse::FirstButton << 3007 << u"Not yours"_s << true << u"Not yours"_s;
        QTest::newRow("refused without a text")
            << VLModalResponse::FirstButton << 3007 << QString() << true << VLAlert::messageForServiceCode(3007);
        // Text made only of spaces counts as no text and falls back to the service-code message.
        QTest::newRow("refused with a blank text")
            << VLModalResponse::FirstButton << 3007 << u"  "_s << true << VLAlert::messageForServiceCode(3007);
        QTest::newRow("connection cut") << VLModalResponse::FirstButton << -2 << QString() << true << QString();
    }
    void deleteStore()
    {
        QFETCH(qint64, answer);
        QFETCH(int, serverCode);
        QFETCH(QString, errorText);
        const QString id = addStore(*m_sim, u"Old"_s).Id;
        openPage();
        const int row = rowOf(u"Old"_s);
        QVERIFY(row >= 0);
        // The answer is scripted before the click because the confirmation question is modal.
        m_modal->answerAlert(u"ConfirmDelect"_s, answer);
        // A positive code scripts a refusal, -2 drops the connection before the reply, and 0 lets
        // the simulator really remove the store.
        if (serverCode > 0)
            m_sim->sim().script(u"api/Memory"_s, u"RemoveDocs"_s, VLSimReply::fail(serverCode, errorText));
        else if (serverCode == -2)
            m_sim->sim().injectFault(u"api/Memory"_s, u"RemoveDocs"_s, VLSimFault::CloseBeforeReply);
        // Baseline taken after the first load, so only reloads caused by the delete are counted.
        const int loadsBefore = listRequests();
        operations(row)->deleteButton()->click();
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() >= 1; }));
        // The question ends with the store's name.
        QVERIFY(m_modal->alerts().constFirst().request.messageText.endsWith(u"Old ?"_s));

        QFETCH(bool, sent);
        QFETCH(QString, alertKey);
        if (!sent) {
            // A short wait gives a wrongly sent RemoveDocs time to show up in the journal before
            // its absence is checked.
            QTest::qWait(50);
            QVERIFY(!m_sim->sim().last(u"api/Memory"_s, u"RemoveDocs"_s));
            QCOMPARE(m_modal->alerts().size(), 1);
            return;
        }
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() >= 2; }));
        QCOMPARE(ownFields(m_sim->sim().last(u"api/Memory"_s, u"RemoveDocs"_s)->params),
                 (QJsonObject{{u"MemoryIds"_s, id}}));
        const VLScriptedModalHost::AlertRun &result = m_modal->alerts().at(1);
        if (serverCode == -2) {
            // A transport failure has no server text: the service-code alert shows.
            QVERIFY(!result.request.messageText.isEmpty());
            QVERIFY2(result.request.messageText.contains(u"[ErrorCode:"_s), qPrintable(result.request.messageText));
        } else {
            // Success is known by its alert key, server refusals by their message text, so either
            // may match.
            QVERIFY2(result.request.key == alertKey || result.request.messageText == alertKey,
                     qPrintable(result.request.messageText));
        }
        if (serverCode == 0) {
            // On success the list is requested again and the deleted row disappears.
            QVERIFY(vlWaitUntil([&] { return listRequests() > loadsBefore && rowOf(u"Old"_s) < 0; }));
            QVERIFY(!m_sim->store().memories.findMemory(id));
        } else {
            // After any failure no reload may follow.
            QTest::qWait(50);
            QCOMPARE(listRequests(), loadsBefore);
        }
    }

    // The last store of the last page: the page before it loads, under a new pager.
    void deleteLastOfLastPage()
    {
        for (int i = 0; i < 10; ++i)
            addStore(*m_sim, u"store %1"_s.arg(i), u"2024-04-%1"_s.arg(i + 10, 2, 10, QLatin1Char('0')));
        openPage(); // 11 stores with the default one
        // With 11 stores there are 2 pages; pressing the first page button lands on index 2, which
        // holds one row.
        QVERIFY(loadBy(
            [&] { m_page->tabController()->buttonAction(m_page->tabController()->pageButtons().constFirst()); }));
        QCOMPARE(m_page->tabController()->selectIndex(), 2);
        QCOMPARE(m_page->memoryLangList().size(), 1);
        const QString name = m_page->memoryLangList().constFirst().Memory->MeName.value_or(QString());
        m_modal->answerAlert(u"ConfirmDelect"_s, VLModalResponse::FirstButton);
        operations(0)->deleteButton()->click();
        // Deleting the only row of the last page reloads page 1, full with 10 rows.
        QVERIFY(vlWaitUntil(
            [&] { return lastListFields().value(u"From"_s).toInt() == 1 && m_page->memoryLangList().size() == 10; }));
        QCOMPARE(m_page->tabController()->pages(), 1);
        QCOMPARE(rowOf(name), -1);
    }

    void openStorePairs()
    {
        addStore(*m_sim, u"Pairs"_s, {}, 3);
        openPage();
        const int row = rowOf(u"Pairs"_s);
        // Clicking the column 4 cell must not open the detail page; only the name in column 0
        // does.
        titleButton(row, 4)->click();
        QVERIFY(!m_page->personalMemoryDetailViewController());
        titleButton(row, 0)->click();
        VLPersonalMemoryDetailPage *detail = m_page->personalMemoryDetailViewController();
        QVERIFY(detail);
        QVERIFY(!m_page->view()->isVisible());
        // The detail view takes the list's place in the host while the list view is hidden.
        QCOMPARE(detail->view()->parentWidget(), m_host.get());
        QVERIFY(detail->view()->isVisible());
        m_page->clearSubViewControllers();
        // clearSubViewControllers takes the detail view out of the host.
        QVERIFY(!detail->view()->parentWidget());
    }

    void editOpensTheStoreClicked()
    {
        addStore(*m_sim, u"Edit me"_s);
        openPage();
        operations(rowOf(u"Edit me"_s))->editButton()->click();
        QVERIFY(m_page->editMemoryWindowController());
        // The edit window receives the memory of the row whose button was clicked.
        QCOMPARE(m_page->editMemoryWindowController()->memory().Memory->MeName, u"Edit me"_s);
    }
};

// Builds main, which creates the application and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestMemoryList)
#include "tst_memory_list.moc"
