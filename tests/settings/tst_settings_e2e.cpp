/*
 * Drives the account, password and feedback pages end to end against a simulated service, without
 * the home window. SettingsWindow shows the container's own view and switches pages through
 * updateSelfViewWithItem, starting on the password page. While the password is sent, a message
 * handler records what the client logs. logsIn sends a login request directly, to check which
 * password the service now takes. The single test runs profile, then password, then feedback.
 * After the password step it puts the service's new passport into the current user before the
 * feedback is sent.
 */
#include "settings/VLAccountViewController.h"
#include "settings/VLChangePwdViewController.h"
#include "settings/VLFeedbackViewController.h"
#include "settings/VLSettingViewController.h"

#include "VLSettingsPageFixture.h"

#include "api/managers/VLUserHTTPManager.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace VLSettingsPageFixture;

namespace {

// Created once for the run; the test signs in itself, since there is no init slot.
std::unique_ptr<VLSimFixture> simulator;

// What the client logs while a test runs.
QStringList logged;
// Whatever handler was installed before; it is chained so messages still reach it.
QtMessageHandler previousHandler = nullptr;
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// The settings container in a window of its own, on the three account pages; the overlay
// covers the whole settings area.
struct SettingsWindow
{
    // Declared first, because the reference members below are bound to its pages in declaration
    // order.
    VLSettingViewController container;
    QWidget &window;
    VLAccountViewController &account;
    VLChangePwdViewController &password;
    VLFeedbackViewController &feedback;

