/*
 * Tests a pager that shows up to five numbered page buttons, along with previous, next and go-to
 * controls, a page-size box and a page-count label. It tells its delegate when a page or a page
 * size is chosen. RecordingHost keeps every delegate call as a Call, so tests compare the whole
 * sequence. The helpers read the buttons back as page numbers and find controls by tag. Tests set
 * the page count and the delegate before view(), drive clicks, then check the selected page, the
 * window of shown pages, the checked button and what the host heard. rebuildPager swaps a new
 * pager into the old one's slot, and RecordingPage shows VLPagerHost turning both delegate calls
 * into reloadPage.
 */
#include "home/pager/VLPagerHost.h"
#include "home/pager/VLSelectTabController.h"

#include "VLFreshModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records one delegate call with its arguments. The defaulted == lets tests compare whole call
// lists.
struct Call
{
    enum Kind { Page, PageSize } kind;
    qint64 page;
    qint64 pageSize;
    bool operator==(const Call &) const = default;
};

// A delegate that stores every call it gets, in order, whether a page choice or a page-size
// choice.
class RecordingHost final : public VLSelectTabControllerDelegate
{
public:
    void getProjectWith(VLSelectTabController *, qint64 page, qint64 pageSize) override
    {
        calls.append({Call::Page, page, pageSize});
    }
    void onSelectNewPageSizeWith(VLSelectTabController *, qint64 page, qint64 pageSize) override
    {
        calls.append({Call::PageSize, page, pageSize});
    }
    QList<Call> calls;
};

// Pages of the numbered buttons from left to right, and the one switched on.
QList<qint64> shownPages(const VLSelectTabController &pager)
{
    QList<qint64> pages;
    // pageButtons() lists the rightmost button first, so prepending gives left-to-right order.
    // hiddenGoto relies on the same order when it takes constLast() as the leftmost button.
    for (QPushButton *button : pager.pageButtons())
        pages.prepend(button->text().toLongLong());
    return pages;
}

qint64 checkedPage(const VLSelectTabController &pager)
{
    // Returns the page of the single checked button, or 0 if none is checked. It returns -1 when
    // two are checked, when the checked one is enabled, or when any other is disabled. A match
    // therefore means the selected button alone is checked and disabled.
    qint64 checked = 0;
    for (QPushButton *button : pager.pageButtons()) {
        if (button->isChecked()) {
            if (checked || button->isEnabled())
                return -1;
            checked = button->text().toLongLong();
        } else if (!button->isEnabled()) {
            return -1;
        }
    }
    return checked;
}

QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> pages;
    for (qint64 page = from; page <= to; ++page)
        pages.append(page);
    return pages;
}

// Finds a control by its tag, or returns null. The tests use 110 for previous, 120 for next and
// 130 for go to.
QPushButton *control(const VLSelectTabController &pager, qint64 tag)
{
    for (QPushButton *button : pager.controlArr()) {
        if (VLSelectTabController::tagOf(button) == tag)
            return button;
    }
    return nullptr;
}

// Finds the numbered button showing a page, or returns null when that page is outside the window.
QPushButton *pageButton(const VLSelectTabController &pager, qint64 page)
{
    for (QPushButton *button : pager.pageButtons()) {
        if (button->text().toLongLong() == page)
            return button;
    }
    return nullptr;
}

// A page on the shared pager hosting: it records the one reload the pager's calls become.
class RecordingPage final : public VLPagerHost
{
public:
    using VLPagerHost::dropPager;
    using VLPagerHost::pagerRecordCount;
    using VLPagerHost::rebuildPager;
    using VLPagerHost::selectedPage;
    struct Reload
    {
        qint64 page;
        qint64 pageSize;
        bool newSize;
        bool operator==(const Reload &) const = default;
    };
    QList<Reload> reloads;

protected:
    // Records the call instead of reloading anything, so tests see the single reload each pager
    // call turns into.
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override { reloads.append({page, pageSize, newSize}); }
};

} // namespace

