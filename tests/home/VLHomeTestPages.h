#pragma once

// Pages that record how the home window used them, for the page slots. Header-only.

#include "home/shell/VLHomePageViewController.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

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
