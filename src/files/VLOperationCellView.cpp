/*
 * Builds one operation cell: a white row cell whose two buttons report to a delegate as option 1
 * or 2. setIsTaskCell switches the second button's icon and both buttons' localized tooltips
 * between the project and task meanings, and the constructor runs it once so a fresh cell shows
 * the project form. The "identifier" property is the name VLCellTableView pools the hidden cell
 * under for reuse. A QObject delegate is also watched through a QPointer, so a destroyed one reads
 * as null.
 */
#include "VLOperationCellView.h"

#include "ui_VLOperationCellView.h"

#include "app/util/VLImageUtils.h"

#include <QPushButton>

VLOperationCellView::VLOperationCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLOperationCellView>())
{
    m_ui->setupUi(this);
    setProperty("identifier", identifier);
    // Auto-fill with a white Window colour gives the cell an opaque white background of its own.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_ui->fButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_download")));
    setIsTaskCell(false);
    connect(m_ui->fButton, &QPushButton::clicked, this, [this] { buttonAction(m_ui->fButton); });
    connect(m_ui->sButton, &QPushButton::clicked, this, [this] { buttonAction(m_ui->sButton); });
}

VLOperationCellView::~VLOperationCellView() = default;

VLOperationCellView *VLOperationCellView::createOperationCellView(QWidget *parent)
{
    return new VLOperationCellView(parent);
}

QPushButton *VLOperationCellView::fButton() const
{
    return m_ui->fButton;
}

QPushButton *VLOperationCellView::sButton() const
{
    return m_ui->sButton;
}

void VLOperationCellView::setIsTaskCell(bool taskCell)
{
    m_isTaskCell = taskCell;
    // The icon and tooltips must all be set here together, since a reused cell can change kind and
    // would otherwise keep the previous row's icon or tips.
    m_ui->sButton->setIcon(VLUtils::imageNamed(taskCell ? QStringLiteral("historyView_edit")
                                                        : QStringLiteral("historyView_delectButton")));
    // The icons' tooltips name them for a screen reader too.
    m_ui->fButton->setToolTip(taskCell ? localizedStringForKey(QStringLiteral("DownloadTaskTip"))
                                       : localizedStringForKey(QStringLiteral("DownloadProjectTip")));
    m_ui->sButton->setToolTip(taskCell ? localizedStringForKey(QStringLiteral("EditTaskTip"))
                                       : localizedStringForKey(QStringLiteral("DeleteProjectTip")));
}

VLOperationCellViewDelegate *VLOperationCellView::delegate() const
{
    // Only a QObject delegate can be seen to die; one that is not a QObject is returned as set.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void VLOperationCellView::setDelegate(VLOperationCellViewDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast yields null for a null delegate and for one that is not a QObject, which leaves
    // m_delegateIsObject false.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLOperationCellView::buttonAction(QPushButton *sender)
{
    // Any sender other than fButton maps to option 2; with no live delegate the click is dropped.
    if (VLOperationCellViewDelegate *target = delegate())
        target->operateWith(this, sender == m_ui->fButton ? 1 : 2);
}
