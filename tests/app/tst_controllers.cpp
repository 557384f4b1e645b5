#include "VLAppTestState.h"

#include "app/ui/NSTrackingTableCellView.h"
#include "app/ui/VLBasicTableController.h"
#include "app/ui/VLBasicViewController.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "app/ui/VLOnlyIntegerValueFormatter.h"
#include "app/ui/VLOnlyPopulateTableView.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

class RowsTable final : public VLBasicTableController
{
    VL_LOCALIZED(RowsTable)
public:
    int rows = 0;
    int numberOfRowsInTableView() const override { return rows; }
    QWidget *viewForTableColumn(const QString &identifier, int row) override
    {
        if (identifier != u"target")
            return nullptr;
        return new QLabel(QStringLiteral("cell %1").arg(row));
    }
    QVariant objectValueForTableColumn(const QString &identifier, int row) const override
    {
        return identifier + QString::number(row);
    }
    int heightOfRow(int row) const override { return row == 1 ? 50 : 0; }
};

RowsTable *table(int rows, qint64 columns = 3)
{
    auto *controller = new RowsTable;
    controller->rows = rows;
    controller->setColumns(columns);
    controller->setColumnName({QStringLiteral("source"), QStringLiteral("target"), QStringLiteral("score")});
    controller->setWidArray({200, QStringLiteral("180.5"), 60.0});
    controller->setTitleName({QStringLiteral("Source"), QStringLiteral("Target"), QStringLiteral("Score")});
    return controller;
}

class CountingCell final : public NSTrackingTableCellView
{
public:
    int entered = 0;
    int exited = 0;

protected:
    void mouseEntered(QEvent *) override { ++entered; }
    void mouseExited(QEvent *) override { ++exited; }
};

} // namespace

