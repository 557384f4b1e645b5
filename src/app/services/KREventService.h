#pragma once

#include "KREventReceiverProtocol.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QWindow;

// Watches every left mouse-button press in the application's windows and tells receivers
// registered for a view whether it fell inside or outside that view. Presses in other
// applications are not reported on Linux: the application losing activation stands for them.
// Views and receivers are held without ownership and compared by identity.
class KREventService final : public QObject
{
    Q_OBJECT
public:
    static KREventService *defaultService();
    // Tests only: drops the instance; the next defaultService() starts empty.
    static void resetDefaultServiceForTesting();

    void addEventReceiver(KREventReceiverProtocol *receiver, QWidget *view);
    void removeEventReceiver(KREventReceiverProtocol *receiver, QWidget *view);
    // Receivers of every press.
    void addEventReceiver(KREventReceiverProtocol *receiver);
    void removeEventReceiver(KREventReceiverProtocol *receiver);

    void addMonitors();
    void removeMonitors();

    bool hasReceiversForView(QWidget *view) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KREventService();
    ~KREventService() override;

    struct Receiver
    {
        KREventReceiverProtocol *receiver = nullptr;
        std::weak_ptr<void> life;
        bool alive() const { return !life.expired(); }
    };
    struct ViewEntry
    {
        QWidget *key = nullptr;
        QPointer<QWidget> view;
        QList<Receiver> receivers;
    };

    void deliver(const QMouseEvent *event, QWidget *window);
    void applicationStateChanged(Qt::ApplicationState state);
    void purge();
    static QWidget *widgetOfWindow(QWindow *window);

    QList<ViewEntry> m_elementDictionary;
    QList<Receiver> m_eventReceiverSet;
    bool m_monitoring = false;
    QMetaObject::Connection m_stateConnection;
};

// The view operations: registrations made from the view to watch.
namespace KRViewEvents {
inline void addEventReceiver(QWidget *view, KREventReceiverProtocol *receiver)
{
    KREventService::defaultService()->addEventReceiver(receiver, view);
}
inline void removeEventReceiver(QWidget *view, KREventReceiverProtocol *receiver)
{
    KREventService::defaultService()->removeEventReceiver(receiver, view);
}
// Every-press receivers, not tied to the view.
inline void addEventServer(QWidget *, KREventReceiverProtocol *receiver)
{
    KREventService::defaultService()->addEventReceiver(receiver);
}
inline void removeEventServer(QWidget *, KREventReceiverProtocol *receiver)
{
    KREventService::defaultService()->removeEventReceiver(receiver);
}
} // namespace KRViewEvents
