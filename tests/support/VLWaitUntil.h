#pragma once

// Waits for a condition by running the event loop, without the 10 ms sleeps between event
// batches that QTest::qWaitFor and QTRY_ take: a chain of requests answered by the in-process
// simulator then runs at the speed of the loop. Header-only.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>

// A time bound of a test, stretched for slower builds and busier machines:
// VELORA_TEST_TIME_SCALE (a whole factor, set by scripts/test) multiplies every wait; what a
// test checks stays.
inline int vlScaledTimeout(int ms)
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("VELORA_TEST_TIME_SCALE"));
    return ms * scale;
}

// The same for the client's own time-outs a test configures (VLConfiguration's intervals are
// seconds): a request must not give up sooner on a slow machine than the test waits for it.
inline double vlScaledSeconds(double seconds)
{
    return seconds * vlScaledTimeout(1);
}

// Qt Test's QTRY_ macros (and their _WITH_TIMEOUT forms) stretch alike: every program that
// includes this header waits vlScaledTimeout(bound) where it names `bound`.
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                                   \
    const int qt_test_timeoutValue = vlScaledTimeout(timeout);                                                     \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50;                       \
    {QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)} QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, \
                                                                                       qt_test_step)

inline bool vlWaitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    if (done())
        return true;
    timeoutMs = vlScaledTimeout(timeoutMs);
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // As qWaitFor does: objects deleted later go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done();
}
