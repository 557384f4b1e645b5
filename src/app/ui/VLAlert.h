#pragma once

#include "VLModalHost.h"

#include <QString>

#include <optional>

#include "api/http/KRBasicHTTPResponseObject.h"

// An alert and the client's alert operations. Texts come from the global table. An alert is a
// value: build it, run it with runModal() (through the modal host), read its answer.
class VLAlert
{
public:
    VLAlert() = default;

    // The e-mail question's check boxes.
    enum Tag : qint32 {
        ConvertOnlyYesTag = 1,
        ConvertOnlyNoTag = 2,
        EmailYesTag = 5,
        EmailNoTag = 6,
        NeverNotificationTag = 7,
    };

    QString messageText() const { return m_request.messageText; }
    void setMessageText(const QString &text) { m_request.messageText = text; }
    QString informativeText() const { return m_request.informativeText; }
    void setInformativeText(const QString &text) { m_request.informativeText = text; }
    // The key test scripts answer by; the message text when unset.
    QString messageKey() const { return m_request.scriptKey(); }
    void setMessageKey(const QString &key) { m_request.key = key; }
    VLAlertRequest::Style alertStyle() const { return m_request.style; }
    void setAlertStyle(VLAlertRequest::Style style) { m_request.style = style; }
    void setAccessoryLabel(const QString &text) { m_request.accessoryLabel = text; }

    // What a button does: an answer that acts, or the one that ends the alert without acting
    // (Cancel, or the OK of an alert that only informs). Escape and a window close answer the
    // dismissing button; an alert without one refuses them, unless it has a close button.
    enum class ButtonRole { Answer, Dismiss };

    // Buttons answer 1000, 1001, … in the order they are added.
    void addButtonWithTitle(const QString &title, ButtonRole role = ButtonRole::Answer);
    QStringList buttonTitles() const { return m_request.buttons; }
    void addCheckBox(const VLAlertCheckBox &box) { m_request.checkBoxes.append(box); }
    // The state of the box of that tag (as last run, or as built); false when there is none.
    bool checkBoxState(qint32 tag) const;
    // A title bar with a close button; closing it, or Escape, answers VLModalResponse::Stop.
    void showCloseButton() { m_request.showsCloseButton = true; }
    // What Escape and a window close answer; none when they are refused.
    std::optional<qint64> stopResponse() const { return m_request.stopResponse(); }

    const VLAlertRequest &request() const { return m_request; }

    // Runs the alert modally; afterwards the check boxes and the flags hold the user's answer.
    qint64 runModal();

    // The flags of the e-mail question; all false for a new alert.
    bool isConvertOnly() const { return m_isConvertOnly; }
    void setIsConvertOnly(bool value) { m_isConvertOnly = value; }
    bool needEmail() const { return m_needEmail; }
    void setNeedEmail(bool value) { m_needEmail = value; }
    bool isShowUpAlert() const { return m_isShowUpAlert; }
    void setIsShowUpAlert(bool value) { m_isShowUpAlert = value; }

    // One OK button, run at once. Absent text shows "". `key` names the text for scripts.
    static void showAlertWithTips(const std::optional<QString> &text, const QString &key = QString());
    // The same for a confirmation of success, under the information icon.
    static void showInformationWithTips(const std::optional<QString> &text, const QString &key = QString(),
                                        const QString &toolTip = QString());
    // OK and Cancel, run at once; the answer is not returned.
    static void showAlertWithTipsAndButton(const std::optional<QString> &text);
    // OK (1000) and Cancel (1001), not run: the caller runs it and treats 1001 as cancel.
    // Absent text asks the delete confirmation "AlertConfirmDelect".
    static VLAlert showAlertWithButtonsAndMessage(const std::optional<QString> &text = std::nullopt);
    // The code's alert below; a code without a text of its own shows the reply's ErrorResult
    // in its place when there is one.
    static void showAlertWithHttpResponse(const KRBasicHTTPResponseObject &response);
    // The reply's ErrorResult when it has one, else its service-code alert: for the pages that
    // show the server's own text.
    static void showAlertWithReplyText(const KRBasicHTTPResponseObject &response);
    // "<text of the code>[ErrorCode:<code>]", run at once. A code without a text shows the
    // general text "AlertGeneralError" in its place: never a bare number.
    // A transport failure whose cause the client knows (a refused certificate, a proxy) shows
    // the cause's text in place of the code's.
    static void showAlertWithServiceCode(qint32 code, KRTransportCause cause = KRTransportCause::None);
    static QString messageForServiceCode(qint32 code, const QString &serverText = QString(),
                                         KRTransportCause cause = KRTransportCause::None);
    // "<text>[ErrorCode:<code>]" for a code that has no text of its own: the server's text when
    // it has one, else the general text. A text that says the call succeeded is no reason.
    static QString messageForUnknownCode(const QString &code, const QString &serverText = QString());
    // The text key of a transport cause; "" for none.
    static QString transportCauseKey(KRTransportCause cause);
    // A server's text that reports success ("success", "OK"…): never shown as a failure's reason.
    static bool saysSuccess(const QString &serverText);
    // The e-mail notification question with its OK and Cancel, not run. needEmail starts true,
    // isShowUpAlert false.
    static VLAlert showEmailAlert();

private:
    void takeAnswer(const VLAlertAnswer &answer);

    VLAlertRequest m_request;
    bool m_isConvertOnly = false;
    bool m_needEmail = false;
    bool m_isShowUpAlert = false;
};
