#include "app/services/KREventService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

struct Call
{
    QString what;
    QWidget *view = nullptr;
    bool operator==(const Call &other) const { return what == other.what && view == other.view; }
};

class Recorder : public KREventReceiverProtocol
{
public:
    explicit Recorder(QList<Call> *calls, QString name) : m_calls(calls), m_name(std::move(name)) {}
    void mouseLeftButtonDownInsideView(QWidget *view) override
    {
        m_calls->append({m_name + QStringLiteral(" inside"), view});
    }
    void mouseLeftButtonDownOutsideView(QWidget *view) override
    {
        m_calls->append({m_name + QStringLiteral(" outside"), view});
        if (onOutside)
            onOutside();
    }
    void eventServiceDidSendEvent(KREventService *, const QMouseEvent *event) override
    {
        m_calls->append({m_name + (event ? QStringLiteral(" press") : QStringLiteral(" press elsewhere")), nullptr});
    }
    std::function<void()> onOutside;

private:
    QList<Call> *m_calls;
    QString m_name;
};

// Knows only presses outside its view.
class OutsideOnly : public KREventReceiverProtocol
{
public:
    int outside = 0;
    void mouseLeftButtonDownOutsideView(QWidget *) override { ++outside; }
};

} // namespace

class TestEventService : public QObject
{
    Q_OBJECT
private:
    QWidget *m_window = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_other = nullptr;
    QWidget *m_secondWindow = nullptr;
    QList<Call> m_calls;

    void press(QWidget *widget, QPoint at = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), at));
        QTest::mouseRelease(widget->window()->windowHandle(), button, {}, widget->mapTo(widget->window(), at));
    }

