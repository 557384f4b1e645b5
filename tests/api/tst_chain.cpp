/*
 * Drives KRChain, whose steps each move on only when they call next() or fail() on the chain,
 * through a simulator route that answers Ping on api/Test. Run builds a three-step chain in which
 * each step sends one Ping and advances on success, recording which steps started and how the
 * chain ended. The tests cover a clean run, three faulted first steps, a session end while a slow
 * reply is pending, and how runInWorker hands its result back. The fixture lives for the whole
 * case, and cleanup resets its faults, scripts, journal and delay between tests.
 */
#include "api/http/KRChain.h"
#include "api/http/KRBasicHTTPManager.h"
#include "api/http/KRReplyRegistry.h"
#include "api/http/VLMessageCenter.h"

#include "VLSimFixture.h"
#include "VLSimReply.h"
#include "VLWaitUntil.h"

#include <QTest>

namespace {

class PingHTTPRequest : public KRBasicHTTPRequestObject
{
    // The false marks the action as not a GET, so it goes out as a POST, like Echo in the HTTP
    // tests.
    VL_REQUEST(PingHTTPRequest, "Ping", false)
};
VL_SCHEMA(PingHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

class PingHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(PingHTTPResponse)
};
VL_SCHEMA(PingHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

class PingManager : public KRBasicHTTPManager
{
    // Binds the manager to api/Test, the controller the route added in initTestCase serves.
    VL_MANAGER(PingManager, "api/Test")
public:
    void pingWithRequest(const PingHTTPRequest &request, KRCompletion<PingHTTPResponse> completion,
                         KRRequestContext context = {}) const
    {
        // Passing the chain's context on ties the request to the chain, so ending or cancelling
        // the chain also settles the request in flight.
        post(request, std::move(completion), std::move(context));
    }
};

// A chain of three pings that records what ran and how it ended.
struct Run
{
    // The chain is destroyed some time after it ends, so a QPointer turns null instead of
    // dangling; stepsRunInOrderToTheEnd waits for exactly that.
    QPointer<KRChain> chain = new KRChain;
    QStringList steps;
    // Stays empty until the end callback runs, so tests can wait on has_value() whatever the
    // ending is.
    std::optional<KRChain::End> end;
    // Counts end callbacks so the tests can check that a chain ends only once, even after a late
    // reply.
    int ends = 0;

    Run()
    {
        // Captures this, so a Run must outlive every callback of its chain.
        chain->setOnEnd([this](KRChain::End e) {
            end = e;
            ++ends;
        });
        // All three steps are queued before start(); each captures its own i and records it, so
        // the order of steps is visible.
        for (int i = 1; i <= 3; ++i)
            chain->then([this, i] {
                steps.append(QString::number(i));
                PingManager().pingWithRequest(
                    {},
                    [this](const PingHTTPResponse &reply, const KRError &) {
                        // Any reply that is not a success fails the chain. Replies ending in a
                        // session event never reach this completion, so those chains end through
                        // the context instead.
                        reply.isSuccess() ? chain->next() : chain->fail();
                    },
                    chain->context());
            });
    }
};

} // namespace

class TestChain : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<VLSimFixture> m_fixture;
    const QString api = QStringLiteral("api/Test");
    const QString ping = QStringLiteral("Ping");

private Q_SLOTS:
    void initTestCase()
    {
        // Without the reply class in the registry, Ping answers could not be decoded into
        // PingHTTPResponse.
        KRReplyRegistry::shared().add<PingHTTPResponse>();
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->sim().addRoute(
            VLSimHost::Main, api, ping, [](const VLSimRequest &, VLSimStore &) { return VLSimReply::ok(); },
            VLSimAccess::Open);
    }
    void cleanup()
    {
        m_fixture->sim().clearFaults();
        m_fixture->sim().clearScripts();
        m_fixture->sim().clearJournal();
        // logoutStopsTheChain sets a 200 ms delay, so it is put back to zero here for the tests
        // that follow.
        m_fixture->sim().setDelay(api, ping, 0);
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void stepsRunInOrderToTheEnd()
    {
        Run run;
        run.chain->start();
        QTRY_VERIFY(run.end.has_value());
        QCOMPARE(*run.end, KRChain::End::Succeeded);
        QCOMPARE(run.steps, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // The chain goes away only after the end callback, hence a polling check rather than a
        // plain one.
        QTRY_VERIFY(!run.chain); // gone once ended
    }

    void endings_data()
    {
        QTest::addColumn<VLSimFault>("fault");
        QTest::addColumn<KRChain::End>("end");
        QTest::newRow("failing step") << VLSimFault::Http500 << KRChain::End::Failed;
        QTest::newRow("passport expired") << VLSimFault::ServiceCode1202 << KRChain::End::EndedByEvent;
        QTest::newRow("maintenance") << VLSimFault::ServiceCode1101 << KRChain::End::EndedByEvent;
    }
    void endings()
    {
        QFETCH(VLSimFault, fault);
        QFETCH(KRChain::End, end);
        // The last argument limits the fault to one request, so only the first Ping meets it.
        m_fixture->sim().injectFault(api, ping, fault, 1);
        Run run;
        run.chain->start();
        QTRY_VERIFY(run.end.has_value());
        QCOMPARE(*run.end, end);
        // The wait gives a wrongly continued step time to send; the checks below then see one
        // ending, one step started and one request at the simulator.
        QTest::qWait(vlScaledTimeout(50));
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.steps.size(), 1);
        QCOMPARE(m_fixture->sim().count(api, ping), 1);
    }

    void logoutStopsTheChain()
    {
        // The 200 ms delay keeps the first Ping unanswered while the session ends.
        m_fixture->sim().setDelay(api, ping, 200);
        Run run;
        run.chain->start();
        QTRY_COMPARE(m_fixture->sim().count(api, ping), 1);
        KRSession::endCurrent();
        // Checked without waiting: ending the session cancels the chain before endCurrent()
        // returns.
        QCOMPARE(run.end, KRChain::End::Cancelled);
        // The wait outlasts the delay, so the late answer has arrived and must have changed
        // nothing.
        QTest::qWait(vlScaledTimeout(400));
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.steps.size(), 1);
        QCOMPARE(m_fixture->sim().count(api, ping), 1);
    }

