/*
 * Change-password page: three password fields whose edits, focus and Return clear marks and hints,
 * and one ordered check before sending. submitButtonAction turns the first failing check into a
 * hint (a red border, the mismatch label, the red rule hint or an alert) or else sends the old and
 * new password with the current account. The reply ends the waiting state, alerts on failure and
 * empties the fields on success. holdsUnsentText and unsentTextSender let the base page ask
 * whether typing would be lost, and get a sender only for a passing form.
 */
#include "VLChangePwdViewController.h"

#include "api/managers/VLUserHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "ui_VLChangePwdViewController.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Dynamic property that records a field's red mark: mark sets it, isMarked reads it,
// textShouldBeginEditing clears it.
const char *const markProperty = "vlMarked";
// Set as the field's own style sheet while marked; an empty sheet removes it.
const QString markStyle = QStringLiteral("QLineEdit { border: 1px solid red; }");
} // namespace

VLChangePwdViewController::VLChangePwdViewController(QObject *parent) : VLSettingsPageController(parent) {}

VLChangePwdViewController::~VLChangePwdViewController() = default;

bool VLChangePwdViewController::judgeStringFormat(const QString &text)
{
    // Built once on first use. The lookaheads refuse all-digit and all-letter text, and
    // anchoredPattern makes the whole text match: "abc123" passes, "123456" and "abcdef" fail a
    // lookahead, and "ab12" is too short.
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral("^(?![0-9]+$)(?![a-zA-Z]+$)[0-9A-Za-z]{6,18}$")));
    return rule.match(text).hasMatch();
}

void VLChangePwdViewController::viewDidLoad()
{
    QWidget *page = view();
    // m_ui stays null until this runs, which is why eventFilter and holdsUnsentText test it.
    m_ui = std::make_unique<Ui::VLChangePwdViewController>();
    m_ui->setupUi(page);

    m_ui->originalPwdLabel->setText(localizedStringForKey(QStringLiteral("OriginalPwd")));
    m_ui->vlNewPwdLabel->setText(localizedStringForKey(QStringLiteral("NewPwd")));
    m_ui->againNewPwdLabel->setText(localizedStringForKey(QStringLiteral("Again")));
    m_ui->vlNewPwdTipsLabel->setText(localizedStringForKey(QStringLiteral("NewPwdTips")));
    m_ui->vlDifferenceTipsLabel->setText(localizedStringForKey(QStringLiteral("DifferentTips")));
    QPalette red = m_ui->vlDifferenceTipsLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ui->vlDifferenceTipsLabel->setPalette(red);
    m_ui->vlDifferenceTipsLabel->hide();
    setTipsRed(false);
    m_ui->submitButton->setText(localizedStringForKey(QStringLiteral("Submit")));
    VLButtonStyle::setOrangeBackgroundColor(m_ui->submitButton);

    for (QLineEdit *field : fields()) {
        // Hidden as typed; this mode also keeps input methods and the clipboard away.
        field->setEchoMode(QLineEdit::Password);
        // Focus-in reaches eventFilter, so tabbing or clicking into a marked field clears its mark
        // as editing does.
        field->installEventFilter(this);
        // textEdited comes from user typing only, so clear() after a success does not run this.
        connect(field, &QLineEdit::textEdited, this, [this, field] { textShouldBeginEditing(field); });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { insertNewline(field); });
        // textChanged also fires on clear(), so the base page re-asks holdsUnsentText after the
        // fields are emptied too.
        connect(field, &QLineEdit::textChanged, this, &VLChangePwdViewController::unsentTextChanged);
    }
    // The checks may alert, which is modal: they run once the click has been handled.
    VLModalHost::connectLater(m_ui->submitButton, &QAbstractButton::clicked, this, [this] { submitButtonAction(); });
}

QList<QLineEdit *> VLChangePwdViewController::fields() const
{
    return {m_ui->originalPwdText, m_ui->vlNewPwdText, m_ui->agingNewPwdText};
}

bool VLChangePwdViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusIn on one of the three fields acts; the event still goes on to the base filter, so
    // nothing is swallowed here.
    if (event->type() == QEvent::FocusIn && m_ui) {
        if (auto *field = qobject_cast<QLineEdit *>(watched); field && fields().contains(field))
            textShouldBeginEditing(field);
    }
    return VLSettingsPageController::eventFilter(watched, event);
}

bool VLChangePwdViewController::isMarked(const QLineEdit *field)
{
    return field && field->property(markProperty).toBool();
}

void VLChangePwdViewController::mark(QLineEdit *field)
{
    field->setProperty(markProperty, true);
    field->setStyleSheet(markStyle);
}

void VLChangePwdViewController::setTipsRed(bool red)
{
    QPalette palette = m_ui->vlNewPwdTipsLabel->palette();
    palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    m_ui->vlNewPwdTipsLabel->setPalette(palette);
}

