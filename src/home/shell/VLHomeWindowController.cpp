#include "VLHomeWindowController.h"

#include "VLHomePlaceholderPage.h"
#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLUserHTTPManager.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLOpenWork.h"
#include "api/http/VLMessageCenter.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLEmailSettingPrompt.h"
#include "app/ui/VLModalHost.h"
#include "ui_VLHomeWindowController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

VLHomeWindowController::VLHomeWindowController(QObject *parent)
    : VLBasicWindowController(parent), m_session(KRSession::current())
{
}

VLHomeWindowController::~VLHomeWindowController()
{
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
}

void VLHomeWindowController::registerHomeWindow()
{
    VLHomeWindowHost::registerFactory([] { return std::make_unique<VLHomeWindowController>(); });
}

QWidget *VLHomeWindowController::createWindow()
{
    m_mainWindow = new QMainWindow;
    return m_mainWindow;
}

void VLHomeWindowController::windowDidLoad()
{
    m_ui = std::make_unique<Ui::VLHomeWindowController>();
    m_ui->setupUi(m_mainWindow);
    m_mainWindow->setWindowTitle(localizedStringForKey(QStringLiteral("HomeWindowTitle")));
    m_mainWindow->installEventFilter(this);
    // A close the user chose to stay from may be asked for again.
    connect(VLOpenWork::shared(), &VLOpenWork::userStayed, this, [this] { m_closeWaitsForSaves = false; });

    m_titlebarAccessoryViewController = new VLHomeTitlebarAccessoryViewController(this);
    QWidget *band = m_titlebarAccessoryViewController->view();
    band->setMinimumHeight(band->height());
    m_titlebarAccessoryViewController->setDelegate(this);
    // The band sits under the system title bar, above the pages.
    m_mainWindow->setMenuWidget(band);
}

QWidget *VLHomeWindowController::contentView() const
{
    return m_ui ? m_ui->contentView : nullptr;
}

int VLHomeWindowController::functionMenuWidth() const
{
    return mainDataModel()->systemLanguage() == 2 ? 150 : 100;
}

bool VLHomeWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Close) {
        // An edit open in the window is saved first; the window closes once that save has
        // been answered or has given up, and the user has let go of any text still unsent.
        // A session that has ended (an expired passport) can send nothing: the window goes, and
        // what was typed stays with the account for its next sign-in.
        const bool sessionEnded = !m_session || m_session->isEnded();
        if (!m_closeNow && !sessionEnded
            && (VLOpenWork::shared()->hasOpenEdit(m_mainWindow) || VLOpenWork::shared()->savesInFlight() > 0
                || VLOpenWork::shared()->hasUnsentText(m_mainWindow))) {
            event->ignore();
            if (m_closeWaitsForSaves)
                return true;
            m_closeWaitsForSaves = true;
            auto inside = std::make_shared<bool>(true);
            auto doneInside = std::make_shared<bool>(false);
            QPointer<VLHomeWindowController> self(this);
            VLOpenWork::shared()->finish(m_mainWindow, contentView(), [self, inside, doneInside] {
                if (*inside) {
                    *doneInside = true;
                    return;
                }
                if (!self)
                    return;
                self->m_closeWaitsForSaves = false;
                self->m_closeNow = true;
                self->close();
                self->m_closeNow = false;
            });
            *inside = false;
            if (!*doneInside)
                return true;
            // Nothing left to wait for: it closes now.
            m_closeWaitsForSaves = false;
            event->accept();
        }
        windowWillClose();
        // Once the close has returned, and only when it was not refused. A window hidden
        // with the application (to the tray) keeps its page.
        VLModalHost::runLater(this, [this] { releaseClosedWindow(); });
    }
    return VLBasicWindowController::eventFilter(watched, event);
}

void VLHomeWindowController::releaseClosedWindow()
{
    if (!m_mainWindow || m_mainWindow->isVisible())
        return;
    // A closed window keeps nothing but its frame: the pages, their lists and requests go, and
    // the next showWindow makes its page anew, as every opening does.
    if (m_functionViewController)
        m_functionViewController->deleteLater();
    m_functionViewController = nullptr;
    dropPage(m_myFileViewController);
    dropPage(m_moreViewController);
    dropPage(m_personalMemoryViewController);
    dropPage(m_settingViewController);
    // The style and the icons cache what they draw under keys of the widgets' own palettes and
    // icons, which went with the pages: those entries would never be used again, yet stay
    // until the cache is full.
    QPixmapCache::clear();
}

