/*
 * Drives the account settings page: it fetches the account and the remaining-words count each time
 * the page appears, fills the form with masked contact details, and sends the real name, sex and
 * birthday back on save. m_serverProfile holds the last profile the server confirmed, and
 * holdsUnsentText compares the form against it. A save the server refuses after the page has gone
 * is kept in VLSettingsDrafts; the next load takes it and lays it over the first account reply. A
 * calendar child widget fills the birthday field and is hidden when the page hides, the session
 * ends, or the user presses outside it.
 */
#include "VLAccountViewController.h"

#include "api/managers/VLUserHTTPManager.h"
#include "app/services/KREventService.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/util/VLDateUtils.h"
#include "ui_VLAccountViewController.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QRegularExpression>

VLAccountViewController::VLAccountViewController(QObject *parent) : VLSettingsPageController(parent) {}

// m_datePicker is a QPointer, so it is null if the calendar was already destroyed with the page;
// only a live picker is removed from the receivers that viewDidLoad registered.
VLAccountViewController::~VLAccountViewController()
{
    if (m_datePicker)
        KRViewEvents::removeEventReceiver(m_datePicker, this);
}

QColor VLAccountViewController::linkColor()
{
    return VLPalette::warningText();
}

// Masks by the length n of the local part: "ab" gives "a***b", "abc" gives "ab***c", and "abcdef"
// keeps its first and last two characters to give "ab***ef". An empty part gives an empty string,
// which maskedEmail then returns as a whole.
QString VLAccountViewController::handleEmailStringHiddenWith(const QString &localPart)
{
    const qsizetype n = localPart.size();
    const QString stars = QStringLiteral("***");
    if (n == 0)
        return QString();
    if (n <= 2)
        return localPart.left(1) + stars + localPart.mid(1);
    if (n == 3)
        return localPart.left(2) + stars + localPart.mid(2);
    return localPart.left(2) + stars + localPart.right(2);
}

QString VLAccountViewController::maskedEmail(const QString &email)
{
    // The address must split into exactly two parts: "a@b@c" gives three and "abc" gives one, and
    // either yields an empty string.
    const QStringList parts = email.split(u'@');
    if (parts.size() != 2)
        return QString();
    const QString local = handleEmailStringHiddenWith(parts.at(0));
    // An empty local part gives "" rather than a bare "@host".
    return local.isEmpty() ? local : local + u'@' + parts.at(1);
}

QString VLAccountViewController::maskedMobile(const QString &mobile)
{
    QString masked = mobile;
    // The guard i < size stops early on short input: "13812345678" becomes "138****5678", "12345"
    // becomes "123**", and "12" is unchanged.
    for (qsizetype i = 3; i <= 6 && i < masked.size(); ++i)
        masked[i] = u'*';
    return masked;
}

QString VLAccountViewController::birthdayText(const std::optional<QString> &serverText)
{
    // Only two lengths are accepted: 19 characters, or 19 plus a six-character zone such as
    // "+05:30". Anything else, such as a bare ten-character date, gives "".
    if (!serverText)
        return QString();
    const QString text = *serverText;
    if (text.size() == 25) {
        // A birthday is a day: the zone is checked and set aside, so the date digits stay the
        // server's in every time zone (read as an instant, the day would move with the zone,
        // and every save would write the moved day back).
        static const QRegularExpression zone(QStringLiteral("\\A[+-]([01]\\d|2[0-3]):[0-5]\\d\\z"));
        // mid(19) is the six-character zone suffix, and \A and \z force the whole suffix to match:
        // "-05:00" passes, while "+24:00" or "+5:300" return "".
        if (!zone.match(QStringView(text).mid(19)).hasMatch())
            return QString();
        return VLUtils::changeNSStringFromYearToSecondWithStr(text.left(19));
    }
    if (text.size() == 19)
        return VLUtils::changeNSStringFromYearToSecondWithStr(text);
    return QString();
}

void VLAccountViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLAccountViewController>();
    m_ui->setupUi(page);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    // A child of the page, not a pop-up window: a press outside closes it and still does what
    // it hits.
    m_datePicker = new QCalendarWidget(page);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setAutoFillBackground(true);
    m_datePicker->hide();
    // clicked is connected as well, because pressing the day that is already selected changes no
    // selection and so emits no selectionChanged.
    connect(m_datePicker, &QCalendarWidget::selectionChanged, this, &VLAccountViewController::datePickerAction);
    connect(m_datePicker, &QCalendarWidget::clicked, this, &VLAccountViewController::datePickerAction);

    settingNationalLanguage();
    // The three links share one style and one slot, which tells them apart by identity.
    for (QAbstractButton *link : {static_cast<QAbstractButton *>(m_ui->buyServiceButton),
                                  static_cast<QAbstractButton *>(m_ui->changeEmailButton),
                                  static_cast<QAbstractButton *>(m_ui->changeTeleButton)}) {
        VLButtonStyle::setUnderLineAndTitleColor(link, linkColor(), 12);
        connect(link, &QAbstractButton::clicked, this, [this, link] { onOpenWebSiteButtonAction(link); });
    }
    // Paired with the removal in the destructor; presses come back through
    // mouseLeftButtonDownOutsideView, which acts only for this picker.
    KRViewEvents::addEventReceiver(m_datePicker, this);
    VLButtonStyle::setBlueBackgroundColor(m_ui->saveButton);

    for (QAbstractButton *sex : {m_ui->manButton, m_ui->womanButton})
        connect(sex, &QAbstractButton::clicked, this, [this, sex] { sexButtonAction(sex); });
    connect(m_ui->saveButton, &QAbstractButton::clicked, this, &VLAccountViewController::saveButtonAction);
    connect(m_ui->showPickerButton, &QAbstractButton::clicked, this, &VLAccountViewController::showPickerButtonAction);

    connect(m_ui->realNameText, &QLineEdit::textChanged, this, &VLAccountViewController::unsentTextChanged);
    connect(m_ui->birthdayText, &QLineEdit::textChanged, this, &VLAccountViewController::unsentTextChanged);
    // Only the man button is watched: every path sets the woman button to its opposite, and
    // shownProfile reads only the man button.
    connect(m_ui->manButton, &QAbstractButton::toggled, this, &VLAccountViewController::unsentTextChanged);

    // takeProfile hands over a draft that an earlier page kept after a refused save; it is shown
    // now and applied once more by showAccount over the server's data.
    m_refusedProfile = VLSettingsDrafts::shared()->takeProfile();
    if (m_refusedProfile)
        showProfile(*m_refusedProfile);
}

void VLAccountViewController::settingNationalLanguage()
{
    m_ui->userNameLabel->setText(localizedStringForKey(QStringLiteral("UserName")));
    m_ui->realNameLabel->setText(localizedStringForKey(QStringLiteral("RealName")));
    m_ui->emailLabel->setText(localizedStringForKey(QStringLiteral("Email")));
    m_ui->phoneLabel->setText(localizedStringForKey(QStringLiteral("Telephone")));
    m_ui->sexLabel->setText(localizedStringForKey(QStringLiteral("Sex")));
    m_ui->birthdayLabel->setText(localizedStringForKey(QStringLiteral("Birthday")));
    m_ui->manButton->setText(localizedStringForKey(QStringLiteral("Man")));
    m_ui->womanButton->setText(localizedStringForKey(QStringLiteral("Woman")));
    m_ui->buyServiceButton->setText(localizedStringForKey(QStringLiteral("BuyService")));
    m_ui->changeEmailButton->setText(localizedStringForKey(QStringLiteral("Change")));
    m_ui->changeTeleButton->setText(localizedStringForKey(QStringLiteral("Change")));
    m_ui->saveButton->setText(localizedStringForKey(QStringLiteral("Save")));
    m_ui->showPickerButton->setToolTip(localizedStringForKey(QStringLiteral("BirthdayPickerTip")));
    m_ui->serviceLabel->clear();
}

void VLAccountViewController::viewDidAppear()
{
    // Both requests are sent on every appearance, so data changed on the web site shows on return.
    getAccountInformation();
    getTransWords();
}

void VLAccountViewController::viewWillDisappear()
{
    // An open picker does not wait for the page's return.
    if (m_datePicker)
        m_datePicker->hide();
}

void VLAccountViewController::sessionDidEnd()
{
    // The base handling runs first; the picker is then hidden, as it is when the page disappears.
    VLSettingsPageController::sessionDidEnd();
    if (m_datePicker)
        m_datePicker->hide();
}

void VLAccountViewController::getAccountInformation()
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserGetAccountHTTPRequest request;
    // With no current user, LoginName stays empty and the request is still sent.
    request.LoginName = user ? user->LoginName() : std::nullopt;
    QPointer<VLAccountViewController> self(this);
    VLUserHTTPManager().getAccountWithRequest(
        request,
        [self](const VLUserGetAccountHTTPResponse &reply, const KRError &) {
            // The QPointer becomes null if the page was destroyed before the reply, so the reply
            // is dropped.
            if (!self)
                return;
            // A non-zero ServiceCode shows an alert and leaves the form as it is; the KRError is
            // not read here.
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            if (reply.Account)
                self->showAccount(*reply.Account);
        },
        pageContext());
}

