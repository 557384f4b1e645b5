/*
 * Exercises KRBasicHTTPManager end to end against a local simulator and, for the certificate and
 * proxy rows, against a TLS front and a small refusing proxy. Test request and reply classes
 * declared through the VL_ macros are bound to api/Test by TestHTTPManager; initTestCase registers
 * the reply classes and routes Echo and Lookup to a handler that sends back the parameters and raw
 * path, and Fetch to a large base64 Result. Outcome gathers what one send produced: completion
 * calls, their thread, the reply, the error and each settle. cleanup restores the simulator,
 * passport and configuration values that tests change, so every test starts from the same host and
 * timeouts.
 */
#include "api/http/KRBasicHTTPManager.h"
#include "api/http/KRReplyRegistry.h"
#include "api/http/VLMessageCenter.h"
#include "api/messages/VLFileMessages.h"

#include "VLSimFixture.h"
#include "VLSimRequest.h"
#include "VLTlsFront.h"
#include "VLWaitUntil.h"

#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

class TestItem : public JSONRecord
{
    // Its schema marks every field Required, so a reply whose Items element lacks Key or Must
    // cannot be decoded at all; missingRequiredKeyInOneElement depends on that.
    VL_RECORD(TestItem)
public:
    std::optional<QString> Key;
    std::optional<QString> Must;
};
VL_SCHEMA(TestItem, nullptr, JSONRule::Required, jsonField("Key", &TestItem::Key), jsonField("Must", &TestItem::Must))

class TestEchoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(TestEchoHTTPRequest, "Echo", false)
public:
    std::optional<QString> Text;
    // Never assigned anywhere: requestCarriesTheFixedFields checks that an empty optional is left
    // out of the body instead of being sent as null.
    std::optional<QString> Unset;
    // Count and Flag are plain values, so they are always written, even at their defaults of 0 and
    // false.
    qint32 Count = 0;
    bool Flag = false;
    std::optional<QByteArray> Data;
    std::optional<JSONFileSource> DataFile;
};
// Data and DataFile share the one "Data" key: Data is written as it stands, while DataFile's file
// is read and base64-encoded as the body is written; bodyWrittenFromAFile checks that both give
// the same JSON.
VL_SCHEMA(TestEchoHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Text", &TestEchoHTTPRequest::Text), jsonField("Unset", &TestEchoHTTPRequest::Unset),
          jsonField("Count", &TestEchoHTTPRequest::Count), jsonField("Flag", &TestEchoHTTPRequest::Flag),
          jsonBase64File("Data", &TestEchoHTTPRequest::Data, &TestEchoHTTPRequest::DataFile))

class TestEchoHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(TestEchoHTTPResponse)
public:
    // Filled from the handler's Echo field, which holds the parameters the simulator decoded from
    // the request.
    std::optional<QJsonObject> Echo;
    std::optional<QList<TestItem>> Items;
    std::optional<QByteArray> Large;
};
VL_SCHEMA(TestEchoHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Echo", &TestEchoHTTPResponse::Echo), jsonField("Items", &TestEchoHTTPResponse::Items),
          jsonField("Large", &TestEchoHTTPResponse::Large))

class TestLookupHTTPRequest : public KRBasicHTTPRequestObject
{
    // The true makes the request a GET, so its fields travel in the query string rather than in a
    // JSON body.
    VL_REQUEST(TestLookupHTTPRequest, "Lookup", true)
public:
    std::optional<QString> Text;
    qint32 Count = 0;
};
VL_SCHEMA(TestLookupHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Text", &TestLookupHTTPRequest::Text), jsonField("Count", &TestLookupHTTPRequest::Count))

class TestLookupHTTPResponse : public TestEchoHTTPResponse
{
    VL_RECORD(TestLookupHTTPResponse)
};
VL_SCHEMA(TestLookupHTTPResponse, &TestEchoHTTPResponse::staticSchema(), JSONRule::Optional)

// An action that carries a query of its own, as the dictionary action does.
class TestKeyedLookupHTTPRequest : public TestLookupHTTPRequest
{
    // The action carries a query of its own; actionWithItsOwnQuery expects the request's
    // parameters to follow it after "&" rather than start a second query.
    VL_REQUEST(TestKeyedLookupHTTPRequest, "Lookup?key=ProjectStatus", true)
};
VL_SCHEMA(TestKeyedLookupHTTPRequest, &TestLookupHTTPRequest::staticSchema(), JSONRule::Optional)

class TestKeyedLookupHTTPResponse : public TestLookupHTTPResponse
{
    VL_RECORD(TestKeyedLookupHTTPResponse)
};
VL_SCHEMA(TestKeyedLookupHTTPResponse, &TestLookupHTTPResponse::staticSchema(), JSONRule::Optional)

// No reply class answers to this one's name.
class TestOrphanHTTPRequest : public KRBasicHTTPRequestObject
{
    // Uses the Echo route, so the server answers normally and only the lookup of a reply class by
    // name fails.
    VL_REQUEST(TestOrphanHTTPRequest, "Echo", false)
};
VL_SCHEMA(TestOrphanHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

// A reply whose base64 Result may be decoded into a file as it arrives.
class TestFetchHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(TestFetchHTTPRequest, "Fetch", false)
};
VL_SCHEMA(TestFetchHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

class TestFetchHTTPResponse : public VLFileContentResponseObject
{
    VL_RECORD(TestFetchHTTPResponse)
};
VL_SCHEMA(TestFetchHTTPResponse, &VLFileContentResponseObject::staticSchema(), JSONRule::Optional)

class TestHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(TestHTTPManager, "api/Test")
public:
    void echoWithRequest(const TestEchoHTTPRequest &request, KRCompletion<TestEchoHTTPResponse> completion,
                         KRRequestContext context = {}) const
    {
        post(request, std::move(completion), std::move(context));
    }
    // Sends through post like the others, yet getQueryEncodesEachKeyAndValue sees a GET: the
    // method follows the request's own flag, not the call used.
    void lookupWithRequest(const TestLookupHTTPRequest &request, KRCompletion<TestLookupHTTPResponse> completion,
                           KRRequestContext context = {}) const
    {
        post(request, std::move(completion), std::move(context));
    }
    void fetchWithRequest(const TestFetchHTTPRequest &request, KRCompletion<TestFetchHTTPResponse> completion,
                          KRRequestContext context = {}) const
    {
        post(request, std::move(completion), std::move(context));
    }
};

// Registers itself with the shared message center for exactly its own lifetime, so a counter on a
// test's stack is never called after the test returns.
class EventCounter : public VLMessageProtocol
{
public:
    EventCounter() { VLMessageCenter::sharedCenter()->addReceiver(this); }
    ~EventCounter() override { VLMessageCenter::sharedCenter()->removeReceiver(this); }
    // Counts the passport-expired notices that service code 1202 raises, as the eventCodes rows
    // pair them.
    void passportIsExpired() override { ++expired; }
    void serverIsUnderMaintenance() override { ++maintenance; }
    int expired = 0;
    int maintenance = 0;
};

// What one send produced.
struct Outcome
{
    int calls = 0;
    // Starts true and is only ever ANDed, so a single completion off the main thread leaves it
    // false for good.
    bool onMainThread = true;
    TestEchoHTTPResponse reply;
    KRError error;
    QList<KRSettle> settles;

    // The lambda captures this, so the Outcome must outlive the request it is given to.
    KRCompletion<TestEchoHTTPResponse> completion()
    {
        return [this](const TestEchoHTTPResponse &r, const KRError &e) {
            ++calls;
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            reply = r;
            error = e;
        };
    }
    KRRequestContext context()
    {
        // Every settle is appended rather than overwritten, so the tests can check that exactly
        // one arrives and which kind it is.
        return KRRequestContext{nullptr, [this](KRSettle s) { settles.append(s); }};
    }
};

// Random bytes over several of the reader's pieces.
const QByteArray &fetchedFile()
{
    // Built once per run with a fixed seed, so every test and every row sees the same bytes.
    static const QByteArray bytes = [] {
        // 3 MiB is 3145728 bytes, a multiple of 3; the extra byte leaves one over, so the base64
        // text ends in padding.
        QByteArray data(3 * 1024 * 1024 + 1, Qt::Uninitialized);
        QRandomGenerator generator(46);
        for (char &byte : data)
            byte = char(generator.bounded(256));
        return data;
    }();
    return bytes;
}

// An HTTP proxy that answers every tunnel with one reply and keeps what it was asked.
class RefusingProxy : public QTcpServer
{
public:
    // The answer is written back unchanged, whatever the client sent.
    explicit RefusingProxy(QByteArray answer) : m_answer(std::move(answer)) {}
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Parented to the server, so sockets still open when the proxy is destroyed go with it.
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Reads are accumulated because a request may arrive in pieces; the reply goes out
            // once the blank line ending the headers is in.
            received += socket->readAll();
            if (received.endsWith("\r\n\r\n"))
                socket->write(m_answer);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray m_answer;
};

} // namespace

