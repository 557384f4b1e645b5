/*
 * Tests the client's alerts and the windows around them, with two hosts standing in for modal
 * display. Once constructed, a VLScriptedModalHost is the current host: it records each alert
 * request and answers it from a script keyed by scriptKey(), without showing anything.
 * VLWidgetModalHost runs the real VLAlertDialog, and whenAlertOpens queues the test's actions so
 * they run inside that dialog's modal loop; a test that installs a local real host resets the
 * current host to nullptr before the host goes out of scope. init() gives each test a fresh model
 * in English, so expected texts come from global() in that language. Sign-in is driven against
 * VLSimFixture, and the later tests cover the maintenance prompt, the progress overlay and button
 * styling.
 */
#include "VLAlertKeys.h"
#include "VLAppTestState.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLSimReply.h"

#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/http/KRPassportSource.h"
#include "api/managers/VLUserHTTPManager.h"
#include "VLSimStore.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLAlertDialog.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "app/ui/VLLoginWindowController.h"
#include "app/ui/VLSystemPromptWindowController.h"
#include "app/ui/VLWidgetModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;
using Tags = QList<qint32>;

// An Escape or a window close the alert did not take.
constexpr qint64 Refused = 0;

namespace {

// Looks the key up in the global localization service, in whichever language init() or the test
// set.
QString global(const char *key)
{
    return VLLocalizationService::globalLocalizationService()->localizedStringForKey(QLatin1String(key));
}

// Runs `act` on the alert dialog once the real host has opened it.
void whenAlertOpens(std::function<void(VLAlertDialog *)> act)
{
    // A zero-delay single shot runs on the next event loop pass, which is the modal loop of the
    // dialog the caller is about to run, so activeModalWidget() is that dialog. If it is not, the
    // QVERIFY failure returns from the lambda before act runs.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto *dialog = qobject_cast<VLAlertDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

// Matches on the response property each dialog button carries; nullptr when no button answers that
// response.
QPushButton *buttonAnswering(VLAlertDialog *dialog, qint64 response)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->property("response").toLongLong() == response)
            return button;
    }
    return nullptr;
}

} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so no model state or language from an earlier test carries
    // into the next.
    void init()
    {
        freshModel();
        setInterfaceLanguage(VLLanguagePresentation::English);
    }

    // Each key maps to an array in the localizedStrings object; every alert text these tests rely
    // on must have exactly two entries, neither of them empty.
    void alertTextsExistInBothLanguages()
    {
        QFile file(VLLocalizationService::resourcePath(QStringLiteral("Localization")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject strings =
            QJsonDocument::fromJson(file.readAll()).object().value(u"localizedStrings").toObject();
        for (const char *key : {"AlertSureButton", "AlertCancelButton", "AlertConfirmDelect", "EmailNotification",
                                "EmailYes", "EmailNo", "NeverNotification", "HUD_waiting"}) {
            const QJsonArray texts = strings.value(QLatin1String(key)).toArray();
            QVERIFY2(texts.size() == 2 && !texts.at(0).toString().isEmpty() && !texts.at(1).toString().isEmpty(), key);
        }
    }

    void serviceCodeAlert_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<bool>("hasText");
        QTest::newRow("connection refused") << -1004 << true;
        QTest::newRow("flow did not finish") << 7100 << true;
        // A code expected to have no text of its own; the test checks that premise before relying
        // on it.
        QTest::newRow("code without a text") << 424242 << false;
    }
    void serviceCodeAlert()
    {
        QFETCH(qint32, code);
        QFETCH(bool, hasText);
        VLScriptedModalHost host;
        VLAlert::showAlertWithServiceCode(code);
        QCOMPARE(host.alerts().size(), 1);
        const VLAlertRequest &shown = host.lastAlert().request;
        const QString text =
            VLLocalizationService::globalLocalizationService()->localizedStringForKey(QString::number(code));
        // Checks the row's premise against the real localization, so a text added or removed for a
        // code shows up here and not as a confusing message comparison.
        QCOMPARE(text.isEmpty(), !hasText);
        // Never a bare number: a code without a text of its own gets the general text.
        const QString expected = hasText ? text : global("AlertGeneralError");
        QVERIFY(!expected.isEmpty());
        // The code follows the text as [ErrorCode:N]; for 424242 that is the general text followed
        // by [ErrorCode:424242].
        QCOMPARE(shown.messageText, expected + QStringLiteral("[ErrorCode:%1]").arg(code));
        QCOMPARE(shown.buttons, QStringList{global("AlertSureButton")});
        // The script key is the code as text, the key a scripted host would use to answer this
        // alert.
        QCOMPARE(shown.scriptKey(), QString::number(code));
    }

    // The server's ErrorResult carries markup and internal detail; the alert must show only what
    // messageForServiceCode(-1001) gives, and no text the host recorded may contain "internal".
    void httpResponseAlertShowsTheCodeNotTheServerText()
    {
        VLScriptedModalHost host;
        KRBasicHTTPResponseObject reply;
        reply.ServiceCode = -1001;
        reply.ErrorResult = QStringLiteral("<b>internal</b> detail");
        VLAlert::showAlertWithHttpResponse(reply);
        QCOMPARE(host.lastAlert().request.messageText, VLAlert::messageForServiceCode(-1001));
        QVERIFY(!host.texts().join(u' ').contains(u"internal"));
    }

    // A connection the client refused names why, in the client's own words in either
    // language, with the code; never the address or anything of the request.
    void transportCauseAlert_data()
    {
        QTest::addColumn<KRTransportCause>("cause");
        QTest::addColumn<qint64>("language");
        QTest::addColumn<QString>("text");
        using C = KRTransportCause;
        const qint64 en = VLLanguagePresentation::English;
        const qint64 zh = VLLanguagePresentation::SimplifiedChinese;
        QTest::newRow("untrusted") << C::CertificateUntrusted << en
                                   << u"The server's certificate is not trusted, so the client did not connect."_s;
        QTest::newRow("untrusted, zh") << C::CertificateUntrusted << zh << u"服务器的证书不受信任，客户端未连接。"_s;
        QTest::newRow("expired")
            << C::CertificateExpired << en
            << u"The server's certificate has expired or is not valid yet, so the client did not connect."_s;
        QTest::newRow("expired, zh") << C::CertificateExpired << zh
                                     << u"服务器的证书已过期或尚未生效，客户端未连接。"_s;
        QTest::newRow("other host") << C::CertificateForOtherHost << en
                                    << u"The server's certificate is for another host, so the client did not connect."_s;
        QTest::newRow("other host, zh") << C::CertificateForOtherHost << zh
                                        << u"服务器的证书属于其他主机，客户端未连接。"_s;
        QTest::newRow("not secured")
            << C::NotSecured << en
            << u"The connection to the server could not be secured, so the client did not connect."_s;
        QTest::newRow("not secured, zh") << C::NotSecured << zh << u"无法与服务器建立安全连接，客户端未连接。"_s;
        QTest::newRow("proxy refused") << C::ProxyRefused << en << u"The proxy refused the connection to the server."_s;
        QTest::newRow("proxy refused, zh") << C::ProxyRefused << zh << u"代理服务器拒绝了与服务器的连接。"_s;
        QTest::newRow("proxy password")
            << C::ProxyNeedsPassword << en
            << u"The proxy asks for a user name and password, which the client does not send."_s;
        QTest::newRow("proxy password, zh")
            << C::ProxyNeedsPassword << zh << u"代理服务器要求提供用户名和密码，客户端不会发送。"_s;
        // With no cause, the text falls back to the one for the code -1 itself.
        QTest::newRow("none") << C::None << en << global("-1");
    }
    void transportCauseAlert()
    {
        QFETCH(KRTransportCause, cause);
        QFETCH(qint64, language);
        QFETCH(QString, text);
        // Set per row; init() puts English back before the next test.
        setInterfaceLanguage(language);
        VLScriptedModalHost host;
        KRBasicHTTPResponseObject reply;
        reply.ServiceCode = -1;
        // A null ErrorResult, so no server text can stand in for the cause's text.
        reply.ErrorResult = QString();
        reply.transportCause = cause;
        VLAlert::showAlertWithHttpResponse(reply);
        // Start-up's alert, from the code and the cause alone.
        VLAlert::showAlertWithServiceCode(-1, cause);
        // A page that shows the reply's own text shows the cause as well.
        VLAlert::showAlertWithReplyText(reply);
        // All three entry points must give the same message and the same script key.
        QCOMPARE(host.alerts().size(), 3);
        for (const auto &shown : host.alerts()) {
            QCOMPARE(shown.request.messageText, text + u"[ErrorCode:-1]"_s);
            QCOMPARE(shown.request.scriptKey(), u"-1"_s);
        }
    }

    void httpResponseAlertWithoutCodeText_data()
    {
        QTest::addColumn<bool>("hasErrorResult");
        QTest::addColumn<QString>("errorResult");
        // "" for the general text.
        QTest::addColumn<QString>("shownText");
        QTest::newRow("server text") << true << "Quota used up"
                                     << "Quota used up";
        QTest::newRow("blank server text") << true << "  "
                                           << "";
        QTest::newRow("no server text") << false << ""
                                        << "";
        // A reply that says it succeeded gives no reason for a failure.
        QTest::newRow("success") << true << "success"
                                 << "";
        // Blanks around it, a capital and a full stop still count as a success reply.
        QTest::newRow("Success.") << true << " Success. "
                                  << "";
    }
    void httpResponseAlertWithoutCodeText()
    {
        QFETCH(bool, hasErrorResult);
        QFETCH(QString, errorResult);
        QFETCH(QString, shownText);
        VLScriptedModalHost host;
        KRBasicHTTPResponseObject reply;
        reply.ServiceCode = 4242;
        // Without this, ErrorResult keeps the reply object's default.
        if (hasErrorResult)
            reply.ErrorResult = errorResult;
        VLAlert::showAlertWithHttpResponse(reply);
        // An empty shownText means the general text, so every row ends in [ErrorCode:4242] whether
        // or not the server gave a reason.
        const QString text = shownText.isEmpty() ? global("AlertGeneralError") : shownText;
        QCOMPARE(host.lastAlert().request.messageText, text + QStringLiteral("[ErrorCode:4242]"));
        QCOMPARE(host.lastAlert().request.scriptKey(), QStringLiteral("4242"));
    }

    void replyTextAlert_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("errorResult");
        // "" for the service-code alert.
        QTest::addColumn<QString>("shown");
        // A usable server text is shown bare, with no code appended.
        QTest::newRow("server text as it is") << 5002 << "No more stores"
                                              << "No more stores";
        QTest::newRow("empty text: the code's alert") << -1004 << ""
                                                      << "";
        QTest::newRow("blank text, unknown code") << 5002 << " "
                                                  << "";
        QTest::newRow("success is no reason") << 5002 << "success"
                                              << "";
    }
    // Unlike showAlertWithHttpResponse, a usable server text is shown exactly as sent; otherwise
    // the alert falls back to messageForServiceCode.
    void replyTextAlert()
    {
        QFETCH(qint32, code);
        QFETCH(QString, errorResult);
        QFETCH(QString, shown);
        VLScriptedModalHost host;
        KRBasicHTTPResponseObject reply;
        reply.ServiceCode = code;
        reply.ErrorResult = errorResult;
        VLAlert::showAlertWithReplyText(reply);
        QCOMPARE(host.alerts().size(), 1);
        QCOMPARE(host.lastAlert().request.messageText, shown.isEmpty() ? VLAlert::messageForServiceCode(code) : shown);
        // The message never begins with the code suffix, so no empty text is ever left in front of
        // [ErrorCode:...].
        QVERIFY(!host.lastAlert().request.messageText.startsWith(u'['));
    }

    // Texts are recorded per alert in order: the first, with no message, adds only its button
    // title; the second adds its message and then its button, giving the three entries compared
    // below.
    void tipsAlert()
    {
        VLScriptedModalHost host;
        VLAlert::showAlertWithTips(std::nullopt);
        VLAlert::showAlertWithTips(QStringLiteral("Saved."), QStringLiteral("SaveDone"));
        QCOMPARE(host.alerts().size(), 2);
        QCOMPARE(host.alerts().at(0).request.messageText, QString());
        QCOMPARE(host.alerts().at(0).request.buttons.size(), 1);
        QCOMPARE(host.alerts().at(1).request.scriptKey(), QStringLiteral("SaveDone"));
        QCOMPARE(host.texts(),
                 (QStringList{global("AlertSureButton"), QStringLiteral("Saved."), global("AlertSureButton")}));
    }

    void confirmAlert_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<qint64>("answer");
        QTest::newRow("default text, OK") << false << VLModalResponse::FirstButton;
        QTest::newRow("default text, Cancel") << false << VLModalResponse::SecondButton;
        QTest::newRow("own text, Cancel") << true << VLModalResponse::SecondButton;
    }
    void confirmAlert()
    {
        QFETCH(bool, withText);
        QFETCH(qint64, answer);
        VLScriptedModalHost host;
        const QString own = QStringLiteral("Delete the project?");
        VLAlert alert = VLAlert::showAlertWithButtonsAndMessage(withText ? std::optional<QString>(own) : std::nullopt);
        QVERIFY(host.alerts().isEmpty()); // returned unrun
        // The scripted answer is keyed by the alert's own text when one was given, and by the
        // localization key AlertConfirmDelect when the default text is used.
        host.answerAlert(withText ? own : QStringLiteral("AlertConfirmDelect"), answer);
        QCOMPARE(alert.runModal(), answer);
        const VLAlertRequest &shown = host.lastAlert().request;
        // The record shows the answer came from the script set up above.
        QVERIFY(host.lastAlert().scripted);
        QCOMPARE(shown.messageText, withText ? own : global("AlertConfirmDelect"));
        QCOMPARE(shown.buttons, (QStringList{global("AlertSureButton"), global("AlertCancelButton")}));
    }

    void emailQuestion_data()
    {
        // clicks lists check-box tags that the scripted host clicks in order before answering with
        // FirstButton.
        QTest::addColumn<Tags>("clicks");
        QTest::addColumn<bool>("needEmail");
        QTest::addColumn<bool>("yesBox");
        QTest::addColumn<bool>("noBox");
        QTest::addColumn<bool>("isShowUpAlert");
        QTest::newRow("untouched") << Tags{} << true << true << false << false;
        QTest::newRow("no") << Tags{6} << false << false << true << false;
        // Clicking the already-ticked box of the yes/no pair leaves it ticked: the pair acts as
        // one choice, not as two toggles.
        QTest::newRow("no twice stays no") << Tags{6, 6} << false << false << true << false;
        QTest::newRow("yes again") << Tags{6, 5} << true << true << false << false;
        QTest::newRow("yes twice stays yes") << Tags{5, 5} << true << true << false << false;
        // The "never" rows show that box toggling: one click ticks it, a second unticks it.
        QTest::newRow("never ticked") << Tags{7} << true << true << false << true;
        QTest::newRow("never ticked and unticked") << Tags{7, 7} << true << true << false << false;
    }
    void emailQuestion()
    {
        QFETCH(Tags, clicks);
        QFETCH(bool, needEmail);
        QFETCH(bool, yesBox);
        QFETCH(bool, noBox);
        QFETCH(bool, isShowUpAlert);
        VLScriptedModalHost host;
        host.answerAlert(QStringLiteral("EmailNotification"), {VLModalResponse::FirstButton, clicks});
        VLAlert alert = VLAlert::showEmailAlert();
        // Before it runs, the alert asks for e-mail, is convert-only, and is not marked to stop
        // showing.
        QVERIFY(alert.needEmail());
        QVERIFY(alert.isConvertOnly());
        QVERIFY(!alert.isShowUpAlert());
        QCOMPARE(alert.runModal(), VLModalResponse::FirstButton);
        QCOMPARE(alert.needEmail(), needEmail);
        QCOMPARE(alert.checkBoxState(VLAlert::EmailYesTag), yesBox);
        QCOMPARE(alert.checkBoxState(VLAlert::EmailNoTag), noBox);
        QCOMPARE(alert.isShowUpAlert(), isShowUpAlert);
        // Texts are recorded in order: the message, the two buttons, then the three box titles.
        QCOMPARE(host.texts(),
                 (QStringList{global("EmailNotification"), global("AlertSureButton"), global("AlertCancelButton"),
                              global("EmailYes"), global("EmailNo"), global("NeverNotification")}));
    }

    void newEmailQuestionStartsAfresh()
    {
        VLScriptedModalHost host;
        // The ticks made during the first alert must not carry over into a new one.
        host.answerAlert(QStringLiteral("EmailNotification"), {VLModalResponse::FirstButton, {6, 7}});
        VLAlert first = VLAlert::showEmailAlert();
        first.runModal();
        QVERIFY(first.isShowUpAlert());
        const VLAlert second = VLAlert::showEmailAlert();
        QVERIFY(!second.isShowUpAlert());
        QVERIFY(second.needEmail());
        QVERIFY(second.checkBoxState(VLAlert::EmailYesTag));
    }

    // The real dialogs, run modally over the offscreen platform: every kind of alert the client
    // shows, with Escape, a window close and each of its buttons. Escape and a close answer
    // the alert's stop response and never a button that acts; with none they are refused.
    void realAlertAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("expected"); // Refused: the dialog stays open
        // Each kind gives how many buttons it has and the response Escape or a window close must
        // produce, or Refused where neither may close it.
        const struct
        {
            const char *kind;
            int buttons;
            qint64 stop;
        } kinds[] = {
            {"tips", 1, VLModalResponse::FirstButton},          {"tips and button", 2, VLModalResponse::SecondButton},
            {"confirmation", 2, VLModalResponse::SecondButton}, {"e-mail question", 2, VLModalResponse::SecondButton},
            {"service code", 1, VLModalResponse::FirstButton},  {"cancel first", 2, VLModalResponse::FirstButton},
            {"close button", 2, VLModalResponse::Stop},         {"two answers", 2, Refused},
        };
        // For each kind: an Escape row, a window-close row and one row per button, 30 rows in all
        // for the eight kinds (16 plus 14 button rows).
        for (const auto &k : kinds) {
            QTest::addRow("%s: escape", k.kind) << QString::fromLatin1(k.kind) << QStringLiteral("escape") << k.stop;
            QTest::addRow("%s: window close", k.kind)
                << QString::fromLatin1(k.kind) << QStringLiteral("close") << k.stop;
            for (int b = 0; b < k.buttons; ++b) {
                // Buttons answer FirstButton, FirstButton + 1 and so on; the action string carries
                // that number, read back with mid(6) after "click ".
                const qint64 response = VLModalResponse::FirstButton + b;
                QTest::addRow("%s: button %lld", k.kind, response)
                    << QString::fromLatin1(k.kind) << QStringLiteral("click %1").arg(response) << response;
            }
        }
    }
    void realAlertAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(qint64, expected);
        // The real host is local, so it is made current here and reset to nullptr before the test
        // returns.
        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        // Starts as Abort, a value no row expects, so a callback that never ran fails the final
        // comparison.
        auto observed = std::make_shared<qint64>(VLModalResponse::Abort);
        whenAlertOpens([action, observed](VLAlertDialog *dialog) {
            if (action.startsWith(u"click"))
                buttonAnswering(dialog, action.mid(6).toLongLong())->click();
            else if (action == u"escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            // Lets the dialog handle the click, key or close before its visibility is checked.
            QCoreApplication::processEvents();
            // Still open means the action was refused; the first button is clicked only to end the
            // modal loop, and Refused stays recorded.
            if (dialog->isVisible()) {
                *observed = Refused;
                buttonAnswering(dialog, VLModalResponse::FirstButton)->click();
            } else {
                *observed = dialog->result();
            }
        });
        // Builds a plain two-button alert with the given roles, for the kinds that no factory
        // makes.
        const auto twoButtons = [](VLAlert::ButtonRole first, VLAlert::ButtonRole second) {
            VLAlert alert;
            alert.setMessageText(QStringLiteral("Message"));
            alert.addButtonWithTitle(QStringLiteral("B0"), first);
            alert.addButtonWithTitle(QStringLiteral("B1"), second);
            return alert;
        };
        using Role = VLAlert::ButtonRole;
        // The tips, tips-and-button and service-code alerts run their dialogs inside the call; the
        // other kinds return an alert that runModal() runs.
        if (kind == u"tips") {
            VLAlert::showAlertWithTips(QStringLiteral("Message"));
        } else if (kind == u"tips and button") {
            VLAlert::showAlertWithTipsAndButton(QStringLiteral("Message"));
        } else if (kind == u"confirmation") {
            VLAlert::showAlertWithButtonsAndMessage().runModal();
        } else if (kind == u"e-mail question") {
            VLAlert::showEmailAlert().runModal();
        } else if (kind == u"service code") {
            VLAlert::showAlertWithServiceCode(-1004);
        } else if (kind == u"cancel first") {
            twoButtons(Role::Dismiss, Role::Answer).runModal();
        } else if (kind == u"close button") {
            VLAlert alert = twoButtons(Role::Answer, Role::Answer);
            alert.showCloseButton();
            alert.runModal();
        } else {
            twoButtons(Role::Answer, Role::Answer).runModal();
        }
        // Leaving the local host current would leave later tests a pointer to a destroyed host.
        VLModalHost::setCurrent(nullptr);
        QCOMPARE(*observed, expected);
    }

    // Keys act on the focused button: an alert opens with the focus on its first (default)
    // button, and Tab moves it on, so Return never answers what the focus does not show.
    void keysAnswerTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<QString>("focusedLast");
        const QString ok = global("AlertSureButton");
        const QString cancel = global("AlertCancelButton");
        QTest::newRow("confirmation: Return")
            << u"confirmation"_s << QList<Qt::Key>{Qt::Key_Return} << VLModalResponse::FirstButton << ok;
        QTest::newRow("confirmation: Tab to Cancel, Return")
            << u"confirmation"_s << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << VLModalResponse::SecondButton
            << cancel;
        QTest::newRow("confirmation: Tab to Cancel, Enter")
            << u"confirmation"_s << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Enter} << VLModalResponse::SecondButton
            << cancel;
        QTest::newRow("confirmation: Tab to Cancel, Space")
            << u"confirmation"_s << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Space} << VLModalResponse::SecondButton
            << cancel;
        // A second Tab wraps from Cancel back to OK.
        QTest::newRow("confirmation: Tab twice, Return")
            << u"confirmation"_s << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}
            << VLModalResponse::FirstButton << ok;
        // The check boxes do not hold the focus at opening; Return answers the first button.
        QTest::newRow("e-mail question: boxes come first, the focus is on OK")
            << u"e-mail question"_s << QList<Qt::Key>{Qt::Key_Return} << VLModalResponse::FirstButton << ok;
        // One Tab takes the focus from B0 straight to B1.
        QTest::newRow("two answers and a close button: Tab, Return")
            << u"close button"_s << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << VLModalResponse::SecondButton
            << u"B1"_s;
    }
    void keysAnswerTheFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(qint64, expected);
        QFETCH(QString, focusedLast);
        QWidget window;
        QVERIFY(VLUserInput::showWindow(&window));
        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        // Sends these keys to the next alert that opens; seen records whether it opened and which
        // button had the focus at opening and at the last key.
        const std::shared_ptr<VLAlertKeysSeen> seen = vlAnswerNextAlertByKeys(keys);
        VLAlert alert;
        if (kind == u"confirmation") {
            alert = VLAlert::showAlertWithButtonsAndMessage();
        } else if (kind == u"e-mail question") {
            alert = VLAlert::showEmailAlert();
        } else {
            alert.setMessageText(u"Message"_s);
            alert.addButtonWithTitle(u"B0"_s);
            alert.addButtonWithTitle(u"B1"_s);
            alert.showCloseButton();
        }
        const qint64 answer = alert.runModal();
        VLModalHost::setCurrent(nullptr);
        QVERIFY(seen->opened);
        // Whatever the kind, the focus at opening is on the first button.
        QCOMPARE(seen->focusedAtOpen, alert.buttonTitles().constFirst());
        QCOMPARE(seen->focusedAtLastKey, focusedLast);
        QCOMPARE(answer, expected);
    }

    void realEmailQuestionBoxes()
    {
        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        VLAlert alert = VLAlert::showEmailAlert();
        whenAlertOpens([](VLAlertDialog *dialog) {
            const QList<QCheckBox *> &boxes = dialog->checkBoxWidgets();
            QCOMPARE(boxes.size(), 3);
            boxes.at(1)->click(); // "EmailNo"
            // Ticking the second box unticked the first.
            QVERIFY(!boxes.at(0)->isChecked());
            boxes.at(1)->click(); // again: stays on
            QVERIFY(boxes.at(1)->isChecked());
            // Ticking the third box is what makes isShowUpAlert() true afterwards.
            boxes.at(2)->click();
            buttonAnswering(dialog, VLModalResponse::FirstButton)->click();
        });
        // whenAlertOpens' queued actions run inside this modal loop.
        QCOMPARE(alert.runModal(), VLModalResponse::FirstButton);
        VLModalHost::setCurrent(nullptr);
        QVERIFY(!alert.needEmail());
        QVERIFY(alert.isShowUpAlert());
    }

    void realAlertShowsPlainTextOverTheActiveWindow()
    {
        // A stays-on-top window, made active, which the dialog must take as its parent and whose
        // stays-on-top hint it must share.
        QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        onTop.show();
        QApplication::setActiveWindow(&onTop);
        QVERIFY(QTest::qWaitForWindowActive(&onTop));
        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        const QString markup = QStringLiteral("<b>Report</b> &amp; <i>notes</i>");
        VLAlert alert;
        alert.setMessageText(markup);
        alert.addButtonWithTitle(QStringLiteral("OK"));
        whenAlertOpens([&](VLAlertDialog *dialog) {
            QCOMPARE(dialog->parentWidget(), &onTop);
            QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // The message label is found by its object name.
            auto *message = dialog->findChild<QLabel *>(QStringLiteral("messageText"));
            QVERIFY(message);
            QCOMPARE(message->textFormat(), Qt::PlainText);
            // Plain-text format shows the markup literally, tags and &amp; as typed.
            QCOMPARE(message->text(), markup);
            dialog->accept();
        });
        alert.runModal();
        VLModalHost::setCurrent(nullptr);
    }

    // A sign-in refused with a code the window has no text for shows the server's reason with
    // the code, or the general text with it: never the bare number.
    void signInRefusalShowsTheServersReason_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        const QString wrong = QStringLiteral("Account or password is wrong");
        QTest::newRow("1201") << 1201 << wrong << wrong + QStringLiteral("[ErrorCode:1201]");
        QTest::newRow("4242") << 4242 << wrong << wrong + QStringLiteral("[ErrorCode:4242]");
        QTest::newRow("no reason") << 4242 << QStringLiteral(" ")
                                   << global("AlertGeneralError") + QStringLiteral("[ErrorCode:4242]");
    }
    void signInRefusalShowsTheServersReason()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        VLSimFixture simulator;
        // LoginVer2 is scripted to fail with the row's code and reason.
        simulator.sim().script(QStringLiteral("api/User"), QStringLiteral("LoginVer2"), VLSimReply::fail(code, reason));
        VLScriptedModalHost host;
        VLLoginWindowController login;
        QVERIFY(VLUserInput::showWindow(login.window()));
        // Signs in through the window as a user would: user name, password, then the login button.
        VLUserInput::click(login.userNameCell());
        VLUserInput::type(QStringLiteral("demo"));
        VLUserInput::click(login.userPwdCell());
        VLUserInput::type(QStringLiteral("mistyped1"));
        VLUserInput::click(login.window()->findChild<QPushButton *>(QStringLiteral("loginButton")));
        // The reply arrives asynchronously; waits until exactly one alert has been recorded.
        QVERIFY(vlWaitUntil([&] { return host.alerts().size() == 1; }));
        QCOMPARE(host.lastAlert().request.messageText, text);
        QCOMPARE(host.lastAlert().request.scriptKey(), QString::number(code));
        // A refused sign-in leaves the login window open.
        QVERIFY(login.window()->isVisible());
    }

    // The largest negative number a server can send for the account's credits: the user is
    // signed in, and the next request carries the passport.
    void signInWithExtremeCredits()
    {
        VLSimFixture simulator;
        // The passport of every request from the signed-in user, as in the application.
        KRPassportSource::install(VLMainDataModel::shareModel());
        VLSimAccount *demo = simulator.store().findAccount(u"demo"_s);
        QVERIFY(demo);
        // The account's passport is set to the same string the scripted reply returns.
        demo->Passport = u"PASSPORT-CREDITS"_s;
        // A raw reply, so the Credits number reaches the client's parser exactly as written.
        simulator.sim().script(u"api/User"_s, u"LoginVer2"_s,
                               VLSimReply::raw(200, "application/json",
                                               R"({"ServiceCode":0,"ErrorResult":"","Result":{"Account":"demo",)"
                                               R"("passport":"PASSPORT-CREDITS","Credits":-9223372036854775808}})"));
        VLScriptedModalHost host;
        VLLoginWindowController login;
        QVERIFY(VLUserInput::showWindow(login.window()));
        VLUserInput::click(login.userNameCell());
        VLUserInput::type(u"demo"_s);
        VLUserInput::click(login.userPwdCell());
        VLUserInput::type(u"secret1"_s);
        VLUserInput::click(login.window()->findChild<QPushButton *>(u"loginButton"_s));
        // Waits for one LoginVer2 request and for the login flow to finish, so the checks below
        // see the final state.
        QVERIFY(vlWaitUntil(
            [&] { return simulator.sim().count(u"api/User"_s, u"LoginVer2"_s) == 1 && !login.isLoginRunning(); }));
        QVERIFY2(host.alerts().isEmpty(), qPrintable(host.texts().join(u'|')));
        const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
        QVERIFY(user);
        // -2^63 is a power of two, so it converts to double exactly and plain equality holds.
        QCOMPARE(user->Credits, -9223372036854775808.0);

        bool answered = false;
        // -2 remains if the callback never sets code; answered is checked first.
        qint32 code = -2;
        VLUserGetTransWordsByIdHTTPRequest next;
        next.userId = demo->Id;
        // A request made after sign-in; the simulator records the passport it carried.
        VLUserHTTPManager().GetTransWordsByIdWithRequest(next, [&](const auto &reply, const KRError &) {
            answered = true;
            code = reply.ServiceCode;
        });
        QVERIFY(vlWaitUntil([&] { return simulator.sim().count(u"api/User"_s, u"GetTransWordsById"_s) == 1; }));
        // last() gives the recorded request, whose passport must be the one from sign-in.
        QCOMPARE(simulator.sim().last(u"api/User"_s, u"GetTransWordsById"_s)->passport, u"PASSPORT-CREDITS"_s);
        QVERIFY(vlWaitUntil([&] { return answered; }));
        QCOMPARE(code, 0);
    }

    // Maintenance answered twice: the one prompt shown comes forward, no second one stacks on
    // it; closed, it is gone.
    void maintenancePromptsComeOneAtATime()
    {
        // A QPointer, so the test can see the controller being destroyed once the prompt closes.
        QPointer<VLSystemPromptWindowController> first = VLSystemPromptWindowController::showPrompt();
        QVERIFY(VLUserInput::showWindow(first->window()));
        // A second call while one prompt is open returns the same controller.
        QCOMPARE(VLSystemPromptWindowController::showPrompt(), first.data());
        int shown = 0;
        // Counts visible top-level windows with the prompt's title; one means no second prompt
        // stacked on the first.
        for (QWidget *window : QApplication::topLevelWidgets())
            shown += window->isVisible() && window->windowTitle() == first->window()->windowTitle();
        QCOMPARE(shown, 1);
        VLUserInput::click(first->window()->findChild<QPushButton *>(QStringLiteral("okButton")));
        // Closing with OK destroys the controller, which nulls the QPointer.
        QVERIFY(vlWaitUntil([&] { return !first; }));
        QCOMPARE(VLSystemPromptWindowController::currentPrompt(), nullptr);
        // A new answer after it closed shows a prompt again.
        QPointer<VLSystemPromptWindowController> next = VLSystemPromptWindowController::showPrompt();
        QVERIFY(next && next->window()->isVisible());
        // This prompt is not closed through its window, so it is deleted here.
        delete next.data();
    }

    // However the prompt was closed, Escape or OK, a later confirmation opens over the window
    // the user was in, and that window has the keys again.
    void aConfirmationShowsAfterThePromptClosed_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("OK") << false;
    }
    void aConfirmationShowsAfterThePromptClosed()
    {
        QFETCH(bool, escape);
        QWidget home;
        home.setWindowTitle(QStringLiteral("home"));
        home.resize(600, 400);
        QVERIFY(VLUserInput::showWindow(&home));
        QPointer<VLSystemPromptWindowController> prompt = VLSystemPromptWindowController::showPrompt();
        QVERIFY(VLUserInput::showWindow(prompt->window()));
        if (escape)
            VLUserInput::key(Qt::Key_Escape);
        else
            VLUserInput::click(prompt->window()->findChild<QPushButton *>(QStringLiteral("okButton")));
        QVERIFY(vlWaitUntil([&] { return !prompt; }));
        // The real host parents a dialog to the active window, so the focus must be back on home
        // before the confirmation opens.
        QVERIFY(vlWaitUntil([&] { return QApplication::activeWindow() == &home; }));

        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        bool seen = false;
        // The parent is checked while the dialog is open, before accepting it ends the loop.
        whenAlertOpens([&](VLAlertDialog *dialog) {
            seen = dialog->isVisible() && dialog->parentWidget() == &home;
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->accept();
        });
        // Runs modally inside the call; the queued callback accepts it.
        VLAlert::showInformationWithTips(QStringLiteral("The address has been deleted."));
        VLModalHost::setCurrent(nullptr);
        QVERIFY(seen);
    }

    void realHostRunsADialogOverTheActiveWindowWithoutOwningIt()
    {
        QWidget active;
        active.show();
        QApplication::setActiveWindow(&active);
        QVERIFY(QTest::qWaitForWindowActive(&active));
        VLWidgetModalHost realHost;
        // The dialog has no parent; the host must show it over active without reparenting it.
        QPointer<QDialog> dialog = new QDialog;
        QTimer::singleShot(0, dialog, [dialog, &active] {
            QCOMPARE(QApplication::activeModalWidget(), dialog.data());
            // The active window becomes the dialog's transient parent at window level, which
            // places the dialog over it without making it a child widget.
            QCOMPARE(dialog->windowHandle()->transientParent(), active.windowHandle());
            dialog->done(7);
        });
        // Whatever done() was given is runDialog's result, 7 here.
        QCOMPARE(realHost.runDialog(dialog.data(), QStringLiteral("QDialog")), 7);
        // Still parentless after running, so the caller keeps ownership and deletes it.
        QCOMPARE(dialog->parentWidget(), nullptr);
        delete dialog;
    }

    void scriptedHostAnswersDialogsByClassAndRecordsTheirTexts()
    {
        VLScriptedModalHost host;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Check files"));
        auto *field = new QLineEdit(&dialog);
        new QLabel(QStringLiteral("2 files are too large"), &dialog);
        // Answers any dialog of class QDialog with Accepted, after running the callback on it as a
        // user's typing would.
        host.answerDialog(QStringLiteral("QDialog"),
                          {QDialog::Accepted,
                           [](QDialog *shown) { shown->findChild<QLineEdit *>()->setText(QStringLiteral("typed")); }});
        QCOMPARE(VLModalHost::current()->runDialog(&dialog), int(QDialog::Accepted));
        QCOMPARE(field->text(), QStringLiteral("typed"));
        QCOMPARE(host.dialogs().size(), 1);
        QVERIFY(host.dialogs().constFirst().scripted);
        // The recorded texts are the window title and then the label; the line edit's text is not
        // among them.
        QCOMPARE(host.dialogs().constFirst().texts,
                 (QStringList{QStringLiteral("Check files"), QStringLiteral("2 files are too large")}));
        // Through the scripted host, termination is only counted.
        VLModalHost::current()->terminateApplication();
        QCOMPARE(host.terminations(), 1);
    }

    void runLaterSkipsAGoneContext()
    {
        int runs = 0;
        auto *kept = new QObject(this);
        auto *gone = new QObject(this);
        // Each call is queued and bound to its context object.
        VLModalHost::runLater(kept, [&runs] { ++runs; });
        VLModalHost::runLater(gone, [&runs] { runs += 10; });
        QCOMPARE(runs, 0); // not inside the caller's handler
        delete gone;
        // Deleting gone before the queue ran dropped its call: runs is 1, not 11.
        QTRY_COMPARE(runs, 1);
        delete kept;
    }

    void overlayCoversAndReleasesItsView()
    {
        QWidget view;
        auto *layout = new QVBoxLayout(&view);
        auto *button = new QPushButton(QStringLiteral("Go"), &view);
        auto *field = new QLineEdit(&view);
        layout->addWidget(button);
        layout->addWidget(field);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicks(button, &QPushButton::clicked);

        // With no key given, the overlay covers the whole view and shows the HUD_waiting text.
        ProgressOverlay *overlay = ProgressOverlay::showWaitingHUDFromView(&view);
        QVERIFY(overlay && overlay->isCovering());
        QCOMPARE(overlay->coveredView(), &view);
        QCOMPARE(overlay->statusText(), global("HUD_waiting"));
        QCOMPARE(overlay->geometry(), view.rect());
        // The overlay follows the view's size.
        view.resize(400, 260);
        QCOMPARE(overlay->geometry(), view.rect());

        // Through the window as a user would, and straight at the widgets.
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QTest::mouseClick(button, Qt::LeftButton);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("abc"));
        // None of the clicks or keys got through while the view was covered.
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(field->text(), QString());

        // After dismissal the same clicks and keys reach the widgets.
        ProgressOverlay::dismissFromView(&view);
        QVERIFY(!overlay->isCovering());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    void eachViewHasItsOwnOverlay()
    {
        // On the heap so it can be deleted part way through, taking its overlay with it.
        auto *first = new QWidget;
        first->resize(200, 100);
        first->show();
        QWidget second;
        auto *secondButton = new QPushButton(QStringLiteral("Go"), &second);
        second.resize(150, 90);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QSignalSpy clicks(secondButton, &QPushButton::clicked);

        ProgressOverlay *firstOverlay = ProgressOverlay::showWaitingHUDFromView(first, QStringLiteral("HUD_waiting"));
        // A key with no localized text is shown as given.
        ProgressOverlay *secondOverlay = ProgressOverlay::showWaitingHUDFromView(&second, QStringLiteral("UnknownKey"));
        QVERIFY(firstOverlay != secondOverlay);
        QCOMPARE(firstOverlay->coveredView(), first);
        QCOMPARE(secondOverlay->coveredView(), &second);
        QCOMPARE(firstOverlay->statusText(), global("HUD_waiting"));
        QCOMPARE(secondOverlay->statusText(), QStringLiteral("UnknownKey"));
        QCOMPARE(secondOverlay->geometry(), second.rect());
        QCOMPARE(ProgressOverlay::showWaitingHUDFromView(first), firstOverlay); // shown again: the same one

        // Released one at a time: the other view stays covered and keeps refusing input.
        ProgressOverlay::dismissFromView(first);
        QVERIFY(!firstOverlay->isCovering());
        QVERIFY(secondOverlay->isCovering());
        QTest::mouseClick(secondButton, Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        ProgressOverlay::dismissFromView(first); // already uncovered
        QVERIFY(secondOverlay->isCovering());
        ProgressOverlay::dismissFromView(&second);
        QVERIFY(!secondOverlay->isCovering());
        QTest::mouseClick(secondButton, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);

        // A view takes its overlay with it; dismiss() without a view uncovers whatever is left.
        ProgressOverlay::showWaitingHUDFromView(first);
        delete first;
        // The view, and its overlay with it, are already gone; dismissing with nullptr must touch
        // neither.
        ProgressOverlay::dismissFromView(nullptr);
        ProgressOverlay::showWaitingHUDFromView(&second);
        // dismiss() uncovers the second view's overlay, shown again just above.
        ProgressOverlay::dismiss();
        QVERIFY(!secondOverlay->isCovering());
        // No view, no overlay.
        QCOMPARE(ProgressOverlay::showWaitingHUDFromView(nullptr), nullptr);
    }

    void buttonLooks()
    {
        QPushButton button(QStringLiteral("Title"));
        QFont font = button.font();
        font.setPointSizeF(13.5);
        button.setFont(font);
        VLButtonStyle::setTitleColor(&button, QColor(Qt::red));
        // The 13.5 points set above are 13.0 once setTitleColor has restyled the button.
        QCOMPARE(button.font().pointSizeF(), 13.0);
        QCOMPARE(VLButtonStyle::titleColor(&button), QColor(Qt::red));

        // An invalid QColor gives the black default; the underline, the size for design size 15
        // and the right alignment are set in the same call.
        VLButtonStyle::setUnderLineAndTitleColor(&button, QColor(), 15, Qt::AlignRight);
        QVERIFY(button.font().underline());
        QCOMPARE(button.font().pointSizeF(), VLTextFit::fontForDesignSize(15).pointSizeF());
        QCOMPARE(VLButtonStyle::titleColor(&button), QColor(Qt::black));
        QCOMPARE(VLButtonStyle::titleAlignment(&button), Qt::Alignment(Qt::AlignRight));
        VLButtonStyle::setLeftAlignmentButtonColor(&button, QColor(Qt::blue));
        // The design's 13 points are the application's body size.
        QCOMPARE(button.font().pointSizeF(), QApplication::font().pointSizeF());
        QCOMPARE(VLButtonStyle::titleAlignment(&button), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(button.text(), QStringLiteral("Title"));
    }

    void backgroundButtonIsDrawnInItsColour()
    {
        QWidget parent;
        // A white parent, so the button's rounded corner can be told apart from its fill.
        parent.resize(140, 52);
        parent.setAutoFillBackground(true);
        QPalette white = parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        parent.setPalette(white);
        auto *button = new QPushButton(QStringLiteral("Buy"), &parent);
        button->setGeometry(10, 10, 120, 32);
        VLButtonStyle::setBlueBackgroundColor(button);
        QCOMPARE(VLButtonStyle::titleColor(button), QColor(Qt::white));
        QCOMPARE(button->font().pointSizeF(), VLTextFit::fontForDesignSize(14).pointSizeF());
        const QRgb blue = VLPalette::accent().rgb();
        QImage image = parent.grab().toImage();
        // (16, 26) lies 6 pixels in from the button's left edge and 16 down, at its vertical
        // middle, so it is inside the fill.
        QCOMPARE(image.pixelColor(16, 26).rgb(), blue);
        // The rounded corner shows the parent.
        QVERIFY(image.pixelColor(10, 10).rgb() != blue);
        VLButtonStyle::setOrangeBackgroundColor(button);
        image = parent.grab().toImage();
        // Restyling in orange repaints the same point in the warning button colour.
        QCOMPARE(image.pixelColor(16, 26).rgb(), VLPalette::warningButton().rgb());
    }
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
