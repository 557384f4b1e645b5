/*
 * Builds the edit-and-delete cell from its form, with localized titles and flat accent-coloured
 * buttons. Each button's click becomes the matching delegate call, which passes the cell itself.
 * The receiver works out the row from the cell, so the cell needs no row number of its own. With
 * no delegate set, a click does nothing.
 */
#include "VLPersonalMemoryStoreOperationTableCellView.h"

#include "ui_VLPersonalMemoryStoreOperationTableCellView.h"

#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"

VLPersonalMemoryStoreOperationTableCellView::VLPersonalMemoryStoreOperationTableCellView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLPersonalMemoryStoreOperationTableCellView>())
{
    m_ui->setupUi(this);
    m_ui->editButton->setText(localizedStringForKey(QStringLiteral("EditButton")));
    m_ui->deleteButton->setText(localizedStringForKey(QStringLiteral("DeleteButton")));
    // NoFocus keeps the buttons out of the Tab order, so Tab does not stop on every row's two
    // buttons.
    for (QPushButton *button : {m_ui->editButton, m_ui->deleteButton}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        VLButtonStyle::setTitleColor(button, VLPalette::accentText(), 13);
    }
    connect(m_ui->editButton, &QPushButton::clicked, this,
            &VLPersonalMemoryStoreOperationTableCellView::onEditButtonAction);
    connect(m_ui->deleteButton, &QPushButton::clicked, this,
            &VLPersonalMemoryStoreOperationTableCellView::onDeleteButtonAction);
}

// Defined here, where the form class is complete, because the unique_ptr must see its full type to
// destroy it.
VLPersonalMemoryStoreOperationTableCellView::~VLPersonalMemoryStoreOperationTableCellView() = default;

QPushButton *VLPersonalMemoryStoreOperationTableCellView::editButton() const
{
    return m_ui->editButton;
}

QPushButton *VLPersonalMemoryStoreOperationTableCellView::deleteButton() const
{
    return m_ui->deleteButton;
}

// Forwards only when a delegate was set; the cell, not a row, identifies which row was meant.
void VLPersonalMemoryStoreOperationTableCellView::onEditButtonAction()
{
    if (m_delegate)
        m_delegate->personalMemoryStoreOperationTableCellViewDidTapEditButton(this);
}

void VLPersonalMemoryStoreOperationTableCellView::onDeleteButtonAction()
{
    if (m_delegate)
        m_delegate->personalMemoryStoreOperationTableCellViewDidTapDeleteButton(this);
}