void VLHomeWindowController::windowWillClose()
{
    VLMessageCenter::sharedCenter()->showMainWindow();
}

void VLHomeWindowController::closeHomeWindow()
{
    close();
}

bool VLHomeWindowController::bringHomeWindowForward()
{
    // Open: shown, minimised, or hidden with the application; a closed window shows no page.
    QWidget *shown = isWindowLoaded() ? window() : nullptr;
    if (!shown || (!shown->isVisible() && !displayingViewController()))
        return false;
    shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return true;
}

void VLHomeWindowController::showWindow(QObject *, qint32 pageType)
{
    VLBasicWindowController::showWindow();
    switch (pageType) {
    case PersonalMemory:
        m_titlebarAccessoryViewController->moveSelectorImageViewToButton(
            m_titlebarAccessoryViewController->personalMemoryStoreButton());
        showPersonalMemoryPage();
        break;
    case MyFile:
        m_titlebarAccessoryViewController->moveSelectorImageViewToButton(
            m_titlebarAccessoryViewController->myFileButton());
        showMyFilePage();
        break;
    case SettingEmail:
    case SettingAccountInformation:
    case SettingChangePassword:
    case SettingFeedback: {
        static constexpr qint32 operations[] = {VLNavigationOperationEmailSetting,
                                                VLNavigationOperationAccountInformation,
                                                VLNavigationOperationChangePassword, VLNavigationOperationFeedback};
        m_titlebarAccessoryViewController->moveSelectorImageViewToButton(nullptr);
        showSettingViewWithOperation(operations[pageType - SettingEmail]);
        break;
    }
    default: break;
    }
}

void VLHomeWindowController::endEditing()
{
    // The editor gives up its text as a focus loss would, and so saves it.
    QWidget *focused = QApplication::focusWidget();
    if (focused && m_mainWindow && m_mainWindow->isAncestorOf(focused))
        focused->clearFocus();
}

template <class Page>
void VLHomeWindowController::dropPage(QPointer<Page> &page)
{
    if (!page)
        return;
    endEditing();
    if (page->isViewLoaded()) {
        page->view()->hide();
        page->view()->setParent(nullptr);
    }
    page->deleteLater();
    page = nullptr;
}

template <class Page>
Page *VLHomeWindowController::keepPage(QPointer<Page> &slot, std::unique_ptr<Page> page)
{
    if (slot && slot != page.get())
        dropPage(slot);
    page->setParent(this);
    slot = page.release();
    return slot;
}

VLHomePageViewController *VLHomeWindowController::displayingViewController() const
{
    for (VLHomePageViewController *page :
         {static_cast<VLHomePageViewController *>(m_personalMemoryViewController.data()),
          static_cast<VLHomePageViewController *>(m_myFileViewController.data()),
          static_cast<VLHomePageViewController *>(m_moreViewController.data()),
          static_cast<VLHomePageViewController *>(m_settingViewController.data())}) {
        if (page && page->isShowUpInCurrentView())
            return page;
    }
    return nullptr;
}

void VLHomeWindowController::showViewInViewController(VLHomePageViewController *page)
{
    if (!page || !contentView())
        return;
    endEditing();
    // A task-editing or sentence-pair page laid over a page goes first.
    if (m_moreViewController)
        m_moreViewController->clearSubViewControllers();
    if (m_personalMemoryViewController)
        m_personalMemoryViewController->clearSubViewControllers();
    VLHomePageViewController *shown = displayingViewController();
    if (page == shown)
        return;
    if (page == m_settingViewController && m_titlebarAccessoryViewController)
        m_titlebarAccessoryViewController->moveSelectorImageViewToButton(nullptr);
    if (shown && shown->isViewLoaded()) {
        shown->view()->hide();
        shown->view()->setParent(nullptr);
    }
    QWidget *view = page->view();
    contentView()->layout()->addWidget(view);
    view->show();
    // The user menu and the guide stay above the page.
    if (m_functionViewController && m_functionViewController->isOpen())
        m_functionViewController->view()->raise();
}

