/*
 * Fills a one-column QTableWidget from the delegate's entries, each row a fixed-height navigation
 * cell widget over an accessible item. Presses and Return are turned into a report to the delegate
 * before the row is selected. The viewport's event filter sees a left press first:
 * tableViewShouldSelectRow tells the delegate, and the press is eaten when the row is out of range
 * or the table has gone. On a tracking list, the cells' enter and leave events and current-cell
 * moves select and deselect rows, and every selection change recolours the row texts.
 */
#include "VLNavigationTableViewController.h"

#include "ui_VLNavigationTableViewController.h"

#include "app/ui/VLPalette.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

VLNavigationTableViewController::VLNavigationTableViewController(QObject *parent) : VLBasicViewController(parent) {}

VLNavigationTableViewController::~VLNavigationTableViewController() = default;

void VLNavigationTableViewController::viewDidLoad()
{
    // The form is built here, so m_tableView stays null until the view loads; reloadData and the
    // other table methods return early before then.
    m_ui = std::make_unique<Ui::VLNavigationTableViewController>();
    m_ui->setupUi(view());
    m_tableView = m_ui->tableView;
    m_tableView->setColumnCount(1);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The keyboard reaches the list by Tab; a click chooses without taking the focus.
    m_tableView->setFocusPolicy(Qt::TabFocus);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The press is seen before the table changes its selection.
    m_tableView->viewport()->installEventFilter(this);
    // Return (and Enter) on the current row chooses it, as a press does.
    connect(m_tableView, &QTableWidget::activated, this, [this](const QModelIndex &index) {
        // Held across the delegate call, which may delete the list.
        const QPointer<QTableWidget> table = m_tableView;
        if (tableViewShouldSelectRow(index.row()) && table)
            table->selectRow(index.row());
    });
    // A tracking list marks the row the arrows reach as it marks the one under the pointer.
    connect(m_tableView, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // On the first move, previous is -1; cellWidget then gives null and no leave is sent.
        if (!m_isTracking)
            return;
        if (VLNavigationTableCellView *cell = cellAtRow(previous))
            onSendTrackingCellViewInTableWith(cell, 1);
        if (VLNavigationTableCellView *cell = cellAtRow(row))
            onSendTrackingCellViewInTableWith(cell, 0);
    });
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VLNavigationTableViewController::updateTextColors);
    // This is the first fill, now that the table exists; a later change of entries needs another
    // reloadData call.
    reloadData();
}

// The design's grey and light blue texts read under 3:1; the row's text follows its background.
void VLNavigationTableViewController::updateTextColors()
{
    if (!m_tableView)
        return;
    const QPalette palette = VLPalette::designed();
    // Every row is recoloured on each selection change, so a row that lost its selection goes back
    // to the plain text colour.
    for (int row = 0; row < m_tableView->rowCount(); ++row) {
        if (VLNavigationTableCellView *cell = cellAtRow(row))
            cell->setTextColor(isRowSelected(row) ? palette.color(QPalette::HighlightedText) : VLPalette::text());
    }
}

QList<VLNavigationTableViewItem> VLNavigationTableViewController::itemList()
{
    VLNavigationTableViewControllerDelegate *delegate = m_delegate.get();
    // Without a delegate the list is empty, so reloadData builds zero rows.
    return delegate ? delegate->navigationTableViewControllerItemList(this) : QList<VLNavigationTableViewItem>();
}

qint64 VLNavigationTableViewController::numberOfRowsInTableView()
{
    return itemList().size();
}

void VLNavigationTableViewController::reloadData()
{
    if (!m_tableView)
        return;
    m_tableView->clearContents();
    const int rows = int(numberOfRowsInTableView());
    m_tableView->setRowCount(rows);
    // itemList asks the delegate again for every row, here and in tableViewViewForRow. A list that
    // changed between these calls would give titles that do not match the row count.
    for (int row = 0; row < rows; ++row) {
        m_tableView->setRowHeight(row, tableViewHeightOfRow(row));
        // The cell widget draws the entry; the item under it names the row for a screen reader.
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // value(row) gives a default item, the one for operation 0, for a row past a shorter list.
        item->setData(Qt::AccessibleTextRole, itemList().value(row).title());
        m_tableView->setItem(row, 0, item);
        m_tableView->setCellWidget(row, 0, tableViewViewForRow(row));
    }
    updateTextColors();
}

