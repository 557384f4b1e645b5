/*
 * Keeps test-installed panels in an atomic pointer, and otherwise uses one system panels object
 * made on first use.
 */
#include "VLFilePanels.h"

#include "VLSystemFilePanels.h"

#include "app/ui/VLModalHost.h"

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

void VLFilePanels::beginOpenPanel(const VLOpenPanelRequest &request, QObject *context,
                                  std::function<void(const QStringList &)> completion)
{
    // `this` is captured as a plain pointer, so the panels object must still exist when the
    // deferred call runs.
    VLModalHost::runLater(context,
                          [this, request, completion = std::move(completion)] { completion(runOpenPanel(request)); });
}

void VLFilePanels::setCurrent(VLFilePanels *panels)
{
    installedPanels.store(panels);
}