class tst_pager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole class. pageCount checks the English count label under this setting.
    void initTestCase() { freshModel()->appSetting()->setSystemLanguage(2); }
    void pageCount_data();
    void pageCount();
    void moves_data();
    void moves();
    void threePagesNeverSlide();
    void endsCallNothing();
    void pagesAboveOneHundredAreNumbers();
    void hiddenGoto();
    void pageSizeBox();
    void zeroPagesTakesEveryCall();
    void rebuild_data();
    void rebuild();
    void rebuildTakesTheOldPlace();
    void pageHostsItsPager();
};

void tst_pager::pageCount_data()
{
    QTest::addColumn<qint64>("records");
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<qint64>("pages");
    QTest::newRow("none") << qint64(0) << qint64(10) << qint64(0);
    QTest::newRow("one") << qint64(1) << qint64(10) << qint64(1);
    // Below 10000 records the rows expect rounding up: 9999 at 15 gives 667. From 10000 up they
    // expect a count of 10000 rounded down: 10000 at 15 gives 666, and 50000 at 5 gives 2000.
    // Negative records give 0 pages.
    QTest::newRow("9999 at 10") << qint64(9999) << qint64(10) << qint64(1000);
    QTest::newRow("10000 at 10") << qint64(10000) << qint64(10) << qint64(1000);
    QTest::newRow("10000 at 15") << qint64(10000) << qint64(15) << qint64(666);
    QTest::newRow("9999 at 15") << qint64(9999) << qint64(15) << qint64(667);
    QTest::newRow("50000 at 5") << qint64(50000) << qint64(5) << qint64(2000);
    QTest::newRow("10000 at 20") << qint64(10000) << qint64(20) << qint64(500);
    QTest::newRow("negative") << qint64(-1) << qint64(10) << qint64(0);
}

void tst_pager::pageCount()
{
    QFETCH(qint64, records);
    QFETCH(qint64, pageSize);
    QFETCH(qint64, pages);
    VLSelectTabController pager;
    pager.calculatePagesWithPageSize(pageSize, records);
    QCOMPARE(pager.pages(), pages);
    pager.view();
    // There are at most five numbered buttons, and a page-size box only when there is at least one
    // page.
    QCOMPARE(pager.pageButtons().size(), qMin<qsizetype>(pages, 5));
    QCOMPARE(pager.itemComboBox() != nullptr, pages > 0);
    if (pages == 1) {
        QCOMPARE(shownPages(pager), QList<qint64>{1});
        QCOMPARE(checkedPage(pager), 1);
    }
    if (pages > 0)
        QCOMPARE(pager.pageCountLabel()->text(), QStringLiteral("Total %1 pages").arg(pages));
}

