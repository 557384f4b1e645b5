#include "VLLoginWindowController.h"

#include "app/VLStartupWarmUp.h"
#include "app/l10n/VLProductName.h"
#include "app/ui/VLPalette.h"

#include "ProgressOverlay.h"
#include "VLAlert.h"
#include "VLScrollView.h"
#include "VLTextFit.h"
#include "VLVersionWindowController.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLUserHTTPManager.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLLogging.h"
#include "ui_VLLoginWindowController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMutex>
#include <QPainter>
#include <QTimer>

namespace {
const QColor errorBorderColor = VLPalette::errorText();

// The form draws with palettes and fonts, not style sheets: a style sheet restyles all that its
// widget holds, which made up a good part of building this first window.
// Sizes are the design's (VLTextFit), as the links' are: the form follows the desktop's font.
void setTextLook(QWidget *widget, QRgb color, int designSize, bool bold = false)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(color));
    widget->setPalette(palette);
    QFont font = VLTextFit::fontForDesignSize(designSize);
    font.setBold(bold);
    widget->setFont(font);
}

// A flat button whose title has that colour (the disabled one stays the palette's).
void setLinkLook(QAbstractButton *button, const QColor &color, int designSize)
{
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setFont(VLTextFit::fontForDesignSize(designSize));
}

// The sign-in button: white on the warning orange, round corners, as VLButtonStyle's orange
// buttons look (which it cannot use: a style sheet restyles the button at every polish).
void paintOrangeButton(QAbstractButton *button)
{
    // The window has the designed palette: its disabled colours are the designed ones.
    const QPalette &designed = button->palette();
    const bool enabled = button->isEnabled();
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? VLPalette::warningButton() : designed.color(QPalette::Disabled, QPalette::Button));
    painter.drawRoundedRect(QRectF(button->rect()), 3, 3);
    painter.setPen(enabled ? QColor(Qt::white) : designed.color(QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(button->font());
    painter.drawText(button->rect().adjusted(8, 2, -8, -2), Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLineEdit *makeCell(VLScrollView *frame, const QString &identifier)
{
    // Made where it stays, and in the field's font before the field exists: the field lays its
    // text out once, not again for each change that reaches it.
    auto *holder = new QWidget(frame->viewport());
    holder->setObjectName(identifier);
    holder->setAutoFillBackground(false);
    holder->setFont(VLTextFit::fontForDesignSize(14));
    auto *cell = new QLineEdit(holder);
    cell->setObjectName(identifier + QStringLiteral("Cell"));
    cell->setFrame(false);
    cell->setAttribute(Qt::WA_MacShowFocusRect, false);
    // On the frame's white panel.
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    cell->setPalette(palette);
    cell->setTextMargins(10, 0, 10, 0);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell);
    frame->setWidget(holder);
    // The frame's panel shows through; setWidget gives the holder a background of its own.
    holder->setAutoFillBackground(false);
    frame->viewport()->setAutoFillBackground(false);
    return cell;
}

const QSize loginPictureSize(56, 56);
QMutex preparedLoginPictureMutex;
QImage preparedLoginPicture;

QImage drawPicture(qreal devicePixelRatio)
{
    return VLUtils::svgImageNamed(QStringLiteral("AppIcon"), loginPictureSize, devicePixelRatio);
}

// The picture drawn ahead, if it was for this density; else drawn now.
QImage takePicture(qreal devicePixelRatio)
{
    QImage picture;
    {
        const QMutexLocker locker(&preparedLoginPictureMutex);
        picture = std::exchange(preparedLoginPicture, QImage());
    }
    if (picture.isNull() || picture.devicePixelRatio() != devicePixelRatio)
        picture = drawPicture(devicePixelRatio);
    return picture;
}

} // namespace

void VLLoginWindowController::preparePicture(qreal devicePixelRatio)
{
    QImage picture = drawPicture(devicePixelRatio);
    const QMutexLocker locker(&preparedLoginPictureMutex);
    preparedLoginPicture = std::move(picture);
}

VLLoginWindowController::VLLoginWindowController(QObject *parent) : VLBasicWindowController(parent)
{
    initialUserNameAndPwd();
}

VLLoginWindowController::~VLLoginWindowController()
{
    if (QWidget *shown = isWindowLoaded() ? window() : nullptr) {
        shown->removeEventFilter(this);
        ProgressOverlay::dismissFromView(shown);
    }
}

void VLLoginWindowController::initialUserNameAndPwd()
{
    VLMainDataModel *model = mainDataModel();
    m_userName = model->userName();
    m_userPwd = model->isSelectSavePwd() ? model->userPwd() : QString();
}

void VLLoginWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLLoginWindowController>();
    m_ui->setupUi(shown);
    shown->setWindowTitle(VLProductName::displayName());
    // The form is white in any theme: its fields' placeholders and marks take the designed colours.
    VLPalette::apply(shown);
    setBackground(shown, Qt::white);
    setBackground(m_ui->backGroundView, QColor(0, 0, 0, 26));
    // White with round corners: drawn by eventFilter.
    m_ui->displayView->installEventFilter(this);
    setBackground(m_ui->breakView, QColor(225, 225, 225));
    setBackground(m_ui->breakViewRight, QColor(225, 225, 225));
    setTextLook(m_ui->titleLabel, 0x222222, 20, true);
    for (QWidget *text :
         {static_cast<QWidget *>(m_ui->rememberPwdButton), static_cast<QWidget *>(m_ui->noAccountLabel)})
        setTextLook(text, 0x555555, 12);
    for (QWidget *text : {m_ui->breakLabel, m_ui->qqLoginLabel, m_ui->wechatLoginLabel, m_ui->weiboLoginLabel})
        setTextLook(text, VLPalette::secondaryText().rgb(), 12);

    setNationalLanguage();
    // The orange button is painted by eventFilter; the links are flat buttons in orange that
    // reads 4.5:1 on the white form and grey that does on the band below it.
    m_ui->loginButton->setFont(VLTextFit::fontForDesignSize(14));
    m_ui->loginButton->installEventFilter(this);
    setLinkLook(m_ui->forgetPwdButton, VLPalette::warningText(), 12);
    setLinkLook(m_ui->registerAccountButton, VLPalette::warningText(), 12);
    setLinkLook(m_ui->versionButton, VLPalette::text(), 11);

    connect(m_ui->registerAccountButton, &QPushButton::clicked, this, &VLLoginWindowController::registerAccountAction);
    connect(m_ui->forgetPwdButton, &QPushButton::clicked, this, &VLLoginWindowController::forgetPwdAction);
    connect(m_ui->rememberPwdButton, &QCheckBox::clicked, this, &VLLoginWindowController::selectRememberAction);
    connect(m_ui->loginButton, &QPushButton::clicked, this, &VLLoginWindowController::loginAction);
    connect(m_ui->versionButton, &QPushButton::clicked, this, &VLLoginWindowController::onMainMenuVersionItemAction);
    shown->installEventFilter(this);
    // The native window needs no fonts: made now, showing it is quicker.
    shown->winId();
    // The fields lay their text out as they are made, and measuring the form opens a font for
    // each of its sizes: both wait for Qt's font database, which start-up's worker may still be
    // filling, and come in turns of their own, so that start-up handles the replies that come
    // meanwhile. Showing the window (or reaching a field) runs what is left at once.
    m_unfinished = {[this] {
                        makeInputCells();
                        fillRememberedFields();
                    },
                    [this] {
                        m_ui->appIconImage->setPixmap(QPixmap::fromImage(takePicture(window()->devicePixelRatioF())));
                    },
                    [this] { window()->setFixedSize(window()->sizeHint().expandedTo(QSize(420, 540))); }};
    finishNextPart();
}

