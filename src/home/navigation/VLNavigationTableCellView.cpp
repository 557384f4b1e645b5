/*
 * A navigation row whose label shows its entry's title as plain text, so markup in a title is
 * never rendered. The row reports the pointer entering (status 0) and leaving (status 1) to its
 * delegate, and says nothing once that delegate has been cleared.
 */
#include "VLNavigationTableCellView.h"

#include "ui_VLNavigationTableCellView.h"

#include <QLabel>

VLNavigationTableCellView::VLNavigationTableCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLNavigationTableCellView>())
{
    m_ui->setupUi(this);
    m_ui->textField->setTextFormat(Qt::PlainText);
}

VLNavigationTableCellView::~VLNavigationTableCellView() = default;

VLNavigationTableCellView *VLNavigationTableCellView::createNavigationCellView(QWidget *parent)
{
    auto *cell = new VLNavigationTableCellView(parent);
    // Tracking is on from the start, whatever list the cell ends up in; only the delegate decides
    // whether anything reacts.
    cell->setIsTracking(true);
    return cell;
}

QLabel *VLNavigationTableCellView::textField() const
{
    return m_ui->textField;
}

void VLNavigationTableCellView::setTextColor(const QColor &color)
{
    // Inside a list the label takes the list's Base as its background, and so Text as its ink.
    QPalette palette = m_ui->textField->palette();
    // WindowText covers a label on a plain widget, and Text covers the same label inside a list,
    // so the colour holds in both.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    m_ui->textField->setPalette(palette);
}

QColor VLNavigationTableCellView::textColor() const
{
    // Reads back the role the label actually paints with, so it returns whichever of the two
    // colours set above applies.
    return m_ui->textField->palette().color(m_ui->textField->foregroundRole());
}

void VLNavigationTableCellView::mouseEntered(QEvent *)
{
    if (VLNavigationTableCellViewDelegate *delegate = m_delegate.get())
        delegate->onSendTrackingCellViewInTableWith(this, 0);
}

void VLNavigationTableCellView::mouseExited(QEvent *)
{
    if (VLNavigationTableCellViewDelegate *delegate = m_delegate.get())
        delegate->onSendTrackingCellViewInTableWith(this, 1);
}
