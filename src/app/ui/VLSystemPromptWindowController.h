#pragma once

#include "VLBasicWindowController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class VLSystemPromptWindowController;
}

// The server-maintenance prompt, one at a time: while it is shown, a further one brings it
// forward. A closed prompt is destroyed.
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
    // The user closed the prompt (its button, Escape or its title bar).
    void promptClosed();

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::VLSystemPromptWindowController> m_ui;
    // The window that was active when the prompt opened.
    QPointer<QWidget> m_returnTo;
};
