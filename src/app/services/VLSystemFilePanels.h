#pragma once

#include "VLFilePanels.h"

// Qt's file dialogs, modal over the window the modal host would choose.
class VLSystemFilePanels final : public VLFilePanels
{
public:
    QStringList runOpenPanel(const VLOpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const VLSavePanelRequest &request) override;
};
