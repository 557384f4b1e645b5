/*
 * Checks what the HTTP log category writes for one request exchange: nothing under default rules,
 * and otherwise exactly one line naming the action, its outcome and a duration, with no password,
 * passport, host, port or query in it. A message handler copies that category's lines into a
 * shared list, and HttpLogCapture installs it for its lifetime, optionally switching the
 * category's debug output on, then restores the previous handler. TestHttpLog::run starts a login,
 * word-list or dictionary request against the simulated server from VLSimFixture and waits for the
 * request context's settle callback.
 */
#include "api/http/KRHTTPLog.h"
#include "api/managers/VLDictionaryHTTPManager.h"
#include "api/managers/VLUserHTTPManager.h"

#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Global because a QtMessageHandler is a plain function pointer with no place for state; each
// capture clears it on construction.
QStringList capturedLines;

void captureHttpLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category pointer is checked before the compare since it can be null; lines of other
    // categories are dropped, not passed on to the previous handler.
    if (context.category && qstrcmp(context.category, "velora.http") == 0)
        capturedLines.append(message);
}

// Captures the category's lines while it lives, with the category switched on.
class HttpLogCapture
{
public:
    // With enable false the rules are left as they are, so any captured line would show that the
    // category logs by default.
    explicit HttpLogCapture(bool enable = true)
    {
        capturedLines.clear();
        if (enable)
            QLoggingCategory::setFilterRules(u"velora.http.debug=true"_s);
        // The previous handler is kept so the destructor can put it back.
        m_previous = qInstallMessageHandler(captureHttpLines);
    }
    ~HttpLogCapture()
    {
        qInstallMessageHandler(m_previous);
        // Clears the rules set in code so the switch-on does not carry into later tests.
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Only Words goes to the action that faults are injected on.
enum class Exchange { Login, Words, Dictionary };

} // namespace

// The line each exchange leaves in "velora.http": which action, how it ended, how long it took,
// and nothing of its URL, query or body, where the password and the passport travel.
class TestHttpLog : public QObject
{
    Q_OBJECT

    // Sends one exchange and waits until the framework is done with it.
    static bool run(Exchange exchange, VLSimFixture &fixture, bool endSession)
    {
        // Held by shared_ptr because the settle callback travels with the moved context and may
        // run after run has returned on a timeout.
        auto settled = std::make_shared<bool>(false);
        KRRequestContext context;
        // Every row waits for this, a cancelled exchange included, so the framework is expected to
        // settle whatever the outcome.
        context.settle = [settled](KRSettle) { *settled = true; };
        switch (exchange) {
        case Exchange::Login: {
            VLUserLoginHTTPRequest request;
            request.LoginName = fixture.sim().options().demoAccount;
            request.EncryptPwd = fixture.sim().options().demoPassword;
            request.Ip = QString();
            VLUserHTTPManager().loginWithRequest(
                request, [](const auto &, const auto &) {}, std::move(context));
            break;
        }
        case Exchange::Words: {
            VLUserGetTransWordsByIdHTTPRequest request;
            // The demo account must exist in the store; the result of findAccount is dereferenced
            // unchecked.
            request.userId = fixture.store().findAccount(fixture.sim().options().demoAccount)->Id;
            VLUserHTTPManager().GetTransWordsByIdWithRequest(
                request, [](const auto &, const auto &) {}, std::move(context));
            break;
        }
        case Exchange::Dictionary:
            VLDictionaryHTTPManager().getDictionaryListByKeyWithRequest(
                {}, [](const auto &, const auto &) {}, std::move(context));
            break;
        }
        if (endSession) {
            // One journal entry is taken as the request having reached the server; only then is
            // the session ended, so the exchange is cancelled while on its way.
            if (!vlWaitUntil([&] { return fixture.sim().journal().size() == 1; }))
                return false;
            KRSession::endCurrent();
        }
        // False if either wait runs out, which fails the caller's QVERIFY.
        return vlWaitUntil([&] { return *settled; });
    }

private Q_SLOTS:
    void offByDefault()
    {
        // Rules from the environment could switch the category on, so the default can't be tested
        // then.
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF"))
            QSKIP("logging rules come from the environment");
        QVERIFY(!vlHttpLog().isDebugEnabled());
        VLSimFixture fixture;
        fixture.signIn();
        HttpLogCapture capture(false);
        QVERIFY(run(Exchange::Words, fixture, false));
        QCOMPARE(capturedLines, QStringList());
    }

