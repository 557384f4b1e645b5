// Views that outlive the controller they report to: a view controller's view goes by a
// deferred delete after the controller itself, and meanwhile its cells and tables still get
// events. What they report then goes nowhere.
#include "home/VLCellTableView.h"
#include "home/navigation/VLNavigationTableViewController.h"

#include "VLFreshModel.h"

#include <QEnterEvent>
#include <QTest>

namespace {

class Source final : public QObject, public VLCellTableDataSource
{
public:
    int numberOfRowsInTableView(const VLCellTableView *) const override { return 3; }
    int heightOfRow(const VLCellTableView *, int) const override { return 20; }
    QWidget *viewForRow(VLCellTableView *, int) override { return new QWidget; }
};

class Owner final : public QObject, private VLNavigationTableViewControllerDelegate
{
public:
    explicit Owner(VLNavigationTableViewController *list) { list->setDelegate(this, this); }

private:
    QList<VLNavigationTableViewItem> navigationTableViewControllerItemList(VLNavigationTableViewController *) override
    {
        return {VLNavigationTableViewItem(1), VLNavigationTableViewItem(2)};
    }
    void navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *,
                                                    const VLNavigationTableViewItem &) override
    {
    }
};

} // namespace

class tst_cell_owners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { freshModel(); }

    void tableWithoutItsSource();
    void navigationCellWithoutItsList();
    void listWithoutItsOwner();
};

void tst_cell_owners::tableWithoutItsSource()
{
    VLCellTableView table;
    table.resize(200, 100);
    auto *source = new Source;
    table.setDataSource(source);
    table.reloadData();
    QCOMPARE(table.numberOfRows(), 3);
    delete source;
    // A reload or a layout pass before the table's own deferred delete.
    table.reloadData();
    QCOMPARE(table.numberOfRows(), 0);
    table.resize(200, 120);
    QCoreApplication::processEvents();
}

void tst_cell_owners::navigationCellWithoutItsList()
{
    auto *list = new VLNavigationTableViewController;
    list->setIsTracking(true);
    Owner owner(list);
    QWidget *view = list->view();
    view->resize(150, 200);
    QPointer<VLNavigationTableCellView> cell = list->cellAtRow(0);
    QVERIFY(cell);
    QVERIFY(cell->delegate());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(cell, &enter);
    QVERIFY(list->isRowSelected(0));
    delete list;
    // The view (and the cell) go later; the pointer leaves the cell first.
    QVERIFY(cell);
    QVERIFY(!cell->delegate());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cell, &leave);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cell);
}

void tst_cell_owners::listWithoutItsOwner()
{
    VLNavigationTableViewController list;
    {
        Owner owner(&list);
        QCOMPARE(list.itemList().size(), 2);
    }
    QVERIFY(!list.delegate());
    QVERIFY(list.itemList().isEmpty());
    list.view();
    QCOMPARE(list.tableView()->rowCount(), 0);
}

QTEST_MAIN(tst_cell_owners)
#include "tst_cell_owners.moc"
