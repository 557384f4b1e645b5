/*
 * Keeps the alert check-box rules, the answer an alert gives to Escape or a window close, and the
 * choice of host. current() returns a host installed with setCurrent() when there is one, else a
 * single widget host built on the first such call and kept for the program's life. dialogParent()
 * and runLater() are the helpers every host uses to place a dialog and to defer work until control
 * is back in the event loop.
 */
#include "VLModalHost.h"

#include "VLWidgetModalHost.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <atomic>

namespace {
// Read and written atomically, so a setCurrent() on one thread never leaves current() on another
// with a half-written pointer.
std::atomic<VLModalHost *> installedHost{nullptr};
}

void VLAlertRequest::clickCheckBox(QList<VLAlertCheckBox> &boxes, qsizetype index)
{
    if (index < 0 || index >= boxes.size())
        return;
    VLAlertCheckBox &clicked = boxes[index];
    // Grouped boxes are first all cleared and then the clicked one is set, so clicking the box
    // already on leaves it on: boxes in group 2 as [on, off], clicking index 1 gives [off, on].
    if (clicked.group == 0) {
        clicked.checked = !clicked.checked;
        return;
    }
    for (VLAlertCheckBox &box : boxes) {
        if (box.group == clicked.group)
            box.checked = false;
    }
    clicked.checked = true;
}

std::optional<qint64> VLAlertRequest::stopResponse() const
{
    if (showsCloseButton)
        return VLModalResponse::Stop;
    // The dismissing response must name an existing button: with two buttons 1000 and 1001 pass,
    // while 1002 falls through to no answer.
    if (dismissResponse && *dismissResponse >= VLModalResponse::FirstButton
        && *dismissResponse < VLModalResponse::FirstButton + buttons.size())
        return dismissResponse;
    return std::nullopt;
}

VLModalHost *VLModalHost::current()
{
    if (VLModalHost *host = installedHost.load())
        return host;
    // A function-local static, so it is built once, on the first call that finds no installed
    // host.
    static VLWidgetModalHost widgetHost;
    return &widgetHost;
}

void VLModalHost::setCurrent(VLModalHost *host)
{
    installedHost.store(host);
}

QWidget *VLModalHost::dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->window();
    if (QWidget *active = QApplication::activeWindow())
        return active->window();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Only a visible always-on-top window that is neither a popup nor a tooltip is taken.
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            return window;
    }
    return nullptr;
}

void VLModalHost::runLater(QObject *context, std::function<void()> work)
{
    if (!context || !work)
        return;
    // Queued, so the work runs on a later pass of the context's event loop; Qt drops the call if
    // the context is destroyed first.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
