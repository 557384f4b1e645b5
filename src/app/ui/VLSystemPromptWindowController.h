#pragma once

#include "VLBasicWindowController.h"

#include <memory>

namespace Ui {
class VLSystemPromptWindowController;
}

// The server-maintenance prompt. The newest one is kept: a prompt it replaces stays up until
// the user closes it, and then goes.
class VLSystemPromptWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLSystemPromptWindowController)
public:
    explicit VLSystemPromptWindowController(QObject *parent = nullptr);
    ~VLSystemPromptWindowController() override;

    static VLSystemPromptWindowController *showPrompt();
    static VLSystemPromptWindowController *currentPrompt();

    void updateLocalizationString();
    void openWeb();
    void exitApplication();

Q_SIGNALS:
    // The user closed the prompt (its button or its title bar); not sent when a newer prompt
    // replaces it.
    void promptClosed();

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::VLSystemPromptWindowController> m_ui;
    bool m_replaced = false;
};
