/*
 * Reports a click on a store-table cell's text button to a delegate the cell does not own. The
 * delegate pointer starts null, and a click with no delegate set does nothing.
 */
#pragma once

#include <QWidget>

class QPushButton;
class VLPersonalMemoryStoreNormalTableCellView;

// The receiver is told which cell was clicked, not which row, and must work out the row itself
// when the click arrives.
class VLPersonalMemoryStoreNormalTableCellViewDelegate
{
public:
    virtual ~VLPersonalMemoryStoreNormalTableCellViewDelegate() = default;
    virtual void
    personalMemoryStoreNormalTableCellViewDidTapTitleButton(VLPersonalMemoryStoreNormalTableCellView *cell) = 0;
};

// A store-table cell that shows one text on a borderless button filling the cell.
class VLPersonalMemoryStoreNormalTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit VLPersonalMemoryStoreNormalTableCellView(QWidget *parent = nullptr);

    QPushButton *titleButton() const { return m_titleButton; }
    // Holds a raw pointer; the delegate has to outlive the cell or be replaced first.
    void setDelegate(VLPersonalMemoryStoreNormalTableCellViewDelegate *delegate) { m_delegate = delegate; }
    void onTitleButtonAction();

private:
    QPushButton *m_titleButton = nullptr;
    VLPersonalMemoryStoreNormalTableCellViewDelegate *m_delegate = nullptr;
};
