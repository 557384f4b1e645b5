/*
 * Runs a chain's steps one at a time on the event loop, each started by next(). Every way out goes
 * through endWith. It ends the chain once: it calls the owner's callback, emits ended and
 * schedules deletion. The session's end and the contexts handed to requests feed into the same
 * ending.
 */
#include "KRChain.h"

KRChain::KRChain(QObject *parent, KRSession *session)
    : QObject(parent), m_session(session ? session : KRSession::current())
{
    // A logout while steps are pending cancels the chain; after the end, endWith ignores it.
    connect(m_session, &KRSession::ended, this, [this] { endWith(End::Cancelled); });
}

KRChain &KRChain::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

void KRChain::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_session || m_session->isEnded())
        return endWith(End::Cancelled);
    next();
}

void KRChain::next()
{
    if (!isRunning())
        return;
    if (m_nextStep >= m_steps.size())
        return endWith(End::Succeeded);
    // The step may end the chain (and so schedule its deletion) before it returns.
    const Step &step = m_steps[m_nextStep++];
    step();
}

void KRChain::fail()
{
    endWith(End::Failed);
}

void KRChain::cancel()
{
    endWith(End::Cancelled);
}

KRRequestContext KRChain::context()
{
    QPointer<KRChain> self(this);
    // A request that settles any other way than Completed ends the chain; the QPointer skips this
    // once the chain is deleted.
    return KRRequestContext{m_session, [self](KRSettle settle) {
                                if (!self || settle == KRSettle::Completed)
                                    return;
                                self->endWith(settle == KRSettle::EndedByEvent ? End::EndedByEvent : End::Cancelled);
                            }};
}

void KRChain::endWith(End end)
{
    if (m_ended)
        return;
    m_started = true;
    m_ended = true;
    if (auto onEnd = std::exchange(m_onEnd, nullptr))
        onEnd(end);
    Q_EMIT ended(end);
    deleteLater();
}
