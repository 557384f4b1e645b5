#pragma once

// The open and save panels of tests: answer from a script (cancel when it is empty) and record
// every request. Installed while it lives. Header-only.

#include "app/services/VLFilePanels.h"

#include <QList>

class VLScriptedFilePanels final : public VLFilePanels
{
public:
    VLScriptedFilePanels() { VLFilePanels::setCurrent(this); }
    ~VLScriptedFilePanels() override { VLFilePanels::setCurrent(nullptr); }
    VLScriptedFilePanels(const VLScriptedFilePanels &) = delete;
    VLScriptedFilePanels &operator=(const VLScriptedFilePanels &) = delete;

    QStringList runOpenPanel(const VLOpenPanelRequest &request) override
    {
        openRequests.append(request);
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    std::optional<QString> runSavePanel(const VLSavePanelRequest &request) override
    {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
    }

    QList<QStringList> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<VLOpenPanelRequest> openRequests;
    QList<VLSavePanelRequest> saveRequests;
};
