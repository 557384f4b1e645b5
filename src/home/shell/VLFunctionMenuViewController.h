#pragma once

#include "app/services/KREventReceiverProtocol.h"
#include "app/ui/VLBasicViewController.h"
#include "app/ui/VLWeakDelegate.h"
#include "home/navigation/VLNavigationTableViewController.h"

#include <QPointer>

#include <memory>

class VLFunctionMenuViewController;

namespace Ui {
class VLFunctionMenuViewController;
}

class VLFunctionMenuViewControllerDelegate
{
public:
    virtual ~VLFunctionMenuViewControllerDelegate() = default;
    // An entry was chosen; the menu has closed. Called once the choosing press has returned.
    virtual void functionMenuViewControllerShowUpSettingViewWithSelectedItem(VLFunctionMenuViewController *controller,
                                                                             const VLNavigationTableViewItem &item) = 0;
};

// The user menu under the home window's user-setting button: the seven entries in a list that
// highlights the row under the pointer. A choice or a press anywhere outside closes it (its
// view leaves the window); it is a child view, not a pop-up window, so that press still does
// what it hits.
class VLFunctionMenuViewController : public VLBasicViewController,
                                     public KREventReceiverProtocol,
                                     private VLNavigationTableViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLFunctionMenuViewController)
public:
    explicit VLFunctionMenuViewController(QObject *parent = nullptr);
    ~VLFunctionMenuViewController() override;

    void setDelegate(VLFunctionMenuViewControllerDelegate *delegate) { m_delegate.reset(delegate); }
    const QList<VLNavigationTableViewItem> &operationItemList() const { return m_operationItemList; }
    VLNavigationTableViewController *navigationController() const { return m_navigationController; }
    QWidget *menuView() const;
    // The view is in a window.
    bool isOpen() const { return isShowUpInCurrentView(); }

    void mouseLeftButtonDownOutsideView(QWidget *view) override;
    // The open menu takes the focus on its first entry.
    void takeKeyboard();
    // The designed width, or wider where the font needs it, so that no entry is cut.
    int widthFittingEntries(int designed);

protected:
    void viewDidLoad() override;

private:
    QList<VLNavigationTableViewItem> navigationTableViewControllerItemList(VLNavigationTableViewController *) override;
    void navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *controller,
                                                    const VLNavigationTableViewItem &item) override;
    void closeMenu();

    std::unique_ptr<Ui::VLFunctionMenuViewController> m_ui;
    QList<VLNavigationTableViewItem> m_operationItemList;
    QPointer<VLNavigationTableViewController> m_navigationController;
    VLWeakDelegate<VLFunctionMenuViewControllerDelegate> m_delegate;
    bool m_choosing = false;
    QPointer<QWidget> m_registeredView;
};