    void workerResultAfterTheEndIsDropped()
    {
        auto *chain = new KRChain;
        bool delivered = false;
        std::optional<KRChain::End> end;
        chain->setOnEnd([&](KRChain::End e) { end = e; });
        chain->then([&, chain] {
            chain->runInWorker(
                [] {
                    QThread::msleep(100);
                    return 42;
                },
                [&](int) { delivered = true; });
        });
        chain->start();
        // Cancelled while the worker is still sleeping its 100 ms, so its result comes after the
        // chain has ended.
        chain->cancel();
        QCOMPARE(end, KRChain::End::Cancelled);
        QTest::qWait(vlScaledTimeout(300));
        QVERIFY(!delivered);
    }

    void workerResultArrivesOnTheMainThread()
    {
        auto *chain = new KRChain;
        QThread *deliveredOn = nullptr;
        int value = 0;
        chain->then([&, chain] {
            // 2 MiB is 2097152 bytes; base64 makes 4 characters of each 3 bytes, rounded up:
            // 699051 groups give 2796204.
            chain->runInWorker([] { return QByteArray(2 * 1024 * 1024, 'x').toBase64().size(); },
                               [&, chain](qsizetype size) {
                                   deliveredOn = QThread::currentThread();
                                   value = int(size);
                                   // The third call to next() on a one-step chain: there are no
                                   // more steps, so the chain ends.
                                   chain->next();
                               });
        });
        chain->start();
        QTRY_VERIFY(deliveredOn);
        QCOMPARE(deliveredOn, QCoreApplication::instance()->thread());
        QCOMPARE(value, 2796204);
    }
};

QTEST_GUILESS_MAIN(TestChain)
#include "tst_chain.moc"
