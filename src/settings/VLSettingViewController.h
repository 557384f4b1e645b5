#pragma once

#include "VLAccountViewController.h"
#include "VLChangePwdViewController.h"
#include "VLEmailSettingViewController.h"
#include "VLFeedbackViewController.h"
#include "home/navigation/VLNavigationTableViewController.h"
#include "home/shell/VLHomePageViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace Ui {
class VLSettingViewController;
}

// The frame of the account settings: a side list of four entries and a content area showing
// one of four pages. The pages are made with the container and live as long as it does; a
// page shown again is the same page, with whatever was typed into it.
class VLSettingViewController : public VLSettingPage, private VLNavigationTableViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLSettingViewController)
public:
    explicit VLSettingViewController(QObject *parent = nullptr);
    ~VLSettingViewController() override;

    // Fills the home window's settings page slot.
    static void registerSettingPage();

    // Shows the page of the entry's operation; an entry outside the list changes nothing.
    void updateSelfViewWithItem(const VLNavigationTableViewItem &item) override;

    // The page whose view is in the content area; null before the first entry is shown.
    VLSettingsPageController *displayingViewController() const;

    const QList<VLNavigationTableViewItem> &operationItemList() const { return m_operationItemList; }
    VLNavigationTableViewController *navigationController() const { return m_navigationController; }
    VLEmailSettingViewController *emailViewController() const { return m_emailViewController; }
    VLAccountViewController *accountViewController() const { return m_accountViewController; }
    VLChangePwdViewController *changePwdViewController() const { return m_changePwdViewController; }
    VLFeedbackViewController *feedbackViewController() const { return m_feedbackViewController; }
    QWidget *contentView() const;
    QString tabTitle() const;
    QString mainTitle() const;

protected:
    void viewDidLoad() override;

private:
    QList<VLNavigationTableViewItem> navigationTableViewControllerItemList(VLNavigationTableViewController *) override;
    void navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *,
                                                    const VLNavigationTableViewItem &item) override;
    void initContentViewWithItem(const VLNavigationTableViewItem &item);
    VLSettingsPageController *pageOfOperation(qint32 operation) const;

    std::unique_ptr<Ui::VLSettingViewController> m_ui;
    QList<VLNavigationTableViewItem> m_operationItemList;
    QPointer<VLNavigationTableViewController> m_navigationController;
    QPointer<VLEmailSettingViewController> m_emailViewController;
    QPointer<VLAccountViewController> m_accountViewController;
    QPointer<VLChangePwdViewController> m_changePwdViewController;
    QPointer<VLFeedbackViewController> m_feedbackViewController;
};
