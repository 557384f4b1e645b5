/*
 * Builds a task row from its form and fills it. setTitle elides the title into the title button,
 * sets the row's left margin to the indent and colours an unfinished task with the secondary text
 * colour. A click on the title goes through cellAction to the delegate, unless that delegate was a
 * QObject that has since been destroyed.
 */
#include "VLTaskCellView.h"

#include "ui_VLTaskCellView.h"

#include "VLProjectCellView.h"

#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"

VLTaskCellView::VLTaskCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLTaskCellView>())
{
    m_ui->setupUi(this);
    // The reuse identifier is also stored as a dynamic property, so code holding only the widget
    // can tell a task cell from other cells.
    setProperty("identifier", identifier);
    connect(m_ui->titleLabel, &QPushButton::clicked, this, &VLTaskCellView::cellAction);
}

VLTaskCellView::~VLTaskCellView() = default;

VLTaskCellView *VLTaskCellView::createTaskCellView(QWidget *parent)
{
    return new VLTaskCellView(parent);
}

QPushButton *VLTaskCellView::titleLabel() const
{
    return m_ui->titleLabel;
}

void VLTaskCellView::setTitle(const QString &title, int indent, bool finished)
{
    m_title = title;
    VLTextFit::setElidedText(m_ui->titleLabel, title);
    QMargins margins = m_ui->cellLayout->contentsMargins();
    // Only the left margin changes; the other margins keep the form's values, so a reused cell
    // takes each new indent exactly.
    margins.setLeft(indent);
    m_ui->cellLayout->setContentsMargins(margins);
    // A reused cell may have been grey: every fill sets the look anew.
    m_greyed = !finished;
    // Unfinished reads as second-rank text, not as disabled: it must stay readable.
    VLButtonStyle::setLeftAlignmentButtonColor(m_ui->titleLabel,
                                               finished ? VLPalette::text() : VLPalette::secondaryText());
}

VLTaskCellViewDelegate *VLTaskCellView::delegate() const
{
    // A delegate that is a QObject is also held by QPointer, which clears when the object is
    // destroyed; this then returns null instead of the stale raw pointer. A delegate that is no
    // QObject is returned as it was set.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void VLTaskCellView::setDelegate(VLTaskCellViewDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast finds the QObject behind the interface, if there is one; for a plain interface
    // it gives null and m_delegateIsObject stays false.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLTaskCellView::cellAction()
{
    if (VLTaskCellViewDelegate *target = delegate())
        target->clickWhichTaskCell(this);
}
