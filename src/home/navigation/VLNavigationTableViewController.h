#pragma once

#include "VLNavigationTableCellView.h"
#include "VLNavigationTableViewItem.h"
#include "app/ui/VLBasicViewController.h"
#include "app/ui/VLWeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QTableWidget>

#include <memory>

class VLNavigationTableViewController;

namespace Ui {
class VLNavigationTableViewController;
}

class VLNavigationTableViewControllerDelegate
{
public:
    virtual ~VLNavigationTableViewControllerDelegate() = default;
    // The entries to show, in row order.
    virtual QList<VLNavigationTableViewItem>
    navigationTableViewControllerItemList(VLNavigationTableViewController *controller) = 0;
    // The user clicked the entry's row. The list may be deleted (later) from here.
    virtual void navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *controller,
                                                            const VLNavigationTableViewItem &item) = 0;
};

// A short list of navigation entries, one 40-point row each, filled through its delegate and
// telling it which entry was clicked, before the row's selection changes. It keeps no entries:
// every count, title and click asks the delegate again. A tracking list highlights the row
// under the pointer.
class VLNavigationTableViewController : public VLBasicViewController, private VLNavigationTableCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLNavigationTableViewController)
public:
    static constexpr int rowHeight = 40;

    explicit VLNavigationTableViewController(QObject *parent = nullptr);
    ~VLNavigationTableViewController() override;

    // Both before the view is shown. `owner`: the object behind the delegate, when the
    // interface is a private base of it.
    void setDelegate(VLNavigationTableViewControllerDelegate *delegate, QObject *owner = nullptr)
    {
        m_delegate.reset(delegate, owner);
    }
    VLNavigationTableViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setIsTracking(bool tracking) { m_isTracking = tracking; }
    bool isTracking() const { return m_isTracking; }

    QList<VLNavigationTableViewItem> itemList();
    // Selects the row of the item's operation; nothing when there is none.
    void selectItem(const VLNavigationTableViewItem &item);
    // Builds the rows anew from the delegate's entries.
    void reloadData();

    QTableWidget *tableView() const { return m_tableView; }
    QTableWidget *scrollView() const { return m_tableView; }
    VLNavigationTableCellView *cellAtRow(int row) const;
    bool isRowSelected(int row) const;

    qint64 numberOfRowsInTableView();
    int tableViewHeightOfRow(int) const { return rowHeight; }
    VLNavigationTableCellView *tableViewViewForRow(int row);
    // A press on the row: reports its entry, then lets the selection change.
    bool tableViewShouldSelectRow(int row);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSendTrackingCellViewInTableWith(VLNavigationTableCellView *cell, quint64 statue) override;
    int rowOfCell(const VLNavigationTableCellView *cell) const;
    void setRowSelected(int row, bool selected);
    void updateTextColors();

    std::unique_ptr<Ui::VLNavigationTableViewController> m_ui;
    VLWeakDelegate<VLNavigationTableViewControllerDelegate> m_delegate;
    bool m_isTracking = false;
    QPointer<QTableWidget> m_tableView;
};