    SettingsWindow()
        : window(*container.view())
        , account(*container.accountViewController())
        , password(*container.changePwdViewController())
        , feedback(*container.feedbackViewController())
    {
        window.resize(900, 600);
        window.show();
        show(password);
    }
    void show(VLSettingsPageController &page)
    {
        // Picks the navigation item for the page by address; any page other than account or
        // password maps to feedback.
        const qint32 operation = &page == &account ? VLNavigationOperationAccountInformation
            : &page == &password                   ? VLNavigationOperationChangePassword
                                                   : VLNavigationOperationFeedback;
        container.updateSelfViewWithItem(VLNavigationTableViewItem(operation));
    }
};

// A login at the simulator, as the login window sends it; whether it was taken.
bool logsIn(const QString &name, const QString &password)
{
    VLUserLoginHTTPRequest request;
    request.LoginName = name;
    request.EncryptPwd = password;
    // An empty address is sent, with no client address supplied.
    request.Ip = QString();
    std::optional<qint32> code;
    // The callback stores only the service code; the error is ignored.
    VLUserHTTPManager().loginWithRequest(request, [&](const VLUserLoginHTTPResponse &reply, const KRError &) {
        code = reply.ServiceCode;
    });
    // Stops the whole run if no answer arrives within the wait.
    if (!vlWaitUntil([&] { return code.has_value(); }))
        qFatal("the login got no answer");
    // Taken only when the service code is 0.
    return *code == 0;
}

QByteArray pngBytes()
{
    // A small in-memory PNG; the upload is later decoded and compared with these exact bytes.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_settings_e2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void threePagesAgainstTheService();
};

void tst_settings_e2e::threePagesAgainstTheService()
{
    VLScriptedModalHost modal;
    VLWidgetFixture::signIn(*simulator);
    VLSimAccount &account = demoAccount(*simulator);
    account.Sex = 0;
    // A stored birthday with a time and offset; the page shows the date part, and after the save
    // the service holds only "1988-11-02".
    account.Birthday = QStringLiteral("1988-11-02T00:00:00+08:00");
    SettingsWindow settings;

    // The profile: read when shown, saved, and the service's account changed.
    settings.show(settings.account);
    QWidget *profile = settings.account.view();
    // The profile is filled from a read, so the test waits until the user name arrives.
    QVERIFY(vlWaitUntil([&] { return !part<QLineEdit>(profile, "userNameText")->text().isEmpty(); }));
    QCOMPARE(part<QLineEdit>(profile, "birthdayText")->text(), QStringLiteral("1988-11-02"));
    part<QLineEdit>(profile, "realNameText")->setText(QStringLiteral("Demo Person"));
    // Sex was set to 0 above, so the save must turn it into 1.
    QTest::mouseClick(part<QAbstractButton>(profile, "manButton"), Qt::LeftButton);
    QTest::mouseClick(part<QAbstractButton>(profile, "saveButton"), Qt::LeftButton);
    // The overlay covers the window while the save is pending and is gone once SaveSuccess is
    // shown.
    QVERIFY(overlayCovers(&settings.window));
    QVERIFY(vlWaitUntil([&] { return alertKeys(modal) == QStringList{QStringLiteral("SaveSuccess")}; }));
    QVERIFY(!overlayCovers(&settings.window));
    QCOMPARE(account.RealName, QStringLiteral("Demo Person"));
    QCOMPARE(account.Sex, 1);
    QCOMPARE(account.Birthday, QStringLiteral("1988-11-02"));

    // The password: the service takes the new one and no longer the old one; nothing of
    // either reaches the log.
    const QString oldPassword = account.Password;
    const QString newPassword = QStringLiteral("Fresh2024pw");
    settings.show(settings.password);
    QWidget *change = settings.password.view();
    part<QLineEdit>(change, "originalPwdText")->setText(oldPassword);
    part<QLineEdit>(change, "vlNewPwdText")->setText(newPassword);
    part<QLineEdit>(change, "agingNewPwdText")->setText(newPassword);
    // The handler is installed only around the submit and removed after the answer, so only this
    // send's log is checked.
    logged.clear();
    previousHandler = qInstallMessageHandler(recordMessage);
    QTest::mouseClick(part<QAbstractButton>(change, "submitButton"), Qt::LeftButton);
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 2; }));
    qInstallMessageHandler(previousHandler);
    QCOMPARE(alertKeys(modal).constLast(), QStringLiteral("Success"));
    for (const QString &line : std::as_const(logged)) {
        QVERIFY2(!line.contains(oldPassword) && !line.contains(newPassword), qPrintable(line));
    }
    // Two real logins: the new password is accepted and the old one is refused.
    QVERIFY(logsIn(account.Account, newPassword));
    QVERIFY(!logsIn(account.Account, oldPassword));
    // That login began a new passport at the service; the client goes on with it.
    VLUserInfo signedIn = *VLMainDataModel::shareModel()->currentUser();
    // Without this, the client would go on with the passport that the login above replaced.
    signedIn.passport = account.Passport;
    VLMainDataModel::shareModel()->setCurrentUser(signedIn);

    // The feedback with a photo: the service's entry, and the photo's base64 as it was sent.
    QTemporaryDir dir;
    const QString photoPath = dir.filePath(QStringLiteral("screen.png"));
    const QByteArray photo = pngBytes();
    {
        QFile file(photoPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    // Emptied so the single entry checked below comes from this send.
    simulator->store().memories.feedback.clear();
    settings.show(settings.feedback);
    QWidget *form = settings.feedback.view();
    // Index 1 is the type the service stores as the text compared below.
    part<QComboBox>(form, "typeComboBox")->setCurrentIndex(1);
    part<QLineEdit>(form, "titleText")->setText(QStringLiteral("Save button"));
    part<QPlainTextEdit>(form, "contentText")->setPlainText(QStringLiteral("Saving the profile works well now."));
    settings.feedback.attachPhotoAtPath(photoPath);
    QTest::mouseClick(part<QAbstractButton>(form, "submitButton"), Qt::LeftButton);
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 3; }));
    QCOMPARE(alertKeys(modal).constLast(), QStringLiteral("ThxFeedback"));
    QCOMPARE(simulator->store().memories.feedback.size(), 1);
    const VLSimFeedback &entry = simulator->store().memories.feedback.constFirst();
    QCOMPARE(entry.Account, account.Account);
    QCOMPARE(entry.Title, QStringLiteral("Save button"));
    QCOMPARE(entry.Type, QString::fromUtf8("功能反馈"));
    const QJsonObject sent = simulator->sim().last(QStringLiteral("api/Feeaback"), QStringLiteral("Upload"))->params;
    // The upload's Data is base64; decoding it must give the PNG bytes exactly.
    QCOMPARE(QByteArray::fromBase64(sent.value(u"Data").toString().toLatin1()), photo);
    // The stored size is the length of the base64 text, not of the image.
    QCOMPARE(entry.dataSize, sent.value(u"Data").toString().size());

    // Typed text stays while another page is shown; the profile reads again.
    const int reads = simulator->sim().count(QStringLiteral("api/User"), QStringLiteral("GetAccount"));
    // Typed while feedback is shown, then left unsent.
    part<QLineEdit>(form, "titleText")->setText(QStringLiteral("Kept"));
    settings.show(settings.account);
    // Showing the profile again reads the account once more, one read above the count taken
    // before.
    QVERIFY(vlWaitUntil(
        [&] { return simulator->sim().count(QStringLiteral("api/User"), QStringLiteral("GetAccount")) == reads + 1; }));
    settings.show(settings.feedback);
    // The same form widget still holds the text typed before leaving.
    QCOMPARE(part<QLineEdit>(form, "titleText")->text(), QStringLiteral("Kept"));
}

QTEST_MAIN(tst_settings_e2e)

#include "tst_settings_e2e.moc"
