#pragma once

#include "app/VLFactoryRegistry.h"
#include "app/ui/VLBasicViewController.h"
#include "home/navigation/VLNavigationTableViewItem.h"

// A page of the home window. The window shows one page at a time in its content view and
// makes a new page for every opening of it.
class VLHomePageViewController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLHomePageViewController)
public:
    explicit VLHomePageViewController(QObject *parent = nullptr) : VLBasicViewController(parent) {}

    // Removes a page laid over this one (a task-editing page, a sentence-pair page); the window
    // asks before every page switch.
    virtual void clearSubViewControllers() {}
    // The settings container: shows the page of the entry's operation.
    virtual void updateSelfViewWithItem(const VLNavigationTableViewItem &) {}
};

// The my-file page's host, the home window.
class VLMyFileViewControllerDelegate
{
public:
    virtual ~VLMyFileViewControllerDelegate() = default;
    // The my-file page asks for the more-files page.
    virtual void myFileViewControllerDidSelectMoreFile(VLHomePageViewController *controller) = 0;
};

// The my-file page: it takes the home window as its delegate.
class VLMyFilePage : public VLHomePageViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLMyFilePage)
public:
    explicit VLMyFilePage(QObject *parent = nullptr) : VLHomePageViewController(parent) {}
    virtual void setDelegate(VLMyFileViewControllerDelegate *delegate) = 0;
};

class VLMoreFilePage : public VLHomePageViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLMoreFilePage)
public:
    explicit VLMoreFilePage(QObject *parent = nullptr) : VLHomePageViewController(parent) {}
};

class VLPersonalMemoryPage : public VLHomePageViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLPersonalMemoryPage)
public:
    explicit VLPersonalMemoryPage(QObject *parent = nullptr) : VLHomePageViewController(parent) {}
};

class VLSettingPage : public VLHomePageViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLSettingPage)
public:
    explicit VLSettingPage(QObject *parent = nullptr) : VLHomePageViewController(parent) {}
};

// The page slots: the issue that builds a page registers its factory once at start (in
// main.cpp), e.g. VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); }).
// A slot without a factory shows a page that says it is not there yet.
using VLMyFilePageSlot = VLFactoryRegistry<VLMyFilePage>;
using VLMoreFilePageSlot = VLFactoryRegistry<VLMoreFilePage>;
using VLPersonalMemoryPageSlot = VLFactoryRegistry<VLPersonalMemoryPage>;
using VLSettingPageSlot = VLFactoryRegistry<VLSettingPage>;
