#pragma once

#include "VLHomePageViewController.h"

// What a page slot shows until its page is built: one plain line saying so.
class VLHomePlaceholderView : public VLLocalizable
{
    VL_LOCALIZED(VLHomePlaceholderView)
public:
    // The text of the page kind's title key.
    static QWidget *createView(const QString &pageName);
    static QString pageTitle(const char *kind);
};

template <class Page>
class VLHomePlaceholderPage final : public Page
{
public:
    explicit VLHomePlaceholderPage(const char *kind) : m_kind(kind) {}
    void setDelegate(VLMyFileViewControllerDelegate *)
    { /* nothing to ask for */
    }
    bool isPlaceholder() const { return true; }

protected:
    QWidget *createView() override
    {
        return VLHomePlaceholderView::createView(VLHomePlaceholderView::pageTitle(m_kind));
    }

private:
    const char *m_kind;
};

// The page of the slot's factory, else the placeholder.
template <class Page>
std::unique_ptr<Page> vlCreateHomePage(const char *kind)
{
    if (std::unique_ptr<Page> page = VLFactoryRegistry<Page>::create())
        return page;
    return std::make_unique<VLHomePlaceholderPage<Page>>(kind);
}
