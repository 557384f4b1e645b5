#pragma once

#include "api/records/VLMemoryRecords.h"
#include "app/VLFactoryRegistry.h"
#include "app/ui/VLBasicViewController.h"

#include <memory>

// The sentence pairs of one store, laid over the store list when a store's name is clicked.
// The page that shows them registers its factory in the slot; until then the store list lays
// a plain page over itself that says the pairs cannot be shown yet.
class VLPersonalMemoryDetailPage : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLPersonalMemoryDetailPage)
public:
    explicit VLPersonalMemoryDetailPage(QObject *parent = nullptr) : VLBasicViewController(parent) {}
    // Before the view loads: the store whose pairs the page shows.
    virtual void setMemoryLang(const VLTBMemoryLang &memoryLang) = 0;
};

using VLPersonalMemoryDetailPageSlot = VLFactoryRegistry<VLPersonalMemoryDetailPage>;

// The slot's page for the store, or the plain one.
std::unique_ptr<VLPersonalMemoryDetailPage> vlCreatePersonalMemoryDetailPage(const VLTBMemoryLang &memoryLang);
