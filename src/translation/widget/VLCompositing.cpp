/*
 * Answers whether a compositing manager is drawing the desktop, so that translucent pixels blend
 * with what lies beneath them. isActive decides this on every call unless a test override is set.
 * The override lives in a function-local static, so it persists across calls until it is reset to
 * nullopt. On X11 it asks the server whether any client owns the compositing-manager selection for
 * the screen named in DISPLAY. Wayland always counts as composited, while having no application or
 * being on any other platform counts as not.
 */
#include "VLCompositing.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace VLCompositing {

namespace {

// A function-local static, created on first use and shared by isActive and setOverrideForTesting.
std::optional<bool> & override()
{
    static std::optional<bool> value;
    return value;
}

// The screen number of DISPLAY (":0.1" is screen 1), which names the selection.
int screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    // When no dot follows the colon, as in ":0" or "host:10", the result is screen 0, and a
    // non-numeric suffix also gives 0 through toInt.
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

bool x11CompositorRuns(xcb_connection_t *connection)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber());
    // The second argument of 0 means the atom is created if no client has named it yet, so the
    // reply has an atom whenever the request succeeds.
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(connection, 0, quint16(name.size()), name.constData());
    // xcb allocates its replies with malloc, so each reply is freed with std::free on every return
    // path. An error is dropped because nullptr is passed for it, and it shows up only as a null
    // reply.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(connection,
                                                                                                    atomCookie,
                                                                                                    nullptr),
                                                                              &std::free);
    if (!atom)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)>
        owner(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
              &std::free);
    // An owner of XCB_NONE means no client holds the selection, so nothing is compositing.
    return owner && owner->owner != XCB_NONE;
}

} // namespace

bool isActive()
{
    // A set override wins over everything else, even before an application exists.
    if (override())
        return *override();
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QStringLiteral("wayland")))
        return true;
#if QT_CONFIG(xcb)
    // The X11 check needs a live connection, and a null connection answers false.
    if (platform == QStringLiteral("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return x11->connection() && x11CompositorRuns(x11->connection());
    }
#endif
    return false;
}

void setOverrideForTesting(std::optional<bool> active)
{
    override() = active;
}

} // namespace VLCompositing
