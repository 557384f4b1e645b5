/*
 * Email-notification page: hosts a list of common addresses and a list of send addresses as child
 * pages, and through the server moves an address from the first list to the second or removes one
 * from the second. The children report chosen rows to selectedRowWithViewController, which keeps
 * m_addIndex and m_removeIndex and turns the add and remove buttons on or off. Once answered, both
 * actions reload the lists with initUserEmailData. Appearing first refreshes the account, for its
 * registered address, and then loads the lists. While the page is shown, a global mouse press
 * outside a table and the buttons drops that table's selection or ends adding.
 */
#include "VLEmailSettingViewController.h"

#include "api/managers/VLTovikEmailHTTPManager.h"
#include "api/managers/VLUserHTTPManager.h"
#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLPalette.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLEmailSettingViewController.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Image names as stored; turnButton appends "_off" for the disabled look.
const QString addImage = QStringLiteral("addEmialView_addEmailAddress");
const QString removeImage = QStringLiteral("addEmialView_removeEmailAddress");

void paintBackground(QWidget *view, const QColor &color)
{
    // Without auto-fill the palette's Window colour is not painted behind the widget.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// An "off" button is disabled and shows its "_off" image.
void turnButton(QAbstractButton *button, const QString &image, bool on)
{
    button->setIcon(VLUtils::imageNamed(on ? image : image + QStringLiteral("_off")));
    button->setEnabled(on);
}

} // namespace

VLEmailSettingViewController::VLEmailSettingViewController(QObject *parent) : VLSettingsPageController(parent) {}

VLEmailSettingViewController::~VLEmailSettingViewController()
{
    // Unregisters the page from the event service on destruction, as well as on hiding.
    KRViewEvents::removeEventServer(nullptr, this);
}

void VLEmailSettingViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLEmailSettingViewController>();
    m_ui->setupUi(page);
    paintBackground(page, Qt::white);
    // One band colour for the title and both list holders.
    const QColor band = QColor::fromRgbF(0.929f, 0.929f, 0.929f, 1.0f);
    for (QWidget *holder : {m_ui->titleColorView, m_ui->editEmailView, m_ui->sendEmailView})
        paintBackground(holder, band);
    QPalette switchPalette = m_ui->openNotificationButton->palette();
    switchPalette.setColor(QPalette::WindowText, VLPalette::secondaryText());
    m_ui->openNotificationButton->setPalette(switchPalette);
    // Without a user setting the switch keeps its form default.
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
        m_ui->openNotificationButton->setChecked(setting->isShowEmailAlert());

    // Both children are parented to this page and go with it. Each reports chosen rows here, and
    // the add page also asks here for list reloads.
    m_addEmailViewController = new VLAddEmailViewController(this);
    m_addEmailViewController->setDelegate(this);
    m_addEmailViewController->setSdelegate(this);
    m_ui->editEmailLayout->addWidget(m_addEmailViewController->view());
    m_sendEmailViewController = new VLSendEmailViewController(this);
    m_sendEmailViewController->setDelegate(this);
    m_ui->sendEmailLayout->addWidget(m_sendEmailViewController->view());

    settingNationalLanguage();
    VLButtonStyle::setBlueBackgroundColor(m_ui->addAddresseeButton);
    // Both buttons start off, disabled and showing their "_off" image, until a row is chosen.
    turnAddButton(false);
    turnRemoveButton(false);
    // Sent count over the limit; it stays 0 until the first list load.
    m_ui->addresseeCountLabel->setText(QStringLiteral("0/%1").arg(sendEmailLimit));

    connect(m_ui->addAddresseeButton, &QAbstractButton::clicked, this,
            &VLEmailSettingViewController::addAddresseeButtonAction);
    connect(m_ui->addEmailButton, &QAbstractButton::clicked, this, &VLEmailSettingViewController::addEmailButtonAction);
    connect(m_ui->removeEmailButton, &QAbstractButton::clicked, this,
            &VLEmailSettingViewController::removeEmailButtonAction);
    connect(m_ui->openNotificationButton, &QAbstractButton::clicked, this,
            &VLEmailSettingViewController::openNotificationButtonAction);
}

void VLEmailSettingViewController::settingNationalLanguage()
{
    m_ui->addAddresseeButton->setText(localizedStringForKey(QStringLiteral("AddRecipient")));
    m_ui->addresseeLabel->setText(localizedStringForKey(QStringLiteral("AddresseeAddress")));
    m_ui->notificationLabel->setText(localizedStringForKey(QStringLiteral("Notification")));
    m_ui->openNotificationButton->setText(localizedStringForKey(QStringLiteral("OpenNotificaiton")));
    m_ui->addEmailButton->setToolTip(localizedStringForKey(QStringLiteral("AddEmailTip")));
    m_ui->removeEmailButton->setToolTip(localizedStringForKey(QStringLiteral("RemoveEmailTip")));
}

