/*
 * Answers what the window system lets the top-level window do and applies its visible and
 * clickable shapes. An X11 connection exists only on the xcb platform; without one, shapes fall
 * back to the widget's mask. On X11 the bounding region becomes the widget mask, and the input
 * region is sent through the XCB shape extension. An InputShapeKeeper child, found by its object
 * name, remembers the input region and sets it again whenever the native window is made anew or
 * shown.
 */
#include "VLWindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace VLWindowSystem {

namespace {

// Empty unless a test set it.
std::optional<bool> &placementOverride()
{
    static std::optional<bool> value;
    return value;
}

// Null unless Qt has xcb support and the running platform is xcb.
xcb_connection_t *x11Connection()
{
#if QT_CONFIG(xcb)
    if (qGuiApp && QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return x11->connection();
    }
#endif
    return nullptr;
}

// An X server that a Wayland compositor runs: from 23.1 on it announces itself by an extension;
// before (Debian 12 has 22.1) only the session says so.
bool isXWayland(xcb_connection_t *connection)
{
    // The session environment is checked first, which avoids a round trip to the server. The reply
    // is allocated by xcb and freed with free.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        return true;
    static const char name[] = "XWAYLAND";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)>
        reply(xcb_query_extension_reply(connection, xcb_query_extension(connection, quint16(std::strlen(name)), name),
                                        nullptr),
              &std::free);
    return reply && reply->present;
}

// Each edge is rounded outward so the scaled region never shrinks: (1,1,3,3) at ratio 1.5 gives
// left 1 and right ceil(6)=6, width 5.
std::vector<xcb_rectangle_t> nativeRectangles(const QRegion &region, qreal ratio)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(region.rectCount()));
    for (const QRect &r : region) {
        const int left = int(std::floor(r.x() * ratio));
        const int top = int(std::floor(r.y() * ratio));
        const int right = int(std::ceil((r.x() + r.width()) * ratio));
        const int bottom = int(std::ceil((r.y() + r.height()) * ratio));
        rects.push_back({qint16(left), qint16(top), quint16(right - left), quint16(bottom - top)});
    }
    return rects;
}

void setX11InputShape(QWidget *window, xcb_connection_t *connection, const QRegion &input)
{
    QWindow *handle = window->windowHandle();
    if (!handle || !handle->handle())
        return;
    const auto id = xcb_window_t(handle->winId());
    // An empty input region sets no mask, which puts the window back to its default input shape.
    if (input.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    } else {
        const std::vector<xcb_rectangle_t> rects = nativeRectangles(input, handle->devicePixelRatio());
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             quint32(rects.size()), rects.data());
    }
    // Flushing sends the request at once instead of leaving it in the connection's buffer.
    xcb_flush(connection);
}

// Qt sets only the bounding shape, and only when the mask changes: the input shape is ours to
// set again whenever the native window is made.
class InputShapeKeeper : public QObject
{
public:
    using QObject::QObject;
    QRegion input;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) && watched->isWidgetType()) {
            if (xcb_connection_t *connection = x11Connection())
                setX11InputShape(static_cast<QWidget *>(watched), connection, input);
        }
        // Returning false lets the watched widget handle the event as usual.
        return false;
    }
};

} // namespace

bool clientPlacesWindows()
{
    if (placementOverride())
        return *placementOverride();
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QStringLiteral("wayland")))
        return false;
    if (xcb_connection_t *connection = x11Connection()) {
        // The answer is computed once for the process and cached.
        static const bool xwayland = isXWayland(connection);
        return !xwayland;
    }
    // Any other platform places its windows itself.
    return true;
}

void setPlacementOverrideForTesting(std::optional<bool> places)
{
    placementOverride() = places;
}

void setShape(QWidget *window, const QRegion &bounding, const QRegion &input)
{
    if (!window)
        return;
    xcb_connection_t *connection = x11Connection();
    if (!connection) {
        // Wayland takes the mask as the input region; elsewhere it is all there is.
        window->setMask(bounding.isEmpty() ? input : bounding);
        return;
    }
    if (bounding.isEmpty())
        window->clearMask();
    else
        window->setMask(bounding);
    // At most one keeper exists per window. It is a child of the window, so it is destroyed with
    // it, and it is reused on later calls.
    static const QString keeperName = QStringLiteral("VLInputShapeKeeper");
    auto *keeper =
        dynamic_cast<InputShapeKeeper *>(window->findChild<QObject *>(keeperName, Qt::FindDirectChildrenOnly));
    if (!keeper) {
        keeper = new InputShapeKeeper(window);
        keeper->setObjectName(keeperName);
        window->installEventFilter(keeper);
    }
    // The region is stored for later re-application and is also applied right away.
    keeper->input = input;
    setX11InputShape(window, connection, input);
}

} // namespace VLWindowSystem
