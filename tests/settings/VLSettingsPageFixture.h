#pragma once

// The settings pages' tests: a signed-in demo account on the in-process simulator, the
// scripted modal host, and a page shown on its own as a window. Header-only.

#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "app/ui/ProgressOverlay.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace VLSettingsPageFixture {

inline VLSimAccount &demoAccount(VLSimFixture &simulator)
{
    return *simulator.store().findAccount(simulator.sim().options().demoAccount);
}

// A child of the page's view by its name in the form.
template <class Widget>
Widget *part(QWidget *view, const char *name)
{
    auto *found = view->findChild<Widget *>(QLatin1String(name));
    if (!found)
        qFatal("the page has no %s", name);
    return found;
}

// A page shown on its own as a window, the size the settings window gives it.
template <class Page>
struct PageWindow
{
    Page page;
    QWidget *view = nullptr;

    PageWindow()
    {
        view = page.view();
        view->resize(640, 520);
        view->show();
    }
    template <class Widget>
    Widget *get(const char *name) const
    {
        return part<Widget>(view, name);
    }
    void click(const char *name) const { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    // Submits the page's form and waits for the answer's alert.
    void submit(VLScriptedModalHost &modal)
    {
        const qsizetype before = modal.alerts().size();
        page.submitButtonAction();
        QVERIFY(vlWaitUntil([&] { return modal.alerts().size() > before; }));
    }
};

// The keys of the alerts shown so far.
inline QStringList alertKeys(const VLScriptedModalHost &modal)
{
    QStringList keys;
    for (const VLScriptedModalHost::AlertRun &run : modal.alerts())
        keys.append(run.request.scriptKey());
    return keys;
}

inline bool overlayCovers(const QWidget *view)
{
    const ProgressOverlay *overlay = ProgressOverlay::overlayForView(view);
    return overlay && overlay->isCovering();
}

// Lets a request that would have been sent reach the simulator.
inline void settle(int ms = 50)
{
    vlWaitUntil([] { return false; }, ms);
}

// A left press (and release) through the window, as the mouse-down service and the widgets
// see a real one. `at` is in the target's coordinates; the centre when not given.
inline void pressThroughWindow(QWidget *target, std::optional<QPoint> at = std::nullopt, bool release = true)
{
    QWidget *top = target->window();
    const QPoint place = target->mapTo(top, at.value_or(target->rect().center()));
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, place);
    if (release)
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, place);
}

// A click on a row of a table, through the window.
inline void clickRow(QAbstractItemView *table, int row)
{
    const QRect place = table->visualRect(table->model()->index(row, 0));
    pressThroughWindow(table->viewport(), place.center());
}

// The pointer comes over the widget, and rests there: a cell that checks where the pointer
// is after a redraw finds it inside.
inline void hover(QWidget *widget)
{
    const QPointF local = widget->rect().center();
    QCursor::setPos(widget->mapToGlobal(local.toPoint()));
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

} // namespace VLSettingsPageFixture
