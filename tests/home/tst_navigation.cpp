/*
 * Tests a navigation list whose rows come from items that a delegate supplies, checking titles in
 * two languages, item equality, row building, selection from code, hover tracking and click
 * reports. ListOwner plays the delegate: it hands back whatever items it holds when asked and logs
 * each click report. Each test sets the delegate before calling view() to build the rows, then
 * drives the list through selectItem, sent enter and leave events, or real mouse clicks. Text
 * colour tells selected rows from the others.
 */
#include "home/navigation/VLNavigationTableViewController.h"
#include "app/ui/VLPalette.h"

#include "VLFreshModel.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <type_traits>

namespace {

// The delegate for every list here. It answers from its current items and logs each reported
// click.
class ListOwner final : public VLNavigationTableViewControllerDelegate
{
public:
    // Answers from the items held at the moment of asking, so reassigning items after view()
    // changes what the list reports. asked counts the calls.
    QList<VLNavigationTableViewItem> navigationTableViewControllerItemList(VLNavigationTableViewController *) override
    {
        ++asked;
        return items;
    }
    void navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *list,
                                                    const VLNavigationTableViewItem &item) override
    {
        chosen.append(item.operation());
        // The selection has not changed yet when the owner hears of the click.
        selectedWhenTold.append(list->tableView()->selectionModel()->selectedRows().size());
    }
    QList<VLNavigationTableViewItem> items;
    QList<qint32> chosen;
    // Holds the number of selected rows at each report. A 0 shows the owner heard of the click
    // before its row was selected.
    QList<qsizetype> selectedWhenTold;
    int asked = 0;
};

// Builds one item per operation in the given order, so row N of a list holds the Nth operation.
QList<VLNavigationTableViewItem> itemsOf(std::initializer_list<qint32> operations)
{
    QList<VLNavigationTableViewItem> items;
    for (qint32 operation : operations)
        items.append(VLNavigationTableViewItem(operation));
    return items;
}

class NamedItem final : public VLNavigationTableViewItem
{
public:
    using VLNavigationTableViewItem::VLNavigationTableViewItem;
};

// Some other class that happens to carry an operation.
struct Lookalike
{
    qint32 operation() const { return 3; }
};

// Sends enter or leave straight to the cell, so hover is tested without moving the real cursor.
// The point (5, 5) lies inside the cell.
void hover(QWidget *cell, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(cell, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(cell, &event);
    }
}

void clickRow(VLNavigationTableViewController &list, int row)
{
    // Clicks the centre of the row's rectangle on the viewport, so the click goes through the
    // table's own mouse handling. The row must already be built and laid out.
    const QRect place = list.tableView()->visualRect(list.tableView()->model()->index(row, 0));
    QTest::mouseClick(list.tableView()->viewport(), Qt::LeftButton, {}, place.center());
}

// A selected row's text is drawn on the highlight, the others on the page.
const QColor selectedText = VLPalette::designed().color(QPalette::HighlightedText);
const QColor restingText = VLPalette::text();

} // namespace

class tst_navigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test, so the language switch made in titles() does not carry over. The
    // English column of titles_data is expected under this setting.
    void init() { freshModel()->appSetting()->setSystemLanguage(2); }
    void titles_data();
    void titles();
    void equality();
    void listAsksTheOwnerEveryTime();
    void selectItem();
    void hoverInATrackingList();
    void hoverWithoutTracking();
    void clickReportsBeforeSelecting();
};

void tst_navigation::titles_data()
{
    QTest::addColumn<qint32>("operation");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("0") << 0 << QStringLiteral("E-mail notifications") << QStringLiteral("邮件通知设置");
    QTest::newRow("1") << 1 << QStringLiteral("Buy a package") << QStringLiteral("购买套餐");
    QTest::newRow("2") << 2 << QStringLiteral("My orders") << QStringLiteral("我的订单");
    QTest::newRow("3") << 3 << QStringLiteral("Account information") << QStringLiteral("账户信息");
    QTest::newRow("4") << 4 << QStringLiteral("Change password") << QStringLiteral("修改密码");
    QTest::newRow("5") << 5 << QStringLiteral("Feedback") << QStringLiteral("意见反馈");
    QTest::newRow("6") << 6 << QStringLiteral("Log out") << QStringLiteral("退出登录");
    QTest::newRow("7") << 7 << QString() << QString();
    QTest::newRow("-1") << -1 << QString() << QString();
}

void tst_navigation::titles()
{
    QFETCH(qint32, operation);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const VLNavigationTableViewItem item(operation);
    QCOMPARE(item.title(), english);
    // The null check means an out-of-range operation such as 7 or -1 must give a null string, not
    // just an empty one.
    QCOMPARE(item.title().isNull(), english.isNull());
    // The same item is asked again after the switch, so its title is looked up on each call rather
    // than fixed when the item is built.
    VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(1);
    QCOMPARE(item.title(), chinese);

    // The row of an item without a title stays empty.
    ListOwner owner;
    owner.items = itemsOf({operation});
    VLNavigationTableViewController list;
    list.setDelegate(&owner);
    // Under language 1 the row's label shows the Chinese title, or nothing for 7 and -1.
    list.view();
    QCOMPARE(list.cellAtRow(0)->textField()->text(), chinese);
}