void VLHomeWindowController::leaveShownPage(std::function<void()> go)
{
    VLOpenWork *work = VLOpenWork::shared();
    QWidget *content = contentView();
    // A save on its way may still fail and leave its text with the page: it is waited for.
    if (!content || m_leavingPage
        || (!work->hasOpenEdit(content) && !work->hasUnsentText(content) && work->savesInFlight() == 0)) {
        go();
        return;
    }
    // Never a question inside the press that chose the page.
    QPointer<VLHomeWindowController> self(this);
    VLModalHost::runLater(this, [self, go = std::move(go)] {
        if (!self || !self->contentView())
            return;
        VLOpenWork::shared()->finish(
            self->contentView(), self->contentView(),
            [self, go] {
                if (!self)
                    return;
                const QScopedValueRollback leaving(self->m_leavingPage, true);
                go();
            },
            [self] {
                if (self)
                    self->markShownPage();
            });
    });
}

void VLHomeWindowController::markShownPage()
{
    if (!m_titlebarAccessoryViewController)
        return;
    VLHomePageViewController *shown = displayingViewController();
    QPushButton *tab = nullptr;
    if (shown && shown == m_personalMemoryViewController)
        tab = m_titlebarAccessoryViewController->personalMemoryStoreButton();
    else if (shown && (shown == m_myFileViewController || shown == m_moreViewController))
        tab = m_titlebarAccessoryViewController->myFileButton();
    m_titlebarAccessoryViewController->moveSelectorImageViewToButton(tab);
}

void VLHomeWindowController::showMyFilePage()
{
    QPointer<VLHomeWindowController> self(this);
    leaveShownPage([self] {
        if (!self)
            return;
        std::unique_ptr<VLMyFilePage> page = vlCreateHomePage<VLMyFilePage>("MyFile");
        page->setDelegate(self);
        self->showViewInViewController(self->keepPage(self->m_myFileViewController, std::move(page)));
    });
}

void VLHomeWindowController::showPersonalMemoryPage()
{
    QPointer<VLHomeWindowController> self(this);
    leaveShownPage([self] {
        if (self)
            self->showViewInViewController(self->keepPage(self->m_personalMemoryViewController,
                                                          vlCreateHomePage<VLPersonalMemoryPage>("PersonalMemory")));
    });
}

void VLHomeWindowController::showSettingViewWithOperation(qint32 operation)
{
    QPointer<VLHomeWindowController> self(this);
    leaveShownPage([self, operation] {
        if (!self)
            return;
        VLSettingPage *page = self->keepPage(self->m_settingViewController, vlCreateHomePage<VLSettingPage>("Setting"));
        self->showViewInViewController(page);
        page->updateSelfViewWithItem(VLNavigationTableViewItem(operation));
    });
}

void VLHomeWindowController::myFileViewControllerDidSelectMoreFile(VLHomePageViewController *)
{
    QPointer<VLHomeWindowController> self(this);
    leaveShownPage([self] {
        if (self)
            self->showViewInViewController(
                self->keepPage(self->m_moreViewController, vlCreateHomePage<VLMoreFilePage>("MoreFile")));
    });
}

void VLHomeWindowController::homeTitlebarAccessoryViewControllerDidTapMyFileButton(
    VLHomeTitlebarAccessoryViewController *)
{
    showMyFilePage();
}

void VLHomeWindowController::homeTitlebarAccessoryViewControllerDidTapPersonalMemoryStoreButton(
    VLHomeTitlebarAccessoryViewController *)
{
    showPersonalMemoryPage();
}

void VLHomeWindowController::homeTitlebarAccessoryViewControllerDidTapUserSettingButton(
    VLHomeTitlebarAccessoryViewController *)
{
    if (!contentView())
        return;
    if (m_functionViewController)
        m_functionViewController->deleteLater();
    m_functionViewController = new VLFunctionMenuViewController(this);
    m_functionViewController->setDelegate(this);
    QWidget *menu = m_functionViewController->view();
    menu->setParent(contentView());
    menu->setGeometry(50, 5, m_functionViewController->widthFittingEntries(functionMenuWidth()), 312);
    menu->show();
    menu->raise();
    m_functionViewController->takeKeyboard();
    // Escape closes the open menu only, as a press outside it does, and gives the focus back to
    // the button that opened it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), menu);
    escape->setContext(Qt::WindowShortcut);
    QPointer<VLFunctionMenuViewController> opened = m_functionViewController.data();
    QPointer<QPushButton> opener =
        m_titlebarAccessoryViewController ? m_titlebarAccessoryViewController->userSettingButton() : nullptr;
    connect(escape, &QShortcut::activated, this, [opened, menu, opener] {
        if (opened)
            opened->mouseLeftButtonDownOutsideView(menu);
        if (opener)
            opener->setFocus(Qt::OtherFocusReason);
    });
}

