#pragma once

#include <functional>
#include <memory>

// What the application delegate needs of the desktop widget, the window of a signed-in user.
// The widget registers its factory once at start; without one, signing in ends with a notice.
class VLDesktopWidget
{
public:
    virtual ~VLDesktopWidget() = default;
    // Shows the widget, also again after the home window closed.
    virtual void showWidget() = 0;
    // Closes the widget and the windows it owns (the home window). The delegate deletes it
    // afterwards from the event loop, never from inside one of its own calls.
    virtual void closeWidget() = 0;
};

class VLDesktopWidgetHost
{
public:
    using Factory = std::function<std::unique_ptr<VLDesktopWidget>()>;

    // An empty factory removes the registered one.
    static void registerFactory(Factory factory);
    static bool hasFactory();
    // A new widget; null when no factory is registered.
    static std::unique_ptr<VLDesktopWidget> createWidget();
};