// Steps over 20 pages from page 1: "next", "previous", "page N" or "goto TEXT".
void tst_pager::moves_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qint64>("selected");
    QTest::addColumn<QList<qint64>>("buttons");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<qint64>>("hostPages");
    // Over 20 pages, next from 2 to 3 slides 1-5 to 2-6. Clicking button 5 starts the window at
    // 5-9. Going to 18 or 25 ends it at 16-20, with 25 clamped to 20 and written back to the
    // field, while going to 2 gives 1-5.
    QTest::newRow("next") << QStringList{QStringLiteral("next")} << qint64(2) << range(1, 5) << QStringLiteral("1")
                          << QList<qint64>{2};
    QTest::newRow("next next") << QStringList{QStringLiteral("next"), QStringLiteral("next")} << qint64(3)
                               << range(2, 6) << QStringLiteral("1") << QList<qint64>{2, 3};
    QTest::newRow("next next previous") << QStringList{QStringLiteral("next"), QStringLiteral("next"),
                                                       QStringLiteral("previous")}
                                        << qint64(2) << range(1, 5) << QStringLiteral("1") << QList<qint64>{2, 3, 2};
    QTest::newRow("button 5") << QStringList{QStringLiteral("page 5")} << qint64(5) << range(5, 9)
                              << QStringLiteral("1") << QList<qint64>{5};
    QTest::newRow("go to 18") << QStringList{QStringLiteral("goto 18")} << qint64(18) << range(16, 20)
                              << QStringLiteral("18") << QList<qint64>{18};
    QTest::newRow("go to 25") << QStringList{QStringLiteral("goto 25")} << qint64(20) << range(16, 20)
                              << QStringLiteral("20") << QList<qint64>{20};
    // Going to 0, going to an empty field, and going to the page already shown all land on a page
    // and still ask the host.
    QTest::newRow("go to 0") << QStringList{QStringLiteral("goto 0")} << qint64(1) << range(1, 5) << QStringLiteral("1")
                             << QList<qint64>{1};
    QTest::newRow("go to empty") << QStringList{QStringLiteral("page 5"), QStringLiteral("goto ")} << qint64(1)
                                 << range(1, 5) << QStringLiteral("1") << QList<qint64>{5, 1};
    QTest::newRow("go to 2 from 16-20") << QStringList{QStringLiteral("goto 20"), QStringLiteral("goto 2")} << qint64(2)
                                        << range(1, 5) << QStringLiteral("2") << QList<qint64>{20, 2};
    // Next on the last page asks the host nothing.
    QTest::newRow("next at the end") << QStringList{QStringLiteral("goto 20"), QStringLiteral("next")} << qint64(20)
                                     << range(16, 20) << QStringLiteral("20") << QList<qint64>{20};
    QTest::newRow("go to the page shown")
        << QStringList{QStringLiteral("goto 1")} << qint64(1) << range(1, 5) << QStringLiteral("1") << QList<qint64>{1};
}

void tst_pager::moves()
{
    QFETCH(QStringList, steps);
    QFETCH(qint64, selected);
    QFETCH(QList<qint64>, buttons);
    QFETCH(QString, field);
    QFETCH(QList<qint64>, hostPages);
    RecordingHost host;
    VLSelectTabController pager;
    // Twenty pages at the default page size, which every call must carry as 10.
    pager.setPages(20);
    pager.setDelegate(&host);
    pager.view();
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("next")) {
            control(pager, 120)->click();
        } else if (step == QLatin1String("previous")) {
            control(pager, 110)->click();
        } else if (step.startsWith(QLatin1String("page "))) {
            pageButton(pager, step.mid(5).toLongLong())->click();
        } else {
            // The go-to field is filled before go-to is clicked. mid(5) drops "goto ", leaving an
            // empty string for the bare step.
            pager.pageLabel()->setText(step.mid(5));
            control(pager, 130)->click();
        }
    }
    QCOMPARE(pager.selectIndex(), selected);
    QCOMPARE(shownPages(pager), buttons);
    QCOMPARE(checkedPage(pager), selected);
    QCOMPARE(pager.minIndex(), buttons.constFirst());
    QCOMPARE(pager.maxIndex(), buttons.constLast());
    QCOMPARE(pager.pageLabel()->text(), field);
    QList<qint64> asked;
    for (const Call &call : std::as_const(host.calls)) {
        QCOMPARE(call.kind, Call::Page);
        QCOMPARE(call.pageSize, qint64(10));
        asked.append(call.page);
    }
    QCOMPARE(asked, hostPages);
}

void tst_pager::threePagesNeverSlide()
{
    RecordingHost host;
    VLSelectTabController pager;
    // 25 records at 10 give 3 pages, all shown. No move, direct buttonAction or
    // moveSelectPageWithIndex shifts that window, and the checked button follows the selection.
    pager.calculatePagesWithPageSize(10, 25);
    pager.setDelegate(&host);
    pager.view();
    QCOMPARE(shownPages(pager), range(1, 3));
    for (const char *step : {"120", "120", "page 1", "130", "110", "page 3"}) {
        if (qstrcmp(step, "page 1") == 0)
            pageButton(pager, 1)->click();
        else if (qstrcmp(step, "page 3") == 0)
            pageButton(pager, 3)->click();
        else
            pager.buttonAction(control(pager, QByteArray(step).toLongLong()));
        QCOMPARE(shownPages(pager), range(1, 3));
        QCOMPARE(checkedPage(pager), pager.selectIndex());
    }
    pager.moveSelectPageWithIndex(3, 2);
    QCOMPARE(shownPages(pager), range(1, 3));
}

