#pragma once

#include "VLFactoryRegistry.h"

#include <QtGlobal>

class QObject;

// What the desktop widget needs of the home window, the large window of a signed-in user.
class VLHomeWindow
{
public:
    // Page types the widget asks for.
    enum PageType : qint32 { PersonalMemoryPage = 0, MyFilePage = 1 };

    virtual ~VLHomeWindow() = default;
    // Shows the window on the page. When it closes it sends showMainWindow to the message
    // center, which brings the widget back.
    virtual void showWindow(QObject *sender, qint32 pageType) = 0;
    // Closes it; the widget does so when it closes itself, at logout.
    virtual void closeHomeWindow() = 0;
    // Brings the window forward (out of its minimised state too) when it is open; false when it
    // is not.
    virtual bool bringHomeWindowForward() { return false; }
};

// The home window registers itself once at start; without a factory, the widget's items that
// open it are disabled.
class VLHomeWindowHost : public VLFactoryRegistry<VLHomeWindow>
{
public:
    static std::unique_ptr<VLHomeWindow> createHomeWindow() { return create(); }
};