void VLEmailSettingViewController::viewDidAppear()
{
    // Presses are received only while the page is shown; viewWillDisappear unregisters.
    KRViewEvents::addEventServer(view(), this);
    m_addEmailViewController->setSettingsArea(settingsArea());
    // The translation's question may have changed the setting while the page was away.
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting()) {
        // The blocker keeps this programmatic change from emitting the switch's signals.
        const QSignalBlocker blocker(m_ui->openNotificationButton);
        m_ui->openNotificationButton->setChecked(setting->isShowEmailAlert());
    }
    QPointer<VLEmailSettingViewController> self(this);
    // Lists load only after the account refresh succeeds, since initUserEmailData takes the
    // registered address from the refreshed user to strip it from both lists.
    getAccountInformationWith([self](bool refreshed) {
        if (self && refreshed)
            self->initUserEmailData();
    });
}

void VLEmailSettingViewController::viewWillDisappear()
{
    KRViewEvents::removeEventServer(view(), this);
}

void VLEmailSettingViewController::sessionDidEnd()
{
    VLSettingsPageController::sessionDidEnd();
    // The session may end before the page was ever loaded; then there are no children to reset.
    if (!m_ui)
        return;
    // Nothing typed or chosen under the previous sign-in stays ready to send.
    m_addEmailViewController->endAdding();
    resetSelections();
}

QString VLEmailSettingViewController::account() const
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    // Empty when no one is signed in or the account is unset.
    return user ? user->Account.value_or(QString()) : QString();
}

bool VLEmailSettingViewController::isBusy() const
{
    // Busy while this page or the add page waits on a reply; the add, remove and begin-adding
    // actions refuse to start then.
    return isWaiting() || (m_addEmailViewController && m_addEmailViewController->isWaiting());
}

void VLEmailSettingViewController::getAccountInformationWith(std::function<void(bool)> completion)
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserGetAccountHTTPRequest request;
    request.LoginName = user ? user->LoginName() : std::nullopt;
    QPointer<VLEmailSettingViewController> self(this);
    // m_loading counts account and list requests in flight. The page context's settle callback
    // takes each one off, if the page still exists.
    ++m_loading;
    KRRequestContext context = pageContext([self](KRSettle) {
        if (self)
            --self->m_loading;
    });
    VLUserHTTPManager().getAccountWithRequest(
        request,
        [self, completion](const VLUserGetAccountHTTPResponse &reply, const KRError &) {
            // A page gone meanwhile gets no completion call.
            if (!self)
                return;
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                // False, so the caller loads no lists.
                if (completion)
                    completion(false);
                return;
            }
            std::optional<VLUserInfo> current = self->mainDataModel()->currentUser();
            if (!current) {
                if (completion)
                    completion(false);
                return;
            }
            // Only the cached user's Email is replaced; a reply without an account or email stores
            // an empty string.
            current->Email = reply.Account ? reply.Account->Email.value_or(QString()) : QString();
            self->mainDataModel()->setCurrentUser(*current);
            if (completion)
                completion(true);
        },
        context);
}

void VLEmailSettingViewController::initUserEmailData()
{
    VLTovikEmailTovikEmailInfoHTTPRequest request;
    request.account = account();
    QPointer<VLEmailSettingViewController> self(this);
    // Each call takes a new generation and only the latest call's reply is applied, so a slower
    // earlier reply cannot overwrite newer lists.
    const quint64 generation = ++m_infoGeneration;
    ++m_loading;
    KRRequestContext context = pageContext([self](KRSettle) {
        if (self)
            --self->m_loading;
    });
    VLTovikEmailHTTPManager().tovikEmailInfoWithRequest(
        request,
        [self, generation](const VLTovikEmailTovikEmailInfoHTTPResponse &reply, const KRError &) {
            if (!self || generation != self->m_infoGeneration)
                return;
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            const std::optional<VLUserInfo> user = self->mainDataModel()->currentUser();
            const QString registered = user ? user->Email.value_or(QString()) : QString();
            // A missing payload or list reads as empty.
            QStringList common = reply.Obj ? reply.Obj->Emails.value_or(QStringList()) : QStringList();
            QStringList send = reply.Obj ? reply.Obj->SendEmails.value_or(QStringList()) : QStringList();
            // The registered address is the header row, never a row of its own.
            common.removeAll(registered);
            send.removeAll(registered);
            self->m_addEmailViewController->setCommonEmailList(common);
            self->m_sendEmailViewController->setSendEmailList(send);
            // Nothing stays chosen in lists that were replaced: an old index would name
            // another address, or none.
            self->resetSelections();
            // Counted after the registered address is removed: a reply of 3 send addresses, one of
            // them registered, shows 2 over the limit.
            self->m_ui->addresseeCountLabel->setText(QStringLiteral("%1/%2").arg(send.size()).arg(sendEmailLimit));
        },
        context);
}

