/*
 * Installs itself as an application-wide event filter and follows application-state changes. Each
 * left press reaching a window, and each loss of activation, goes to deliver. Deliver tells the
 * every-press receivers first, then each view's receivers whether the press fell inside that view.
 * Receivers are raw pointers checked through weak life tokens, and views are raw keys kept beside
 * QPointers. Dead entries are dropped during registration calls and after each delivery.
 */
#include "KREventService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
QPointer<KREventService> &defaultInstance()
{
    static QPointer<KREventService> instance;
    return instance;
}
} // namespace

KREventService *KREventService::defaultService()
{
    QPointer<KREventService> &instance = defaultInstance();
    // Null on first use and after the instance was deleted, by resetDefaultServiceForTesting or by
    // its parent the application object, so a fresh, empty service is made.
    if (!instance)
        instance = new KREventService;
    return instance.data();
}

void KREventService::resetDefaultServiceForTesting()
{
    delete defaultInstance().data();
}

// Parented to the application so it goes with it; without an application there is no parent and
// addMonitors returns early.
KREventService::KREventService() : QObject(QCoreApplication::instance())
{
    addMonitors();
}

KREventService::~KREventService()
{
    removeMonitors();
}

void KREventService::addMonitors()
{
    // Repeated calls install nothing twice; with no application m_monitoring stays false so a
    // later call can try again.
    if (m_monitoring || !QCoreApplication::instance())
        return;
    m_monitoring = true;
    QCoreApplication::instance()->installEventFilter(this);
    // State changes exist only for a GUI application; a bare core application gets just the event
    // filter.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_stateConnection = connect(application, &QGuiApplication::applicationStateChanged, this,
                                    &KREventService::applicationStateChanged);
}

void KREventService::removeMonitors()
{
    if (!m_monitoring)
        return;
    m_monitoring = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    disconnect(m_stateConnection);
}

void KREventService::addEventReceiver(KREventReceiverProtocol *receiver, QWidget *view)
{
    if (!receiver || !view)
        return;
    purge();
    auto entry = std::find_if(m_elementDictionary.begin(), m_elementDictionary.end(),
                              [view](const ViewEntry &e) { return e.key == view; });
    if (entry == m_elementDictionary.end()) {
        // The raw key keeps matching by identity while the QPointer tells whether the widget still
        // lives.
        m_elementDictionary.append({view, view, {}});
        entry = std::prev(m_elementDictionary.end());
        // A view that goes loses its entry at once, before its address can be reused.
        connect(view, &QObject::destroyed, this,
                [this, view] { m_elementDictionary.removeIf([view](const ViewEntry &e) { return e.key == view; }); });
    }
    // A receiver is kept once per view but may be registered under several views.
    const bool known = std::any_of(entry->receivers.cbegin(), entry->receivers.cend(),
                                   [receiver](const Receiver &r) { return r.receiver == receiver; });
    if (!known)
        entry->receivers.append({receiver, receiver->receiverLifeToken()});
}

void KREventService::removeEventReceiver(KREventReceiverProtocol *receiver, QWidget *view)
{
    purge();
    for (qsizetype i = 0; i < m_elementDictionary.size(); ++i) {
        ViewEntry &entry = m_elementDictionary[i];
        if (entry.key != view)
            continue;
        entry.receivers.removeIf([receiver](const Receiver &r) { return r.receiver == receiver; });
        // The last receiver takes the entry and its destroyed connection with it, so registering
        // the view again connects exactly once.
        if (entry.receivers.isEmpty()) {
            if (entry.view)
                disconnect(entry.view, &QObject::destroyed, this, nullptr);
            m_elementDictionary.removeAt(i);
        }
        return;
    }
}

void KREventService::addEventReceiver(KREventReceiverProtocol *receiver)
{
    if (!receiver)
        return;
    purge();
    const bool known = std::any_of(m_eventReceiverSet.cbegin(), m_eventReceiverSet.cend(),
                                   [receiver](const Receiver &r) { return r.receiver == receiver; });
    if (!known)
        m_eventReceiverSet.append({receiver, receiver->receiverLifeToken()});
}

void KREventService::removeEventReceiver(KREventReceiverProtocol *receiver)
{
    // Also drops every-press receivers whose life token has expired.
    m_eventReceiverSet.removeIf([receiver](const Receiver &r) { return r.receiver == receiver || !r.alive(); });
}

bool KREventService::hasReceiversForView(QWidget *view) const
{
    return std::any_of(m_elementDictionary.cbegin(), m_elementDictionary.cend(),
                       [view](const ViewEntry &e) { return e.key == view && e.view; });
}

void KREventService::purge()
{
    m_eventReceiverSet.removeIf([](const Receiver &r) { return !r.alive(); });
    // Walks backwards so that removeAt does not skip the next entry.
    for (qsizetype i = m_elementDictionary.size() - 1; i >= 0; --i) {
        ViewEntry &entry = m_elementDictionary[i];
        entry.receivers.removeIf([](const Receiver &r) { return !r.alive(); });
        if (!entry.view || entry.receivers.isEmpty()) {
            if (entry.view)
                disconnect(entry.view, &QObject::destroyed, this, nullptr);
            m_elementDictionary.removeAt(i);
        }
    }
}

QWidget *KREventService::widgetOfWindow(QWindow *window)
{
    // A window with no top-level widget gives null, and every view receiver then hears outside.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

bool KREventService::eventFilter(QObject *watched, QEvent *event)
{
    // Each press reaches the window once before it is handed to (and passed up through) the
    // widgets, so it is taken there.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWindowType()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button counts; a double-click is reported as another press.
        if (mouse->button() == Qt::LeftButton)
            deliver(mouse, widgetOfWindow(static_cast<QWindow *>(watched)));
    }
    return false;
}

void KREventService::applicationStateChanged(Qt::ApplicationState state)
{
    // Any state other than active, such as inactive or hidden, counts as a press outside the
    // application, with no event and no window.
    if (state != Qt::ApplicationActive)
        deliver(nullptr, nullptr);
}

void KREventService::deliver(const QMouseEvent *event, QWidget *window)
{
    // Copies: a receiver may change the registrations while it is told.
    const QList<Receiver> everyPress = m_eventReceiverSet;
    const QList<ViewEntry> views = m_elementDictionary;
    // Watches the service itself, since a receiver's call may delete it; after that no member is
    // touched.
    QPointer<KREventService> self = this;
    for (const Receiver &receiver : everyPress) {
        if (!self)
            return;
        if (receiver.alive())
            receiver.receiver->eventServiceDidSendEvent(this, event);
    }
    for (const ViewEntry &entry : views) {
        for (const Receiver &receiver : entry.receivers) {
            if (!self)
                return;
            QWidget *view = entry.view.data();
            if (!view || !receiver.alive())
                continue;
            bool inside = false;
            // Presses in another window are outside even when their coordinates fall over the
            // view.
            if (event && window && view->window() == window) {
                const QPoint point = view->mapFromGlobal(event->globalPosition()).toPoint();
                // E.g. a 50x20 view whose top-left sits at global (100,100) maps a press at
                // (120,110) to (20,10), which is inside.
                inside = view->rect().contains(point);
            }
            if (inside)
                receiver.receiver->mouseLeftButtonDownInsideView(view);
            else
                receiver.receiver->mouseLeftButtonDownOutsideView(view);
        }
    }
    // Drops receivers and views that died during the calls.
    if (self)
        purge();
}
