#pragma once

// The settings pages' tests: a signed-in demo account on the in-process simulator, the
// scripted modal host, and a page shown on its own as a window. Header-only.

#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "app/ui/ProgressOverlay.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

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

} // namespace VLSettingsPageFixture