void VLLoginWindowController::finishNextPart()
{
    VLStartupWarmUp::whenFontsReady(this, [this] {
        if (m_unfinished.empty())
            return;
        std::function<void()> part = std::move(m_unfinished.front());
        m_unfinished.pop_front();
        part();
        finishNextPart();
    });
}

void VLLoginWindowController::windowWillShow()
{
    finishAllParts();
}

void VLLoginWindowController::finishAllParts()
{
    for (auto &part : std::exchange(m_unfinished, {}))
        part();
}

QLineEdit *VLLoginWindowController::userNameCell()
{
    finishAllParts();
    return m_userNameCell;
}

QLineEdit *VLLoginWindowController::userPwdCell()
{
    finishAllParts();
    return m_userPwdCell;
}

void VLLoginWindowController::reloadRememberedFields()
{
    initialUserNameAndPwd();
    // Fields not made yet are filled when they are.
    if (m_userNameCell)
        fillRememberedFields();
}

void VLLoginWindowController::fillRememberedFields()
{
    m_userNameCell->setText(m_userName);
    m_userPwdCell->setText(m_userPwd);
    m_ui->rememberPwdButton->setChecked(mainDataModel()->isSelectSavePwd());
    // The name field takes the focus unless a name is remembered.
    (m_userName.isEmpty() ? m_userNameCell : m_userPwdCell)->setFocus();
}

