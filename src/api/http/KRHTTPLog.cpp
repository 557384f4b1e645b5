/*
 * Times one server exchange from start and, on the first finish, writes one debug line with
 * controller, action, HTTP status, service code and elapsed time.
 */
#include "KRHTTPLog.h"

#include <utility>

Q_LOGGING_CATEGORY(vlHttpLog, "velora.http", QtInfoMsg)

void KRHTTPExchangeLog::start(const QString &controller, const QString &action)
{
    m_controller = controller;
    // An action may carry a query of its own; the line never shows one.
    m_action = action.section(u'?', 0, 0);
    m_elapsed.start();
}

void KRHTTPExchangeLog::finish(KRSettle outcome)
{
    // The exchange counts as finished even when debug output is off, so a later call never logs
    // it.
    if (std::exchange(m_finished, true) || !vlHttpLog().isDebugEnabled())
        return;
    const QString status = m_status > 0 ? QStringLiteral("HTTP %1").arg(m_status) : QStringLiteral("no HTTP reply");
    QString code;
    if (outcome == KRSettle::Cancelled)
        code = QStringLiteral("cancelled");
    else
        code = m_serviceCode ? QStringLiteral("code %1").arg(*m_serviceCode) : QStringLiteral("no code");
    if (outcome == KRSettle::EndedByEvent)
        code += QStringLiteral(" (event)");
    // An exchange that was never started logs 0 ms.
    const qint64 milliseconds = m_elapsed.isValid() ? m_elapsed.elapsed() : 0;
    qCDebug(vlHttpLog).noquote()
        << QStringLiteral("%1 %2: %3, %4, %5 ms").arg(m_controller, m_action, status, code).arg(milliseconds);
}