void VLEmailSettingViewController::resetSelections()
{
    for (QTableWidget *table : {m_addEmailViewController->tableView(), m_sendEmailViewController->tableView()}) {
        // Blocked so that clearing emits no selection-change signals from the table.
        const QSignalBlocker blocker(table->selectionModel());
        table->clearSelection();
    }
    // -1 means nothing chosen.
    m_addIndex = -1;
    m_removeIndex = -1;
    turnAddButton(false);
    turnRemoveButton(false);
}

void VLEmailSettingViewController::turnAddButton(bool on)
{
    turnButton(m_ui->addEmailButton, addImage, on);
}

void VLEmailSettingViewController::turnRemoveButton(bool on)
{
    turnButton(m_ui->removeEmailButton, removeImage, on);
}

void VLEmailSettingViewController::selectedRowWithViewController(QObject *controller, qint64 row)
{
    // Add table rows are shifted by its header. Row 0, the header, gives -2, which is not -1 and
    // so still has presses watched. Row 3 gives m_addIndex 2, that is commonEmailList()[2]. Any
    // negative row gives -1.
    if (controller == m_addEmailViewController) {
        if (row < 1) {
            turnAddButton(false);
            m_addIndex = row == 0 ? -2 : -1;
            return;
        }
        // With the send list full, the add button is only disabled and its image is left as is.
        if (m_sendEmailViewController->sendEmailList().size() >= sendEmailLimit) {
            m_ui->addEmailButton->setEnabled(false);
            return;
        }
        turnAddButton(true);
        m_addIndex = row - 1;
    } else if (controller == m_sendEmailViewController) {
        // The send table's row is used as the index into sendEmailList() as it stands.
        if (row < 0) {
            turnRemoveButton(false);
            m_removeIndex = -1;
            return;
        }
        if (m_sendEmailViewController->sendEmailList().isEmpty()) {
            m_ui->removeEmailButton->setEnabled(false);
            return;
        }
        turnRemoveButton(true);
        m_removeIndex = row;
    }
}

void VLEmailSettingViewController::onRefreshAllEmailTableWith(VLAddEmailViewController *)
{
    // The add page changed addresses on the server, so both lists are fetched again.
    initUserEmailData();
}

bool VLEmailSettingViewController::pressLiesIn(const QMouseEvent *event, const QWidget *view)
{
    // No event: a press outside the application, outside everything.
    if (!event || !view || !view->isVisible())
        return false;
    // The press's global position is mapped into the view and tested against the view's own rect;
    // a hidden view never contains a press.
    return view->rect().contains(view->mapFromGlobal(event->globalPosition().toPoint()));
}

void VLEmailSettingViewController::eventServiceDidSendEvent(KREventService *, const QMouseEvent *event)
{
    if (!m_ui)
        return;
    // Only a table with a chosen row is checked, including the add header's -2.
    if (m_addIndex != -1)
        onJudgeEventLocalInViewWith(event, m_addEmailViewController->tableView());
    if (m_removeIndex != -1)
        onJudgeEventLocalInViewWith(event, m_sendEmailViewController->tableView());
    // A press outside the add table while adding ends adding and turns the add button off, when
    // onJudgeLastItemIsAddEmailCellView agrees.
    if (m_addEmailViewController->isEditing() && !pressLiesIn(event, m_addEmailViewController->tableView())
        && m_addEmailViewController->onJudgeLastItemIsAddEmailCellView()) {
        turnAddButton(false);
        m_addEmailViewController->endAdding();
    }
}

void VLEmailSettingViewController::onJudgeEventLocalInViewWith(const QMouseEvent *event, QTableWidget *tableView)
{
    // A press on the table or on either button keeps the choice, so a click on add or remove still
    // finds its index.
    if (pressLiesIn(event, tableView) || pressLiesIn(event, m_ui->addEmailButton)
        || pressLiesIn(event, m_ui->removeEmailButton))
        return;
    if (tableView == m_addEmailViewController->tableView()) {
        turnAddButton(false);
        // While adding, the add table is left as it is, so its input row is not rebuilt.
        if (!m_addEmailViewController->isEditing())
            m_addEmailViewController->reloadData();
    } else {
        turnRemoveButton(false);
        m_sendEmailViewController->reloadData();
    }
}

