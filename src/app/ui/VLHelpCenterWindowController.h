#pragma once

#include "VLBasicWindowController.h"

#include <QIcon>
#include <QList>
#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class VLHelpCenterWindowController;
}

// The help window: five topics, each a picture of the interface language, and a link to the
// help site under the personal-memory topic.
class VLHelpCenterWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLHelpCenterWindowController)
public:
    explicit VLHelpCenterWindowController(QObject *parent = nullptr);
    ~VLHelpCenterWindowController() override;

    // The instance of the home window's title bar, made on first use.
    static VLHelpCenterWindowController *sharedWindowController();

    // Topic positions, in the order of the buttons and pictures.
    enum Topic { ViewControl = 0, DoubleTranslate = 1, MyFile = 2, Drag = 3, SelfMemory = 4 };

    // Shows the topic of that button; the topic already shown changes nothing.
    void buttonsAction(QPushButton *sender);
    void moreButtonAction();
    // Texts and pictures of the current interface language.
    void settingLocalization();
    void setButtonAlterImage(QPushButton *button);

    // The five topic buttons in topic order (empty until the window is loaded).
    const QList<QPushButton *> &buttonArray() const { return m_buttonArray; }
    QPushButton *moreButton() const;
    QLabel *backGroundImageView() const;
    int shownTopic() const { return m_shownTopic; }
    // Whether the button carries the chosen mark.
    static bool isButtonChosen(const QPushButton *button);

protected:
    void windowDidLoad() override;

private:
    void showTopicImage(int topic);

    std::unique_ptr<Ui::VLHelpCenterWindowController> m_ui;
    QList<QPushButton *> m_buttonArray;
    QList<QIcon> m_imageArray;
    int m_shownTopic = ViewControl;
};
