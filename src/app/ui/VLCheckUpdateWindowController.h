#pragma once

#include "VLBasicWindowController.h"

#include <memory>

class QDialog;

namespace Ui {
class VLCheckUpdateWindowController;
}

// The notice that a newer version exists, run modally before the login window.
class VLCheckUpdateWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLCheckUpdateWindowController)
public:
    explicit VLCheckUpdateWindowController(QObject *parent = nullptr);
    ~VLCheckUpdateWindowController() override;

    // Runs the notice through the modal host until it ends.
    int runModal();

    // Ends the modal run.
    void onCloseAction();
    // Opens the update download page and ends the modal run.
    void downAction();

    QString titleText() const;
    QString contentText() const;

protected:
    QWidget *createWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *dialog();

    std::unique_ptr<Ui::VLCheckUpdateWindowController> m_ui;
};