void VLLoginWindowController::makeInputCells()
{
    m_userNameCell = makeCell(m_ui->userNameScrollView, QStringLiteral("userNameTable"));
    m_userNameCell->setPlaceholderText(localizedStringForKey(QStringLiteral("UserName")));

    m_userPwdCell = makeCell(m_ui->userPwdScrollView, QStringLiteral("userPwdTable"));
    m_userPwdCell->setEchoMode(QLineEdit::Password);
    m_userPwdCell->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_userPwdCell->setPlaceholderText(localizedStringForKey(QStringLiteral("Password")));

    for (QLineEdit *cell : {m_userNameCell.data(), m_userPwdCell.data()}) {
        connect(cell, &QLineEdit::textEdited, this, [this, cell] { controlTextDidChange(cell); });
        // Return in either field signs in, as the login button does.
        connect(cell, &QLineEdit::returnPressed, this, &VLLoginWindowController::loginAction);
    }
    // A screen reader names the fields as their placeholders do, also once they hold text.
    m_userNameCell->setAccessibleName(m_userNameCell->placeholderText());
    m_userPwdCell->setAccessibleName(m_userPwdCell->placeholderText());
    // Tab goes down the form as it reads; the frames and the labels take no stop.
    QWidget *order[] = {m_userNameCell,     m_userPwdCell,         m_ui->rememberPwdButton,
                        m_ui->loginButton,  m_ui->forgetPwdButton, m_ui->registerAccountButton,
                        m_ui->versionButton};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void VLLoginWindowController::setNationalLanguage()
{
    m_ui->titleLabel->setText(localizedStringForKey(QStringLiteral("AccountLogin")));
    m_ui->noAccountLabel->setText(localizedStringForKey(QStringLiteral("NoAccount")));
    m_ui->registerAccountButton->setText(localizedStringForKey(QStringLiteral("FreeRegister")));
    m_ui->forgetPwdButton->setText(localizedStringForKey(QStringLiteral("ForgetPwd")));
    m_ui->rememberPwdButton->setText(localizedStringForKey(QStringLiteral("RememberPwd")));
    m_ui->breakLabel->setText(localizedStringForKey(QStringLiteral("UseOtherLogin")));
    m_ui->loginButton->setText(localizedStringForKey(QStringLiteral("Login")));
    m_ui->qqLoginLabel->setText(localizedStringForKey(QStringLiteral("QQLogin")));
    m_ui->wechatLoginLabel->setText(localizedStringForKey(QStringLiteral("WechatLogin")));
    m_ui->weiboLoginLabel->setText(localizedStringForKey(QStringLiteral("WeiboLogin")));
    m_ui->versionButton->setText(localizedStringForKey(QStringLiteral("VersionItem")));
}

VLScrollView *VLLoginWindowController::userNameScrollView() const
{
    return m_ui ? m_ui->userNameScrollView : nullptr;
}

VLScrollView *VLLoginWindowController::userPwdScrollView() const
{
    return m_ui ? m_ui->userPwdScrollView : nullptr;
}

bool VLLoginWindowController::isRememberPwdChecked() const
{
    return m_ui && m_ui->rememberPwdButton->isChecked();
}

void VLLoginWindowController::setRememberPwdChecked(bool checked)
{
    window();
    if (m_ui->rememberPwdButton->isChecked() != checked)
        m_ui->rememberPwdButton->click();
}

void VLLoginWindowController::controlTextDidChange(QLineEdit *field)
{
    if (field == m_userPwdCell)
        m_ui->userPwdScrollView->setBorder(0, QColor());
    else if (field == m_userNameCell)
        m_ui->userNameScrollView->setBorder(0, QColor());
}

bool VLLoginWindowController::judgeUserInput() const
{
    return m_userNameCell && m_userPwdCell && !m_userNameCell->text().isEmpty() && !m_userPwdCell->text().isEmpty();
}

void VLLoginWindowController::loginAction()
{
    window();
    finishAllParts();
    if (m_loginRunning)
        return;
    // The password is checked first.
    if (m_userPwdCell->text().isEmpty()) {
        m_ui->userPwdScrollView->setBorder(1.0, errorBorderColor);
        return;
    }
    if (m_userNameCell->text().isEmpty()) {
        m_ui->userNameScrollView->setBorder(1.0, errorBorderColor);
        return;
    }
    if (!judgeUserInput())
        return;

    m_loginRunning = true;
    ProgressOverlay::showWaitingHUDFromView(window());

    VLUserLoginHTTPRequest request;
    request.LoginName = m_userNameCell->text();
    request.EncryptPwd = m_userPwdCell->text();
    request.Ip = QString();
    QPointer<VLLoginWindowController> self(this);
    KRRequestContext context;
    // A person waits on it with nothing else to do: it gives up as the start-up reads do.
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    // An event (maintenance, expired passport) or a logout ends the request without its
    // completion: the window must come back all the same.
    context.settle = [self](KRSettle settle) {
        if (self && settle != KRSettle::Completed)
            self->giveWindowBack();
    };
    VLUserHTTPManager().loginWithRequest(
        request,
        [self](const VLUserLoginHTTPResponse &reply, const KRError &) {
            if (self)
                self->loginDidEnd(reply);
        },
        std::move(context));
}

void VLLoginWindowController::giveWindowBack()
{
    m_loginRunning = false;
    if (isWindowLoaded())
        ProgressOverlay::dismissFromView(window());
}

void VLLoginWindowController::loginDidEnd(const VLUserLoginHTTPResponse &reply)
{
    giveWindowBack();
    if (reply.ServiceCode != 0) {
        // The window's text of the code; where it has none, the server's own reason (a wrong
        // password reads as such), else the general text, each with the code.
        const QString digits = QString::number(reply.ServiceCode);
        // A refused certificate or proxy is named in place of the code's text.
        const QString causeKey = VLAlert::transportCauseKey(reply.transportCause);
        const QString text = localizedStringForKey(causeKey.isEmpty() ? digits : causeKey);
        VLAlert alert;
        alert.setMessageKey(digits);
        alert.setMessageText(
            text.isEmpty() || text == digits ? VLAlert::messageForUnknownCode(digits, reply.errorText()) : text);
        alert.addButtonWithTitle(localizedStringForKey(QStringLiteral("Confirm")), VLAlert::ButtonRole::Dismiss);
        alert.runModal();
        return;
    }
    const std::optional<VLUserInfo> &user = reply.loginuser();
    // A user that cannot be kept is no sign-in: the next request would go out without it.
    if (user && !user->LoginName().value_or(QString()).isEmpty() && !user->passport.value_or(QString()).isEmpty()
        && mainDataModel()->updateCurrentUser(*user)) {
        if (m_ui->rememberPwdButton->isChecked())
            rememberUserNameAndPwd();
        else
            clearUserNameAndPwd();
        if (m_delegate)
            m_delegate->loginWindowControllerDidLogin(this);
        return;
    }
    VLAlert alert;
    alert.setMessageText(QStringLiteral("Login failed!"));
    alert.addButtonWithTitle(localizedStringForKey(QStringLiteral("Confirm")), VLAlert::ButtonRole::Dismiss);
    alert.runModal();
}

void VLLoginWindowController::rememberUserNameAndPwd()
{
    VLMainDataModel *model = mainDataModel();
    model->setUserName(m_userNameCell->text());
    model->setUserPwd(m_userPwdCell->text());
    model->setIsSelectSavePwd(m_ui->rememberPwdButton->isChecked());
}

void VLLoginWindowController::clearUserNameAndPwd()
{
    mainDataModel()->clearUserAndPwd();
}

void VLLoginWindowController::registerAccountAction()
{
    VLWebSiteService::sharedService()->openWebSiteForRegisterAccount();
}

void VLLoginWindowController::forgetPwdAction()
{
    VLWebSiteService::sharedService()->openWebSiteForForgetPassword();
}

void VLLoginWindowController::selectRememberAction()
{
    qCInfo(vlAppLog, "%ld-----", static_cast<long>(m_ui->rememberPwdButton->isChecked() ? 1 : 0));
}

void VLLoginWindowController::clickCloseButton()
{
    VLModalHost::current()->terminateApplication();
}

void VLLoginWindowController::onMainMenuVersionItemAction()
{
    showVersionInfo();
}

void VLLoginWindowController::showVersionInfo()
{
    VLVersionWindowController::showVersionWindow();
}

void VLLoginWindowController::closeForHandOver()
{
    m_closingForHandOver = true;
    close();
}

bool VLLoginWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ui && watched == m_ui->loginButton && event->type() == QEvent::Paint) {
        paintOrangeButton(m_ui->loginButton);
        return true;
    }
    if (m_ui && watched == m_ui->displayView && event->type() == QEvent::Paint) {
        QPainter painter(m_ui->displayView);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(m_ui->displayView->rect(), 8, 8);
    }
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close && !m_closingForHandOver) {
        // The user closed the login window: that ends the application.
        clickCloseButton();
    }
    // Told when the window shows, not when it is built: start-up builds it before the
    // credential store has answered.
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Show && !m_storeNoticeChecked) {
        m_storeNoticeChecked = true;
        // The links' hand is read from the cursor theme's files: once the window shows, not on
        // the way to it.
        QTimer::singleShot(0, this, [this] {
            for (QWidget *link : {m_ui->forgetPwdButton, m_ui->registerAccountButton, m_ui->versionButton})
                link->setCursor(Qt::PointingHandCursor);
        });
        if (mainDataModel()->takeCredentialStoreNotice()) {
            VLModalHost::runLater(this, [this] {
                VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("CredentialStoreUnavailable")),
                                           QStringLiteral("CredentialStoreUnavailable"));
            });
        }
    }
    return VLBasicWindowController::eventFilter(watched, event);
}
