#pragma once

#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/http/KRSession.h"
#include "app/ui/VLBasicWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>

// The memory pages' requests give up after this long without progress, as the start-up
// reads do: a person is waiting on each of them.
KRRequestContext vlWithPageTimeout(KRRequestContext context = {});
// A change given up on (a save, a delete, a create) may have reached the server all the same:
// the memory pages on show load what it now holds. Called once the give-up's alert has closed.
void vlReloadIfGivenUp(const KRBasicHTTPResponseObject &reply);

// What the memory pages hear from windows and runs that outlive the page that opened them.
class VLMemoryNotices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static VLMemoryNotices *instance();

Q_SIGNALS:
    // A store was made or changed by a window whose page has gone.
    void storesDidChange();
    // An import the user started into that store has ended.
    void importDidEnd(const QString &memoryId);
};

// Base of the memory pages' windows. A window belongs to the signed-in period it was opened in:
// at logout it closes and drops what it had prepared. Its opener may let go of it at any time
// (a second open, the page rebuilt); it then lives on by itself while a request of it is on its
// way or its window is on screen, so that no reply is dropped with it and nothing typed is lost.
class VLMemoryWindowController : public VLBasicWindowController
{
    Q_OBJECT
public:
    explicit VLMemoryWindowController(QObject *parent = nullptr);
    ~VLMemoryWindowController() override;

    // A request (or a run of them) is on its way.
    virtual bool isBusy() const { return isSending(); }
    bool isShown() const;
    // The signed-in period it was opened in has ended: it sends nothing more.
    bool isSessionEnded() const { return !m_session || m_session->isEnded(); }
    // Gives up ownership: it deletes itself once it is neither busy nor shown.
    void releaseWhenIdle();

    // The window it belongs to, the home window of the page that opens it: it stays in front of
    // it, closes with it, and its typed text counts as that window's.
    void setOwnerWindow(QWidget *owner);

    // What a second open of the same window finds it by ("" for none): one window per key.
    virtual QString reopenKey() const { return QString(); }
    // A window of this session on screen or still waiting on its request, for a second open
    // to bring forward; null when there is none. Whoever opened it, also a page since rebuilt.
    static VLMemoryWindowController *openWindowFor(const QString &key);

    // What an opener does with the window it held: lets it go, alive while it still has work
    // or is on screen, or destroyed at once.
    template <class Controller>
    static void letGo(std::unique_ptr<Controller> &held)
    {
        if (held && (held->isBusy() || held->isShown()))
            held.release()->releaseWhenIdle();
        held.reset();
    }

protected:
    // One request from this window (VLBasicWindowController::beginSending) that gives up after
    // the pages' time-out and tells workDidSettle() when it ends without its reply.
    KRRequestContext beginWork(bool covered = true);

    QWidget *createWindow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // At logout: the window closes; a subclass also drops what it prepared.
    virtual void sessionDidEnd();
    // A subclass calls this when its work settles, however it settles.
    void workDidSettle();
    // The owner has closed, having asked about what is typed here: the window closes with it.
    virtual void windowWillCloseWithOwner();

    // Typed text that is not on the server: whether the window holds some, and how it is sent
    // (none when it cannot be sent as it stands). Text on its way is not unsent.
    virtual bool hasUnsentText() const { return false; }
    virtual std::function<void()> unsentTextSender() { return {}; }
    // Tells the application what this window holds unsent now; on every change of it.
    void unsentTextDidChange();
    // A send of the typed text that failed: the window shows again with it, also when it was
    // closed meanwhile.
    void sendDidFail();

    // Closes it without asking about its typed text: the user was asked, or is gone.
    void closeWithoutAsking();
    // The user chose to leave without the typed text of this window.
    virtual void unsentTextWasLetGo() {}

private:
    void deleteIfReleased();
    // Its work on the way counts as a save in flight for the end of a window or the session.
    void countWorkInFlight();

    void adoptByOwner();

    QPointer<KRSession> m_session;
    QPointer<QWidget> m_owner;
    bool m_released = false;
    // Held as unsent by the application's open work.
    bool m_holdsUnsentText = false;
    // A close that has been asked about, or needs no asking.
    bool m_closeAllowed = false;
    bool m_countedInFlight = false;
};
