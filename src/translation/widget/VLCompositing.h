#pragma once

#include <optional>

// Whether a compositing manager draws the desktop, so that a window's translucent pixels blend
// with what lies under it. Without one (openbox alone, xfwm4 with its compositor off) they show
// as their premultiplied colour, black where they are transparent.
namespace VLCompositing {

// X11: a compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH). Wayland always
// composites; other platforms (offscreen) do not.
bool isActive();

// Tests: the answer isActive() gives, or the real one again with nullopt.
void setOverrideForTesting(std::optional<bool> active);

} // namespace VLCompositing
