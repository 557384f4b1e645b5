/*
 * Tests the more-files page, a paged project list, against the simulator. Each test seeds projects
 * into the simulator store, shows the page in a window of its own, and waits for the searches it
 * sends to api/Project SearchProjectByParas. The simulator's request journal lets tests check the
 * filters, page numbers and delete ids sent, and shownProjects reads the table back as names with
 * a star for ticked rows. A scripted modal host records every alert and answers the ones a test
 * registered. Search counts run from the start of each test, so every test tracks how many loads
 * it expects.
 */
#include "VLHistoryTestState.h"
#include "VLProjectSeed.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/VLConfiguration.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLCurrentRowMark.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"
#include "files/VLMoreFileViewController.h"
#include "home/VLTaskCellView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Service path and method whose journal entries count and show the page's searches.
const QString project = u"api/Project"_s;
const QString search = u"SearchProjectByParas"_s;

// Builds a language entry with the same text in both name fields; its number is what the language
// filters and the language columns use.
VLLanguage language(qint32 no, const QString &code, const QString &name)
{
    VLLanguage l;
    l.No = no;
    l.Code = code;
    l.ENName = name;
    l.Name = name;
    return l;
}

// The page in a window of its own, as the home window shows it.
struct ShownPage
{
    // The page is made with the window as parent and its view put in a vertical layout, so the
    // view fills the 1300x900 window.
    ShownPage()
    {
        window.resize(1300, 900);
        auto *layout = new QVBoxLayout(&window);
        page = new VLMoreFileViewController(&window);
        layout->addWidget(page->view());
    }
    QWidget window;
    VLMoreFileViewController *page = nullptr;
    VLMoreFileTableController *table() const { return page->tableController(); }
};

} // namespace

