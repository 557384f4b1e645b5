#pragma once

// Pages that record how the home window used them, for the page slots; the home window shown
// over them for a signed-in user, its user menu opened with the mouse; and, for the programs
// that link the widget, the whole application signed in through its login window.
// Header-only.

#include "VLFreshModel.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "home/shell/VLFunctionMenuViewController.h"
#include "home/shell/VLHomePageViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

struct VLHomePageLog
{
    QList<QPointer<VLHomePageViewController>> made;
    int cleared = 0;
    QList<qint32> shownItems;
    QList<QPointer<VLHomePageViewController>> lastMade() const { return made; }
};

template <class Base>
class VLRecordingHomePage final : public Base
{
public:
    explicit VLRecordingHomePage(VLHomePageLog &log) : m_log(log) { m_log.made.append(this); }

    void clearSubViewControllers() override { ++m_log.cleared; }
    void updateSelfViewWithItem(const VLNavigationTableViewItem &item) override
    {
        m_log.shownItems.append(item.operation());
    }
    void setDelegate(VLMyFileViewControllerDelegate *delegate) { m_delegate = delegate; }
    VLMyFileViewControllerDelegate *myFileDelegate() const { return m_delegate; }
    QLineEdit *editor() const { return m_editor; }

protected:
    QWidget *createView() override
    {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        m_editor = new QLineEdit(view);
        layout->addWidget(m_editor);
        return view;
    }

private:
    VLHomePageLog &m_log;
    VLMyFileViewControllerDelegate *m_delegate = nullptr;
    QPointer<QLineEdit> m_editor;
};

// Fills every page slot with recording pages while it lives.
struct VLRecordingHomePages
{
    VLRecordingHomePages()
    {
        VLMyFilePageSlot::registerFactory(
            [this] { return std::make_unique<VLRecordingHomePage<VLMyFilePage>>(myFile); });
        VLMoreFilePageSlot::registerFactory(
            [this] { return std::make_unique<VLRecordingHomePage<VLMoreFilePage>>(moreFile); });
        VLPersonalMemoryPageSlot::registerFactory(
            [this] { return std::make_unique<VLRecordingHomePage<VLPersonalMemoryPage>>(memory); });
        VLSettingPageSlot::registerFactory(
            [this] { return std::make_unique<VLRecordingHomePage<VLSettingPage>>(setting); });
    }
    ~VLRecordingHomePages()
    {
        VLMyFilePageSlot::registerFactory({});
        VLMoreFilePageSlot::registerFactory({});
        VLPersonalMemoryPageSlot::registerFactory({});
        VLSettingPageSlot::registerFactory({});
    }
    VLRecordingHomePages(const VLRecordingHomePages &) = delete;
    VLRecordingHomePages &operator=(const VLRecordingHomePages &) = delete;

    VLHomePageLog myFile;
    VLHomePageLog moreFile;
    VLHomePageLog memory;
    VLHomePageLog setting;
};

namespace VLHomeTest {

// A few turns of the loop: what a click queued, then what it deleted later.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The user menu, opened with a click on the user-setting button; null when it did not open.
inline VLFunctionMenuViewController *openUserMenu(VLHomeWindowController *home)
{
    VLUserInput::clickWithCursor(home->titlebarAccessoryViewController()->userSettingButton());
    settle();
    VLFunctionMenuViewController *menu = home->functionViewController();
    return menu && menu->isOpen() ? menu : nullptr;
}

} // namespace VLHomeTest

// The demo user signed in against the simulator, the page slots filled with recording pages,
// and a home window of its own, made in that order; show() opens it on my files and waits
// until it is active.
struct VLShownHomeWindow
{
    struct SignedIn : VLSimFixture
    {
        SignedIn() { VLWidgetFixture::signIn(*this); }
    };

    bool show()
    {
        home.showWindow(nullptr, 1);
        return VLUserInput::showWindow(home.window());
    }

    SignedIn simulator;
    VLRecordingHomePages pages;
    VLHomeWindowController home;
};
