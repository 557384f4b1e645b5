/*
 * Builds one operation cell: a white row cell whose two buttons report to a delegate as option 1
 * or 2. The "identifier" property set here is the name VLCellTableView pools the hidden cell under
 * for reuse. A delegate that is a QObject is also watched through a QPointer, so once it is
 * destroyed delegate() answers null and clicks do nothing.
 */
#include "VLOperatCellView.h"

#include "ui_VLOperatCellView.h"

#include "app/util/VLImageUtils.h"

#include <QPushButton>

VLOperatCellView::VLOperatCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLOperatCellView>())
{
    m_ui->setupUi(this);
    setProperty("identifier", identifier);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_ui->fButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_download")));
    // Run once here so the second button already has the project (delete) icon before any row sets
    // the cell's kind.
    setIsTaskCell(false);
    connect(m_ui->fButton, &QPushButton::clicked, this, [this] { buttonAction(m_ui->fButton); });
    connect(m_ui->sButton, &QPushButton::clicked, this, [this] { buttonAction(m_ui->sButton); });
}

VLOperatCellView::~VLOperatCellView() = default;

VLOperatCellView *VLOperatCellView::creatOperatCellView(QWidget *parent)
{
    return new VLOperatCellView(parent);
}

QPushButton *VLOperatCellView::fButton() const
{
    return m_ui->fButton;
}

QPushButton *VLOperatCellView::sButton() const
{
    return m_ui->sButton;
}

void VLOperatCellView::setIsTaskCell(bool taskCell)
{
    m_isTaskCell = taskCell;
    m_ui->sButton->setIcon(VLUtils::imageNamed(taskCell ? QStringLiteral("historyView_edit")
                                                        : QStringLiteral("historyView_delectButton")));
}

VLOperatCellViewDelegate *VLOperatCellView::delegate() const
{
    // Only a QObject delegate can be seen to die; a delegate that is not a QObject is returned as
    // set, with no such check.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void VLOperatCellView::setDelegate(VLOperatCellViewDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast yields null both for a null delegate and for one that is not a QObject, which
    // leaves m_delegateIsObject false.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLOperatCellView::buttonAction(QPushButton *sender)
{
    // Any sender other than fButton maps to option 2; with no live delegate the click is dropped.
    if (VLOperatCellViewDelegate *target = delegate())
        target->operatWith(this, sender == m_ui->fButton ? 1 : 2);
}