    void oneLineWithoutSecrets_data()
    {
        QTest::addColumn<Exchange>("exchange");
        QTest::addColumn<std::optional<VLSimFault>>("fault");
        QTest::addColumn<bool>("endSession");
        QTest::addColumn<QString>("expected");
        // An empty optional: the simulator answers normally.
        const std::optional<VLSimFault> none;
        QTest::newRow("login") << Exchange::Login << none << false << u"api/User LoginVer2: HTTP 200, code 0"_s;
        QTest::newRow("passport in the query")
            << Exchange::Words << none << false << u"api/User GetTransWordsById: HTTP 200, code 0"_s;
        QTest::newRow("action with its own query")
            << Exchange::Dictionary << none << false << u"api/Dictionary GetDictionaryListByKey: HTTP 200, code 0"_s;
        // Where no service code was read, the expected line shows code -1.
        QTest::newRow("HTTP 500") << Exchange::Words << std::optional(VLSimFault::Http500) << false
                                  << u"api/User GetTransWordsById: HTTP 500, code -1"_s;
        QTest::newRow("passport expired") << Exchange::Words << std::optional(VLSimFault::ServiceCode1202) << false
                                          << u"api/User GetTransWordsById: HTTP 200, code 1202 (event)"_s;
        QTest::newRow("connection closed") << Exchange::Words << std::optional(VLSimFault::CloseBeforeReply) << false
                                           << u"api/User GetTransWordsById: no HTTP reply, code -1"_s;
        // NoAnswer keeps the server silent, so only ending the session settles the exchange, and
        // the line says cancelled instead of a code.
        QTest::newRow("logout while on its way") << Exchange::Words << std::optional(VLSimFault::NoAnswer) << true
                                                 << u"api/User GetTransWordsById: no HTTP reply, cancelled"_s;
    }
    void oneLineWithoutSecrets()
    {
        QFETCH(Exchange, exchange);
        QFETCH(std::optional<VLSimFault>, fault);
        QFETCH(bool, endSession);
        QFETCH(QString, expected);

        VLSimFixture fixture;
        const QString passport = fixture.signIn();
        // Faults are injected on GetTransWordsById only, which is why every faulted row uses
        // Exchange::Words.
        if (fault)
            fixture.sim().injectFault(u"api/User"_s, u"GetTransWordsById"_s, *fault);
        // Built after signIn, since construction clears the list and switches the category on, so
        // sign-in traffic is not counted.
        HttpLogCapture capture;
        QVERIFY(run(exchange, fixture, endSession));

        QCOMPARE(capturedLines.size(), 1);
        const QString line = capturedLines.constFirst();
        // Anchored at both ends: the escaped expected text, then a comma and a duration, so
        // "api/User LoginVer2: HTTP 200, code 0, 12 ms" matches but any extra text does not.
        QVERIFY2(
            QRegularExpression(u"^"_s + QRegularExpression::escape(expected) + u", \\d+ ms$"_s).match(line).hasMatch(),
            qPrintable(line));
        const QUrl host(fixture.sim().mainHostUrl());
        // The host, the port, "http", "?", "key=" and "userId" would reveal part of a URL or
        // query; contains is case-sensitive here, so "HTTP 200" does not trip "http".
        for (const QString &secret : {fixture.sim().options().demoPassword, passport, host.host(),
                                      QString::number(host.port()), u"http"_s, u"?"_s, u"key="_s, u"userId"_s})
            QVERIFY2(!line.contains(secret), qPrintable(u"%1 in: %2"_s.arg(secret, line)));
    }
};

QTEST_MAIN(TestHttpLog)
#include "tst_http_log.moc"
