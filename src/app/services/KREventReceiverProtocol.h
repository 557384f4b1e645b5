#pragma once

#include <memory>

class KREventService;
class QMouseEvent;
class QWidget;

// A receiver of the left-mouse-down service. Every call is optional: the defaults do nothing.
// The service holds receivers without owning them and never calls one that has been destroyed.
class KREventReceiverProtocol
{
public:
    virtual ~KREventReceiverProtocol() = default;

    // A press inside the registered view.
    virtual void mouseLeftButtonDownInsideView(QWidget *) {}
    // A press elsewhere in the view's window, in another window, or outside the application.
    virtual void mouseLeftButtonDownOutsideView(QWidget *) {}
    // Every press, before the inside and outside calls. `event` is null for a press outside the
    // application (seen as the application losing activation).
    virtual void eventServiceDidSendEvent(KREventService *, const QMouseEvent *) {}

    // Tells the service whether this receiver still exists.
    std::weak_ptr<void> receiverLifeToken() const { return m_lifeToken; }

private:
    std::shared_ptr<void> m_lifeToken = std::make_shared<char>(0);
};