private Q_SLOTS:
    void init()
    {
        KREventService::resetDefaultServiceForTesting();
        m_calls.clear();
        m_window = new QWidget;
        auto *layout = new QVBoxLayout(m_window);
        m_panel = new QWidget;
        m_other = new QWidget;
        m_panel->setMinimumSize(100, 60);
        m_other->setMinimumSize(100, 60);
        layout->addWidget(m_panel);
        layout->addWidget(m_other);
        m_window->show();
        m_secondWindow = new QWidget;
        m_secondWindow->resize(100, 100);
        m_secondWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(QTest::qWaitForWindowExposed(m_secondWindow));
    }
    void cleanup()
    {
        delete m_window;
        delete m_secondWindow;
    }

    void pressesInsideAndOutsideTheView()
    {
        Recorder a(&m_calls, QStringLiteral("a"));
        Recorder b(&m_calls, QStringLiteral("b"));
        KREventService *service = KREventService::defaultService();
        service->addEventReceiver(&a, m_panel);
        service->addEventReceiver(&b, m_panel);
        press(m_panel);
        QCOMPARE(m_calls, (QList<Call>{{QStringLiteral("a inside"), m_panel}, {QStringLiteral("b inside"), m_panel}}));
        m_calls.clear();
        press(m_other);
        press(m_secondWindow);
        QCOMPARE(m_calls,
                 (QList<Call>{{QStringLiteral("a outside"), m_panel},
                              {QStringLiteral("b outside"), m_panel},
                              {QStringLiteral("a outside"), m_panel},
                              {QStringLiteral("b outside"), m_panel}}));
        m_calls.clear();
        press(m_panel, QPoint(5, 5), Qt::RightButton);
        QVERIFY(m_calls.isEmpty());
    }

    void leavingTheApplicationCountsAsAPressOutside()
    {
        Recorder a(&m_calls, QStringLiteral("a"));
        KREventService::defaultService()->addEventReceiver(&a, m_panel);
        KREventService::defaultService()->addEventReceiver(&a);
        // What the desktop reports when the user clicks another application.
        QMetaObject::invokeMethod(qApp, "applicationStateChanged",
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QCOMPARE(m_calls,
                 (QList<Call>{{QStringLiteral("a press elsewhere"), nullptr}, {QStringLiteral("a outside"), m_panel}}));
    }

    void registeringTwiceCallsOnceAndRemovingEndsIt()
    {
        Recorder a(&m_calls, QStringLiteral("a"));
        KREventService *service = KREventService::defaultService();
        service->addEventReceiver(&a, m_panel);
        service->addEventReceiver(&a, m_panel);
        press(m_panel);
        QCOMPARE(m_calls.size(), 1);
        service->removeEventReceiver(&a, m_panel);
        QVERIFY(!service->hasReceiversForView(m_panel));
        press(m_panel);
        QCOMPARE(m_calls.size(), 1);
    }

    void aReceiverOfOneKindIsNotDisturbedByTheOther()
    {
        OutsideOnly receiver;
        KRViewEvents::addEventReceiver(m_panel, &receiver);
        press(m_panel);
        QCOMPARE(receiver.outside, 0);
        press(m_other);
        QCOMPARE(receiver.outside, 1);
        KRViewEvents::removeEventReceiver(m_panel, &receiver);
    }

    void everyPressReceiversComeFirst()
    {
        Recorder viewReceiver(&m_calls, QStringLiteral("view"));
        Recorder server(&m_calls, QStringLiteral("server"));
        KRViewEvents::addEventReceiver(m_panel, &viewReceiver);
        KRViewEvents::addEventServer(m_other, &server);
        press(m_panel);
        QCOMPARE(m_calls,
                 (QList<Call>{{QStringLiteral("server press"), nullptr}, {QStringLiteral("view inside"), m_panel}}));
        KRViewEvents::removeEventServer(m_other, &server);
        m_calls.clear();
        press(m_panel);
        QCOMPARE(m_calls.size(), 1);
    }

    void goneReceiversAndViewsAreNeverCalled()
    {
        auto *doomed = new Recorder(&m_calls, QStringLiteral("doomed"));
        Recorder killer(&m_calls, QStringLiteral("killer"));
        KREventService *service = KREventService::defaultService();
        service->addEventReceiver(&killer, m_panel);
        service->addEventReceiver(doomed, m_panel);
        // The first receiver destroys the second while the press is being delivered.
        killer.onOutside = [&doomed] {
            delete doomed;
            doomed = nullptr;
        };
        press(m_other);
        QCOMPARE(m_calls, (QList<Call>{{QStringLiteral("killer outside"), m_panel}}));

        auto *view = new QWidget(m_window);
        view->show();
        Recorder a(&m_calls, QStringLiteral("a"));
        service->addEventReceiver(&a, view);
        delete view;
        QVERIFY(!service->hasReceiversForView(view));
        m_calls.clear();
        killer.onOutside = nullptr;
        press(m_other);
        QCOMPARE(m_calls, (QList<Call>{{QStringLiteral("killer outside"), m_panel}}));
    }

    void receiversMayChangeRegistrationsWhileTold()
    {
        Recorder a(&m_calls, QStringLiteral("a"));
        Recorder b(&m_calls, QStringLiteral("b"));
        KREventService *service = KREventService::defaultService();
        service->addEventReceiver(&a, m_panel);
        service->addEventReceiver(&b, m_panel);
        a.onOutside = [&] {
            service->removeEventReceiver(&a, m_panel);
            service->addEventReceiver(&a, m_other);
        };
        press(m_secondWindow);
        // The press goes to the registrations it found; the change counts from the next one.
        QCOMPARE(m_calls,
                 (QList<Call>{{QStringLiteral("a outside"), m_panel}, {QStringLiteral("b outside"), m_panel}}));
        a.onOutside = nullptr;
        m_calls.clear();
        press(m_other);
        QCOMPARE(m_calls, (QList<Call>{{QStringLiteral("b outside"), m_panel}, {QStringLiteral("a inside"), m_other}}));
    }
};

QTEST_MAIN(TestEventService)
#include "tst_eventservice.moc"
