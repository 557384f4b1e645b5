/*
 * Shows the send-to addresses in a one-column table and tells its delegate which row is chosen.
 * setSendEmailList stores the list and calls reloadData, which rebuilds every row with selection
 * signals blocked and then sends -1 once if a row had been selected. Changes the user makes reach
 * the delegate through tableViewSelectionDidChange. The delegate is a plain pointer set with
 * setDelegate.
 */
#include "VLSendEmailViewController.h"

#include "ui_VLSendEmailViewController.h"

#include "app/ui/VLTextFit.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

VLSendEmailViewController::VLSendEmailViewController(QObject *parent) : VLBasicViewController(parent) {}

VLSendEmailViewController::~VLSendEmailViewController() = default;

void VLSendEmailViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLSendEmailViewController>();
    m_ui->setupUi(page);
    QTableWidget *table = m_ui->tableView;
    table->setColumnCount(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    // One line to a row: a long address wrapped lost its middle to the row's height. It is cut
    // at its end and whole in its tooltip.
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, QColor::fromRgbF(0.929f, 0.929f, 0.929f, 1.0f));
    table->setPalette(palette);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VLSendEmailViewController::tableViewSelectionDidChange);
}

QTableWidget *VLSendEmailViewController::tableView() const
{
    return m_ui ? m_ui->tableView : nullptr;
}

void VLSendEmailViewController::setSendEmailList(const QStringList &list)
{
    m_sendEmailList = list;
    reloadData();
}

void VLSendEmailViewController::reloadData()
{
    view();
    QTableWidget *table = m_ui->tableView;
    bool hadSelection = false;
    {
        // Blocking keeps the clear and the row rebuild from sending selection changes one by one;
        // a single -1 is sent after the block ends.
        const QSignalBlocker blocker(table->selectionModel());
        hadSelection = table->selectionModel()->hasSelection();
        table->clearSelection();
        // Dropping to zero rows removes every old item before the new count is set.
        table->setRowCount(0);
        table->setRowCount(int(m_sendEmailList.size()));
        for (int row = 0; row < m_sendEmailList.size(); ++row) {
            auto *cell = new QTableWidgetItem(m_sendEmailList.at(row));
            // Without ItemIsEditable, an address cannot be edited in the table.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cell->setToolTip(VLTextFit::plainToolTip(m_sendEmailList.at(row)));
            table->setItem(row, 0, cell);
        }
    }
    if (hadSelection && m_delegate)
        m_delegate->selectedRowWithViewController(this, -1);
}

void VLSendEmailViewController::tableViewSelectionDidChange()
{
    const QModelIndexList chosen = m_ui->tableView->selectionModel()->selectedRows();
    if (m_delegate)
        m_delegate->selectedRowWithViewController(this, chosen.isEmpty() ? -1 : chosen.constFirst().row());
}