VLNavigationTableCellView *VLNavigationTableViewController::tableViewViewForRow(int row)
{
    // Each reload makes new cells; setCellWidget below hands each one to the table.
    VLNavigationTableCellView *cell = VLNavigationTableCellView::createNavigationCellView();
    if (m_isTracking) {
        cell->setIsTracking(true);
        // The controller is its own cell delegate and its own owner, so a cell that outlives the
        // list loses the delegate instead of calling into a destroyed controller.
        cell->setDelegate(this, this);
    }
    // The cell's object value is the row number as text.
    cell->setObjectValue(QString::number(row));
    cell->textField()->setText(itemList().value(row).title());
    // Presses go on to the table, which selects the row.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return cell;
}

VLNavigationTableCellView *VLNavigationTableViewController::cellAtRow(int row) const
{
    // Null for a row that has no cell widget, or whose widget is not a navigation cell.
    return m_tableView ? qobject_cast<VLNavigationTableCellView *>(m_tableView->cellWidget(row, 0)) : nullptr;
}

bool VLNavigationTableViewController::isRowSelected(int row) const
{
    return m_tableView && m_tableView->selectionModel()->isRowSelected(row, QModelIndex());
}

void VLNavigationTableViewController::setRowSelected(int row, bool selected)
{
    // Rows outside the table are ignored.
    if (!m_tableView || row < 0 || row >= m_tableView->rowCount())
        return;
    const QModelIndex index = m_tableView->model()->index(row, 0);
    // The Rows flag selects or deselects the whole row; the selection of other rows stays as it
    // was.
    m_tableView->selectionModel()->select(index,
                                          (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                              | QItemSelectionModel::Rows);
}

void VLNavigationTableViewController::selectItem(const VLNavigationTableViewItem &item)
{
    const QList<VLNavigationTableViewItem> items = itemList();
    for (qsizetype row = 0; row < items.size(); ++row) {
        // Only the first row whose operation matches is selected; with no match nothing changes.
        if (items.at(row).isEqual(item)) {
            // view() is called for its effect: it makes the table exist before a row is selected.
            view();
            if (m_tableView)
                m_tableView->selectRow(int(row));
            return;
        }
    }
}

bool VLNavigationTableViewController::tableViewShouldSelectRow(int row)
{
    const QList<VLNavigationTableViewItem> items = itemList();
    // A row past the entries, for example one left over after the list shrank, reports nothing and
    // is not selected.
    if (row < 0 || row >= items.size())
        return false;
    // The table selects the row after this, once the owner has acted on the click.
    if (VLNavigationTableViewControllerDelegate *delegate = m_delegate.get())
        delegate->navigationTableViewControllerDidSelectItem(this, items.at(row));
    return true;
}

bool VLNavigationTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only left presses on the viewport are looked at; other buttons and events go on to the base
    // filter.
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            // rowAt gives -1 below the last row, and such a press goes on to the table unchanged.
            const int row = m_tableView->rowAt(press->position().toPoint().y());
            if (row >= 0) {
                QPointer<QTableWidget> table = m_tableView;
                // Returning true eats the press. This happens when the row was refused, or when
                // the table was deleted during the delegate call, so the table never handles the
                // press itself.
                const bool allowed = tableViewShouldSelectRow(row);
                // The delegate may have taken the list away.
                return !allowed || !table;
            }
        }
    }
    return VLBasicViewController::eventFilter(watched, event);
}

int VLNavigationTableViewController::rowOfCell(const VLNavigationTableCellView *cell) const
{
    if (!m_tableView)
        return -1;
    // A linear search by widget identity; a cell that is no longer in the table gives -1.
    for (int row = 0; row < m_tableView->rowCount(); ++row) {
        if (m_tableView->cellWidget(row, 0) == cell)
            return row;
    }
    return -1;
}

void VLNavigationTableViewController::onSendTrackingCellViewInTableWith(VLNavigationTableCellView *cell, quint64 statue)
{
    const int row = rowOfCell(cell);
    if (row < 0)
        return;
    // Status 0 (entered) selects the row and any other value deselects it, so on a tracking list
    // the highlight follows the pointer.
    setRowSelected(row, statue == 0);
}
