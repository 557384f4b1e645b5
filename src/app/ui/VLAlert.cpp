/*
 * Builds an alert request from a message, buttons, check boxes and a style, and passes it to the
 * current modal host. The answer's check states are copied back onto the boxes. Static helpers
 * make the usual alerts: a tip with one dismiss button, sure/cancel confirmations, HTTP error
 * alerts, and the email notification with its check boxes. An error message is looked up in the
 * global table under the transport-cause key, or under the service code's digits when there is no
 * cause, and always ends with "[ErrorCode:N]".
 */
#include "VLAlert.h"

#include "api/http/KRBasicHTTPResponseObject.h"
#include "app/l10n/VLLocalizationService.h"

namespace {

QString globalText(const QString &key)
{
    // Every lookup uses the global table, never a class-specific one.
    return VLLocalizationService::globalLocalizationService()->localizedStringForKey(key);
}

QString sureButton()
{
    return globalText(QStringLiteral("AlertSureButton"));
}

QString cancelButton()
{
    return globalText(QStringLiteral("AlertCancelButton"));
}

} // namespace

bool VLAlert::checkBoxState(qint32 tag) const
{
    // Returns the first box with that tag; a missing tag reads as unchecked.
    for (const VLAlertCheckBox &box : m_request.checkBoxes) {
        if (box.tag == tag)
            return box.checked;
    }
    return false;
}

void VLAlert::addButtonWithTitle(const QString &title, ButtonRole role)
{
    m_request.buttons.append(title);
    // Only the first Dismiss button sets the response, as FirstButton plus that button's index.
    // For sure then cancel, that is FirstButton + 1.
    if (role == ButtonRole::Dismiss && !m_request.dismissResponse)
        m_request.dismissResponse = VLModalResponse::FirstButton + m_request.buttons.size() - 1;
}

qint64 VLAlert::runModal()
{
    // The host returns the answer, and the check states are stored before the response is handed
    // back.
    const VLAlertAnswer answer = VLModalHost::current()->runAlert(m_request);
    takeAnswer(answer);
    return answer.response;
}

void VLAlert::takeAnswer(const VLAlertAnswer &answer)
{
    bool hasConvertBox = false;
    bool hasEmailBox = false;
    bool hasNeverBox = false;
    // States pair with boxes by index and stop at the shorter list. Extra states are ignored, and
    // extra boxes keep their earlier state.
    for (qsizetype i = 0; i < m_request.checkBoxes.size() && i < answer.checkStates.size(); ++i) {
        VLAlertCheckBox &box = m_request.checkBoxes[i];
        box.checked = answer.checkStates.at(i);
        hasConvertBox |= box.tag == ConvertOnlyYesTag;
        hasEmailBox |= box.tag == EmailYesTag;
        hasNeverBox |= box.tag == NeverNotificationTag;
    }
    // The boxes 1/2 and 5/6 are pairs of which one is on, so the "yes" box carries the answer.
    if (hasConvertBox)
        m_isConvertOnly = checkBoxState(ConvertOnlyYesTag);
    // A flag changes only when the alert had that box; otherwise it keeps the value set before the
    // alert ran.
    if (hasEmailBox)
        m_needEmail = checkBoxState(EmailYesTag);
    if (hasNeverBox)
        m_isShowUpAlert = checkBoxState(NeverNotificationTag);
}

void VLAlert::showAlertWithTips(const std::optional<QString> &text, const QString &key)
{
    VLAlert alert;
    // A missing text gives an empty message.
    alert.setMessageText(text.value_or(QString()));
    alert.setMessageKey(key);
    alert.addButtonWithTitle(sureButton(), ButtonRole::Dismiss);
    alert.runModal();
}

void VLAlert::showInformationWithTips(const std::optional<QString> &text, const QString &key, const QString &toolTip)
{
    VLAlert alert;
    alert.setMessageText(text.value_or(QString()));
    alert.m_request.messageToolTip = toolTip;
    alert.setMessageKey(key);
    alert.setAlertStyle(VLAlertRequest::Style::Informational);
    alert.addButtonWithTitle(sureButton(), ButtonRole::Dismiss);
    alert.runModal();
}

void VLAlert::showAlertWithTipsAndButton(const std::optional<QString> &text)
{
    VLAlert alert;
    alert.setMessageText(text.value_or(QString()));
    alert.addButtonWithTitle(sureButton());
    alert.addButtonWithTitle(cancelButton(), ButtonRole::Dismiss);
    alert.runModal();
}

VLAlert VLAlert::showAlertWithButtonsAndMessage(const std::optional<QString> &text)
{
    VLAlert alert;
    // Only the default delete confirmation gets a message key; a caller's text goes without one.
    if (text) {
        alert.setMessageText(*text);
    } else {
        alert.setMessageText(globalText(QStringLiteral("AlertConfirmDelect")));
        alert.setMessageKey(QStringLiteral("AlertConfirmDelect"));
    }
    alert.addButtonWithTitle(sureButton());
    alert.addButtonWithTitle(cancelButton(), ButtonRole::Dismiss);
    // Returned without running, so the caller runs it and reads the response or check states.
    return alert;
}

