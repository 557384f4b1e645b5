/*
 * Drives a VLSimulator over real HTTP with a QNetworkAccessManager and checks its login and
 * passport rules, request validation, query decoding, journal, scripted and delayed replies,
 * injected faults, dropped keys, stop and restart, and routing. Before each test, init builds a
 * fresh simulator, adds three test routes on the main host and starts it. After each test, cleanup
 * destroys it, so no state is carried between tests. Requests go out through start, which only
 * sends, and come back through finish, which waits and copies status, headers and body into an
 * Answer. Most checks then read the ServiceCode and Result fields of the JSON envelope held in
 * that Answer.
 */
#include "VLSimCodes.h"
#include "VLSimRequest.h"
#include "VLSimulator.h"
#include "VLWaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The content type test requests send by default, and the one the simulator's JSON replies are
// compared against.
const QByteArray kJson = "application/json; charset=utf-8"_ba;

// A snapshot of one reply, taken in finish before the reply is deleted, so checks can read it once
// the network object is gone.
struct Answer
{
    // False when the wait in finish ran out before the reply finished.
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // The HTTP status, or 0 when no status line arrived, as for a refused connection or a withheld
    // reply.
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    // Gives an empty object when the body is not a JSON object, so the accessors below still work
    // on broken bodies.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Without the -99999 default, a body lacking ServiceCode would read as 0, which the tests
    // treat as success.
    int serviceCode() const { return json().value("ServiceCode"_L1).toInt(-99999); }
    QJsonObject result() const { return json().value("Result"_L1).toObject(); }
};

// The fields every request carries, plus the given ones.
QJsonObject envelope(const QJsonObject &fields = {}, const QString &passport = {})
{
    // Passport is always written, empty by default, and the three inserts overwrite same-named
    // keys in fields: envelope(demoLogin(), p) keeps the login fields and only replaces the empty
    // Passport with p.
    QJsonObject object = fields;
    object.insert("Passport"_L1, passport);
    object.insert("AppId"_L1, "100002"_L1);
    object.insert("ClientId"_L1, "1000004"_L1);
    return object;
}

// The login request for the demo account; only the password varies, so rows can change just that.
QJsonObject demoLogin(const QString &password = u"velora-demo"_s)
{
    return envelope({{"LoginName"_L1, "demo"_L1}, {"EncryptPwd"_L1, password}, {"Ip"_L1, ""_L1}});
}

