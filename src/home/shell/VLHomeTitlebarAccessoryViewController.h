#pragma once

#include "app/ui/VLBasicViewController.h"

#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class VLHomeTitlebarAccessoryViewController;

namespace Ui {
class VLHomeTitlebarAccessoryViewController;
}

class VLHomeTitlebarAccessoryViewControllerDelegate
{
public:
    virtual ~VLHomeTitlebarAccessoryViewControllerDelegate() = default;
    virtual void
    homeTitlebarAccessoryViewControllerDidTapMyFileButton(VLHomeTitlebarAccessoryViewController *controller) = 0;
    virtual void homeTitlebarAccessoryViewControllerDidTapPersonalMemoryStoreButton(
        VLHomeTitlebarAccessoryViewController *controller) = 0;
    virtual void
    homeTitlebarAccessoryViewControllerDidTapUserSettingButton(VLHomeTitlebarAccessoryViewController *controller) = 0;
};

// The blue band at the top of the home window: the my-file and personal-memory tabs with
// their marks, the user's name, the user-setting button and the help button.
class VLHomeTitlebarAccessoryViewController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLHomeTitlebarAccessoryViewController)
public:
    explicit VLHomeTitlebarAccessoryViewController(QObject *parent = nullptr);
    ~VLHomeTitlebarAccessoryViewController() override;

    void setDelegate(VLHomeTitlebarAccessoryViewControllerDelegate *delegate) { m_delegate = delegate; }

    // The tab mark under the button's tab; both hidden for any other button (or null).
    void moveSelectorImageViewToButton(QAbstractButton *button);

    void onMyFileButtonAction(QAbstractButton *button);
    void onPersonalMemoryStoreButtonAction(QAbstractButton *button);
    void onUserSettingButtonAction();
    void onHelpButtonAction();

    QPushButton *myFileButton() const;
    QPushButton *personalMemoryStoreButton() const;
    QPushButton *userSettingButton() const;
    QPushButton *helpButton() const;
    QWidget *userView() const;
    QLabel *userNameTextField() const;
    QLabel *myFileTextField() const;
    QLabel *personalMemoryStoreTextField() const;
    QWidget *selectorImageViewLeft() const;
    QWidget *selectorImageViewRight() const;

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::VLHomeTitlebarAccessoryViewController> m_ui;
    VLHomeTitlebarAccessoryViewControllerDelegate *m_delegate = nullptr;
};
