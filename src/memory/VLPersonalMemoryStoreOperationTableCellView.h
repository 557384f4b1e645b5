/*
 * Declares the store table's edit-and-delete cell and the interface its owner implements to hear
 * which cell's button was pressed. The form class is only forward-declared, so the destructor is
 * declared here and defined where the form is complete. The buttons are reached through accessors
 * that read the form, and the delegate is a plain pointer set after construction.
 */
#pragma once

#include "app/l10n/VLLocalizable.h"

#include <QWidget>

#include <memory>

class QPushButton;
class VLPersonalMemoryStoreOperationTableCellView;

namespace Ui {
class VLPersonalMemoryStoreOperationTableCellView;
}

// Both calls pass the cell rather than a row, so the receiver maps it to a row when the click
// arrives.
class VLPersonalMemoryStoreOperationTableCellViewDelegate
{
public:
    virtual ~VLPersonalMemoryStoreOperationTableCellViewDelegate() = default;
    virtual void
    personalMemoryStoreOperationTableCellViewDidTapEditButton(VLPersonalMemoryStoreOperationTableCellView *cell) = 0;
    virtual void
    personalMemoryStoreOperationTableCellViewDidTapDeleteButton(VLPersonalMemoryStoreOperationTableCellView *cell) = 0;
};

// The store table's last cell: edit and delete, from its form.
class VLPersonalMemoryStoreOperationTableCellView : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLPersonalMemoryStoreOperationTableCellView)
public:
    explicit VLPersonalMemoryStoreOperationTableCellView(QWidget *parent = nullptr);
    ~VLPersonalMemoryStoreOperationTableCellView() override;

    QPushButton *editButton() const;
    QPushButton *deleteButton() const;
    void setDelegate(VLPersonalMemoryStoreOperationTableCellViewDelegate *delegate) { m_delegate = delegate; }

    void onEditButtonAction();
    void onDeleteButtonAction();

private:
    std::unique_ptr<Ui::VLPersonalMemoryStoreOperationTableCellView> m_ui;
    // Not owned; null until setDelegate is called, and clicks are dropped while it is null.
    VLPersonalMemoryStoreOperationTableCellViewDelegate *m_delegate = nullptr;
};
