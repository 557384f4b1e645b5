#pragma once

#include "api/http/KRSession.h"
#include "app/ui/VLBasicViewController.h"

#include <QPointer>

#include <functional>

class QWidget;
class VLTovikEmailReplyBase;

// Base of the pages the settings container hosts. A host sets the view its waiting overlay is
// to cover ("the settings area"); a page shown on its own covers its parent, or itself when it
// is a window.
class VLSettingsPageController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLSettingsPageController)
public:
    explicit VLSettingsPageController(QObject *parent = nullptr);
    ~VLSettingsPageController() override;

    void setSettingsArea(QWidget *area) { m_settingsArea = area; }
    QWidget *settingsArea();

    // The view the page's overlay covers now; null while none is shown.
    QWidget *waitingView() const { return m_waitingView.data(); }
    // A request of the page is on its way: a second press of Return or of a button that was
    // queued before the overlay came sends nothing more.
    bool isWaiting() const { return !m_waitingView.isNull(); }

    // A web-host refusal by its `Code`: this page's own text of the code, else the server's
    // text, else the general text with the code. Never the global service-code text of the
    // same digits.
    void showCodeAlert(const VLTovikEmailReplyBase &reply) const;
    // The same with the texts of the page class named, for an answer that comes after its page.
    static void showCodeAlert(const VLTovikEmailReplyBase &reply, const QString &pageClassName);

    // The context of a request the user waits on: it gives up after the short time-out.
    static KRRequestContext pageContext(std::function<void(KRSettle)> settle = {});

    // The sign-in the page was made under has ended (logout, or an expired passport's new
    // sign-in): nothing the page prepared before may go out now.
    bool sessionEnded() const { return !m_session || m_session->isEnded(); }

protected:
    // The page's session ended: its overlay goes, and a page ends what it had open.
    virtual void sessionDidEnd();

    // Typed text of the page that has not gone to the server: closing, quitting or logging out
    // asks before it is lost. None by default.
    virtual bool holdsUnsentText() const { return false; }
    // Sends it as the page's own button would, when the form passes the send's checks; empty
    // when it does not, so that the question offers no send that would only alert.
    virtual std::function<void()> unsentTextSender() { return {}; }
    // Tells the session whether the page holds unsent text now: after every change of the form,
    // and when a send starts or has been answered.
    void unsentTextChanged();

    // Covers the settings area and gives the context to send the request with: the overlay
    // ends however the request settles, also when its completion never runs (1202, 1101,
    // logout, the time-out of pageContext()).
    KRRequestContext showWaiting();
    // showWaiting() for a send of the page's typed text: the session hears whether the page
    // still holds unsent text when the send starts and when it settles unanswered.
    // `keepWhenGone` keeps the text for the page's next opening when the page went with its
    // window and the send ended by an event (1202, 1101, logout), which told the user nothing.
    KRRequestContext sendingContext(std::function<void()> keepWhenGone = {});
    // Uncovers the view this page covered, and no other.
    void dismissWaiting();

private:
    QPointer<KRSession> m_session;
    QPointer<QWidget> m_settingsArea;
    QPointer<QWidget> m_waitingView;
    // Stands for the page's text in the window: the page's view leaves the window while
    // another page shows, the settings area stays.
    QPointer<QWidget> m_unsentHolder;
};