void tst_navigation::equality()
{
    // Equality goes by operation alone. It holds with the subclass in both directions, follows a
    // later setOperation, and operator== agrees with isEqual.
    const VLNavigationTableViewItem three(3);
    QVERIFY(three.isEqual(VLNavigationTableViewItem(3)));
    QVERIFY(three.isEqual(NamedItem(3)));
    QVERIFY(NamedItem(3).isEqual(three));
    QVERIFY(!three.isEqual(VLNavigationTableViewItem(4)));
    VLNavigationTableViewItem changed(4);
    changed.setOperation(3);
    QVERIFY(changed == three);
    // Another class with an operation of 3 is no item and cannot be compared with one.
    static_assert(!std::is_convertible_v<Lookalike, VLNavigationTableViewItem>);
    static_assert(!std::is_invocable_v<decltype(&VLNavigationTableViewItem::isEqual), const VLNavigationTableViewItem &,
                                       const Lookalike &>);
}

void tst_navigation::listAsksTheOwnerEveryTime()
{
    VLNavigationTableViewController orphan;
    orphan.view();
    QCOMPARE(orphan.tableView()->rowCount(), 0);
    QVERIFY(orphan.itemList().isEmpty());

    ListOwner owner;
    owner.items = itemsOf({0, 1, 2});
    VLNavigationTableViewController list;
    list.setDelegate(&owner);
    list.view();
    QCOMPARE(list.tableView()->rowCount(), 3);
    QCOMPARE(list.tableView()->rowHeight(1), 40);
    QCOMPARE(list.cellAtRow(2)->objectValue().toString(), QStringLiteral("2"));
    // The list keeps no copy: the owner's current entries answer the click.
    owner.items = itemsOf({5, 6, 4});
    // The row count still reads 3 because the new list also has three entries. A click on row 1
    // then reports 6, the new second entry, not the 1 the row was built with.
    QCOMPARE(list.numberOfRowsInTableView(), 3);
    clickRow(list, 1);
    QCOMPARE(owner.chosen, QList<qint32>{6});
}

void tst_navigation::selectItem()
{
    ListOwner owner;
    owner.items = itemsOf({0, 3, 4, 5});
    VLNavigationTableViewController list;
    list.setDelegate(&owner);
    list.view();
    // Rows are found by operation: 3 sits at row 1 of {0, 3, 4, 5}. The derived item for 5 then
    // finds row 3 and moves the selection there. Selecting from code never reports to the owner.
    list.selectItem(VLNavigationTableViewItem(3));
    QVERIFY(list.isRowSelected(1));
    list.selectItem(NamedItem(5));
    QVERIFY(list.isRowSelected(3));
    QVERIFY(!list.isRowSelected(1));
    QCOMPARE(list.cellAtRow(3)->textColor(), selectedText);
    QCOMPARE(list.cellAtRow(1)->textColor(), restingText);
    // No row of that operation: the selection stays.
    list.selectItem(VLNavigationTableViewItem(6));
    QVERIFY(list.isRowSelected(3));
    QVERIFY(owner.chosen.isEmpty());
}

void tst_navigation::hoverInATrackingList()
{
    ListOwner owner;
    owner.items = itemsOf({0, 1, 2, 3, 4, 5, 6});
    VLNavigationTableViewController list;
    // With tracking on, entering a cell selects its row, and leaving it for the next cell moves
    // the selection. Neither step reports a choice.
    list.setIsTracking(true);
    list.setDelegate(&owner);
    list.view()->resize(150, 300);
    list.view()->show();
    hover(list.cellAtRow(2), true);
    QVERIFY(list.isRowSelected(2));
    QCOMPARE(list.cellAtRow(2)->textColor(), selectedText);
    hover(list.cellAtRow(2), false);
    hover(list.cellAtRow(3), true);
    QVERIFY(!list.isRowSelected(2));
    QCOMPARE(list.cellAtRow(2)->textColor(), restingText);
    QVERIFY(list.isRowSelected(3));
    QCOMPARE(list.cellAtRow(3)->textColor(), selectedText);
    QVERIFY(owner.chosen.isEmpty());
}

void tst_navigation::hoverWithoutTracking()
{
    ListOwner owner;
    owner.items = itemsOf({0, 3, 4, 5});
    VLNavigationTableViewController list;
    list.setDelegate(&owner);
    list.view()->resize(150, 200);
    list.view()->show();
    // Without tracking, hover changes neither selection nor colour, yet a click on row 2 still
    // reports operation 4.
    const QColor before = list.cellAtRow(1)->textColor();
    hover(list.cellAtRow(1), true);
    QVERIFY(!list.isRowSelected(1));
    QCOMPARE(list.cellAtRow(1)->textColor(), before);
    hover(list.cellAtRow(1), false);
    QCOMPARE(list.cellAtRow(1)->textColor(), before);
    clickRow(list, 2);
    QCOMPARE(owner.chosen, QList<qint32>{4});
}

void tst_navigation::clickReportsBeforeSelecting()
{
    ListOwner owner;
    owner.items = itemsOf({0, 3, 4, 5});
    VLNavigationTableViewController list;
    list.setDelegate(&owner);
    list.view()->resize(150, 200);
    list.view()->show();
    // Row 3 of {0, 3, 4, 5} reports 5. The 0 counted at that moment shows the owner is told before
    // the row is selected. A second click, on row 0, appends 0 and moves the selection.
    clickRow(list, 3);
    QCOMPARE(owner.chosen, QList<qint32>{5});
    QCOMPARE(owner.selectedWhenTold, QList<qsizetype>{0});
    QVERIFY(list.isRowSelected(3));
    clickRow(list, 0);
    QCOMPARE(owner.chosen, (QList<qint32>{5, 0}));
    QVERIFY(list.isRowSelected(0));
    QVERIFY(!list.isRowSelected(3));
}

QTEST_MAIN(tst_navigation)
#include "tst_navigation.moc"
