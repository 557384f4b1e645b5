#pragma once

#include "VLModalHost.h"

// The real modal host: application-modal dialogs over the window VLModalHost::dialogParent()
// names, kept above it when it stays on top.
class VLWidgetModalHost final : public VLModalHost
{
public:
    VLAlertAnswer runAlert(const VLAlertRequest &request) override;
    int runDialog(QDialog *dialog, const QString &dialogClass) override;
    void terminateApplication() override;
};
