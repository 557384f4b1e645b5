#pragma once

#include "VLFilePanels.h"

// Qt's file dialogs over the window the modal host would choose: modal, or (beginOpenPanel)
// modeless.
class VLSystemFilePanels final : public VLFilePanels
{
public:
    QStringList runOpenPanel(const VLOpenPanelRequest &request) override;
    void beginOpenPanel(const VLOpenPanelRequest &request, QObject *context,
                        std::function<void(const QStringList &)> completion) override;
    std::optional<QString> runSavePanel(const VLSavePanelRequest &request) override;
};
