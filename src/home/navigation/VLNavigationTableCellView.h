#pragma once

#include "app/ui/NSTrackingTableCellView.h"

#include <memory>

class QLabel;
class VLNavigationTableCellView;

namespace Ui {
class VLNavigationTableCellView;
}

class VLNavigationTableCellViewDelegate
{
public:
    virtual ~VLNavigationTableCellViewDelegate() = default;
    // Status 0: the pointer entered the cell; 1: it left.
    virtual void onSendTrackingCellViewInTableWith(VLNavigationTableCellView *cell, quint64 statue) = 0;
};

// One row of a navigation list: its entry's title. It always tracks the pointer; only a list
// that highlights rows becomes its delegate.
class VLNavigationTableCellView : public NSTrackingTableCellView
{
    Q_OBJECT
public:
    explicit VLNavigationTableCellView(QWidget *parent = nullptr);
    ~VLNavigationTableCellView() override;

    // A new cell from its form, tracking on.
    static VLNavigationTableCellView *creatNavigationCellView(QWidget *parent = nullptr);

    QLabel *textField() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;

    // Not owned; the list that made the cell outlives it.
    VLNavigationTableCellViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLNavigationTableCellViewDelegate *delegate) { m_delegate = delegate; }

protected:
    void mouseEntered(QEvent *event) override;
    void mouseExited(QEvent *event) override;

private:
    std::unique_ptr<Ui::VLNavigationTableCellView> m_ui;
    VLNavigationTableCellViewDelegate *m_delegate = nullptr;
};