void VLAccountViewController::showAccount(const VLSysAccount &account)
{
    view();
    // What the server holds, before the fields change: the page compares its form with it.
    m_serverProfile = VLSettingsDrafts::Profile{account.RealName.value_or(QString()), account.Sex != 0,
                                                birthdayText(account.Birthday)};
    m_ui->userNameText->setText(account.Account.value_or(QString()));
    m_ui->realNameText->setText(account.RealName.value_or(QString()));
    m_ui->phoneText->setText(maskedMobile(account.Mobile.value_or(QString())));
    m_ui->emailText->setText(maskedEmail(account.Email.value_or(QString())));
    m_ui->birthdayText->setText(birthdayText(account.Birthday));
    // Both buttons follow the server, so an unsaved click cannot leave both on.
    const bool man = account.Sex != 0;
    m_ui->manButton->setChecked(man);
    m_ui->womanButton->setChecked(!man);
    // std::exchange clears the draft, so only the first account reply after loading is overlaid;
    // later refreshes show the server's values.
    if (const std::optional<VLSettingsDrafts::Profile> refused = std::exchange(m_refusedProfile, std::nullopt))
        showProfile(*refused);
}

VLSettingsDrafts::Profile VLAccountViewController::shownProfile() const
{
    return {m_ui->realNameText->text(), m_ui->manButton->isChecked(), m_ui->birthdayText->text()};
}

// Returns false before the page is loaded, because no fields exist yet.
bool VLAccountViewController::holdsUnsentText() const
{
    if (!m_ui)
        return false;
    const VLSettingsDrafts::Profile shown = shownProfile();
    // With no server profile yet, only a non-empty name or birthday counts as unsent; the sex
    // buttons start in a default state and are ignored.
    if (!m_serverProfile)
        return !shown.realName.isEmpty() || !shown.birthday.isEmpty();
    return shown.realName != m_serverProfile->realName || shown.man != m_serverProfile->man
        || shown.birthday != m_serverProfile->birthday;
}

std::function<void()> VLAccountViewController::unsentTextSender()
{
    // The sender may run later, for example from a prompt; if the page is gone by then, it does
    // nothing.
    return [self = QPointer<VLAccountViewController>(this)] {
        if (self)
            self->saveButtonAction();
    };
}

void VLAccountViewController::showProfile(const VLSettingsDrafts::Profile &profile)
{
    m_ui->realNameText->setText(profile.realName);
    m_ui->birthdayText->setText(profile.birthday);
    // Both buttons are set directly, because setChecked emits no clicked and so sexButtonAction
    // would not mirror them.
    m_ui->manButton->setChecked(profile.man);
    m_ui->womanButton->setChecked(!profile.man);
}

void VLAccountViewController::getTransWords()
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserGetTransWordsByIdHTTPRequest request;
    // With no user, userId stays empty and the request is still sent.
    request.userId = user ? user->Id : std::nullopt;
    QPointer<VLAccountViewController> self(this);
    VLUserHTTPManager().GetTransWordsByIdWithRequest(
        request,
        [self](const VLUserGetTransWordsByIdHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            self->view();
            // Rich text only for the colour: every part is escaped, the server's number too.
            const QString words = reply.Result.value_or(QString());
            // Builds one line: the "RestNumber" text, then the count in linkColor as "#rrggbb",
            // then the "RestNumber - 2" text.
            self->m_ui->serviceLabel->setText(
                QStringLiteral("%1<span style=\"color:%2\">%3</span>%4")
                    .arg(self->localizedStringForKey(QStringLiteral("RestNumber")).toHtmlEscaped(),
                         linkColor().name(QColor::HexRgb), words.toHtmlEscaped(),
                         self->localizedStringForKey(QStringLiteral("RestNumber - 2")).toHtmlEscaped()));
        },
        pageContext());
}

void VLAccountViewController::sexButtonAction(QAbstractButton *sender)
{
    view();
    // After the click, the other button takes the opposite of the sender's state; unchecking man,
    // for example, checks woman, so exactly one stays on. A sender that is neither button changes
    // nothing.
    QAbstractButton *other = sender == m_ui->manButton ? m_ui->womanButton
        : sender == m_ui->womanButton                  ? m_ui->manButton
                                                       : nullptr;
    if (other)
        other->setChecked(!sender->isChecked());
}

