/*
 * Keeps one current session as a child of the application object, created on demand; endCurrent
 * swaps in a new one before the old one ends.
 */
#include "KRSession.h"

#include <QCoreApplication>

namespace {
QPointer<KRSession> currentSession;
}

KRSession::KRSession(QObject *parent) : QObject(parent) {}

KRSession *KRSession::current()
{
    if (!currentSession)
        currentSession = new KRSession(QCoreApplication::instance());
    return currentSession;
}

void KRSession::endCurrent()
{
    QPointer<KRSession> old = currentSession;
    // Set first, so anything reacting to ended gets the new session from current().
    currentSession = new KRSession(QCoreApplication::instance());
    if (old) {
        old->end();
        old->deleteLater();
    }
}

void KRSession::end()
{
    if (m_ended)
        return;
    m_ended = true;
    Q_EMIT ended();
}