class TestHTTP : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<VLSimFixture> m_fixture;

    VLSimulator &sim() { return m_fixture->sim(); }

    void send(Outcome &outcome, const TestEchoHTTPRequest &request = {})
    {
        TestHTTPManager().echoWithRequest(request, outcome.completion(), outcome.context());
        // Waits for the settle rather than the completion, so it also returns for sends whose
        // completion never runs.
        QTRY_COMPARE(outcome.settles.size(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered before any send, since the manager looks reply classes up by name when an
        // answer arrives.
        KRReplyRegistry::shared().add<TestEchoHTTPResponse>();
        KRReplyRegistry::shared().add<TestLookupHTTPResponse>();
        KRReplyRegistry::shared().add<TestKeyedLookupHTTPResponse>();
        KRReplyRegistry::shared().add<TestFetchHTTPResponse>();
        m_fixture = std::make_unique<VLSimFixture>();
        const auto echo = [](const VLSimRequest &request, VLSimStore &) {
            // Sends back the decoded parameters as Echo and the raw path as Result, so tests read
            // what the server actually saw; Items always holds one complete element.
            QJsonObject fields{{QStringLiteral("Echo"), request.params},
                               {QStringLiteral("Result"), QString::fromUtf8(request.rawPath)},
                               {QStringLiteral("Items"),
                                QJsonArray{QJsonObject{{QStringLiteral("Key"), QStringLiteral("k")},
                                                       {QStringLiteral("Must"), QStringLiteral("1")}}}}};
            // Data is echoed as Large, so a body can be compared whole after the round trip.
            if (request.params.contains(u"Data"))
                fields.insert(QStringLiteral("Large"), request.params.value(u"Data"));
            return VLSimReply::ok(fields);
        };
        // The same handler serves Echo and Lookup, one reached by POST and one by GET; Open lets
        // them answer without a sign-in.
        sim().addRoute(VLSimHost::Main, QStringLiteral("api/Test"), QStringLiteral("Echo"), echo, VLSimAccess::Open);
        sim().addRoute(VLSimHost::Main, QStringLiteral("api/Test"), QStringLiteral("Lookup"), echo, VLSimAccess::Open);
        sim().addRoute(
            VLSimHost::Main, QStringLiteral("api/Test"), QStringLiteral("Fetch"),
            [](const VLSimRequest &, VLSimStore &) {
                // Answers Fetch with the whole of fetchedFile() as base64 text in Result.
                return VLSimReply::ok({{QStringLiteral("Result"), QString::fromLatin1(fetchedFile().toBase64())}});
            },
            VLSimAccess::Open);
    }

    void cleanup()
    {
        sim().clearFaults();
        sim().clearScripts();
        sim().clearJournal();
        // Drops any passport a test signed in with, so requestCarriesTheFixedFields sees an empty
        // one whatever ran before.
        m_fixture->forgetPassport();
        // Tests point mainHost at closed ports, unknown names or a TLS front; this puts it back on
        // the simulator.
        VLConfiguration::current().mainHost = sim().mainHostUrl();
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(5.0);
        // A default-constructed VLConfiguration supplies the usual keep time, undoing the 600 s
        // that the reused-connection rows set.
        VLConfiguration::current().reusableConnectionSeconds = VLConfiguration().reusableConnectionSeconds;
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void requestCarriesTheFixedFields()
    {
        TestEchoHTTPRequest request;
        // The AppId set here does not arrive: the echo below shows the fixed value, so the send
        // overwrites it.
        request.setAppId(QStringLiteral("other"));
        request.Text = QStringLiteral("x");
        Outcome outcome;
        send(outcome, request);
        QCOMPARE(outcome.reply.ServiceCode, 0);
        const QJsonObject echo = *outcome.reply.Echo;
        QCOMPARE(echo.value(u"Passport").toString(), QString());
        // Before any sign-in the Passport key is still sent, only with an empty value.
        QVERIFY(echo.contains(u"Passport"));
        QCOMPARE(echo.value(u"AppId").toString(), QStringLiteral("100002"));
        QCOMPARE(echo.value(u"ClientId").toString(), QStringLiteral("1000004"));
        QVERIFY(!echo.contains(u"Unset"));
        QCOMPARE(echo.value(u"Count"), QJsonValue(0));
        QCOMPARE(echo.value(u"Flag"), QJsonValue(false));
        QCOMPARE(sim().last(QStringLiteral("api/Test"), QStringLiteral("Echo"))->header("Content-Type"),
                 QByteArray("application/json; charset=utf-8"));
    }

    void passportIsReadWhenSent()
    {
        // The request exists before the passport does, yet it arrives with it: the passport is
        // read at send time, not when the request is built.
        TestEchoHTTPRequest request; // built before the sign-in
        const QString passport = m_fixture->signIn();
        Outcome outcome;
        send(outcome, request);
        QCOMPARE(outcome.reply.Echo->value(u"Passport").toString(), passport);
    }

    void getQueryEncodesEachKeyAndValue()
    {
        TestLookupHTTPRequest request;
        // Each of +, /, =, &, the space and the non-ASCII character must be percent-encoded, or
        // the server would split or alter the value.
        request.Text = QStringLiteral("a+b/c=d&e 译");
        request.Count = 3;
        bool done = false;
        TestLookupHTTPResponse reply;
        TestHTTPManager().lookupWithRequest(request, [&](const TestLookupHTTPResponse &r, const KRError &) {
            reply = r;
            done = true;
        });
        QTRY_VERIFY(done);
        QCOMPARE(reply.ServiceCode, 0);
        const auto entry = sim().last(QStringLiteral("api/Test"), QStringLiteral("Lookup"));
        QCOMPARE(entry->method, QStringLiteral("GET"));
        QCOMPARE(entry->params.value(u"Text").toString(), *request.Text);
        // Query values arrive as text, so the Count of 3 is read back as the string "3".
        QCOMPARE(entry->params.value(u"Count").toString(), QStringLiteral("3"));
        QCOMPARE(entry->params.value(u"AppId").toString(), QStringLiteral("100002"));
    }

    void actionWithItsOwnQuery()
    {
        TestKeyedLookupHTTPRequest request;
        request.Text = QStringLiteral("t");
        bool done = false;
        QString rawPath;
        TestHTTPManager().lookupWithRequest(request, [&](const TestLookupHTTPResponse &r, const KRError &) {
            // Result holds the raw path the echo handler saw, query included.
            rawPath = r.Result.value_or(QString());
            done = true;
        });
        QTRY_VERIFY(done);
        // The action's own query comes first, then "&" and the request's parameters, so "key"
        // reaches the server as its own parameter.
        QVERIFY2(rawPath.startsWith(QStringLiteral("/api/Test/Lookup?key=ProjectStatus&")), qPrintable(rawPath));
        QCOMPARE(sim().last(QStringLiteral("api/Test"), QStringLiteral("Lookup"))->params.value(u"key").toString(),
                 QStringLiteral("ProjectStatus"));
    }

    void failures_data()
    {
        QTest::addColumn<VLSimFault>("fault");
        QTest::addColumn<int>("serviceCode");
        QTest::addColumn<bool>("hasError");
        // An empty object still decodes: ServiceCode stays 0, there is no error and only Echo is
        // absent. Every other row fails with -1 and an error.
        QTest::newRow("{}") << VLSimFault::BodyEmptyObject << 0 << false;
        QTest::newRow("[]") << VLSimFault::BodyArray << -1 << true;
        QTest::newRow("null") << VLSimFault::BodyNull << -1 << true;
        QTest::newRow("HTML") << VLSimFault::BodyHtml << -1 << true;
        QTest::newRow("empty body") << VLSimFault::BodyEmpty << -1 << true;
        QTest::newRow("wrong content type") << VLSimFault::WrongContentType << -1 << true;
        QTest::newRow("HTTP 500") << VLSimFault::Http500 << -1 << true;
        QTest::newRow("closed mid-reply") << VLSimFault::CloseMidReply << -1 << true;
    }
    void failures()
    {
        QFETCH(VLSimFault, fault);
        QFETCH(int, serviceCode);
        QFETCH(bool, hasError);
        sim().injectFault(QStringLiteral("api/Test"), QStringLiteral("Echo"), fault);
        Outcome outcome;
        send(outcome);
        // Whatever the fault, the completion runs exactly once and one Completed settle follows;
        // nothing is retried.
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.reply.ServiceCode, serviceCode);
        QCOMPARE(outcome.error.has_value(), hasError);
        QVERIFY(!outcome.reply.Echo);
        QCOMPARE(outcome.settles, QList<KRSettle>{KRSettle::Completed});
        // No server text: the alert shows the service code's own. The error's description
        // never carries the address, which carries the passport.
        QCOMPARE(outcome.reply.ErrorResult, QString());
        if (outcome.error)
            QVERIFY(!outcome.error->localizedDescription.contains(u"127.0.0.1"));
    }

    // A connection the server drops after it has done the work: the request must not go out
    // again, on a fresh connection or on one kept from an earlier exchange.
    void droppedConnectionIsNeverResent_data()
    {
        QTest::addColumn<VLSimFault>("fault");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("reused");
        // Two faults, three kinds of request and two connection states give twelve rows.
        const QList<std::pair<const char *, VLSimFault>> faults{{"closed before any reply",
                                                                 VLSimFault::CloseBeforeReply},
                                                                {"closed mid-reply", VLSimFault::CloseMidReply}};
        for (const auto &[faultName, fault] : faults) {
            for (const char *kind : {"GET", "small POST", "upload"}) {
                for (const bool reused : {false, true}) {
                    QTest::addRow("%s, %s, %s", faultName, kind, reused ? "reused connection" : "fresh connection")
                        << fault << QString::fromLatin1(kind) << reused;
                }
            }
        }
    }
    void droppedConnectionIsNeverResent()
    {
        QFETCH(VLSimFault, fault);
        QFETCH(QString, kind);
        QFETCH(bool, reused);
        const bool isGet = kind == u"GET";
        const QString action = isGet ? QStringLiteral("Lookup") : QStringLiteral("Echo");
        TestEchoHTTPRequest post;
        post.Text = QStringLiteral("once");
        if (kind == u"upload")
            post.Data = QByteArray(6 * 1024 * 1024, 'U');
        const auto sendOnce = [&](Outcome &outcome) {
            if (isGet) {
                TestLookupHTTPRequest get;
                get.Text = QStringLiteral("once");
                TestHTTPManager().lookupWithRequest(
                    get, [&](const TestLookupHTTPResponse &r, const KRError &e) { outcome.completion()(r, e); },
                    outcome.context());
            } else {
                TestHTTPManager().echoWithRequest(post, outcome.completion(), outcome.context());
            }
            // The 40 s wait leaves room for the 6 MiB upload on a loaded machine.
            QTRY_COMPARE_WITH_TIMEOUT(outcome.settles.size(), 1, 40000);
        };

        // A new listening port leaves the client no connection to reuse.
        sim().stop();
        QVERIFY(sim().start());
        VLConfiguration::current().mainHost = sim().mainHostUrl();
        quint16 warmPort = 0;
        if (reused) {
            // Kept past the time a slow machine takes to build the next body: the row is
            // about the kept connection, not about how long it is kept.
            VLConfiguration::current().reusableConnectionSeconds = 600;
            Outcome warmUp;
            sendOnce(warmUp);
            QCOMPARE(warmUp.reply.ServiceCode, 0);
            // The client port of the warm-up identifies its connection, so the faulted request can
            // be shown to have used the same one.
            warmPort = sim().journal().constLast().clientPort;
        }
        // Cleared after the warm-up, so the journal holds only the faulted request and whatever
        // might follow it.
        sim().clearJournal();
        sim().injectFault(QStringLiteral("api/Test"), action, fault);
        Outcome outcome;
        sendOnce(outcome);

        QCOMPARE(outcome.calls, 1);
        // Both kinds of drop end in -1 with an error, for every method and connection state.
        QCOMPARE(outcome.reply.ServiceCode, -1);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.settles, QList<KRSettle>{KRSettle::Completed});
        // Anything resent would be here by now; give a late one the chance all the same.
        QTest::qWait(vlScaledTimeout(100));
        // A single journal entry: the dropped request was not sent again on any connection.
        QCOMPARE(sim().journal().size(), 1);
        QCOMPARE(outcome.calls, 1);
        // In the fresh-connection rows warmPort stays 0, so this result is only checked when
        // reused is true.
        const bool wentOnWarmConnection = sim().journal().constFirst().clientPort == warmPort;

        // The next request still goes through (given time: a 6 MiB echo on a loaded machine).
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(30.0);
        Outcome after;
        sendOnce(after);
        QCOMPARE(after.reply.ServiceCode, 0);
        // The second entry is the follow-up request, which the dropped exchange did not block.
        QCOMPARE(sim().journal().size(), 2);

        if (reused)
            QVERIFY2(wentOnWarmConnection, "The request did not go out on the connection kept from the warm-up");
    }

    void undecodableReplyHasEmptyErrorResult()
    {
        sim().injectFault(QStringLiteral("api/Test"), QStringLiteral("Echo"), VLSimFault::BodyHtml);
        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.reply.ErrorResult, QString());
        // An HTML body fails in decoding, so the error carries the decoding domain, not a
        // transport one.
        QCOMPARE(outcome.error->domain, KRHTTPError::decodingErrorDomain);
    }

    void missingRequiredKeyInOneElement()
    {
        // Removes Must from the first element only; because TestItem requires it, the whole reply
        // fails to decode.
        sim().injectMissingKey(QStringLiteral("api/Test"), QStringLiteral("Echo"), QStringLiteral("Items[0].Must"));
        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.reply.ServiceCode, -1);
        // Items is absent because the failed decode leaves none of the reply's fields filled.
        QVERIFY(!outcome.reply.Items);
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("serviceCode");
        // Listening and closing at once yields a local port that nothing listens on, so connecting
        // to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:%1").arg(port) << -1004;
        // Names under .invalid are reserved and never resolve, so this always fails at the lookup.
        QTest::newRow("host not found") << QStringLiteral("http://no-such-host.invalid") << -1003;
    }
    void transportFailures()
    {
        QFETCH(QString, host);
        QFETCH(int, serviceCode);
        VLConfiguration::current().mainHost = host;
        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.reply.ServiceCode, serviceCode);
        // The error's code is the same number as the reply's service code.
        QCOMPARE(outcome.error->code, serviceCode);
        QCOMPARE(outcome.reply.ErrorResult, QString());
    }

    // A refused certificate, a connection that could not be secured and a refusing proxy are
    // refused as before, and the reply says why: no request reaches the server.
    void refusedConnectionsNameTheirCause_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<KRTransportCause>("cause");
        using C = KRTransportCause;
        QTest::newRow("self-signed") << u"self-signed"_s << C::CertificateUntrusted;
        QTest::newRow("unknown issuer") << u"unknown-issuer"_s << C::CertificateUntrusted;
        QTest::newRow("expired") << u"expired"_s << C::CertificateExpired;
        QTest::newRow("other host") << u"other-host"_s << C::CertificateForOtherHost;
        QTest::newRow("TLS 1.0 only") << u"tls1.0"_s << C::NotSecured;
        QTest::newRow("proxy 403") << u"proxy 403"_s << C::ProxyRefused;
        QTest::newRow("proxy 407") << u"proxy 407"_s << C::ProxyNeedsPassword;
    }
    void refusedConnectionsNameTheirCause()
    {
        QFETCH(QString, front);
        QFETCH(KRTransportCause, cause);
        VLTestCertificates certificates;
        QVERIFY(certificates.make());
        const QSslConfiguration clientDefault = QSslConfiguration::defaultConfiguration();
        const QNetworkProxy proxyBefore = QNetworkProxy::applicationProxy();
        // The guard restores the client's default SSL configuration and the application proxy even
        // when a failed check returns early.
        const auto restore = qScopeGuard([&] {
            QSslConfiguration::setDefaultConfiguration(clientDefault);
            QNetworkProxy::setApplicationProxy(proxyBefore);
        });
        QSslConfiguration trusting = clientDefault;
        // Trusting the test CA means a certificate it signed passes, so each row fails only for
        // the fault it names.
        trusting.addCaCertificate(certificates.certificate(u"ca"_s));
        QSslConfiguration::setDefaultConfiguration(trusting);
        // Signing in gives the request a passport, so the proxy check below can show that it never
        // reached the proxy.
        m_fixture->signIn();

        std::unique_ptr<VLTlsFront> tls;
        std::unique_ptr<RefusingProxy> proxy;
        if (front.startsWith(u"proxy")) {
            // The 407 answer carries a Basic challenge, so the client is asked for a password and
            // must not give one.
            proxy = std::make_unique<RefusingProxy>(
                front.endsWith(u"403")
                    ? QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                    : QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                 "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n"));
            QVERIFY(proxy->listen(QHostAddress::LocalHost));
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy->serverPort()));
            // A name, not a loopback address: Qt takes no proxy to those.
            VLConfiguration::current().mainHost = u"https://api.velora.test"_s;
        } else {
            QSslConfiguration server = QSslConfiguration::defaultConfiguration();
            server.setPeerVerifyMode(QSslSocket::VerifyNone);
            server.setPrivateKey(certificates.key());
            // The row name doubles as the name of the certificate to serve; the TLS 1.0 row serves
            // a good one, so only the protocol is at fault.
            server.setLocalCertificate(certificates.certificate(front == u"tls1.0" ? u"good"_s : front));
            if (front == u"tls1.0") {
                // Pinned to TLS 1.0 through backend options; the cipher string lowers the security
                // level so the server can still offer suites for that protocol, which the client
                // must refuse.
                server.setProtocol(QSsl::AnyProtocol);
                server.setBackendConfigurationOption("MinProtocol", QByteArray("TLSv1"));
                server.setBackendConfigurationOption("MaxProtocol", QByteArray("TLSv1"));
                server.setBackendConfigurationOption("CipherString", QByteArray("DEFAULT@SECLEVEL=0"));
            }
            // A null certificate here would mean the row names no certificate that was made.
            QVERIFY(!server.localCertificate().isNull());
            tls = std::make_unique<VLTlsFront>(server);
            QVERIFY(tls->listen(QHostAddress::LocalHost));
            VLConfiguration::current().mainHost = u"https://127.0.0.1:%1"_s.arg(tls->serverPort());
        }

        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.reply.ServiceCode, -1);
        QCOMPARE(outcome.reply.transportCause, cause);
        QCOMPARE(outcome.reply.ErrorResult, QString());
        QVERIFY(outcome.error);
        // The front saw no request: the connection was refused before anything of the request was
        // sent.
        if (tls)
            QCOMPARE(tls->receivedRequests, 0);
        if (proxy) {
            // The proxy was asked for a tunnel, and given neither a password nor the request.
            QVERIFY2(proxy->received.startsWith("CONNECT api.velora.test:443 "), proxy->received.constData());
            QVERIFY(!proxy->received.contains("Proxy-Authorization"));
            QVERIFY(!proxy->received.contains("Passport"));
        }
    }

    void networkErrorsMapToServiceCodes_data()
    {
        using E = QNetworkReply::NetworkError;
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<bool>("requestSent");
        QTest::addColumn<int>("serviceCode");
        // A pure mapping with no network. UnknownNetworkError shows why requestSent matters:
        // before the send it maps to -1004, after it to -1.
        QTest::newRow("refused") << E::ConnectionRefusedError << false << -1004;
        QTest::newRow("proxy refused") << E::ProxyConnectionRefusedError << false << -1;
        QTest::newRow("host or network unreachable") << E::UnknownNetworkError << false << -1004;
        QTest::newRow("network gone") << E::NetworkSessionFailedError << false << -1004;
        QTest::newRow("network roaming") << E::TemporaryNetworkFailureError << false << -1004;
        QTest::newRow("host not found") << E::HostNotFoundError << false << -1003;
        QTest::newRow("proxy not found") << E::ProxyNotFoundError << false << -1003;
        QTest::newRow("connect timed out") << E::TimeoutError << false << -1001;
        QTest::newRow("proxy timed out") << E::ProxyTimeoutError << false << -1001;
        QTest::newRow("unknown error after the send") << E::UnknownNetworkError << true << -1;
        QTest::newRow("closed by the server") << E::RemoteHostClosedError << true << -1;
        QTest::newRow("resend refused") << E::ContentReSendError << true << -1;
        QTest::newRow("TLS handshake") << E::SslHandshakeFailedError << false << -1;
        QTest::newRow("cancelled") << E::OperationCanceledError << true << -1;
        QTest::newRow("protocol") << E::ProtocolFailure << true << -1;
    }
    void networkErrorsMapToServiceCodes()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(bool, requestSent);
        QFETCH(int, serviceCode);
        // Called statically, so every row checks only the mapping and the error's domain and text.
        const KRTransportFailure failure = KRBasicHTTPManager::transportFailure(error, requestSent);
        QCOMPARE(failure.serviceCode, serviceCode);
        QCOMPARE(failure.error.domain, KRHTTPError::urlErrorDomain);
        QVERIFY(!failure.error.localizedDescription.isEmpty());
    }

    void idleTimeout()
    {
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(0.3);
        // NoAnswer keeps the server silent past the 0.3 s timeout, which ends in -1001.
        sim().injectFault(QStringLiteral("api/Test"), QStringLiteral("Echo"), VLSimFault::NoAnswer);
        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.reply.ServiceCode, -1001);
    }

    // The give-up ends the exchange before anyone hears of it: the completion (which shows the
    // alert) finds the connection already closed, so the server can no longer act on a request
    // the user is told has failed, nor answer it. Sent with and without a completion, as a POST
    // and as a GET.
    void giveUpClosesTheConnectionFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("withCompletion");
        QTest::newRow("POST") << QStringLiteral("Echo") << true;
        QTest::newRow("GET") << QStringLiteral("Lookup") << true;
        QTest::newRow("no completion") << QStringLiteral("Echo") << false;
    }
    void giveUpClosesTheConnectionFirst()
    {
        QFETCH(QString, action);
        QFETCH(bool, withCompletion);
        const QString controller = QStringLiteral("api/Test");
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(0.3);
        // The simulator holds the request unanswered until release() is called below.
        sim().hold(controller, action);
        const auto closed = [&] {
            const std::optional<VLSimJournalEntry> entry = sim().last(controller, action);
            // Set when the journal shows that the client closed the connection.
            return entry && entry->closedByClient;
        };
        int calls = 0;
        qint32 code = 0;
        bool closedBeforeTold = false;
        QList<KRSettle> settles;
        // Counts notices and keeps the code, so the test can check that the give-up is told
        // exactly once.
        const auto told = [&](qint32 serviceCode) {
            ++calls;
            code = serviceCode;
            // The alert's nested loop: the close must come while it is up, not after it.
            closedBeforeTold = vlWaitUntil(closed, 2000);
        };
        // Without a completion the settle is the only notice the caller gets, so it stands in for
        // the completion and is checked the same way.
        const KRRequestContext context{nullptr, [&](KRSettle s) {
                                           settles.append(s);
                                           if (!withCompletion)
                                               told(0);
                                       }};
        if (action == QLatin1String("Lookup")) {
            TestHTTPManager().lookupWithRequest(
                {}, [&](const TestLookupHTTPResponse &reply, const KRError &) { told(reply.ServiceCode); }, context);
        } else if (withCompletion) {
            TestHTTPManager().echoWithRequest(
                {}, [&](const TestEchoHTTPResponse &reply, const KRError &) { told(reply.ServiceCode); }, context);
        } else {
            // No completion: only the settle callback is told that the request gave up.
            TestHTTPManager().echoWithRequest({}, nullptr, context);
        }
        QTRY_COMPARE_WITH_TIMEOUT(settles.size(), 1, 5000);
        QCOMPARE(calls, 1);
        QVERIFY(closedBeforeTold);
        if (withCompletion)
            QCOMPARE(code, -1001);
        // The server received exactly one request, and it was still held when the client gave up.
        QCOMPARE(sim().heldCount(controller, action), 1);
        // The late answer finds no one.
        sim().release(controller, action);
        // The short wait lets the released answer arrive; it must not call the completion again
        // nor add a settle.
        QTest::qWait(vlScaledTimeout(50));
        QCOMPARE(calls, 1);
        QCOMPARE(settles, QList<KRSettle>{KRSettle::Completed});
    }

    void transportFailureWithoutCompletionHasNoEffect()
    {
        EventCounter events;
        VLConfiguration::current().mainHost = QStringLiteral("http://no-such-host.invalid");
        QList<KRSettle> settles;
        // A transport failure with no completion must still settle once and raise no session
        // event.
        TestHTTPManager().echoWithRequest({}, nullptr, {nullptr, [&](KRSettle s) { settles.append(s); }});
        QTRY_COMPARE(settles, QList<KRSettle>{KRSettle::Completed});
        QCOMPARE(events.expired + events.maintenance, 0);
    }

    void eventCodes_data()
    {
        QTest::addColumn<VLSimFault>("fault");
        QTest::addColumn<bool>("withCompletion");
        QTest::newRow("1202") << VLSimFault::ServiceCode1202 << true;
        QTest::newRow("1202 without completion") << VLSimFault::ServiceCode1202 << false;
        QTest::newRow("1101") << VLSimFault::ServiceCode1101 << true;
        QTest::newRow("1101 without completion") << VLSimFault::ServiceCode1101 << false;
    }
    void eventCodes()
    {
        QFETCH(VLSimFault, fault);
        QFETCH(bool, withCompletion);
        EventCounter events;
        sim().injectFault(QStringLiteral("api/Test"), QStringLiteral("Echo"), fault);
        Outcome outcome;
        // With or without a completion, these codes end by event: the completion never runs and
        // the settle says EndedByEvent.
        TestHTTPManager().echoWithRequest({}, withCompletion ? outcome.completion() : nullptr, outcome.context());
        QTRY_COMPARE(outcome.settles, QList<KRSettle>{KRSettle::EndedByEvent});
        QCOMPARE(outcome.calls, 0);
        // Only the counter matching the code moves: 1202 raises the passport notice, 1101 the
        // maintenance notice.
        QCOMPARE(events.expired, fault == VLSimFault::ServiceCode1202 ? 1 : 0);
        QCOMPARE(events.maintenance, fault == VLSimFault::ServiceCode1101 ? 1 : 0);
    }

    void otherServiceCodeReachesTheCompletion()
    {
        // An ordinary failing service code is passed to the completion with its text, and no
        // KRError is set, unlike transport and decoding failures.
        sim().script(QStringLiteral("api/Test"), QStringLiteral("Echo"),
                     VLSimReply::fail(7100, QStringLiteral("busy")));
        Outcome outcome;
        send(outcome);
        QCOMPARE(outcome.reply.ServiceCode, 7100);
        QCOMPARE(outcome.reply.ErrorResult, QStringLiteral("busy"));
        QVERIFY(!outcome.error);
    }

    void sendFromAnotherThreadCompletesOnTheMainThread()
    {
        Outcome outcome;
        outcome.onMainThread = true;
        // The thread sends and then exits at once; the completion still comes later on the main
        // thread, with the thread already deleted.
        QThread *thread =
            QThread::create([&] { TestHTTPManager().echoWithRequest({}, outcome.completion(), outcome.context()); });
        thread->start();
        QVERIFY(thread->wait(vlScaledTimeout(5000)));
        delete thread;
        QTRY_COMPARE(outcome.settles.size(), 1);
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.onMainThread);
        QCOMPARE(outcome.reply.ServiceCode, 0);
    }

    void completionNeverRunsInsideTheSend()
    {
        VLConfiguration::current().mainHost = QStringLiteral("http://no-such-host.invalid");
        Outcome outcome;
        TestHTTPManager().echoWithRequest({}, outcome.completion(), outcome.context());
        // Even a failure that could be known at once is not reported inside the send: the
        // completion runs on a later turn of the event loop.
        QCOMPARE(outcome.calls, 0);
        QTRY_COMPARE(outcome.calls, 1);
    }

    void replyWithoutItsClassIsUndecodable()
    {
        bool done = false;
        KRBasicHTTPResponseObject reply;
        // The generic post finds the reply class by name, and no class is registered under this
        // one, so the answer cannot be decoded.
        TestHTTPManager().postWithRequest(TestOrphanHTTPRequest(),
                                          [&](const KRBasicHTTPResponseObject &r, const KRError &e) {
                                              reply = r;
                                              done = e.has_value();
                                          });
        QTRY_VERIFY(done);
        QCOMPARE(reply.ServiceCode, -1);
        // The name looked up comes from the request's class name, with Request replaced by
        // Response.
        QCOMPARE(TestOrphanHTTPRequest().responseClassName(), QStringLiteral("TestOrphanHTTPResponse"));
    }

    void sessionEndCancelsRequestsInFlight()
    {
        // The 300 ms delay keeps the request in flight while the session ends.
        sim().setDelay(QStringLiteral("api/Test"), QStringLiteral("Echo"), 300);
        Outcome outcome;
        TestHTTPManager().echoWithRequest({}, outcome.completion(), outcome.context());
        QTRY_COMPARE(sim().count(QStringLiteral("api/Test"), QStringLiteral("Echo")), 1);
        KRSession::endCurrent();
        // Checked without waiting: ending the session settles the request as Cancelled before
        // endCurrent() returns.
        QCOMPARE(outcome.settles, QList<KRSettle>{KRSettle::Cancelled});
        QTest::qWait(vlScaledTimeout(500));
        QCOMPARE(outcome.calls, 0);
        // cleanup does not reset delays, so this test clears its own before the next test runs.
        sim().setDelay(QStringLiteral("api/Test"), QStringLiteral("Echo"), 0);
    }

    void endedSessionSendsNothing()
    {
        // Kept before ending, so the context can be given a session that has already ended.
        QPointer<KRSession> session = KRSession::current();
        KRSession::endCurrent();
        Outcome outcome;
        TestHTTPManager().echoWithRequest({}, outcome.completion(),
                                          KRRequestContext{session, [&](KRSettle s) { outcome.settles.append(s); }});
        // Nothing settles inside the send; the Cancelled settle comes later and no request reaches
        // the simulator.
        QCOMPARE(outcome.settles.size(), 0);
        QTRY_COMPARE(outcome.settles, QList<KRSettle>{KRSettle::Cancelled});
        QTest::qWait(vlScaledTimeout(50));
        QCOMPARE(sim().count(QStringLiteral("api/Test"), QStringLiteral("Echo")), 0);
        QCOMPARE(outcome.calls, 0);
    }

    void largeBodiesTravelWhole()
    {
        TestEchoHTTPRequest request;
        QByteArray large(3 * 1024 * 1024, 'A');
        // One differing byte at 17 keeps a body made of 'A' alone from passing by chance.
        large[17] = 'Z';
        request.Data = large;
        Outcome outcome;
        send(outcome, request);
        QCOMPARE(outcome.reply.ServiceCode, 0);
        QCOMPARE(outcome.reply.Large->size(), large.size());
        QCOMPARE(*outcome.reply.Large, large);
    }

    // A body written from a file is the body its base64 text would make; a file that is not what
    // was judged (shorter, longer, gone) sends nothing and fails with the body's own error.
    void bodyWrittenFromAFile_data()
    {
        QTest::addColumn<qint64>("judged");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<bool>("sent");
        // 3 MiB plus 2 bytes crosses several read pieces and leaves two bytes over, so the base64
        // ends in one padding character.
        constexpr qint64 acrossPieces = 3 * 1024 * 1024 + 2;
        QTest::newRow("as judged, across pieces") << acrossPieces << acrossPieces << true;
        QTest::newRow("as judged, small") << qint64(5) << qint64(5) << true;
        QTest::newRow("empty") << qint64(0) << qint64(0) << true;
        QTest::newRow("shorter") << acrossPieces << acrossPieces - 1 << false;
        QTest::newRow("longer by a byte") << qint64(3 * 1024 * 1024) << qint64(3 * 1024 * 1024 + 1) << false;
        // An actual size of -1 means no file is written at all.
        QTest::newRow("gone") << qint64(10) << qint64(-1) << false;
    }

    void bodyWrittenFromAFile()
    {
        QFETCH(qint64, judged);
        QFETCH(qint64, actual);
        QFETCH(bool, sent);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("document.bin"));
        // The max with 0 keeps the buffer size from going negative in the row with no file.
        QByteArray bytes(qsizetype(std::max<qint64>(actual, 0)), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        if (actual >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        TestEchoHTTPRequest request;
        request.Text = QStringLiteral("x");
        // The second value is the size the body was judged by; the file on disk may differ from
        // it.
        request.DataFile = JSONFileSource{path, judged};
        Outcome outcome;
        send(outcome, request);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.settles, QList<KRSettle>{KRSettle::Completed});
        if (sent) {
            TestEchoHTTPRequest asText;
            asText.Text = request.Text;
            asText.Data = bytes.toBase64();
            // The file's body equals the body made when Data holds the file's base64 text.
            QCOMPARE(request.toJSONData(), asText.toJSONData());
            QCOMPARE(outcome.reply.ServiceCode, 0);
            QCOMPARE(*outcome.reply.Large, bytes.toBase64());
            return;
        }
        QString failure;
        // Writing the body again fails in the same way: empty data and a failure message.
        QVERIFY(request.toJSONData(&failure).isEmpty());
        QVERIFY(!failure.isEmpty());
        QVERIFY(outcome.error);
        // The failure belongs to the request body, and nothing reached the server.
        QCOMPARE(outcome.error->domain, KRHTTPError::requestBodyErrorDomain);
        QCOMPARE(outcome.reply.ServiceCode, -1);
        QCOMPARE(sim().count(QStringLiteral("api/Test"), QStringLiteral("Echo")), 0);
    }

    // A Result decoded into a file as it arrives reaches the completion once, with the
    // envelope's fields; a reply that is not one leaves no file behind.
    void resultDecodedAsItArrives_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("serviceCode");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<int>("outcome"); // -1: no file
        const QByteArray b64 = fetchedFile().toBase64();
        const int none = -1;
        const int decoded = int(KRDecodedFile::Outcome::Decoded);
        // A full envelope with a good Result and a Name, the only row meant to leave a decoded
        // file.
        QTest::newRow("decoded") << "{\"ServiceCode\":0,\"ErrorResult\":\"\",\"Result\":\"" + b64
                + "\",\"Name\":\"a.zip\"}"
                                 << none << 0 << true << decoded;
        // 999 characters are not a whole number of base64 groups of 4, so the Result cannot be
        // decoded, yet the envelope still succeeds with ServiceCode 0.
        QTest::newRow("not base64") << QByteArray("{\"ServiceCode\":0,\"Result\":\"" + b64.left(999) + "\"}") << none
                                    << 0 << true << int(KRDecodedFile::Outcome::Undecodable);
        // A Result that is not a string fails the whole reply with -1 and no file.
        QTest::newRow("not a string") << QByteArray("{\"ServiceCode\":0,\"Result\":7}") << none << -1 << true << none;
        // The closing brace is missing, so the JSON is cut short and the reply fails.
        QTest::newRow("cut short") << "{\"ServiceCode\":0,\"Result\":\"" + b64 + "\"" << none << -1 << true << none;
        // ServiceCode is an array, not a number, so the envelope itself cannot be read.
        QTest::newRow("envelope of the wrong kind")
            << "{\"ServiceCode\":[0],\"Result\":\"" + b64 + "\"}" << none << -1 << true << none;
        // 1202 ends by event: no completion runs, and the file started for the Result must go.
        QTest::newRow("passport expired")
            << "{\"ServiceCode\":1202,\"Result\":\"" + b64 + "\"}" << none << 1202 << false << none;
        QTest::newRow("closed mid-reply") << QByteArray() << int(VLSimFault::CloseMidReply) << -1 << true << none;
        QTest::newRow("HTTP 500") << QByteArray() << int(VLSimFault::Http500) << -1 << true << none;
    }

    void resultDecodedAsItArrives()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, fault);
        QFETCH(int, serviceCode);
        QFETCH(bool, completes);
        QFETCH(int, outcome);
        QTemporaryDir folder;
        const auto files = [&] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); };
        // Fault rows carry an empty body and a fault; the other rows use -1 for the fault and
        // script the raw body instead.
        if (fault >= 0)
            sim().injectFault(QStringLiteral("api/Test"), QStringLiteral("Fetch"), VLSimFault(fault));
        else
            sim().script(QStringLiteral("api/Test"), QStringLiteral("Fetch"),
                         VLSimReply::raw(200, VLSimReply::jsonContentType(), body));
        EventCounter events;
        int calls = 0;
        std::optional<TestFetchHTTPResponse> reply;
        KRError error;
        QList<KRSettle> settles;
        KRRequestContext context{nullptr, [&](KRSettle s) { settles.append(s); }};
        // The folder where a Result is decoded, so the test can see any file made and whether it
        // is removed.
        context.resultDirectory = folder.path();
        TestHTTPManager().fetchWithRequest(
            {},
            [&](const TestFetchHTTPResponse &r, const KRError &e) {
                ++calls;
                reply = r;
                error = e;
                // The completion may read the file right away.
                if (r.ResultFile && r.ResultFile->outcome() == KRDecodedFile::Outcome::Decoded) {
                    QFile file(r.ResultFile->path());
                    QVERIFY(file.open(QIODevice::ReadOnly));
                    QVERIFY(file.readAll() == fetchedFile());
                }
            },
            std::move(context));
        QTRY_COMPARE(settles.size(), 1);
        // The short wait lets any second settle show before the count is checked.
        QTest::qWait(vlScaledTimeout(20));
        QCOMPARE(settles.size(), 1);
        QCOMPARE(calls, completes ? 1 : 0);
        QCOMPARE(events.expired, completes ? 0 : 1);
        if (!completes) {
            QCOMPARE(settles.constFirst(), KRSettle::EndedByEvent);
            QTRY_VERIFY(files().isEmpty());
            return;
        }
        QCOMPARE(reply->ServiceCode, serviceCode);
        QCOMPARE(error.has_value(), serviceCode != 0);
        // When a Result goes to a file, Result itself is left empty in the reply.
        QVERIFY(!reply->Result);
        if (outcome < 0) {
            QVERIFY(!reply->ResultFile);
            QTRY_VERIFY2(files().isEmpty(), qPrintable(files().join(u' ')));
            return;
        }
        QVERIFY(reply->ResultFile);
        QCOMPARE(int(reply->ResultFile->outcome()), outcome);
        // Both the decoded and the undecodable outcome count as content.
        QVERIFY(reply->hasContent());
        if (outcome == int(KRDecodedFile::Outcome::Decoded)) {
            QCOMPARE(reply->Name, QStringLiteral("a.zip"));
            QCOMPARE(reply->ResultFile->size(), fetchedFile().size());
            QCOMPARE(files().size(), 1);
        } else {
            // An undecodable Result leaves a ResultFile that reports its outcome, but no file on
            // disk.
            QVERIFY(files().isEmpty());
        }
        // Nobody took it: it goes with the reply.
        reply.reset();
        // Once the last reply holding the file is destroyed, the file is deleted.
        QVERIFY(files().isEmpty());
    }

    // Logging out while the Result is being decoded leaves nothing on disk.
    void sessionEndMidDownloadLeavesNoFile()
    {
        // A server that sends half the reply and then waits.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The full body is announced by Content-Length, but only half of it is ever sent.
        const QByteArray body = "{\"ServiceCode\":0,\"Result\":\"" + fetchedFile().toBase64() + "\"}";
        QList<QTcpSocket *> sockets;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            sockets.append(socket);
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &body] {
                // Answers once, on the first read whose data holds the end of the headers; the
                // property keeps later reads from answering again.
                if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(body.size() / 2));
            });
        });
        VLConfiguration::current().mainHost = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        QTemporaryDir folder;
        QPointer<KRSession> session = KRSession::current();
        QList<KRSettle> settles;
        KRRequestContext context{session, [&](KRSettle s) { settles.append(s); }};
        context.resultDirectory = folder.path();
        int calls = 0;
        TestHTTPManager().fetchWithRequest(
            {}, [&](const TestFetchHTTPResponse &, const KRError &) { ++calls; }, std::move(context));
        // Waits until the half body has started a file in the folder, so the session ends in the
        // middle of decoding.
        QTRY_VERIFY(!QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        KRSession::endCurrent();
        // The cancel is synchronous; the partly written file then disappears and the completion
        // never runs.
        QCOMPARE(settles, QList<KRSettle>{KRSettle::Cancelled});
        QTRY_VERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestHTTP)
#include "tst_http.moc"
