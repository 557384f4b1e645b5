/*
 * Builds the language picker cell from its form and passes check-box clicks to a delegate that it
 * does not own.
 */
#include "VLLanguageTableCellView.h"

#include "ui_VLLanguageTableCellView.h"

#include <QCheckBox>
#include <QLabel>

VLLanguageTableCellView::VLLanguageTableCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLLanguageTableCellView>())
{
    m_ui->setupUi(this);
    // Only clicks reach the delegate, so setting the box's state in code tells no one.
    connect(m_ui->clickButton, &QCheckBox::clicked, this, &VLLanguageTableCellView::clickButtonAction);
}

VLLanguageTableCellView::~VLLanguageTableCellView() = default;

VLLanguageTableCellView *VLLanguageTableCellView::createCell(QWidget *parent)
{
    return new VLLanguageTableCellView(parent);
}

QCheckBox *VLLanguageTableCellView::clickButton() const
{
    return m_ui->clickButton;
}

QLabel *VLLanguageTableCellView::flagImageView() const
{
    return m_ui->flagImageView;
}

QLabel *VLLanguageTableCellView::nationalName() const
{
    return m_ui->nationalName;
}

VLLanguageTableCellViewDelegate *VLLanguageTableCellView::delegate() const
{
    // A QObject delegate that has since been destroyed reads as null through the QPointer.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLLanguageTableCellView::setDelegate(VLLanguageTableCellViewDelegate *delegate)
{
    m_delegate = delegate;
    // Cross-casts to QObject; a delegate that is not one gives null here and is then returned as
    // stored.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void VLLanguageTableCellView::clickButtonAction()
{
    if (VLLanguageTableCellViewDelegate *told = delegate())
        told->didClickButtonStateChangeWithTableCellView(this);
}