void tst_pager::endsCallNothing()
{
    RecordingHost host;
    VLSelectTabController pager;
    // With a single page, previous and next do nothing and report nothing.
    pager.calculatePagesWithPageSize(10, 1);
    pager.setDelegate(&host);
    pager.view();
    control(pager, 110)->click();
    control(pager, 120)->click();
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(pager.selectIndex(), qint64(1));
    QCOMPARE(checkedPage(pager), 1);

    VLSelectTabController many;
    many.setPages(7);
    many.setDelegate(&host);
    many.view();
    // Going to 7 reports once. Next from the last page adds no call, and the window ends at 3-7.
    many.pageLabel()->setText(QStringLiteral("7"));
    control(many, 130)->click();
    QCOMPARE(host.calls.size(), 1);
    control(many, 120)->click();
    QCOMPARE(host.calls.size(), 1);
    QCOMPARE(shownPages(many), range(3, 7));
}

// A numbered button of page 110, 120 or 130 selects its page; it is not previous, next or go to.
void tst_pager::pagesAboveOneHundredAreNumbers()
{
    RecordingHost host;
    VLSelectTabController pager;
    pager.setPages(1000);
    pager.setDelegate(&host);
    pager.view();
    for (qint64 page : {110, 120, 130}) {
        // Buttons page-4 … page, page-2 selected.
        pager.moveSelectPageWithIndex(page - 2, page - 4 - pager.minIndex());
        QCOMPARE(shownPages(pager), range(page - 4, page));
        // A page button whose number equals a control tag must still select its page.
        pageButton(pager, page)->click();
        QCOMPARE(pager.selectIndex(), page);
        QCOMPARE(host.calls.constLast(), (Call{Call::Page, page, 10}));
        QCOMPARE(checkedPage(pager), page);
    }
}

void tst_pager::hiddenGoto()
{
    RecordingHost host;
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    VLSelectTabController pager;
    pager.setPages(20);
    // Hiding go-to hides the controls, the page-size box and both labels, but leaves the numbered
    // buttons.
    pager.setIsHiddenGoto(true);
    pager.setDelegate(&host);
    layout->addWidget(pager.view());
    window.show();
    const QPoint firstButtonPlace = pager.pageButtons().constLast()->pos();
    for (QPushButton *button : pager.controlArr())
        QVERIFY(!button->isVisible());
    QVERIFY(!pager.itemComboBox()->isVisible());
    QVERIFY(!pager.pageLabel()->isVisible());
    QVERIFY(!pager.pageCountLabel()->isVisible());
    for (QPushButton *button : pager.pageButtons())
        QVERIFY(button->isVisible());
    pageButton(pager, 4)->click();
    QCOMPARE(host.calls, (QList<Call>{{Call::Page, 4, 10}}));
    QCOMPARE(shownPages(pager), range(4, 8));
    // After clicking 4 the window is 4-8, and the leftmost button keeps its position.
    QVERIFY(pager.pageButtons().constLast()->pos() == firstButtonPlace);
}