// m_fixture lives for the whole run. m_modal is remade in init, m_shown in open, and both are
// dropped in cleanup, so no page and no alert log carries over between tests.
class TestMoreFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<VLSimFixture> m_fixture;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<ShownPage> m_shown;

    VLSimulator &sim() { return m_fixture->sim(); }
    VLMoreFileViewController *page() { return m_shown->page; }
    VLMoreFileTableController *table() { return m_shown->table(); }

    // True while a progress overlay sits over the page view; a view without an overlay counts as
    // uncovered.
    bool covered() const
    {
        const ProgressOverlay *overlay = ProgressOverlay::overlayForView(m_shown->page->view());
        return overlay && overlay->isCovering();
    }
    // Waits until `loads` searches in all were answered and the page is uncovered.
    bool loaded(int loads)
    {
        // Waits for three things together: the search count must equal loads exactly, the last
        // search must carry a non-zero HTTP status, and the overlay must be gone. For example,
        // open waits for loaded(1), and a search click after that waits for loaded(2).
        return vlWaitUntil([&] {
            const std::optional<VLSimJournalEntry> last = sim().last(project, search);
            return sim().count(project, search) == loads && last && last->httpStatus != 0 && !covered();
        });
    }
    // Makes and shows a new page window; the test goes on only after the first search has been
    // answered and the page uncovered.
    void open()
    {
        m_shown = std::make_unique<ShownPage>();
        m_shown->window.show();
        QVERIFY(loaded(1));
    }
    // Parameters of the most recent search; it reads the last journal entry, so it is meant for
    // use after at least one search.
    QJsonObject lastSearch() { return sim().last(project, search)->params; }

    // The names on the page, top to bottom, with "*" for a ticked project.
    QStringList shownProjects()
    {
        QStringList names;
        for (int row = 0; row < table()->numberOfRowsInTableView(); ++row) {
            // Rows whose first cell is not a project cell, such as the task rows of an opened
            // project, are skipped.
            if (auto *cell = qobject_cast<VLProjectCellView *>(table()->cellAt(row, 0))) {
                // section takes everything after the first ". ", so the title's leading part up to
                // that separator is dropped.
                const QString title = cell->title().section(u". "_s, 1);
                names.append(cell->selectButton()->isChecked() ? title + u'*' : title);
            }
        }
        return names;
    }
    VLProjectCellView *projectCell(int position) // 1-based, as the user counts them
    {
        return qobject_cast<VLProjectCellView *>(table()->cellAt(position - 1, 0));
    }
    void tick(int position) { projectCell(position)->selectButton()->click(); }
    // Column 5 holds the row's operation buttons; row is 0-based here, unlike projectCell.
    VLOperationCellView *operations(int row) { return qobject_cast<VLOperationCellView *>(table()->cellAt(row, 5)); }
    // Finds the id by project name in the simulator store; gives an empty string when no project
    // matches.
    QString idOf(const QString &name)
    {
        for (const VLSimProject &p : m_fixture->store().projects.projects) {
            if (p.PName == name)
                return p.Id;
        }
        return {};
    }
    // Columns are keyed by their 1-based number as text, so text(row, 2) reads the column keyed
    // "3".
    QString text(int row, int column)
    {
        return table()->objectValueForTableColumn(QString::number(column + 1), row).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        VLMainDataModel *model = historySignedInModel();
        // System language 2, which the window tests' rows name English.
        model->appSetting()->setSystemLanguage(2);
        // Two languages share number 3: the table shows the last.
        model->updateLanguageList({language(1, u"en"_s, u"English"_s), language(2, u"zh"_s, u"Chinese"_s),
                                   language(3, u"ja"_s, u"Japanese"_s), language(3, u"ja-x"_s, u"Japanese (new)"_s)});
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
    }

    // Empties the store's projects, tasks and files and the request journal, so search counts
    // start from zero and each test seeds only what it needs. A new modal host drops earlier
    // alerts and answers.
    void init()
    {
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSimStore &store = m_fixture->store();
        store.projects.projects.clear();
        store.projects.tasks.clear();
        store.projects.files.clear();
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
    }

    void cleanup()
    {
        // The page window goes before the modal host.
        m_shown.reset();
        m_modal.reset();
    }

    // With 12 projects and a page size of 10, the first search asks for page 1. Ten rows show with
    // Project 12 on top, and the pager offers 2 pages.
    void firstShowLoadsPageOneWithItsPager()
    {
        vlSeedNumberedProjects(*m_fixture, 12);
        open();
        const QJsonObject sent = lastSearch();
        QCOMPARE(sent.value(u"Page"_s).toInt(), 1);
        QCOMPARE(sent.value(u"PageSize"_s).toInt(), 10);
        QCOMPARE(sent.value(u"ProjectType"_s).toInt(), 6);
        // The account must equal the simulator's demo account.
        QCOMPARE(sent.value(u"Account"_s).toString(), sim().options().demoAccount);
        QCOMPARE(sent.value(u"CompanyKey"_s).toString(), u"company-1"_s);
        QCOMPARE(sent.value(u"Seartxt"_s).toString(), QString());
        QCOMPARE(shownProjects().size(), 10);
        QCOMPARE(shownProjects().first(), u"Project 12"_s);
        QCOMPARE(page()->tabController()->pages(), 2);
        QCOMPARE(page()->tabController()->itemComboBox()->currentText(), u"10"_s);

        // Shown again (back from another page): loaded again.
        page()->view()->hide();
        page()->view()->show();
        QVERIFY(loaded(2));
    }

    // false scripts a refused reply, which must raise one alert. true injects the 1202 service
    // fault, about which the page must raise no alert.
    void failuresKeepTheRowsAndUncoverThePage_data()
    {
        QTest::addColumn<bool>("event");
        QTest::newRow("a refused search alerts") << false;
        QTest::newRow("an expired passport says nothing here") << true;
    }
    // Either way the three rows of the first load stay, and loaded(2) also needs the overlay gone.
    void failuresKeepTheRowsAndUncoverThePage()
    {
        QFETCH(bool, event);
        vlSeedNumberedProjects(*m_fixture, 3);
        open();
        if (event)
            sim().injectFault(project, search, VLSimFault::ServiceCode1202);
        else
            sim().script(project, search, VLSimReply::fail(4005, u"refused"_s));
        page()->searchButton()->click();
        QVERIFY(loaded(2));
        QCOMPARE(shownProjects().size(), 3);
        QCOMPARE(m_modal->alerts().size(), event ? 0 : 1);
    }

    // The end day goes out as the following day, so the whole end day is searched. In the Berlin
    // row the clocks go back that night, a 25-hour day, and the next calendar date is still
    // expected. With no end, no EndCreateDate key may be sent.
    void searchSendsTheFilters_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("sentStart");
        QTest::addColumn<QString>("sentEnd"); // "-": no EndCreateDate

        QTest::newRow("end day included")
            << QString() << u"2024-05-01"_s << u"2024-05-31"_s << u"2024-05-01"_s << u"2024-06-01"_s;
        QTest::newRow("clocks go back that night")
            << u"Europe/Berlin"_s << QString() << u"2024-10-27"_s << QString() << u"2024-10-28"_s;
        QTest::newRow("no end") << QString() << QString() << QString() << QString() << u"-"_s;
    }
    void searchSendsTheFilters()
    {
        QFETCH(QString, zone);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, sentStart);
        QFETCH(QString, sentEnd);
        // TZ changes the local clock for the C library, and tzset makes it reread the variable.
        // The saved value is put back once the search is answered.
        const QByteArray savedZone = qgetenv("TZ");
        if (!zone.isEmpty()) {
            qputenv("TZ", zone.toUtf8());
            tzset();
        }
        open();
        page()->fNameText()->setText(u"alpha"_s);
        // Source index 2 must send language number 2; the target stays on its first entry and
        // sends 0.
        page()->srcComboBox()->setCurrentIndex(2);
        page()->startDate()->setText(start);
        page()->endDate()->setText(end);
        page()->searchButton()->click();
        QVERIFY(loaded(2));
        if (!zone.isEmpty()) {
            qputenv("TZ", savedZone);
            tzset();
        }
        const QJsonObject sent = lastSearch();
        QCOMPARE(sent.value(u"Seartxt"_s).toString(), u"alpha"_s);
        QCOMPARE(sent.value(u"SrcLangNo"_s).toInt(), 2);
        QCOMPARE(sent.value(u"TgtLangNo"_s).toInt(), 0);
        QCOMPARE(sent.value(u"StartCreateDate"_s).toString(), sentStart);
        if (sentEnd == u"-"_s)
            QVERIFY(!sent.contains(u"EndCreateDate"_s));
        else
            QCOMPARE(sent.value(u"EndCreateDate"_s).toString(), sentEnd);
        QVERIFY(m_modal->alerts().isEmpty());
    }

    // Four projects around one day. A one-day range keeps the two created that day, one of them at
    // 23:30, and drops the day before and the one at 00:10 after. The name filter matches "report"
    // against "Report" regardless of case, and the target filter keeps only the project with
    // target number 3.
    void searchFindsByNameLanguagesAndDays()
    {
        const QDate may31(2024, 5, 31);
        // Each entry gives a name, a creation time, then the source and target language numbers;
        // only Letter has target 3.
        vlSeedProjects(*m_fixture,
                       {
                           {u"Report May 30"_s, QDateTime(may31.addDays(-1), QTime(9, 0)), 1, 2},
                           {u"Report May 31"_s, QDateTime(may31, QTime(23, 30)), 1, 2},
                           {u"Letter May 31"_s, QDateTime(may31, QTime(10, 0)), 2, 3},
                           {u"Report June 1"_s, QDateTime(may31.addDays(1), QTime(0, 10)), 1, 2},
                       });
        open();
        QCOMPARE(shownProjects().size(), 4);
        page()->startDate()->setText(u"2024-05-31"_s);
        page()->endDate()->setText(u"2024-05-31"_s);
        page()->searchButton()->click();
        QVERIFY(loaded(2));
        QCOMPARE(shownProjects(), (QStringList{u"Letter May 31"_s, u"Report May 31"_s}));

        page()->fNameText()->setText(u"report"_s);
        page()->searchButton()->click();
        QVERIFY(loaded(3));
        QCOMPARE(shownProjects(), QStringList{u"Report May 31"_s});

        // Clearing the name keeps the date range, so the language filter runs over the same day.
        page()->fNameText()->clear();
        page()->tgtComboBox()->setCurrentIndex(3); // the first "Japanese", number 3
        page()->searchButton()->click();
        QVERIFY(loaded(4));
        QCOMPARE(shownProjects(), QStringList{u"Letter May 31"_s});
        // The last language with that number names it.
        QCOMPARE(text(0, 2), u"Japanese (new)"_s);
    }

    // Choosing the same entry on both sides must raise the LanguageRepet alert and put the target
    // back to its first entry, number 0, keeping the source. The filters alone send no search;
    // only the search button does.
    void sameLanguageOnBothSidesIsRefused()
    {
        open();
        page()->srcComboBox()->setCurrentIndex(1);
        page()->tgtComboBox()->setCurrentIndex(1);
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"LanguageRepet"_s);
        QCOMPARE(page()->tgtComboBox()->currentIndex(), 0);
        QCOMPARE(page()->tgtNo(), 0);
        QCOMPARE(page()->srcNo(), 1);
        // The filters wait for the search.
        QCOMPARE(sim().count(project, search), 1);
        page()->searchButton()->click();
        QVERIFY(loaded(2));
        QCOMPARE(lastSearch().value(u"SrcLangNo"_s).toInt(), 1);
        QCOMPARE(lastSearch().value(u"TgtLangNo"_s).toInt(), 0);
        QCOMPARE(m_modal->alerts().size(), 1);
    }

    // Opening the start calendar on an empty field fills in today, and a press outside closes it.
    // A start picked after the end raises EndDateSize and empties the start, and an end picked
    // before the start empties the end in the same way. A valid end is written with no alert and
    // no search.
    void calendarFillsAndChecksTheRange()
    {
        open();
        // An empty field gets today when its calendar opens.
        page()->startButton()->click();
        QVERIFY(page()->isDatePickerShown());
        QCOMPARE(page()->startDate()->text(), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        // A press elsewhere closes it.
        QLineEdit *name = page()->fNameText();
        const QPoint at = name->mapTo(&m_shown->window, QPoint(5, 5));
        // Press and release go to the window handle at the name field, as a real press elsewhere
        // would.
        QTest::mousePress(m_shown->window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_shown->window.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(vlWaitUntil([&] { return !page()->isDatePickerShown(); }));

        page()->endDate()->setText(u"2024-05-10"_s);
        page()->startButton()->click();
        // Emitting the calendar's clicked signal picks a day without clicking a cell; the picker
        // must already be closed when the signal returns.
        Q_EMIT page()->datePicker()->clicked(QDate(2024, 5, 20));
        QVERIFY(!page()->isDatePickerShown());
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"EndDateSize"_s);
        QCOMPARE(page()->startDate()->text(), QString());
        QCOMPARE(page()->endDate()->text(), u"2024-05-10"_s);

        page()->startDate()->setText(u"2024-05-20"_s);
        page()->endButton()->click();
        Q_EMIT page()->datePicker()->clicked(QDate(2024, 5, 1));
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 2; }));
        QCOMPARE(page()->endDate()->text(), QString());
        QCOMPARE(page()->startDate()->text(), u"2024-05-20"_s);

        page()->endButton()->click();
        Q_EMIT page()->datePicker()->clicked(QDate(2024, 5, 25));
        QCOMPARE(page()->endDate()->text(), u"2024-05-25"_s);
        QCOMPARE(m_modal->alerts().size(), 2);
        QCOMPARE(sim().count(project, search), 1);
    }

    // Six projects, "Project 6" on top.
    void singleDeleteKeepsTicksWithTheirProjects_data()
    {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<int>("deleted"); // position on the page
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("shownAfter");

        QTest::newRow("tick 2 and 5, delete 3")
            << QList<int>{2, 5} << 3 << true << false
            << QStringList{u"Project 6"_s, u"Project 5*"_s, u"Project 3"_s, u"Project 2*"_s, u"Project 1"_s};
        QTest::newRow("tick 2 and 3, delete 2")
            << QList<int>{2, 3} << 2 << true << false
            << QStringList{u"Project 6"_s, u"Project 4*"_s, u"Project 3"_s, u"Project 2"_s, u"Project 1"_s};
        QTest::newRow("a failed delete changes no tick")
            << QList<int>{2, 3} << 2 << true << true << QStringList{u"Project 6"_s, u"Project 5*"_s, u"Project 4*"_s,
                                                                    u"Project 3"_s, u"Project 2"_s,  u"Project 1"_s};
        QTest::newRow("cancel") << QList<int>{2} << 3 << false << false
                                << QStringList{u"Project 6"_s, u"Project 5*"_s, u"Project 4"_s,
                                               u"Project 3"_s, u"Project 2"_s,  u"Project 1"_s};
    }
    void singleDeleteKeepsTicksWithTheirProjects()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(int, deleted);
        QFETCH(bool, answerOk);
        QFETCH(bool, fails);
        QFETCH(QStringList, shownAfter);
        vlSeedNumberedProjects(*m_fixture, 6);
        open();
        for (int position : ticks)
            tick(position);
        // Position p holds Project 7 - p, so deleting position 3 removes Project 4, and ticks at 2
        // and 5 are on Projects 5 and 2.
        const QString victim = idOf(u"Project %1"_s.arg(7 - deleted));
        if (fails)
            sim().script(project, u"RemoveProjectInfoByPId"_s, VLSimReply::fail(4005, u"refused"_s));
        // The first button confirms the delete question; the second declines it.
        m_modal->answerAlert(u"AlertConfirmDelect"_s,
                             answerOk ? VLModalResponse::FirstButton : VLModalResponse::SecondButton);
        operations(deleted - 1)->sButton()->click();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        if (!answerOk) {
            // Inverted wait with a short limit: no delete request may go out within it.
            QVERIFY(!vlWaitUntil([&] { return sim().count(project, u"RemoveProjectInfoByPId"_s) > 0; }, 100));
        } else {
            QVERIFY(vlWaitUntil([&] { return sim().count(project, u"RemoveProjectInfoByPId"_s) == 1; }));
            QCOMPARE(sim().last(project, u"RemoveProjectInfoByPId"_s)->params.value(u"Id"_s).toString(), victim);
            if (fails) {
                QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 2; }));
                // A failed delete raises a second alert and sends no new search.
                QVERIFY(!vlWaitUntil([&] { return sim().count(project, search) > 1; }, 100));
            } else {
                QVERIFY(loaded(2));
                QCOMPARE(lastSearch().value(u"Page"_s).toInt(), 1);
            }
        }
        QCOMPARE(shownProjects(), shownAfter);
    }

    // Ticks are set on page 1, then on page 2, before the batch delete. Only the ticks of the page
    // shown go out, here Projects 2 and 1 of page 2. Ticks on page 1 alone end in the
    // SelectProject alert with nothing sent.
    void batchDeletesTheTickedProjectsOfThePageShown_data()
    {
        QTest::addColumn<QList<int>>("ticksOnPage1");
        QTest::addColumn<QList<int>>("ticksOnPage2");
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<QStringList>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("secondAlert");

        QTest::newRow("ticks on both pages")
            << QList<int>{2} << QList<int>{1, 2} << true << QStringList{u"Project 2"_s, u"Project 1"_s} << QString();
        QTest::newRow("ticks on page 1 only")
            << QList<int>{1, 2} << QList<int>{} << true << QStringList{} << u"SelectProject"_s;
        QTest::newRow("cancel") << QList<int>{} << QList<int>{1} << false << QStringList{} << QString();
    }
    void batchDeletesTheTickedProjectsOfThePageShown()
    {
        QFETCH(QList<int>, ticksOnPage1);
        QFETCH(QList<int>, ticksOnPage2);
        QFETCH(bool, answerOk);
        QFETCH(QStringList, sent);
        QFETCH(QString, secondAlert);
        vlSeedNumberedProjects(*m_fixture, 12);
        open();
        for (int position : ticksOnPage1)
            tick(position);
        page()->tabController()->pageButtons().constFirst()->click(); // the rightmost: page 2
        QVERIFY(loaded(2));
        QCOMPARE(lastSearch().value(u"Page"_s).toInt(), 2);
        // Twelve projects at ten per page leave two on page 2.
        QCOMPARE(shownProjects().size(), 2);
        for (int position : ticksOnPage2)
            tick(position);
        QStringList ids;
        for (const QString &name : sent)
            ids.append(idOf(name));
        m_modal->answerAlert(u"AlertConfirmDelect"_s,
                             answerOk ? VLModalResponse::FirstButton : VLModalResponse::SecondButton);
        page()->batchDeleteButton()->click();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        if (!secondAlert.isEmpty()) {
            QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 2; }));
            QCOMPARE(m_modal->lastAlert().request.scriptKey(), secondAlert);
        }
        if (sent.isEmpty()) {
            QVERIFY(!vlWaitUntil([&] { return sim().count(project, u"RemoveProjectList"_s) > 0; }, 100));
            QCOMPARE(m_fixture->store().projects.projects.size(), 12u);
            return;
        }
        QVERIFY(vlWaitUntil([&] { return sim().count(project, u"RemoveProjectList"_s) == 1; }));
        QStringList got;
        for (const QJsonValue &id : sim().last(project, u"RemoveProjectList"_s)->params.value(u"Ids"_s).toArray())
            got.append(id.toString());
        QCOMPARE(got, ids);
        // The page was emptied: back to page 1, where no tick is left.
        QVERIFY(loaded(3));
        QCOMPARE(lastSearch().value(u"Page"_s).toInt(), 1);
        // Two of twelve deleted leaves ten, which fill the single page 1 that the list returns to.
        QCOMPARE(vlStoredProjectNames(*m_fixture).size(), 10);
        QVERIFY(shownProjects().contains(u"Project 11"_s));
        QCOMPARE(page()->tabController()->pages(), 1);
    }

    // An end before the start, and text that is not a yyyy-MM-dd day, each raise their alert
    // before any search. A one-day range searches with the end sent as the following day.
    void typedDatesAreJudgedBeforeTheSearch_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("alert");
        QTest::newRow("end before start") << u"2024-06-01"_s << u"2024-05-01"_s << u"EndDateSize"_s;
        QTest::newRow("a word for a start") << u"yesterday"_s << QString() << u"DateFormatError"_s;
        QTest::newRow("no such day") << QString() << u"2026-13-45"_s << u"DateFormatError"_s;
        QTest::newRow("one day") << u"2024-05-01"_s << u"2024-05-01"_s << QString();
    }
    void typedDatesAreJudgedBeforeTheSearch()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, alert);
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        // Each field is clicked through VLUserInput and awaited until it has focus, then the text
        // is typed in.
        for (const auto &[field, text] : {std::pair{page()->startDate(), start}, std::pair{page()->endDate(), end}}) {
            VLUserInput::click(field);
            QVERIFY(vlWaitUntil([field] { return field->hasFocus(); }));
            VLUserInput::type(text);
        }
        VLUserInput::click(page()->searchButton());
        if (alert.isEmpty()) {
            QVERIFY(loaded(2));
            QCOMPARE(lastSearch().value(u"StartCreateDate"_s).toString(), start);
            // An end equal to the start goes out as the following day.
            QCOMPARE(lastSearch().value(u"EndCreateDate"_s).toString(), u"2024-05-02"_s);
            QVERIFY(m_modal->alerts().isEmpty());
            return;
        }
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), alert);
        QVERIFY(!m_modal->lastAlert().request.messageText.isEmpty());
        // Nothing went out, the page is not left covered, and the fields keep what was typed.
        QVERIFY(!vlWaitUntil([&] { return sim().count(project, search) > 1; }, 100));
        QVERIFY(!covered());
        QCOMPARE(page()->startDate()->text(), start);
        QCOMPARE(page()->endDate()->text(), end);
    }

    // The server never answers a search, so the page's own time-out must end the wait. The test
    // expects the -1001 alert and the overlay gone.
    void aSilentServerIsGivenUpOn()
    {
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        // Only the page's own short time-out can end the wait.
        VLConfiguration &configuration = VLConfiguration::current();
        // The configuration is copied, then restored before any check can fail, so later tests
        // never run with the shortened time-outs.
        const VLConfiguration kept = configuration;
        configuration.timeoutInterval = 600;
        configuration.startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;
        sim().injectFault(project, search, VLSimFault::NoAnswer);
        VLUserInput::click(page()->searchButton());
        const bool told = vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); });
        configuration = kept;
        QVERIFY(told);
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"-1001"_s);
        QVERIFY(!covered());
    }

    // A delete given up on may or may not have happened: the connection is closed before the
    // time-out alert shows, and once it closes the list shows what the server holds.
    void aDeleteGivenUpOnShowsWhatTheServerHolds_data()
    {
        QTest::addColumn<bool>("serverDeleted");
        QTest::newRow("the server deleted it") << true;
        QTest::newRow("the server did not") << false;
    }
    // Either the delete's answer is held back or the delete never answers; in both cases the
    // client gives up. While the time-out alert is up, the delete request must already be closed
    // by the client and only the first search sent. Afterwards the list is reloaded and shows the
    // store as the server left it.
    void aDeleteGivenUpOnShowsWhatTheServerHolds()
    {
        QFETCH(bool, serverDeleted);
        const QString remove = u"RemoveProjectInfoByPId"_s;
        vlSeedNumberedProjects(*m_fixture, 3);
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLConfiguration &configuration = VLConfiguration::current();
        const VLConfiguration kept = configuration;
        configuration.timeoutInterval = 600;
        configuration.startupTimeoutInterval = vlScaledSeconds(0.3);
        if (serverDeleted)
            sim().hold(project, remove); // deleted at once, the answer kept back
        else
            sim().injectFault(project, remove, VLSimFault::NoAnswer);
        bool closedFirst = false;
        int loadsUnderAlert = -1;
        m_modal->setDuringModal([&] {
            if (m_modal->alerts().size() != 1)
                return; // the question before the delete
            closedFirst = vlWaitUntil(
                [&] {
                    const std::optional<VLSimJournalEntry> entry = sim().last(project, remove);
                    return entry && entry->closedByClient;
                },
                2000);
            // Counted while the time-out alert is up; 1 means no reload has gone out yet.
            loadsUnderAlert = sim().count(project, search);
        });
        m_modal->answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
        QVERIFY(VLUserInput::clickWhenShown(operations(0)->sButton()));
        const bool told = vlWaitUntil([&] { return m_modal->alerts().size() == 2; }, 5000);
        // Time-outs and the modal hook are restored before the checks.
        configuration = kept;
        m_modal->setDuringModal({});
        QVERIFY(told);
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"-1001"_s);
        QVERIFY(closedFirst);
        QCOMPARE(loadsUnderAlert, 1);
        QVERIFY(loaded(2));
        QCOMPARE(shownProjects(),
                 serverDeleted ? QStringList({u"Project 2"_s, u"Project 1"_s})
                               : QStringList({u"Project 3"_s, u"Project 2"_s, u"Project 1"_s}));
        // Lets the held answer go, so nothing stays pending in the simulator.
        sim().release(project, remove);
    }

    // One tick on page 1 and one on page 2. The batch sends only page 2's single id, and
    // afterwards the page-1 tick is gone as well, so a second batch on page 1 gets the
    // SelectProject alert and sends nothing.
    void batchDeleteClearsEveryTick()
    {
        vlSeedNumberedProjects(*m_fixture, 12);
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLUserInput::click(projectCell(1)->selectButton());
        QCOMPARE(shownProjects().constFirst(), u"Project 12*"_s);
        VLUserInput::click(page()->tabController()->pageButtons().constFirst()); // page 2
        QVERIFY(loaded(2));
        VLUserInput::click(projectCell(1)->selectButton());
        m_modal->answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
        VLUserInput::click(page()->batchDeleteButton());
        QVERIFY(vlWaitUntil([&] { return sim().count(project, u"RemoveProjectList"_s) == 1; }));
        QCOMPARE(sim().last(project, u"RemoveProjectList"_s)->params.value(u"Ids"_s).toArray().size(), 1);
        QVERIFY(loaded(3));
        // The tick of page 1 went with the batch: back there nothing shows ticked, and a second
        // batch deletes nothing.
        QPushButton *first = nullptr;
        // Page 1 is found by its caption, because the first page button is page 2.
        for (QPushButton *button : page()->tabController()->pageButtons()) {
            if (button->text() == u"1"_s)
                first = button;
        }
        QVERIFY(first);
        VLUserInput::click(first);
        QVERIFY(loaded(4));
        QCOMPARE(lastSearch().value(u"Page"_s).toInt(), 1);
        QVERIFY(!shownProjects().join(u',').contains(u'*'));
        VLUserInput::click(page()->batchDeleteButton());
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 3; }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"SelectProject"_s);
        QCOMPARE(sim().count(project, u"RemoveProjectList"_s), 1);
    }

    // The table by keys: Tab reaches it and its first row is framed at once, the arrows move the
    // frame, Space ticks the framed project, Delete asks about it by its name and deletes that
    // one; Tab and Shift+Tab leave the table for the controls around it (the pager among them),
    // never walking its cells or its boxes.
    void tableByKeys()
    {
        vlSeedNumberedProjects(*m_fixture, 12);
        open();
        QVERIFY(VLUserInput::showWindow(&m_shown->window));
        VLOnlyPopulateTableView *view = table()->tableView();
        auto *mark = view->viewport()->findChild<VLCurrentRowMark *>();
        QVERIFY(mark);
        const auto focus = [] { return QApplication::focusWidget(); };
        VLUserInput::click(page()->fNameText());
        // Tabs forward from the name field at most 30 times until the table has focus.
        for (int tabs = 0; tabs < 30 && focus() != view; ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(focus(), view);
        QVERIFY(vlWaitUntil([&] { return mark->shownRow() == 0; }));
        VLUserInput::key(Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 1);
        QVERIFY(vlWaitUntil([&] { return mark->shownRow() == 1; }));
        VLUserInput::key(Qt::Key_Space);
        QVERIFY(projectCell(2)->selectButton()->isChecked());
        // Name and id are read before the delete, because the rows change when the list reloads.
        const QString name = projectCell(2)->title().section(u". "_s, 1);
        const QString id = projectCell(2)->identity().projectId;
        m_modal->answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
        VLUserInput::key(Qt::Key_Delete);
        QVERIFY(vlWaitUntil([&] { return sim().count(project, u"RemoveProjectInfoByPId"_s) == 1; }));
        QCOMPARE(m_modal->lastAlert().request.informativeText, name);
        QCOMPARE(sim().last(project, u"RemoveProjectInfoByPId"_s)->params.value(u"Id"_s).toString(), id);
        QVERIFY(loaded(2));

        bool reachedPager = false;
        bool intoCells = false;
        QWidget *pager = page()->tabController()->view();
        // Forty Tabs forward, then twenty Shift+Tabs back. After each key the loop notes whether
        // focus is inside the pager and whether it ever landed on a child of the table other than
        // the table itself.
        for (int tabs = 0; tabs < 60; ++tabs) {
            VLUserInput::key(tabs < 40 ? Qt::Key_Tab : Qt::Key_Backtab,
                             tabs < 40 ? Qt::KeyboardModifiers() : Qt::ShiftModifier);
            reachedPager = reachedPager || (pager && pager->isAncestorOf(focus()));
            intoCells = intoCells || (focus() != view && view->isAncestorOf(focus()));
        }
        QVERIFY(reachedPager);
        QVERIFY(!intoCells);
    }

    // 21 projects with page 3 holding one: deleting it empties page 3, so page 2 is reloaded and
    // 20 projects make 2 pages. A single project deleted leaves a pager with 0 pages. With 11
    // projects, a delete on page 1 leaves 10, one page.
    void deleteRecoversThePage_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("onPage");
        QTest::addColumn<int>("reloadedPage");
        QTest::addColumn<int>("pagesAfter");

        QTest::newRow("last page of three held one") << 21 << 3 << 2 << 2;
        QTest::newRow("the only page held one") << 1 << 1 << 1 << 0;
        QTest::newRow("a changed count") << 11 << 1 << 1 << 1;
    }
    void deleteRecoversThePage()
    {
        QFETCH(int, projects);
        QFETCH(int, onPage);
        QFETCH(int, reloadedPage);
        QFETCH(int, pagesAfter);
        vlSeedNumberedProjects(*m_fixture, projects);
        open();
        int loads = 1;
        if (onPage != 1) {
            // Asks for that page directly with ten rows per page.
            page()->getProjectWith(page()->tabController(), onPage, 10);
            QVERIFY(loaded(++loads));
        }
        VLSelectTabController *pagerBefore = page()->tabController();
        operations(0)->sButton()->click();
        QVERIFY(vlWaitUntil([&] { return sim().count(project, u"RemoveProjectInfoByPId"_s) == 1; }));
        QVERIFY(loaded(++loads));
        QCOMPARE(lastSearch().value(u"Page"_s).toInt(), reloadedPage);
        QCOMPARE(page()->currentPage(), reloadedPage);
        // The pager must be a new object after the reload, with the reloaded page selected
        // whenever it has pages.
        QVERIFY(page()->tabController() != pagerBefore);
        QCOMPARE(page()->tabController()->pages(), pagesAfter);
        if (pagesAfter > 0)
            QCOMPARE(page()->tabController()->selectIndex(), reloadedPage);
    }

    // Another device's delete shrinks 21 projects to 11, two pages. Asking for page 3 again must
    // lead to a further search for page 2, the new last page, which holds Project 11 alone.
    void aPagePastTheNewLastLoadsTheLast()
    {
        vlSeedNumberedProjects(*m_fixture, 21);
        open();
        page()->getProjectWith(page()->tabController(), 3, 10);
        QVERIFY(loaded(2));
        // Another device deletes ten projects; the user asks for page 3 again.
        auto &stored = m_fixture->store().projects.projects;
        // Removes the first ten stored entries straight from the store, with no request through
        // the page.
        stored.erase(stored.begin(), stored.begin() + 10);
        page()->getProjectWith(page()->tabController(), 3, 10);
        QVERIFY(loaded(4));
        QCOMPARE(lastSearch().value(u"Page"_s).toInt(), 2);
        QCOMPARE(page()->tabController()->pages(), 2);
        QCOMPARE(page()->tabController()->selectIndex(), 2);
        QCOMPARE(shownProjects(), QStringList{u"Project 11"_s});
    }

    void rowsShowWhatTheProjectHolds()
    {
        // Source number 99 is not in the language list, so that row's language column reads empty.
        // A project without tasks shows the no-task text in three columns and disables its f
        // button.
        vlSeedProjects(*m_fixture,
                       {{u"Empty"_s, QDateTime::currentDateTime(), 1, 2, {}},
                        {u"Unknown language"_s, QDateTime::currentDateTime(), 99, 2, {u""_s, u"b.txt"_s}}});
        open();
        const QString noTask = table()->localizedStringForKey(u"TaskStateFalse"_s);
        // Row 0: the newest, two tasks; row 1: no tasks.
        QCOMPARE(text(0, 1), QString());
        QCOMPARE(text(0, 2), u"Chinese"_s);
        QCOMPARE(text(1, 1), noTask);
        QCOMPARE(text(1, 2), noTask);
        QCOMPARE(text(1, 4), noTask);
        QVERIFY(!text(1, 3).isEmpty());
        QVERIFY(!operations(1)->fButton()->isEnabled());
        QVERIFY(operations(0)->fButton()->isEnabled());

        // Clicking the title opens the project: its task rows follow it, and the other project
        // moves down to row 3.
        projectCell(1)->titleLabel()->click();
        QVERIFY(vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(table()->cellAt(1, 0)); }));
        auto *nameless = qobject_cast<VLTaskCellView *>(table()->cellAt(1, 0));
        QVERIFY(nameless);
        // A task with an empty name gets a fixed title instead of its file name.
        QCOMPARE(nameless->title(), u"文件为空"_s);
        QCOMPARE(qobject_cast<VLTaskCellView *>(table()->cellAt(2, 0))->title(), u"b.txt"_s);
        QVERIFY(operations(1)->isTaskCell());
        QVERIFY(qobject_cast<VLProjectCellView *>(table()->cellAt(3, 0)));
        // Every reply closes the project.
        page()->searchButton()->click();
        QVERIFY(loaded(2));
        // After the reload only the two project rows remain.
        QCOMPARE(table()->numberOfRowsInTableView(), 2);
    }

    // Opening a task's edit page hides the list. clearSubViewControllers must drop the edit
    // controller, which is awaited through its QPointer, and the list view must stay hidden.
    void theEditingPageGoesBeforeAPageSwitch()
    {
        vlSeedNumberedProjects(*m_fixture, 1);
        open();
        projectCell(1)->titleLabel()->click();
        QVERIFY(vlWaitUntil([&] { return operations(1) && operations(1)->isTaskCell(); }));
        operations(1)->sButton()->click();
        QVERIFY(vlWaitUntil([&] { return page()->editTaskController(); }));
        QPointer<VLEditTaskViewController> editing = page()->editTaskController();
        QVERIFY(editing->view()->isVisible());
        QVERIFY(!page()->view()->isVisible());
        QCOMPARE(editing->tFile().TaskInfo->TaskName, u"file 1.txt"_s);
        // The home window asks before it shows another page.
        page()->clearSubViewControllers();
        QVERIFY(!page()->editTaskController());
        QVERIFY(vlWaitUntil([&] { return !editing; }));
        QVERIFY(!page()->view()->isVisible());
    }

    // 300 tasks under one project make 301 rows, and every one of them must stay 60 pixels high.
    void manyTasksKeepEveryRowSixtyHigh()
    {
        QStringList tasks;
        for (int i = 0; i < 300; ++i)
            tasks.append(u"part %1.txt"_s.arg(i));
        vlSeedProjects(*m_fixture, {{u"Big"_s, QDateTime::currentDateTime(), 1, 2, tasks}});
        open();
        projectCell(1)->titleLabel()->click();
        QVERIFY(vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(table()->cellAt(1, 0)); }));
        QCOMPARE(table()->numberOfRowsInTableView(), 301);
        for (int row = 0; row < 301; ++row)
            QCOMPARE(table()->tableView()->rowHeight(row), 60);
    }
};

// QTEST_MAIN makes the QApplication that the page widgets need, then runs the slots of this class.
QTEST_MAIN(TestMoreFiles)
#include "tst_more_files.moc"