QByteArray jsonText(const QJsonObject &object)
{
    // Compact output matters because journal compares the recorded body size with
    // jsonText(demoLogin()).size().
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_Sim : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can build a new simulator for each test and cleanup can drop it.
    std::unique_ptr<VLSimulator> m_sim;
    // One manager serves every test; initTestCase turns its proxy off once.
    QNetworkAccessManager m_nam;

    // Sends without waiting. A null contentType leaves the header out entirely, which
    // requestChecks relies on. The scaled transfer timeout is what ends a request the simulator
    // never answers, with OperationCanceledError.
    QNetworkReply *start(const QString &url, const QByteArray &verb, const QByteArray &body,
                         const QByteArray &contentType, int timeoutMs)
    {
        QNetworkRequest request{QUrl(url)};
        if (!contentType.isNull())
            request.setRawHeader("Content-Type", contentType);
        request.setTransferTimeout(vlScaledTimeout(timeoutMs));
        // Any verb other than GET is sent as a POST.
        return verb == "GET" ? m_nam.get(request) : m_nam.post(request, body);
    }

    // Waits up to the scaled waitMs, then reads the reply whatever its state; a reply still
    // running gives finished == false. The reply is scheduled for deletion, so callers must not
    // touch it afterwards.
    Answer finish(QNetworkReply *reply, int waitMs = 15000)
    {
        Answer answer;
        // A spy created after finished has already fired would wait the full time, so the wait is
        // skipped for a finished reply.
        if (!reply->isFinished()) {
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(vlScaledTimeout(waitMs));
        }
        answer.finished = reply->isFinished();
        answer.error = reply->error();
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
        // The body stays empty when the reply device is not open.
        if (reply->isOpen())
            answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    Answer postRaw(const QString &path, const QByteArray &body, const QByteArray &contentType = kJson,
                   int timeoutMs = 10000)
    {
        // Paths start with a slash and are appended to the main host's base URL.
        return finish(start(m_sim->mainHostUrl() + path, "POST", body, contentType, timeoutMs));
    }
    Answer post(const QString &path, const QJsonObject &fields, int timeoutMs = 10000)
    {
        return postRaw(path, jsonText(fields), kJson, timeoutMs);
    }
    Answer get(const QString &pathAndQuery)
    {
        return finish(start(m_sim->mainHostUrl() + pathAndQuery, "GET", {}, kJson, 10000));
    }
    // Logs the demo account in and returns the new passport, or an empty string when the reply has
    // no Result.passport.
    QString signIn()
    {
        const Answer answer = post(u"/api/User/LoginVer2"_s, demoLogin());
        return answer.result().value("passport"_L1).toString();
    }

private Q_SLOTS:
    // Keeps a system proxy from intercepting traffic meant for the local simulator.
    void initTestCase() { m_nam.setProxy(QNetworkProxy::NoProxy); }

    // Echo returns the request's decoded params under Echo and is open, so queryDecoding and
    // journal can call it without signing in. Flow returns a fixed nested reply for missingKey and
    // takes addRoute's default access; missingKey sends it a passport. The GetList controller name
    // contains a blank, which routing needs. start reports failure through error, which QVERIFY2
    // prints.
    void init()
    {
        m_sim = std::make_unique<VLSimulator>();
        m_sim->addRoute(
            VLSimHost::Main, u"api/Test"_s, u"Echo"_s,
            [](const VLSimRequest &request, VLSimStore &) {
                return VLSimReply::ok({{"Echo"_L1, request.params}});
            },
            VLSimAccess::Open);
        m_sim->addRoute(VLSimHost::Main, u"api/Test"_s, u"Flow"_s, [](const VLSimRequest &, VLSimStore &) {
            return VLSimReply::ok(QJsonDocument::fromJson(R"({
                "Result": {"Name": "f", "Steps": [{"Must": true, "Id": 1}, {"Must": false, "Id": 2}]},
                "parameterList": [{"Must": true, "Name": "a"}, {"Must": false, "Name": "b"}]})"_ba)
                                      .object());
        });
        m_sim->addRoute(
            VLSimHost::Main, u"api/ ContentType"_s, u"GetList"_s,
            [](const VLSimRequest &, VLSimStore &) {
                return VLSimReply::ok({{"Result"_L1, "listed"_L1}});
            },
            VLSimAccess::Open);
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
    }

    // Destroying the simulator means no passport, journal entry, script, delay or fault reaches
    // the next test.
    void cleanup() { m_sim.reset(); }

    // Each row pairs a login body with the expected ServiceCode. The wrong-password row drops one
    // character, and the upper-case row shows the password comparison is case-sensitive. A numeric
    // password is a type error, not a failed login.
    void login_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("code");
        QTest::newRow("right password") << demoLogin() << 0;
        QTest::newRow("wrong password") << demoLogin(u"velora-dem"_s) << VLSimCode::LoginFailed;
        QTest::newRow("password case") << demoLogin(u"VELORA-DEMO"_s) << VLSimCode::LoginFailed;
        QTest::newRow("unknown account") << envelope(
            {{"LoginName"_L1, "nobody"_L1}, {"EncryptPwd"_L1, "velora-demo"_L1}, {"Ip"_L1, ""_L1}})
                                         << VLSimCode::LoginFailed;
        QTest::newRow("no LoginName") << envelope({{"EncryptPwd"_L1, "velora-demo"_L1}}) << VLSimCode::MissingField;
        QTest::newRow("password as number")
            << envelope({{"LoginName"_L1, "demo"_L1}, {"EncryptPwd"_L1, 12}}) << VLSimCode::WrongFieldType;
    }

    // On refusal the envelope must carry a non-empty ErrorResult and an empty Result. On success,
    // each listed user field is checked for its value or its JSON type.
    void login()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, code);
        const Answer answer = post(u"/api/User/LoginVer2"_s, body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.contentType, kJson);
        QCOMPARE(answer.serviceCode(), code);
        const QJsonObject user = answer.result();
        if (code != 0) {
            QVERIFY(!answer.json().value("ErrorResult"_L1).toString().isEmpty());
            QVERIFY(user.isEmpty());
            return;
        }
        QCOMPARE(user.value("Account"_L1).toString(), u"demo"_s);
        QCOMPARE(user.value("LoginName"_L1).toString(), u"demo"_s);
        QCOMPARE(user.value("Email"_L1).toString(), u"demo@velora.test"_s);
        QCOMPARE(user.value("AppId"_L1).toString(), u"100002"_s);
        QCOMPARE(user.value("ClientId"_L1).toString(), u"1000004"_s);
        QVERIFY(user.value("Credits"_L1).isDouble());
        // Only a minimum length of 16 is required; the passport's format is otherwise open.
        QVERIFY(user.value("passport"_L1).toString().size() >= 16);
        // The format has no time zone or fractional seconds, so a LastLoginTime carrying either
        // would not parse and the check fails.
        QVERIFY(QDateTime::fromString(user.value("LastLoginTime"_L1).toString(), u"yyyy-MM-dd'T'HH:mm:ss"_s).isValid());
        // These fields only have to be strings, empty ones included.
        for (const char *key : {"Id", "Mobile", "RealName", "Companykey", "NickName", "LastLoginIP"})
            QVERIFY2(user.value(QLatin1String(key)).isString(), key);
    }

    // LogOutVer2 needs a live passport; an empty or unknown one gets PassportExpired.
    void passportRule()
    {
        const QString logout = u"/api/User/LogOutVer2"_s;
        QCOMPARE(post(logout, envelope()).serviceCode(), VLSimCode::PassportExpired);
        QCOMPARE(post(logout, envelope({}, u"0123456789abcdef"_s)).serviceCode(), VLSimCode::PassportExpired);

        // An open route takes any passport, a stale one included.
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, envelope(demoLogin(), u"stale"_s)).serviceCode(), 0);

        // Each sign-in issues a new passport and ends the previous one, so first is refused once
        // second exists.
        const QString first = signIn();
        const QString second = signIn();
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QCOMPARE(post(logout, envelope({}, first)).serviceCode(), VLSimCode::PassportExpired);

        // A successful logout returns the account it ended.
        const Answer out = post(logout, envelope({}, second));
        QCOMPARE(out.serviceCode(), 0);
        QCOMPARE(out.result().value("Account"_L1).toString(), u"demo"_s);
        // The logout ended second, so using it again is refused.
        QCOMPARE(post(logout, envelope({}, second)).serviceCode(), VLSimCode::PassportExpired);
    }

    // Rows cover the content type (media type matched without regard to case, charset optional, a
    // json parameter not enough), the body (must parse as a JSON object) and the identifiers.
    // AppId and ClientId must be strings with the expected values. The wrong object is reused: one
    // row changes AppId's value, the next makes it a number, then it is rebuilt to test ClientId.
    void requestChecks_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        const QByteArray good = jsonText(demoLogin());
        QTest::newRow("media type in capitals") << "APPLICATION/JSON; charset=UTF-8"_ba << good << 0;
        QTest::newRow("no charset") << "application/json"_ba << good << 0;
        QTest::newRow("text/plain") << "text/plain"_ba << good << VLSimCode::WrongContentType;
        QTest::newRow("json as a parameter only")
            << "text/html; x=application/json"_ba << good << VLSimCode::WrongContentType;
        QTest::newRow("no content type") << QByteArray() << good << VLSimCode::WrongContentType;
        QTest::newRow("not JSON") << kJson << "LoginName=demo"_ba << VLSimCode::MalformedBody;
        QTest::newRow("array body") << kJson << "[]"_ba << VLSimCode::MalformedBody;
        QTest::newRow("empty body") << kJson << QByteArray() << VLSimCode::MalformedBody;
        QJsonObject wrong = demoLogin();
        wrong.remove("AppId"_L1);
        QTest::newRow("no AppId") << kJson << jsonText(wrong) << VLSimCode::BadClientIdentifiers;
        wrong.insert("AppId"_L1, "100003"_L1);
        QTest::newRow("wrong AppId") << kJson << jsonText(wrong) << VLSimCode::BadClientIdentifiers;
        wrong.insert("AppId"_L1, 100002);
        QTest::newRow("AppId as number") << kJson << jsonText(wrong) << VLSimCode::BadClientIdentifiers;
        wrong = demoLogin();
        wrong.insert("ClientId"_L1, "100004"_L1);
        QTest::newRow("wrong ClientId") << kJson << jsonText(wrong) << VLSimCode::BadClientIdentifiers;
    }

    // For every refusal the demo account's stored Passport must still be empty, which shows these
    // checks run before the login handler.
    void requestChecks()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        if (contentType.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"content-type missing"_s));
        const Answer answer = postRaw(u"/api/User/LoginVer2"_s, body, contentType);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.serviceCode(), code);
        if (code != 0)
            QCOMPARE(m_sim->store().findAccount(u"demo"_s)->Passport, QString());
    }

    // Query values decode + as a space and percent escapes as UTF-8 bytes: name=a+b gives "a b",
    // %2B gives "+", a three-byte escape gives one character. Escaped & and = stay inside the
    // value. A key with no = and one with an empty value both come back as "".
    void queryDecoding()
    {
        const Answer answer = get(u"/api/Test/Echo?key=ProjectStatus&AppId=100002&ClientId=1000004&Passport="
                                  "&name=a+b&plus=%2B&both=x%2By+z&utf=%E4%B8%AD&amp=a%26b%3Dc&flag&empty="_s);
        QCOMPARE(answer.serviceCode(), 0);
        const QJsonObject echo = answer.json().value("Echo"_L1).toObject();
        QCOMPARE(echo.value("key"_L1).toString(), u"ProjectStatus"_s);
        QCOMPARE(echo.value("name"_L1).toString(), u"a b"_s);
        QCOMPARE(echo.value("plus"_L1).toString(), u"+"_s);
        QCOMPARE(echo.value("both"_L1).toString(), u"x+y z"_s);
        QCOMPARE(echo.value("utf"_L1).toString(), u"\u4e2d"_s);
        QCOMPARE(echo.value("amp"_L1).toString(), u"a&b=c"_s);
        QCOMPARE(echo.value("flag"_L1), QJsonValue(u""_s));
        QCOMPARE(echo.value("empty"_L1), QJsonValue(u""_s));

        // The identifiers of a GET are read from the query as well.
        QCOMPARE(get(u"/api/Test/Echo?AppId=100002&ClientId=1000004+&Passport="_s).serviceCode(),
                 VLSimCode::BadClientIdentifiers);
    }

    // Four requests are journaled in order: the failed login, the login from signIn, the GET
    // carrying its passport, and a request for an unknown route.
    void journal()
    {
        post(u"/api/User/LoginVer2"_s, demoLogin(u"wrong"_s));
        const QString passport = signIn();
        get(u"/api/Test/Echo?AppId=100002&ClientId=1000004&Passport="_s + passport + u"&x=1"_s);
        get(u"/api/Test/Nothing"_s);

        const QList<VLSimJournalEntry> &entries = m_sim->journal();
        QCOMPARE(entries.size(), 4);
        // Entry 0 is the wrong-password login, recorded with its refusal code.
        QCOMPARE(entries.at(0).serviceCode, std::optional<int>(VLSimCode::LoginFailed));
        QCOMPARE(entries.at(1).method, u"POST"_s);
        QCOMPARE(entries.at(1).params.value("LoginName"_L1).toString(), u"demo"_s);
        QCOMPARE(entries.at(1).header("content-type"), kJson);
        QCOMPARE(entries.at(1).bodySize, jsonText(demoLogin()).size());
        QCOMPARE(entries.at(1).serviceCode, std::optional<int>(0));
        QCOMPARE(entries.at(2).method, u"GET"_s);
        QCOMPARE(entries.at(2).passport, passport);
        QCOMPARE(entries.at(2).params.value("x"_L1).toString(), u"1"_s);
        // An unmatched route is journaled with status 404 and no ServiceCode, since no envelope
        // was built.
        QCOMPARE(entries.at(3).httpStatus, 404);
        QCOMPARE(entries.at(3).serviceCode, std::nullopt);
        // Sequence numbers grow with arrival order.
        QVERIFY(entries.at(0).sequence < entries.at(3).sequence);

        // count and last filter the journal by controller and action; last gives nullopt when
        // nothing matches.
        QCOMPARE(m_sim->count(u"api/User"_s, u"LoginVer2"_s), 2);
        QCOMPARE(m_sim->last(u"api/User"_s, u"LoginVer2"_s)->sequence, entries.at(1).sequence);
        QCOMPARE(m_sim->last(u"api/User"_s, u"LogOutVer2"_s), std::nullopt);

        // Clearing drops the old entries while later requests are journaled again, so the new size
        // is 1.
        m_sim->clearJournal();
        QCOMPARE(m_sim->count(u"api/User"_s, u"LoginVer2"_s), 0);
        signIn();
        QCOMPARE(m_sim->journal().size(), 1);
    }

    // A script given without a count answers one request, and the handler does not run for it. The
    // next request goes to the handler again and succeeds.
    void scriptedReply()
    {
        const QString controller = u"api/User"_s;
        const QString action = u"LoginVer2"_s;
        m_sim->script(controller, action, VLSimReply::fail(4242, u"scripted"_s));
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 4242);
        QCOMPARE(m_sim->store().findAccount(u"demo"_s)->Passport, QString()); // the handler did not run
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);

        // A count of -1 keeps the script for every request until clearScripts.
        m_sim->script(controller, action, VLSimReply::fail(4243, u"always"_s), -1);
        // A script replaces the handler, not the checks.
        QJsonObject badIds = demoLogin();
        badIds.insert("ClientId"_L1, "1"_L1);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, badIds).serviceCode(), VLSimCode::BadClientIdentifiers);
        // The -1 script answers each of three requests in turn.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 4243);
        m_sim->clearScripts();
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);
    }

    // Echo answers 500 ms late. A login sent meanwhile must finish first, showing the delay does
    // not stop the simulator serving others.
    void delayedReply()
    {
        m_sim->setDelay(u"api/Test"_s, u"Echo"_s, 500);
        QNetworkReply *slow =
            start(m_sim->mainHostUrl() + u"/api/Test/Echo?AppId=100002&ClientId=1000004"_s, "GET", {}, kJson, 10000);
        // The event loop keeps serving while the delayed answer waits.
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);
        QVERIFY(!slow->isFinished());
        // The Echo request was journaled on arrival, before the login, and has no ServiceCode
        // until its delayed reply goes out.
        QCOMPARE(m_sim->journal().first().serviceCode, std::nullopt);
        QCOMPARE(finish(slow).serviceCode(), 0);
        QCOMPARE(m_sim->journal().first().serviceCode, std::optional<int>(0));
    }

    // Each row names a fault and what the client should see: network error, status, content type,
    // and either the envelope's code or the start of the body.
    void faults_data()
    {
        QTest::addColumn<VLSimFault>("fault");
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("code");        // the envelope's ServiceCode; -1: the body is no envelope
        QTest::addColumn<QByteArray>("body"); // how the body starts when it is no envelope
        QTest::addColumn<bool>("exact");      // the body is exactly that

        using E = QNetworkReply::NetworkError;
        // The ServiceCode faults keep a JSON envelope and change only its code.
        QTest::newRow("1202") << VLSimFault::ServiceCode1202 << E::NoError << 200 << kJson << 1202 << ""_ba << false;
        QTest::newRow("1101") << VLSimFault::ServiceCode1101 << E::NoError << 200 << kJson << 1101 << ""_ba << false;
        QTest::newRow("{}") << VLSimFault::BodyEmptyObject << E::NoError << 200 << kJson << -1 << "{}"_ba << true;
        QTest::newRow("[]") << VLSimFault::BodyArray << E::NoError << 200 << kJson << -1 << "[]"_ba << true;
        QTest::newRow("null") << VLSimFault::BodyNull << E::NoError << 200 << kJson << -1 << "null"_ba << true;
        QTest::newRow("html") << VLSimFault::BodyHtml << E::NoError << 200 << "text/html; charset=utf-8"_ba << -1
                              << "<!DOCTYPE html>"_ba << false;
        QTest::newRow("empty") << VLSimFault::BodyEmpty << E::NoError << 200 << kJson << -1 << ""_ba << true;
        // This fault keeps the normal successful body, code 0 with a passport, but labels it
        // image/png.
        QTest::newRow("image/png") << VLSimFault::WrongContentType << E::NoError << 200 << "image/png"_ba << 0 << ""_ba
                                   << false;
        // An HTTP 500 shows as InternalServerError, with a body that begins with "{".
        QTest::newRow("500") << VLSimFault::Http500 << E::InternalServerError << 500 << kJson << -1 << "{"_ba << false;
        // The connection is closed partway through the body, so the client reports
        // RemoteHostClosedError and the body does not parse as an object.
        QTest::newRow("cut") << VLSimFault::CloseMidReply << E::RemoteHostClosedError << 200 << kJson << -1 << "{"_ba
                             << false;
        // Nothing is sent back, so the request ends on the client's own transfer timeout, as
        // OperationCanceledError, with no status or content type.
        QTest::newRow("no answer") << VLSimFault::NoAnswer << E::OperationCanceledError << 0 << QByteArray() << -1
                                   << ""_ba << true;
    }

    void faults()
    {
        QFETCH(VLSimFault, fault);
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(bool, exact);

        m_sim->injectFault(u"api/User"_s, u"LoginVer2"_s, fault);
        // A 300 ms transfer timeout keeps the NoAnswer row short; finish's 15 s wait outlasts it,
        // so the reply is finished either way.
        const Answer answer = post(u"/api/User/LoginVer2"_s, demoLogin(), fault == VLSimFault::NoAnswer ? 300 : 10000);
        QVERIFY(answer.finished);
        QCOMPARE(answer.error, error);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.contentType, contentType);
        // A code of 0 or more compares the envelope; otherwise the body is matched exactly or by
        // its start, as the exact column says.
        if (code >= 0)
            QCOMPARE(answer.serviceCode(), code);
        else if (exact)
            QCOMPARE(answer.body, body);
        else
            QVERIFY2(answer.body.startsWith(body), answer.body.constData());
        if (fault == VLSimFault::WrongContentType)
            QVERIFY(!answer.result().value("passport"_L1).toString().isEmpty());
        if (fault == VLSimFault::CloseMidReply)
            QVERIFY(!QJsonDocument::fromJson(answer.body).isObject());
        // The faulted request is journaled once, like any other.
        QCOMPARE(m_sim->journal().size(), 1);

        // A fault given once is used once.
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);
    }

    // Faults on one action are used in the order given: the two-use 1101 fault is spent first,
    // then the -1 fault answers each later request until clearFaults.
    void faultsOutlastTimesAndClear()
    {
        m_sim->injectFault(u"api/User"_s, u"LoginVer2"_s, VLSimFault::ServiceCode1101, 2);
        m_sim->injectFault(u"api/User"_s, u"LoginVer2"_s, VLSimFault::BodyEmptyObject, -1);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 1101);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 1101);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).body, "{}"_ba);
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).body, "{}"_ba);
        // Another action is untouched.
        QCOMPARE(get(u"/api/Test/Echo?AppId=100002&ClientId=1000004"_s).serviceCode(), 0);
        m_sim->clearFaults();
        QCOMPARE(post(u"/api/User/LoginVer2"_s, demoLogin()).serviceCode(), 0);
    }

    // Key paths use dots between objects and [n] for one array element; a bare list name strips
    // the key from every element. A path that names nothing leaves the reply unchanged. Each
    // expected body is Flow's object plus the envelope's ErrorResult and ServiceCode.
    void missingKey_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QByteArray>("expected"); // the Flow route's reply without the key
        QTest::newRow("one element") << u"parameterList[0].Must"_s << R"({"ErrorResult":"","ServiceCode":0,
            "Result":{"Name":"f","Steps":[{"Must":true,"Id":1},{"Must":false,"Id":2}]},
            "parameterList":[{"Name":"a"},{"Must":false,"Name":"b"}]})"_ba;
        QTest::newRow("every element") << u"parameterList.Must"_s << R"({"ErrorResult":"","ServiceCode":0,
            "Result":{"Name":"f","Steps":[{"Must":true,"Id":1},{"Must":false,"Id":2}]},
            "parameterList":[{"Name":"a"},{"Name":"b"}]})"_ba;
        QTest::newRow("nested list") << u"Result.Steps[1].Must"_s << R"({"ErrorResult":"","ServiceCode":0,
            "Result":{"Name":"f","Steps":[{"Must":true,"Id":1},{"Id":2}]},
            "parameterList":[{"Must":true,"Name":"a"},{"Must":false,"Name":"b"}]})"_ba;
        QTest::newRow("nested key") << u"Result.Name"_s << R"({"ErrorResult":"","ServiceCode":0,
            "Result":{"Steps":[{"Must":true,"Id":1},{"Must":false,"Id":2}]},
            "parameterList":[{"Must":true,"Name":"a"},{"Must":false,"Name":"b"}]})"_ba;
        QTest::newRow("absent path") << u"Result.Nothing.Name"_s << R"({"ErrorResult":"","ServiceCode":0,
            "Result":{"Name":"f","Steps":[{"Must":true,"Id":1},{"Must":false,"Id":2}]},
            "parameterList":[{"Must":true,"Name":"a"},{"Must":false,"Name":"b"}]})"_ba;
    }

    // Parsed objects are compared, so key order and whitespace in expected do not matter.
    void missingKey()
    {
        QFETCH(QString, keyPath);
        QFETCH(QByteArray, expected);
        const QString passport = signIn();
        m_sim->injectMissingKey(u"api/Test"_s, u"Flow"_s, keyPath);
        const Answer answer = post(u"/api/Test/Flow"_s, envelope({}, passport));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json(), QJsonDocument::fromJson(expected).object());
    }

    void missingKeyInLoginReply()
    {
        // A missing key can also strip one field from the built-in login reply while the rest of
        // Result stays.
        m_sim->injectMissingKey(u"api/User"_s, u"LoginVer2"_s, u"Result.passport"_s);
        const QJsonObject user = post(u"/api/User/LoginVer2"_s, demoLogin()).result();
        QVERIFY(!user.contains("passport"_L1));
        QCOMPARE(user.value("Account"_L1).toString(), u"demo"_s);
    }

    // signIn leaves one idle connection, and the NoAnswer login holds a second one busy; stop must
    // close both.
    void stopClosesEveryConnection()
    {
        const QString passport = signIn(); // leaves an idle kept-alive connection
        const QString oldUrl = m_sim->mainHostUrl();
        m_sim->injectFault(u"api/User"_s, u"LoginVer2"_s, VLSimFault::NoAnswer);
        QNetworkReply *withheld = start(oldUrl + u"/api/User/LoginVer2"_s, "POST", jsonText(demoLogin()), kJson, 10000);
        // Waits until the withheld login has reached the simulator and been journaled, the second
        // LoginVer2 after signIn.
        QTRY_COMPARE(m_sim->count(u"api/User"_s, u"LoginVer2"_s), 2);
        // A short extra wait shows the reply is really being held back.
        QTest::qWait(vlScaledTimeout(50));
        QVERIFY(!withheld->isFinished());

        m_sim->stop();
        const Answer answer = finish(withheld);
        QVERIFY(answer.finished);
        QVERIFY(answer.error != QNetworkReply::NoError);
        // OperationCanceledError would mean the 10 s transfer timeout ended it, not the closed
        // connection.
        QVERIFY(answer.error != QNetworkReply::OperationCanceledError); // closed, not timed out
        QCOMPARE(answer.status, 0);
        // After stop, nothing listens at the old URL.
        QCOMPARE(finish(
                     start(oldUrl + u"/api/User/LogOutVer2"_s, "POST", jsonText(envelope({}, passport)), kJson, 10000))
                     .error,
                 QNetworkReply::ConnectionRefusedError);

        // A restart keeps the store.
        QVERIFY(m_sim->start());
        // The passport issued before stop still logs out, so the account store survived the
        // restart; post reads mainHostUrl() afresh.
        QCOMPARE(post(u"/api/User/LogOutVer2"_s, envelope({}, passport)).serviceCode(), 0);
    }

    // The controller with a blank matches once the path is percent-decoded, and the journal
    // records the decoded name.
    void routing()
    {
        // The client's URL keeps the blank; QUrl sends it as %20.
        const Answer listed = get(u"/api/ ContentType/GetList?AppId=100002&ClientId=1000004&Passport="_s);
        QCOMPARE(listed.serviceCode(), 0);
        QCOMPARE(listed.json().value("Result"_L1).toString(), u"listed"_s);
        QCOMPARE(m_sim->journal().last().controller, u"api/ ContentType"_s);

        // An unknown action gets a 404 whose body is still a JSON object.
        const Answer unknown = get(u"/api/User/NoSuchAction?AppId=100002&ClientId=1000004"_s);
        QCOMPARE(unknown.error, QNetworkReply::ContentNotFoundError);
        QCOMPARE(unknown.status, 404);
        QVERIFY(QJsonDocument::fromJson(unknown.body).isObject());

        // LoginVer2 exists but refuses GET with 405, so a route is tied to its method.
        QCOMPARE(get(u"/api/User/LoginVer2?AppId=100002&ClientId=1000004"_s).status, 405);

        // Each host has its own routes.
        const Answer web =
            finish(start(m_sim->webHostUrl() + u"/api/User/LoginVer2"_s, "POST", jsonText(demoLogin()), kJson, 10000));
        // The web host has its own route table, and LoginVer2 is not on it.
        QCOMPARE(web.status, 404);
        QVERIFY(m_sim->webHostUrl() != m_sim->mainHostUrl());
        QCOMPARE(m_sim->journal().last().host, VLSimHost::Web);
    }
};

// Runs without a GUI; the tests need only an event loop.
QTEST_GUILESS_MAIN(tst_Sim)
#include "tst_sim.moc"