void VLChangePwdViewController::textShouldBeginEditing(QLineEdit *field)
{
    // Only this field's mark is removed, and other marked fields keep theirs, while both page
    // hints go for any field.
    if (field && isMarked(field)) {
        field->setProperty(markProperty, false);
        field->setStyleSheet(QString());
    }
    setTipsRed(false);
    m_ui->vlDifferenceTipsLabel->hide();
}

void VLChangePwdViewController::insertNewline(QLineEdit *field)
{
    if (!field)
        return;
    // The tag is a dynamic property; a field without it reads 0 and Return does nothing.
    switch (field->property("tag").toInt()) {
    case 1: m_ui->vlNewPwdText->setFocus(Qt::TabFocusReason); break;
    case 2: m_ui->agingNewPwdText->setFocus(Qt::TabFocusReason); break;
    case 3:
        // Return arrives from a key handler, and the checks may alert.
        VLModalHost::runLater(this, [this] { submitButtonAction(); });
        break;
    default: break;
    }
}

bool VLChangePwdViewController::holdsUnsentText() const
{
    if (!m_ui)
        return false;
    const QList<QLineEdit *> typed = fields();
    return std::any_of(typed.cbegin(), typed.cend(), [](const QLineEdit *field) { return !field->text().isEmpty(); });
}

std::function<void()> VLChangePwdViewController::unsentTextSender()
{
    // No sender unless every check passes, so the caller is never handed a send that would stop on
    // a hint.
    if (formCheck() != FormCheck::Passes)
        return {};
    return [self = QPointer<VLChangePwdViewController>(this)] {
        if (self)
            self->submitButtonAction();
    };
}

VLChangePwdViewController::FormCheck VLChangePwdViewController::formCheck() const
{
    // The first failure wins: an empty field beats all; new "abc123" with repeat "abc124" is
    // Different before the rule is tried; both "abcdef" is BreaksRule; a valid new password equal
    // to the original is Unchanged.
    for (const QLineEdit *field : {m_ui->originalPwdText, m_ui->vlNewPwdText, m_ui->agingNewPwdText}) {
        if (field->text().isEmpty())
            return FormCheck::EmptyField;
    }
    const QString newPassword = m_ui->vlNewPwdText->text();
    const QString again = m_ui->agingNewPwdText->text();
    if (newPassword != again)
        return FormCheck::Different;
    if (!judgeStringFormat(newPassword) || !judgeStringFormat(again))
        return FormCheck::BreaksRule;
    if (again == m_ui->originalPwdText->text())
        return FormCheck::Unchanged;
    return FormCheck::Passes;
}

void VLChangePwdViewController::submitButtonAction()
{
    view();
    // While a send waits on its reply, further clicks and Returns do nothing.
    if (isWaiting())
        return;
    switch (formCheck()) {
    case FormCheck::Passes: break;
    case FormCheck::EmptyField:
        // Only the first empty field, in fields() order, is marked.
        for (QLineEdit *field : fields()) {
            if (field->text().isEmpty()) {
                mark(field);
                break;
            }
        }
        return;
    case FormCheck::Different: m_ui->vlDifferenceTipsLabel->show(); return;
    case FormCheck::BreaksRule: setTipsRed(true); return;
    case FormCheck::Unchanged:
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("CannotBeSame")),
                                   QStringLiteral("CannotBeSame"));
        return;
    }
    const QString original = m_ui->originalPwdText->text();
    const QString newPassword = m_ui->vlNewPwdText->text();

    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserUpdatePasswordOnLoginHTTPRequest request;
    request.Account = user ? user->Account : std::nullopt;
    request.OldPassword = original;
    request.NewPassword = newPassword;
    // The answer is told also when the page has gone with its window meanwhile; the typed
    // passwords are not kept for it.
    const QString failed = localizedStringForKey(QStringLiteral("ChangePwdFail"));
    const QString changed = localizedStringForKey(QStringLiteral("Success"));
    QPointer<VLChangePwdViewController> self(this);
    VLUserHTTPManager().updatePasswordOnLoginWithRequest(
        request,
        [self, failed, changed](const VLUserUpdatePasswordOnLoginHTTPResponse &reply, const KRError &) {
            // Page steps run only while the page lives; the alerts below are shown either way.
            if (self) {
                self->dismissWaiting();
                self->unsentTextChanged();
            }
            // ServiceCode is checked first and gets the generic response alert; only a served
            // reply has its ResultCode judged.
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            if (reply.ResultCode != 0) {
                // A refusal that said nothing would read as success.
                const QString text =
                    reply.ErrorResult.value_or(QString()).trimmed().isEmpty() ? failed : *reply.ErrorResult;
                VLAlert::showAlertWithTips(text, QStringLiteral("ChangePwdFail"));
                return;
            }
            // The fields are emptied only on success, so a refused attempt keeps the typing for
            // another try.
            if (self) {
                for (QLineEdit *field : self->fields())
                    field->clear();
            }
            VLAlert::showInformationWithTips(changed, QStringLiteral("Success"));
        },
        sendingContext());
}
