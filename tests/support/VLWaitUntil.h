#pragma once

// Waits for a condition by running the event loop, without the 10 ms sleeps between event
// batches that QTest::qWaitFor and QTRY_ take: a chain of requests answered by the in-process
// simulator then runs at the speed of the loop. Header-only.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>

// A time bound of a test, stretched for slower builds: VELORA_TEST_TIME_SCALE (a whole factor,
// set by scripts/test for the sanitizer run) multiplies every wait; what a test checks stays.
inline int vlScaledTimeout(int ms)
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("VELORA_TEST_TIME_SCALE"));
    return ms * scale;
}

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