void VLAlert::showAlertWithHttpResponse(const KRBasicHTTPResponseObject &response)
{
    const qint32 code = response.ServiceCode;
    // The code's digits also serve as the message key.
    showAlertWithTips(messageForServiceCode(code, response.errorText(), response.transportCause),
                      QString::number(code));
}

void VLAlert::showAlertWithReplyText(const KRBasicHTTPResponseObject &response)
{
    const QString text = response.errorText();
    // Empty or success-like text is not shown as an error: "Success." falls through to the
    // code-based message.
    if (text.trimmed().isEmpty() || saysSuccess(text))
        showAlertWithHttpResponse(response);
    else
        showAlertWithTips(text, QString::number(response.ServiceCode));
}

QString VLAlert::messageForServiceCode(qint32 code, const QString &serverText, KRTransportCause cause)
{
    const QString digits = QString::number(code);
    const QString causeKey = transportCauseKey(cause);
    // A cause takes precedence over the code. Code 0 with an expired certificate looks up
    // "TransportCertificateExpired", giving "<text>[ErrorCode:0]".
    const QString text = globalText(causeKey.isEmpty() ? digits : causeKey);
    // An empty lookup result sends the message to the server text or the general error.
    if (text.isEmpty())
        return messageForUnknownCode(digits, serverText);
    return QStringLiteral("%1[ErrorCode:%2]").arg(text, digits);
}

QString VLAlert::messageForUnknownCode(const QString &code, const QString &serverText)
{
    const QString trimmed = serverText.trimmed();
    // Trimmed server text is used as it stands, so "  quota exceeded " with code 500 gives "quota
    // exceeded[ErrorCode:500]".
    const QString text =
        trimmed.isEmpty() || saysSuccess(trimmed) ? globalText(QStringLiteral("AlertGeneralError")) : trimmed;
    return QStringLiteral("%1[ErrorCode:%2]").arg(text, code);
}

QString VLAlert::transportCauseKey(KRTransportCause cause)
{
    switch (cause) {
    // No cause gives an empty key, so the code's digits are looked up instead.
    case KRTransportCause::None: break;
    case KRTransportCause::CertificateUntrusted: return QStringLiteral("TransportCertificateUntrusted");
    case KRTransportCause::CertificateExpired: return QStringLiteral("TransportCertificateExpired");
    case KRTransportCause::CertificateForOtherHost: return QStringLiteral("TransportCertificateOtherHost");
    case KRTransportCause::NotSecured: return QStringLiteral("TransportNotSecured");
    case KRTransportCause::ProxyRefused: return QStringLiteral("TransportProxyRefused");
    case KRTransportCause::ProxyNeedsPassword: return QStringLiteral("TransportProxyNeedsPassword");
    }
    return QString();
}

bool VLAlert::saysSuccess(const QString &serverText)
{
    QString text = serverText.trimmed().toLower();
    // Trailing runs of '.', '!' and the ideographic full stop are stripped after lowercasing, so
    // "OK!!" matches "ok".
    while (text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'\u3002'))
        text.chop(1);
    static const QStringList successTexts{QStringLiteral("success"), QStringLiteral("successful"),
                                          QStringLiteral("succeeded"), QStringLiteral("ok"), QString::fromUtf8("成功")};
    return successTexts.contains(text);
}

void VLAlert::showAlertWithServiceCode(qint32 code, KRTransportCause cause)
{
    // With no server text, an unknown code always gets the general error text.
    showAlertWithTips(messageForServiceCode(code, QString(), cause), QString::number(code));
}

VLAlert VLAlert::showEmailAlert()
{
    VLAlert alert;
    alert.setAlertStyle(VLAlertRequest::Style::Informational);
    alert.setMessageKey(QStringLiteral("EmailNotification"));
    alert.addButtonWithTitle(sureButton());
    alert.addButtonWithTitle(cancelButton(), ButtonRole::Dismiss);
    alert.setAccessoryLabel(globalText(QStringLiteral("EmailNotification")));
    // The yes box starts checked and the no box unchecked.
    alert.addCheckBox({globalText(QStringLiteral("EmailYes")), EmailYesTag, true, 1});
    alert.addCheckBox({globalText(QStringLiteral("EmailNo")), EmailNoTag, false, 1});
    alert.addCheckBox({globalText(QStringLiteral("NeverNotification")), NeverNotificationTag, false, 0});
    // Convert-only stays true after the alert runs, because it has no convert box. Need-email is
    // replaced by the yes box's state.
    alert.setIsConvertOnly(true);
    alert.setNeedEmail(true);
    return alert;
}