void VLEmailSettingViewController::addAddresseeButtonAction()
{
    // Ignored while already adding or while a request waits. Any chosen common row is dropped
    // first, so the add button cannot act on it.
    if (m_addEmailViewController->isEditing() || isBusy())
        return;
    m_addIndex = -1;
    turnAddButton(false);
    m_addEmailViewController->beginAdding();
}

void VLEmailSettingViewController::addEmailButtonAction()
{
    const QStringList &common = m_addEmailViewController->commonEmailList();
    // Also refused on the empty entry that ends the list while adding.
    if (isBusy() || m_addIndex < 0 || m_addIndex >= common.size() || common.at(m_addIndex).isEmpty())
        return;
    // Copied now, because the list may be replaced before the reply arrives.
    const QString address = common.at(m_addIndex);
    turnAddButton(false);
    VLTovikEmailTovikEmailSendAppendHTTPRequest request;
    request.account = account();
    request.emails = QStringList{address};
    QPointer<VLEmailSettingViewController> self(this);
    // A page gone meanwhile (its window closed) still has its answer told.
    const QString done = localizedStringForKey(QStringLiteral("Success"));
    // Taken now so that a code alert can still be localized after the page has gone.
    const QString className = localizationClassName();
    VLTovikEmailHTTPManager().tovikEmailSendAppendWithRequest(
        request,
        [self, done, className](const VLTovikEmailTovikEmailSendAppendHTTPResponse &reply, const KRError &) {
            if (self)
                self->dismissWaiting();
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                // Given up on, it may have been added: the page shows what the server holds.
                if (reply.gaveUp() && self)
                    self->initUserEmailData();
            } else if (reply.isCodeSuccess()) {
                VLAlert::showInformationWithTips(done, QStringLiteral("Success"));
                if (self)
                    self->initUserEmailData();
            } else {
                VLSettingsPageController::showCodeAlert(reply, className);
            }
        },
        showWaiting());
}

void VLEmailSettingViewController::removeEmailButtonAction()
{
    const QStringList &send = m_sendEmailViewController->sendEmailList();
    // Same guards as adding: busy, or an index outside the current send list, stops here.
    if (isBusy() || m_removeIndex < 0 || m_removeIndex >= send.size())
        return;
    // The address the user chose, taken before the question gives the lists time to change.
    const QString address = send.at(m_removeIndex);
    QPointer<VLEmailSettingViewController> self(this);
    // The question is modal, so it runs after the click has been handled.
    VLModalHost::runLater(this, [self, address] {
        VLAlert question = VLAlert::showAlertWithButtonsAndMessage();
        // Only OK goes on; the page, or the sign-in it was asked under, may have gone while
        // the question was up.
        if (question.runModal() != VLModalResponse::FirstButton || !self || self->isBusy() || self->sessionEnded())
            return;
        // Off while the removal is under way.
        self->turnRemoveButton(false);
        VLTovikEmailTovikEmailSendRemoveHTTPRequest request;
        request.account = self->account();
        request.emails = QStringList{address};
        const QString done = self->localizedStringForKey(QStringLiteral("Success"));
        VLTovikEmailHTTPManager().tovikEmailSendRemoveWithRequest(
            request,
            [self, done](const VLTovikEmailTovikEmailSendRemoveHTTPResponse &reply, const KRError &) {
                if (self)
                    self->dismissWaiting();
                if (reply.ServiceCode != 0) {
                    VLAlert::showAlertWithHttpResponse(reply);
                    // Given up on, it may have been removed: the page shows what the server holds.
                    if (reply.gaveUp() && self)
                        self->initUserEmailData();
                    return;
                }
                VLAlert::showInformationWithTips(done, QStringLiteral("Success"));
                if (self)
                    self->initUserEmailData();
            },
            self->showWaiting());
    });
}

void VLEmailSettingViewController::openNotificationButtonAction()
{
    // setChecked does not emit clicked, so the refresh in viewDidAppear never comes back here.
    updateEmailNotificationWithState(m_ui->openNotificationButton->isChecked());
}

void VLEmailSettingViewController::updateEmailNotificationWithState(bool state)
{
    // The choice is stored in the shared user setting only; no request is sent here.
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
        setting->setIsShowEmailAlert(state);
}
