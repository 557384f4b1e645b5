#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// How the framework finished with one request: exactly one of these, exactly once.
enum class KRSettle {
    Completed,    // the completion ran (or there was none to run)
    EndedByEvent, // the reply became a passport-expired or maintenance event; no completion
    Cancelled,    // the session ended first; the request was aborted without its completion
};

// The requests of one signed-in period. Logout ends it: every request still in flight is
// aborted without its completion, and no chain of it sends another one.
class KRSession : public QObject
{
    Q_OBJECT
public:
    // The session new requests belong to unless their context names another.
    static KRSession *current();
    // Ends the current session and starts a fresh one.
    static void endCurrent();

    bool isEnded() const { return m_ended; }
    void end();

Q_SIGNALS:
    void ended();

private:
    explicit KRSession(QObject *parent = nullptr);
    bool m_ended = false;
};

// What a send may carry besides its completion.
struct KRRequestContext
{
    KRRequestContext() = default;
    KRRequestContext(QPointer<KRSession> session, std::function<void(KRSettle)> settle = {},
                     std::optional<double> timeoutInterval = {})
        : session(std::move(session)), settle(std::move(settle)), timeoutInterval(timeoutInterval)
    {
    }

    // Null: the current session at the time of the send.
    QPointer<KRSession> session;
    std::function<void(KRSettle)> settle;
    // Seconds without progress before this request gives up; unset: the manager's time-out.
    std::optional<double> timeoutInterval;
    // Where a reply's base64 Result is decoded while it arrives, for the reply classes that
    // take a decoded file; empty: the Result is held as text.
    QString resultDirectory;
};
