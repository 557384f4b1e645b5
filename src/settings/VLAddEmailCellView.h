#pragma once

#include "app/ui/NSTrackingTableCellView.h"

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class VLAddEmailCellView;

namespace Ui {
class VLAddEmailCellView;
}

class VLAddEmailCellViewDelegate
{
public:
    virtual ~VLAddEmailCellViewDelegate() = default;
    // The row's action: delete its address, or take the typed one.
    virtual void sendActionWith(VLAddEmailCellView *cell) = 0;
};

// A row of the common-address table: the address and an action button, which shows the delete
// image while the pointer is over a row that may be deleted, or the confirm image in the input
// row. A cell acts once while its request is on its way: a second Return or click on the same
// row sends nothing more until that request settles.
class VLAddEmailCellView : public NSTrackingTableCellView
{
    Q_OBJECT
public:
    explicit VLAddEmailCellView(QWidget *parent = nullptr);
    ~VLAddEmailCellView() override;

    static VLAddEmailCellView *createAddEmailCellView();

    // The address as typed or shown; while not editable it is drawn by addressLabel().
    QLineEdit *textLabel() const;
    QLabel *addressLabel() const { return m_addressLabel; }
    QToolButton *actionButton() const;

    bool isShowPhoto() const { return m_isShowPhoto; }
    void setIsShowPhoto(bool show) { m_isShowPhoto = show; }
    void setDelegate(VLAddEmailCellViewDelegate *delegate) { m_delegate = delegate; }
    // The cell has sent its action, and its request has not settled yet.
    bool isEditing() const { return m_isEditing; }
    // The cell's request settled, however: it may act again.
    void resetAction() { m_isEditing = false; }
    // The input row: a bordered, editable field.
    void setEditable(bool editable);

    void buttonAction();
    void onCallSendAction();

protected:
    void mouseEntered(QEvent *event) override;
    void mouseExited(QEvent *event) override;

private:
    std::unique_ptr<Ui::VLAddEmailCellView> m_ui;
    QLabel *m_addressLabel = nullptr;
    VLAddEmailCellViewDelegate *m_delegate = nullptr;
    bool m_isShowPhoto = false;
    bool m_isEditing = false;
};