void VLHomeWindowController::functionMenuViewControllerShowUpSettingViewWithSelectedItem(
    VLFunctionMenuViewController *, const VLNavigationTableViewItem &item)
{
    // The menu reports once the choosing press has returned, so entry 0 may ask its question.
    QPointer<VLHomeWindowController> self(this);
    const QPointer<VLHomePageViewController> before = displayingViewController();
    QPointer<QPushButton> opener =
        m_titlebarAccessoryViewController ? m_titlebarAccessoryViewController->userSettingButton() : nullptr;
    performMenuOperation(item.operation());
    if (!self || !isWindowLoaded())
        return;
    // The closed menu held the focus, which Qt passed on to the first tab: it goes to the page
    // the choice showed in the window, or, for a choice shown elsewhere (a web page), back to
    // the button that opened the menu.
    VLHomePageViewController *page = displayingViewController();
    if (page && page != before && page->view()->isVisible()) {
        QWidget *pageView = page->view();
        QWidget *stop = pageView->nextInFocusChain();
        for (int guard = 0; stop && stop != pageView && guard < 10000; ++guard, stop = stop->nextInFocusChain()) {
            if (pageView->isAncestorOf(stop) && (stop->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
                && stop->isVisible() && stop->isEnabled()) {
                stop->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    } else if (opener && opener->isVisible()) {
        opener->setFocus(Qt::OtherFocusReason);
    }
}

void VLHomeWindowController::performMenuOperation(qint32 operation)
{
    VLWebSiteService *site = VLWebSiteService::sharedService();
    switch (operation) {
    case VLNavigationOperationEmailSetting: VLEmailSettingPrompt::openEmailSetting(); break;
    case VLNavigationOperationBuyOrder: site->openWebSiteForBuyOrder(); break;
    case VLNavigationOperationMyOrders: site->openWebSiteForOrderList(); break;
    case VLNavigationOperationAccountInformation: site->openWebSiteForAccountInfo(); break;
    case VLNavigationOperationChangePassword: site->openWebSiteForModifyPassword(); break;
    case VLNavigationOperationFeedback: site->openWebSiteForOpinionFeedback(); break;
    case VLNavigationOperationLogOut: logOut(); break;
    default: break;
    }
}

void VLHomeWindowController::logOut()
{
    QPointer<QWidget> covered = contentView();
    if (!covered)
        return;
    // What is being typed is saved under this passport before the server ends it.
    QPointer<VLHomeWindowController> self(this);
    VLOpenWork::shared()->finish(nullptr, covered, [self] {
        if (self)
            self->sendLogOut();
    });
}

void VLHomeWindowController::sendLogOut()
{
    QPointer<QWidget> covered = contentView();
    if (!covered)
        return;
    ProgressOverlay::showWaitingHUDFromView(covered, QStringLiteral("Exiting"));
    KRRequestContext context;
    // A reply that became a passport-expired or maintenance event, or a request ended by a
    // logout elsewhere, runs no completion: the overlay still goes.
    context.settle = [covered](KRSettle settle) {
        if (settle != KRSettle::Completed)
            ProgressOverlay::dismissFromView(covered);
    };
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    const QString notAnswered = localizedStringForKey(QStringLiteral("LogoutServerDidNotAnswer"));
    VLUserHTTPManager().logOutWithRequest(
        VLUserLogOutHTTPRequest(),
        [covered, notAnswered](const VLUserLogOutHTTPResponse &reply, const KRError &) {
            ProgressOverlay::dismissFromView(covered);
            // A server that never answers cannot keep the user signed in here.
            constexpr qint32 timedOutCode = -1001;
            if (!reply.isSuccess() && reply.ServiceCode != timedOutCode) {
                VLAlert::showAlertWithReplyText(reply);
                return;
            }
            // Ended here all the same: the alert says so, not "try again".
            if (!reply.isSuccess())
                VLAlert::showAlertWithTips(notAnswered, QStringLiteral("LogoutServerDidNotAnswer"));
            VLMessageCenter::sharedCenter()->logoutWithCurrentUser();
        },
        std::move(context));
}
