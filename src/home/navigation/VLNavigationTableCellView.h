#pragma once

#include "app/ui/NSTrackingTableCellView.h"
#include "app/ui/VLWeakDelegate.h"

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
    static VLNavigationTableCellView *createNavigationCellView(QWidget *parent = nullptr);

    QLabel *textField() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;

    // Not owned. The cell lives on for a deferred delete after its list has gone (a closed
    // menu under the pointer still gets its leave event), so the list's destruction clears it.
    VLNavigationTableCellViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VLNavigationTableCellViewDelegate *delegate, QObject *owner = nullptr)
    {
        m_delegate.reset(delegate, owner);
    }

protected:
    void mouseEntered(QEvent *event) override;
    void mouseExited(QEvent *event) override;

private:
    std::unique_ptr<Ui::VLNavigationTableCellView> m_ui;
    VLWeakDelegate<VLNavigationTableCellViewDelegate> m_delegate;
};
