#pragma once

#include "VLFunctionMenuViewController.h"
#include "VLHomePageViewController.h"
#include "VLHomeTitlebarAccessoryViewController.h"
#include "api/http/KRSession.h"
#include "app/VLHomeWindowHost.h"
#include "app/ui/VLBasicWindowController.h"

#include <QPointer>

#include <functional>

#include <memory>

class QMainWindow;

namespace Ui {
class VLHomeWindowController;
}

// The home window: the blue band with the page tabs, the user's name, the user menu and help,
// and one page at a time in the content view (my files, more files, personal memories, the
// settings container). Pages come from their slots and are made anew for every opening.
// Closing the window brings the desktop widget back and lets its pages go.
class VLHomeWindowController : public VLBasicWindowController,
                               public VLHomeWindow,
                               public VLHomeTitlebarAccessoryViewControllerDelegate,
                               public VLFunctionMenuViewControllerDelegate,
                               public VLMyFileViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLHomeWindowController)
public:
    // Page types of showWindow; 2 to 5 open the settings container on an entry.
    enum HomePageType : qint32 {
        PersonalMemory = 0,
        MyFile = 1,
        SettingEmail = 2,
        SettingAccountInformation = 3,
        SettingChangePassword = 4,
        SettingFeedback = 5,
    };

    explicit VLHomeWindowController(QObject *parent = nullptr);
    ~VLHomeWindowController() override;

    // Registers the home window with the widget.
    static void registerHomeWindow();

    void showWindow(QObject *sender, qint32 pageType) override;
    void closeHomeWindow() override;
    bool bringHomeWindowForward() override;

    // Shows the page in the content view, unless it is on show already.
    void showViewInViewController(VLHomePageViewController *page);
    void showSettingViewWithOperation(qint32 operation);

    void myFileViewControllerDidSelectMoreFile(VLHomePageViewController *controller) override;
    void
    homeTitlebarAccessoryViewControllerDidTapMyFileButton(VLHomeTitlebarAccessoryViewController *controller) override;
    void homeTitlebarAccessoryViewControllerDidTapPersonalMemoryStoreButton(
        VLHomeTitlebarAccessoryViewController *controller) override;
    void homeTitlebarAccessoryViewControllerDidTapUserSettingButton(
        VLHomeTitlebarAccessoryViewController *controller) override;
    void functionMenuViewControllerShowUpSettingViewWithSelectedItem(VLFunctionMenuViewController *controller,
                                                                     const VLNavigationTableViewItem &item) override;

    // The page on show: personal memory, my file, more files or settings, the first whose view
    // is in the window.
    VLHomePageViewController *displayingViewController() const;
    VLHomeTitlebarAccessoryViewController *titlebarAccessoryViewController() const
    {
        return m_titlebarAccessoryViewController;
    }
    VLFunctionMenuViewController *functionViewController() const { return m_functionViewController; }
    VLMyFilePage *myFileViewController() const { return m_myFileViewController; }
    VLMoreFilePage *moreViewController() const { return m_moreViewController; }
    VLPersonalMemoryPage *personalMemoryViewController() const { return m_personalMemoryViewController; }
    VLSettingPage *settingViewController() const { return m_settingViewController; }
    QWidget *contentView() const;
    // Width of the user menu in the current interface language.
    int functionMenuWidth() const;

protected:
    QWidget *createWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowWillClose();
    void releaseClosedWindow();
    void endEditing();
    // The view of the page leaves the window and the page goes (later).
    template <class Page>
    void dropPage(QPointer<Page> &page);
    template <class Page>
    Page *keepPage(QPointer<Page> &slot, std::unique_ptr<Page> page);
    void showMyFilePage();
    void showPersonalMemoryPage();
    // Every way to another page: what is being typed on the page on show is saved first, and
    // text not on the server is asked about; `go` runs unless the user stays.
    void leaveShownPage(std::function<void()> go);
    // The tab mark on the page on show (after the user stayed on it).
    void markShownPage();
    void performMenuOperation(qint32 operation);
    void logOut();
    void sendLogOut();

    std::unique_ptr<Ui::VLHomeWindowController> m_ui;
    QPointer<QMainWindow> m_mainWindow;
    // A close waits for the saves of the edits it ended; then it goes through.
    bool m_closeWaitsForSaves = false;
    bool m_closeNow = false;
    bool m_leavingPage = false;
    // The sign-in the window was opened in.
    QPointer<KRSession> m_session;
    QPointer<VLHomeTitlebarAccessoryViewController> m_titlebarAccessoryViewController;
    QPointer<VLFunctionMenuViewController> m_functionViewController;
    QPointer<VLMyFilePage> m_myFileViewController;
    QPointer<VLMoreFilePage> m_moreViewController;
    QPointer<VLPersonalMemoryPage> m_personalMemoryViewController;
    QPointer<VLSettingPage> m_settingViewController;
};
