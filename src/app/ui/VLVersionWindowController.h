#pragma once

#include "VLBasicWindowController.h"

#include <memory>

namespace Ui {
class VLVersionWindowController;
}

// The version window: the application's icon, name, version and copyright, and a download
// button when a newer version is known.
class VLVersionWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLVersionWindowController)
public:
    explicit VLVersionWindowController(QObject *parent = nullptr);
    ~VLVersionWindowController() override;

    // A new window, replacing the one shown before.
    static VLVersionWindowController *showVersionWindow();
    static VLVersionWindowController *currentVersionWindow();

    // The name of the application icon among the images.
    static QString bundleIconFile() { return QStringLiteral("AppIcon"); }

    void downloadAction();

    QString appNameText() const;
    QString appVersionText() const;
    QString appCopyrightText() const;
    bool isDownloadButtonShown() const;

protected:
    void windowDidLoad() override;

private:
    std::unique_ptr<Ui::VLVersionWindowController> m_ui;
};
