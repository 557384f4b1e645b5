#include "VLFilePanels.h"

#include "VLSystemFilePanels.h"

#include <atomic>

namespace {
std::atomic<VLFilePanels *> installedPanels{nullptr};
}

VLFilePanels *VLFilePanels::current()
{
    if (VLFilePanels *panels = installedPanels.load())
        return panels;
    static VLSystemFilePanels systemPanels;
    return &systemPanels;
}

void VLFilePanels::setCurrent(VLFilePanels *panels)
{
    installedPanels.store(panels);
}
