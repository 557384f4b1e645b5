#pragma once

#include "api/http/KRSession.h"

#include <QObject>
#include <QPointer>

#include <functional>

class VLSelectTabController;

// A sentence page load that waits for the table's saves still on their way, so that its rows
// hold the saved texts. The held load goes out once the saves are answered, or once the page
// time-out has passed (a save that hangs no longer holds the page then); a load asked for in
// a session that has ended is never sent. Shared by the hosts of the sentence table: the host
// says what "a save on its way" is, how it sends its load and how it gives its page back.
class VLLoadAfterSaves final : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<bool()> savesPending;
        // Sends the load with the page's choices as they are now; the wait does not hold it.
        std::function<void()> send;
        // The session the load was asked in is over, or the user stayed: the page's overlay
        // and busy state go.
        std::function<void()> drop;
        // Once the wait is over, before the held load goes out: a save that failed or gave up
        // meanwhile may have left text the load would take away. Runs `goOn` to send the load,
        // or `stayed` when the user stays with the text. Unset: the load goes out.
        std::function<void(std::function<void()> goOn, std::function<void()> stayed)> askFirst;
    };

    explicit VLLoadAfterSaves(Host host, QObject *parent = nullptr);

    // True when a load asked for now has to wait: it is then held (once, however often it is
    // asked for) and the caller sends nothing. False while the held load is being sent.
    bool holdLoad();
    bool isHolding() const { return m_holding || m_asking; }

    // A save was answered: the held load goes out when none is left on its way.
    void savesDidSettle();

    // The pager back on `page` at `pageSize`, after a load that failed left it elsewhere.
    static void showPageInPager(VLSelectTabController *pager, qint64 page, qint64 pageSize);

private:
    void sendHeldLoad();
    void sendNow();

    Host m_host;
    bool m_holding = false;
    bool m_sending = false;
    bool m_asking = false;
    QPointer<KRSession> m_session;
    quint64 m_generation = 0;
};
