#pragma once

#include <QRegion>

#include <optional>

class QWidget;

// What the window system lets the widget's window do.
namespace VLWindowSystem {

// Whether the client places its window by coordinates and knows where it is: X11 does; an X
// server of a Wayland compositor (XWayland) and Wayland itself leave that to the compositor,
// which moves a window only through its own move (QWindow::startSystemMove).
bool clientPlacesWindows();

// Tests: the answer clientPlacesWindows() gives, or the real one again with nullopt.
void setPlacementOverrideForTesting(std::optional<bool> places);

// Shapes a top-level window: `bounding` is what shows of it (empty: all of it, for a window
// whose transparent pixels a compositor blends), `input` where it takes the pointer (clicks
// elsewhere go to what lies under it). On X11 both are the server's shapes of the window; on
// Wayland the input region; elsewhere the widget's mask. Applied again when the native window
// is made anew.
void setShape(QWidget *window, const QRegion &bounding, const QRegion &input);

} // namespace VLWindowSystem
