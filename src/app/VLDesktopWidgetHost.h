#pragma once

#include "VLFactoryRegistry.h"

// What the application delegate needs of the desktop widget, the window of a signed-in user.
class VLDesktopWidget
{
public:
    virtual ~VLDesktopWidget() = default;
    // Shows the widget, also again after the home window closed.
    virtual void showWidget() = 0;
    // Closes the widget and the windows it owns (the home window). The delegate deletes it
    // afterwards from the event loop, never from inside one of its own calls.
    virtual void closeWidget() = 0;
    // Brings the home window forward when it is open, the widget staying hidden meanwhile;
    // false when no home window is open.
    virtual bool bringHomeWindowForward() { return false; }
};

// The widget registers itself once at start; without a factory, signing in ends with a notice.
class VLDesktopWidgetHost : public VLFactoryRegistry<VLDesktopWidget>
{
public:
    static std::unique_ptr<VLDesktopWidget> createWidget() { return create(); }
};