class TestControllers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        freshModel();
        setInterfaceLanguage(VLLanguagePresentation::English);
    }

    void windowControllerLoadsTheFormOfItsOwnClass()
    {
        VLHelpCenterWindowController controller;
        QVERIFY(!controller.isWindowLoaded());
        QCOMPARE(controller.windowNibName(), QStringLiteral("VLHelpCenterWindowController"));
        QWidget *window = controller.window();
        QCOMPARE(window->objectName(), controller.windowNibName());
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("viewControlButton")));
        QCOMPARE(controller.window(), window); // loaded once
        QCOMPARE(controller.mainDataModel(), VLMainDataModel::shareModel());
    }

    void viewControllerFilters()
    {
        VLBasicViewController controller;
        const QStringList labels = controller.checkArray();
        QCOMPARE(labels.size(), 6);
        QCOMPARE(labels.mid(1, 3),
                 (QStringList{QStringLiteral("<75%"), QStringLiteral("100%"), QStringLiteral("75%--99%")}));
        const QMap<QString, QString> values = controller.searchDictionary();
        QCOMPARE(values.size(), 8);
        const QStringList serverValues{QString(),
                                       QStringLiteral("pipei_0"),
                                       QStringLiteral("pipei_100"),
                                       QStringLiteral("pipei_1"),
                                       QStringLiteral("pizhu_1"),
                                       QStringLiteral("pizhu_0")};
        for (qsizetype i = 0; i < labels.size(); ++i)
            QCOMPARE(values.value(labels.at(i), QStringLiteral("missing")), serverValues.at(i));
        QCOMPARE(values.value(controller.localizedStringForKey(QStringLiteral("SiftFormattedPass"))),
                 QStringLiteral("geshi_1"));
        QVERIFY(!labels.contains(controller.localizedStringForKey(QStringLiteral("SiftFormattedPass"))));
    }

    void viewControllerKnowsWhetherItIsShown()
    {
        VLBasicViewController controller;
        QVERIFY(!controller.isShowUpInCurrentView());
        QWidget host;
        controller.view()->setParent(&host);
        QVERIFY(controller.isShowUpInCurrentView());
        controller.view()->setParent(nullptr);
        QVERIFY(!controller.isShowUpInCurrentView());
    }

    void tableIsBuiltFromTheColumnLists()
    {
        std::unique_ptr<RowsTable> controller(table(3));
        controller->view()->resize(500, 300);
        VLOnlyPopulateTableView *tableView = controller->tableView();
        QVERIFY(tableView && controller->tableContainer());
        QCOMPARE(tableView->model()->columnCount(), 3);
        QCOMPARE(tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Target"));
        QCOMPARE(tableView->horizontalHeader()->sectionSize(0), 200);
        QCOMPARE(tableView->horizontalHeader()->sectionSize(1), 180);
        QVERIFY(!tableView->horizontalHeader()->sectionsMovable());
        QCOMPARE(tableView->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(tableView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(tableView->model()->index(2, 0).data().toString(), QStringLiteral("source2"));
        auto *cell = qobject_cast<QLabel *>(tableView->indexWidget(tableView->model()->index(2, 1)));
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("cell 2"));
        QCOMPARE(tableView->rowHeight(1), 50);
        QCOMPARE(controller->identifierOfColumn(2), QStringLiteral("score"));
    }

    void tableWithShortListsBuildsOnlyWhatTheyHold()
    {
        std::unique_ptr<RowsTable> controller(table(1, 5));
        controller->view();
        QCOMPARE(controller->tableView()->model()->columnCount(), 3);
        std::unique_ptr<RowsTable> negative(table(1, -2));
        negative->view();
        QCOMPARE(negative->tableView()->model()->columnCount(), 0);
    }

    void gridOnlyUnderRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no rows") << 0;
        QTest::newRow("three rows") << 3;
    }
    void gridOnlyUnderRows()
    {
        QFETCH(int, rows);
        std::unique_ptr<RowsTable> controller(table(rows));
        controller->view()->resize(600, 400);
        controller->view()->show();
        VLOnlyPopulateTableView *tableView = controller->tableView();
        const QList<QLine> lines = tableView->gridLinesInClipRect(tableView->viewport()->rect());
        QCOMPARE(lines.size(), rows);
        if (rows == 0)
            return;
        const int bottomOfLast = tableView->rowViewportPosition(rows - 1) + tableView->rowHeight(rows - 1) - 1;
        QCOMPARE(lines.constLast().y1(), bottomOfLast);
        QVERIFY(bottomOfLast < tableView->viewport()->height() - 20);
        const int right = tableView->columnViewportPosition(2) + tableView->columnWidth(2) - 1;
        for (const QLine &line : lines) {
            QCOMPARE(line.x2(), right);
            QCOMPARE(line.y1(), line.y2());
        }
        // A clip below the rows draws nothing.
        QVERIFY(tableView->gridLinesInClipRect(QRect(0, bottomOfLast + 1, 600, 100)).isEmpty());
        // The picture agrees: a grid line under the last row, none below it.
        const QImage picture = tableView->viewport()->grab().toImage();
        const QColor background = picture.pixelColor(5, bottomOfLast + 10);
        QVERIFY(picture.pixelColor(5, bottomOfLast) != background);
    }

    void scoreText_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("shown");
        QTest::newRow("98") << "98"
                            << "98%";
        QTest::newRow("98.6") << "98.6"
                              << "98.6%";
        QTest::newRow("0") << "0"
                           << "<75%";
        QTest::newRow("negative") << "-5"
                                  << "<75%";
        QTest::newRow("no digits") << "abc"
                                   << "<75%";
        QTest::newRow("empty") << ""
                               << "<75%";
        QTest::newRow("0.9 reads as 0") << "0.9"
                                        << "<75%";
        QTest::newRow("leading blanks") << " 75"
                                        << " 75%";
        QTest::newRow("past 64 bits") << "99999999999999999999"
                                      << "99999999999999999999%";
    }
    void scoreText()
    {
        QFETCH(QString, score);
        QFETCH(QString, shown);
        QCOMPARE(VLBasicTableController::returnNewScoreString(score), shown);
    }

    void pageField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("beeps");
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("four digits") << "1234" << true << false;
        QTest::newRow("five digits") << "12345" << false << false;
        QTest::newRow("five letters") << "abcde" << false << false;
        QTest::newRow("digit then letter") << "1a" << false << true;
        QTest::newRow("trailing blank") << "12 " << true << false;
        QTest::newRow("signed") << "-3" << true << false;
        QTest::newRow("sign alone") << "-" << false << true;
        QTest::newRow("blank only") << " " << false << true;
    }
    void pageField()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(bool, beeps);
        VLOnlyIntegerValueFormatter formatter;
        int beeped = 0;
        formatter.setBeep([&beeped] { ++beeped; });
        QCOMPARE(formatter.isPartialStringValid(text), accepted);
        QCOMPARE(beeped, beeps ? 1 : 0);
    }

    void trackingCellReportsEachCrossingOnce()
    {
        QWidget window;
        window.resize(300, 200);
        auto *cell = new CountingCell;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(cell);
        cell->setIsTracking(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint centre = cell->rect().center();

        QCursor::setPos(cell->mapToGlobal(centre));
        QEnterEvent enter(centre, cell->mapTo(&window, centre), cell->mapToGlobal(centre));
        QApplication::sendEvent(cell, &enter);
        for (int i = 0; i < 10; ++i)
            cell->repaint();
        QCOMPARE(cell->entered, 1);
        QCOMPARE(cell->exited, 0);

        QCursor::setPos(window.mapToGlobal(QPoint(-50, -50)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cell, &leave);
        for (int i = 0; i < 10; ++i)
            cell->repaint();
        QCOMPARE(cell->entered, 1);
        QCOMPARE(cell->exited, 1);
    }

    void trackingCellFindsAMouseAlreadyOverItAfterARedraw()
    {
        QWidget window;
        window.resize(300, 200);
        auto *cell = new CountingCell;
        (new QVBoxLayout(&window))->addWidget(cell);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCursor::setPos(cell->mapToGlobal(cell->rect().center()));
        cell->repaint();
        QCOMPARE(cell->entered, 0); // not tracking yet
        cell->setIsTracking(true);
        cell->repaint();
        QCOMPARE(cell->entered, 1);
        QVERIFY(cell->isMouseInside());
    }
};

QTEST_MAIN(TestControllers)
#include "tst_controllers.moc"