void VLAccountViewController::saveButtonAction()
{
    view();
    // While the page is already waiting, a second save sends nothing.
    if (isWaiting())
        return;
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserUpdateAccountInfoHTTPRequest request;
    request.LoginName = user ? user->LoginName() : std::nullopt;
    request.RealName = m_ui->realNameText->text();
    request.Sex = m_ui->manButton->isChecked() ? 1 : 0;
    request.Birthday = m_ui->birthdayText->text();
    // The answer is told, and a refused profile kept for the page's next opening, also when the
    // page has gone with its window meanwhile.
    const VLSettingsDrafts::Profile sent{*request.RealName, request.Sex == 1, *request.Birthday};
    // The texts are captured now, because the reply may arrive after the page is gone and can no
    // longer be asked.
    const QString saved = localizedStringForKey(QStringLiteral("SaveSuccess"));
    QPointer<VLAccountViewController> self(this);
    KRRequestContext context = sendingContext([sent] { VLSettingsDrafts::shared()->keepProfile(sent); });
    VLUserHTTPManager().updateAccountInfoWithRequest(
        request,
        [self, sent, saved](const VLUserUpdateAccountInfoHTTPResponse &reply, const KRError &error) {
            // A save counts as accepted only with no KRError and ServiceCode 0.
            const bool accepted = !error && reply.ServiceCode == 0;
            if (self) {
                self->dismissWaiting();
                // Taking the sent profile as the server's makes holdsUnsentText false until the
                // user edits again; unsentTextChanged then re-evaluates it.
                if (accepted)
                    self->m_serverProfile = sent;
                self->unsentTextChanged();
            } else if (!accepted) {
                VLSettingsDrafts::shared()->keepProfile(sent);
            }
            if (accepted)
                VLAlert::showInformationWithTips(saved, QStringLiteral("SaveSuccess"));
            else
                VLAlert::showAlertWithHttpResponse(reply);
        },
        std::move(context));
}

void VLAccountViewController::onOpenWebSiteButtonAction(QObject *sender)
{
    view();
    VLWebSiteService *service = VLWebSiteService::sharedService();
    // The sender is matched by identity; any other object opens nothing.
    if (sender == m_ui->buyServiceButton)
        service->openWebSiteForBuyOrder();
    else if (sender == m_ui->changeEmailButton)
        service->openWebSiteForChangeEmail();
    else if (sender == m_ui->changeTeleButton)
        service->openWebSiteForChangeTelephone();
}

void VLAccountViewController::showPickerButtonAction()
{
    QWidget *page = view();
    const QLineEdit *field = m_ui->birthdayText;
    const QPoint fieldOrigin = field->mapTo(page, QPoint(0, 0));
    const QSize hint = m_datePicker->sizeHint();
    // The picker opens 10 px right of the field's left edge, just below it, at least 139 px wide,
    // and at its hinted height.
    m_datePicker->setGeometry(fieldOrigin.x() + 10, fieldOrigin.y() + field->height(), std::max(139, hint.width()),
                              hint.height());
    // Empty or unparsable text opens on today; "1990-05-17" opens with May 1990 shown and the 17th
    // selected.
    QDate date = QDate::fromString(field->text(), birthdayFormat());
    if (!date.isValid())
        date = QDate::currentDate();
    {
        // Opening on a day writes nothing: only the user's change does.
        const QSignalBlocker blocker(m_datePicker);
        m_datePicker->setSelectedDate(date);
        m_datePicker->setCurrentPage(date.year(), date.month());
    }
    m_datePicker->show();
    // The picker is a sibling of the page's other widgets, so it is raised to draw over them.
    m_datePicker->raise();
}

void VLAccountViewController::datePickerAction()
{
    view();
    m_ui->birthdayText->setText(m_datePicker->selectedDate().toString(birthdayFormat()));
}

bool VLAccountViewController::isPickerShown() const
{
    return m_datePicker && m_datePicker->isVisible();
}

void VLAccountViewController::mouseLeftButtonDownOutsideView(QWidget *pressedView)
{
    // Acts only when the press is reported against this page's picker.
    if (!m_datePicker || pressedView != m_datePicker)
        return;
    // The picker's own month menu is a window of its own: a press there is the picker's.
    for (QWidget *owner = QApplication::activePopupWidget(); owner; owner = owner->parentWidget()) {
        if (owner == m_datePicker)
            return;
    }
    m_datePicker->hide();
}
