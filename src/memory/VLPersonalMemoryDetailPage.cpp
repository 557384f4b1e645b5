/*
 * Hands the store list a page for one store's sentence pairs: the factory slot's page, or a local
 * placeholder when the slot yields none; the store is set on it before returning.
 */
#include "VLPersonalMemoryDetailPage.h"

#include "home/shell/VLHomePlaceholderPage.h"

#include <QWidget>

namespace {

class VLPersonalMemoryDetailPlaceholder final : public VLPersonalMemoryDetailPage
{
public:
    void setMemoryLang(const VLTBMemoryLang &) override {}

protected:
    QWidget *createView() override
    {
        QWidget *view = VLHomePlaceholderView::createView(localizedStringForKey(QStringLiteral("SentencePairs")));
        view->setObjectName(QStringLiteral("personalMemoryDetailPlaceholder"));
        return view;
    }
};

} // namespace

std::unique_ptr<VLPersonalMemoryDetailPage> vlCreatePersonalMemoryDetailPage(const VLTBMemoryLang &memoryLang)
{
    std::unique_ptr<VLPersonalMemoryDetailPage> page = VLPersonalMemoryDetailPageSlot::create();
    // Null from the slot falls back here, so callers never get null.
    if (!page)
        page = std::make_unique<VLPersonalMemoryDetailPlaceholder>();
    page->setMemoryLang(memoryLang);
    return page;
}
