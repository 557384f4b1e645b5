#pragma once

#include "KRSession.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent>

#include <functional>
#include <memory>
#include <vector>

// A sequence of asynchronous steps on the event loop. A step sends its requests with
// context() and, from their completions, calls next() or fail(). No thread waits on a reply.
//
// The chain ends exactly once and then tells its owner:
// - Succeeded: next() after the last step;
// - Failed: a step called fail() (it has shown its alert where it should);
// - EndedByEvent: a request of it became a passport-expired or maintenance event;
// - Cancelled: its session ended (logout) or cancel() was called.
// After the end no step runs, no worker result is delivered and the chain deletes itself.
class KRChain : public QObject
{
    Q_OBJECT
public:
    enum class End { Succeeded, Failed, EndedByEvent, Cancelled };
    using Step = std::function<void()>;

    explicit KRChain(QObject *parent = nullptr, KRSession *session = nullptr);

    KRChain &then(Step step);
    void setOnEnd(std::function<void(End)> onEnd) { m_onEnd = std::move(onEnd); }

    void start();
    void next();
    void fail();
    void cancel();

    bool isRunning() const { return m_started && !m_ended; }
    // The context every request of this chain is sent with.
    KRRequestContext context();

    // Runs CPU-heavy work on a worker thread with value copies; `done` runs on the main thread
    // unless the chain has ended meanwhile.
    template <class Work, class Done>
    void runInWorker(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work>;
        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)]() mutable {
            watcher->deleteLater();
            if (!m_ended)
                done(watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    }

Q_SIGNALS:
    void ended(KRChain::End end);

private:
    void endWith(End end);

    QPointer<KRSession> m_session;
    std::vector<Step> m_steps;
    std::size_t m_nextStep = 0;
    std::function<void(End)> m_onEnd;
    bool m_started = false;
    bool m_ended = false;
};
