#pragma once

#include "KRSession.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <optional>

// One debug line per server exchange; off unless QT_LOGGING_RULES="velora.http.debug=true".
Q_DECLARE_LOGGING_CATEGORY(vlHttpLog)

// The log line of one exchange. It names the exchange by its controller and action only:
// URLs, queries and bodies carry the passport and the password.
class KRHTTPExchangeLog
{
public:
    void start(const QString &controller, const QString &action);
    // 0 while the server has not answered.
    void setHTTPStatus(int status) { m_status = status; }
    void setServiceCode(qint32 code) { m_serviceCode = code; }
    // Writes the line; only the first call does.
    void finish(KRSettle outcome);

private:
    QString m_controller;
    QString m_action;
    QElapsedTimer m_elapsed;
    int m_status = 0;
    std::optional<qint32> m_serviceCode;
    bool m_finished = false;
};