void tst_pager::pageSizeBox()
{
    RecordingHost host;
    VLSelectTabController pager;
    pager.setPages(20);
    pager.setDelegate(&host);
    pager.view();
    QComboBox *box = pager.itemComboBox();
    QCOMPARE(pager.comboboxArray(),
             (QStringList{QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")}));
    QCOMPARE(box->currentText(), QStringLiteral("10"));
    pageButton(pager, 3)->click();
    // Page 3 stays selected, so the size reports can be checked to carry it.
    host.calls.clear();

    // Closed with the size already chosen: the host is told all the same.
    Q_EMIT box->activated(1);
    // Closed without a choice.
    pager.comboBoxWillDismiss(-1);
    // Changed by the program: no choice of the user.
    box->setCurrentIndex(3);
    Q_EMIT box->activated(3);
    // Only the two activations report, each with page 3. The new size then sticks, so next asks
    // for page 4 at size 20.
    QCOMPARE(host.calls, (QList<Call>{{Call::PageSize, 3, 10}, {Call::PageSize, 3, 20}}));
    pager.buttonAction(control(pager, 120));
    QCOMPARE(host.calls.constLast(), (Call{Call::Page, 4, 20}));
}

void tst_pager::zeroPagesTakesEveryCall()
{
    RecordingHost host;
    VLSelectTabController pager;
    pager.calculatePagesWithPageSize(10, 0);
    pager.setDelegate(&host);
    // With 0 pages, view() still returns a widget, but it holds no buttons, controls, box or
    // field.
    QVERIFY(pager.view());
    QVERIFY(pager.pageButtons().isEmpty());
    QVERIFY(pager.controlArr().isEmpty());
    QVERIFY(!pager.itemComboBox());
    QVERIFY(!pager.pageLabel());
    // None of these calls reaches the host or moves selectIndex from 1 or the bounds from 0,
    // whatever button is passed, including null.
    pager.moveSelectPageWithIndex(3, 2);
    pager.refreshButtonTitle();
    pager.comboBoxWillDismiss(1);
    pager.selectPageSize(20);
    QPushButton stray;
    pager.buttonAction(&stray);
    pager.buttonAction(nullptr);
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(pager.selectIndex(), qint64(1));
    QCOMPARE(pager.minIndex(), qint64(0));
    QCOMPARE(pager.maxIndex(), qint64(0));
    QVERIFY(!pager.judgeMoveWithIndex(2, 1));
}

void tst_pager::rebuild_data()
{
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<qint64>("records");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("selected");
    QTest::addColumn<QList<qint64>>("buttons");
    QTest::addColumn<QString>("sizeText");
    QTest::newRow("first page") << qint64(20) << qint64(400) << qint64(1) << qint64(1) << range(1, 5)
                                << QStringLiteral("20");
    // A requested page 10 ends the window at 6-10, and page 20 gives 16-20. Pages 1 and 3 show
    // 1-5.
    QTest::newRow("middle page") << qint64(5) << qint64(100) << qint64(10) << qint64(10) << range(6, 10)
                                 << QStringLiteral("5");
    QTest::newRow("last page") << qint64(10) << qint64(200) << qint64(20) << qint64(20) << range(16, 20)
                               << QStringLiteral("10");
    QTest::newRow("inside the first five")
        << qint64(15) << qint64(300) << qint64(3) << qint64(3) << range(1, 5) << QStringLiteral("15");
    QTest::newRow("beyond the new last page")
        << qint64(10) << qint64(35) << qint64(9) << qint64(4) << range(1, 4) << QStringLiteral("10");
    QTest::newRow("below page 1") << qint64(10) << qint64(35) << qint64(0) << qint64(1) << range(1, 4)
                                  << QStringLiteral("10");
    QTest::newRow("no records") << qint64(10) << qint64(0) << qint64(3) << qint64(1) << QList<qint64>{}
                                << QStringLiteral("");
}

void tst_pager::rebuild()
{
    QFETCH(qint64, pageSize);
    QFETCH(qint64, records);
    QFETCH(qint64, page);
    QFETCH(qint64, selected);
    QFETCH(QList<qint64>, buttons);
    QFETCH(QString, sizeText);
    RecordingHost host;
    // Held in a QPointer so the test can see the old pager being deleted.
    QPointer<VLSelectTabController> old = new VLSelectTabController;
    old->setPages(3);
    old->view();
    // The new pager takes the host as delegate and reports nothing while being built. The old
    // pager is left without a delegate.
    VLSelectTabController *pager = VLSelectTabController::rebuildPager(old, &host, pageSize, records, page);
    QCOMPARE(pager->delegate(), &host);
    QCOMPARE(pager->selectIndex(), selected);
    QCOMPARE(shownPages(*pager), buttons);
    QCOMPARE(pager->itemComboBox() ? pager->itemComboBox()->currentText() : QString(), sizeText);
    QVERIFY(host.calls.isEmpty());
    QVERIFY(!old->delegate());
    // The old pager goes through a deferred delete, which runs only when posted DeferredDelete
    // events are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    // The old pager had no parent, so the new one has none either and the test deletes it.
    delete pager;
}

void tst_pager::rebuildTakesTheOldPlace()
{
    RecordingHost host;
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *table = new QLabel(QStringLiteral("table"));
    layout->addWidget(table);
    auto *old = new VLSelectTabController(&page);
    old->setPages(2);
    old->setDelegate(&host);
    layout->addWidget(old->view());
    auto *below = new QLabel(QStringLiteral("below"));
    layout->addWidget(below);
    QWidget *oldView = old->view();

    // 95 records at 10 give 10 pages, and page 4 shows 1-5 with 4 selected.
    VLSelectTabController *pager = VLSelectTabController::rebuildPager(old, &host, 10, 95, 4);
    // The new pager takes the old one's parent and its layout slot between the two labels. The old
    // view leaves the layout.
    QCOMPARE(pager->parent(), &page);
    QCOMPARE(layout->indexOf(pager->view()), 1);
    QCOMPARE(layout->indexOf(oldView), -1);
    QCOMPARE(layout->count(), 3);
    QCOMPARE(shownPages(*pager), range(1, 5));
    QCOMPARE(pager->selectIndex(), qint64(4));
}

void tst_pager::pageHostsItsPager()
{
    QWidget page;
    auto *layout = new QHBoxLayout(&page);
    layout->addWidget(new QLabel(QStringLiteral("left")));
    page.show();
    RecordingPage host;
    QCOMPARE(host.selectedPage(), qint64(1));

    // The first pager goes into the place, at the bar's height, shown at once.
    QCOMPARE(host.rebuildPager(layout, &page, 10, 95, 3), qint64(0));
    QPointer<VLSelectTabController> first = host.tabController();
    QCOMPARE(layout->indexOf(first->view()), 1);
    QCOMPARE(first->view()->height(), VLSelectTabController::barHeight);
    QVERIFY(first->view()->isVisible());
    QCOMPARE(host.pagerRecordCount(), qint64(95));
    QCOMPARE(host.selectedPage(), qint64(3));

    // A new count: the new pager takes the old one's place, and a page past the end is named.
    QCOMPARE(host.rebuildPager(layout, &page, 10, 41, 7), qint64(5));
    QVERIFY(host.tabController() != first);
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->indexOf(host.tabController()->view()), 1);
    QVERIFY(host.tabController()->view()->isVisible());
    QCOMPARE(host.pagerRecordCount(), qint64(41));

    // Both of the pager's calls become the one reload.
    VLSelectTabController *pager = host.tabController();
    // pageButtons().at(1) is second from the right, page 4 of the window 1-5. The box's fourth
    // entry, 20, then reloads from page 1 with newSize set.
    pager->buttonAction(pager->pageButtons().at(1));
    Q_EMIT pager->itemComboBox()->activated(3);
    const QList<RecordingPage::Reload> expected{{4, 10, false}, {1, 20, true}};
    QCOMPARE(host.reloads, expected);

    // Dropping the pager removes it from the layout and resets the record count to -1 and the
    // selected page to 1.
    host.dropPager();
    QVERIFY(!host.tabController());
    QCOMPARE(host.pagerRecordCount(), qint64(-1));
    QCOMPARE(layout->count(), 1);
    QCOMPARE(host.selectedPage(), qint64(1));
}

QTEST_MAIN(tst_pager)
#include "tst_pager.moc"
