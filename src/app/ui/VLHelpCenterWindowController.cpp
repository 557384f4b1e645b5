/*
 * Builds the help window from its designer form when it loads, fills in the texts and one picture
 * per topic for the interface language, and switches the shown picture as the five topic buttons
 * are clicked. m_buttonArray and m_imageArray share topic order, so a button's index in its list
 * is both its topic and its picture index. The shown topic is kept across language changes. The
 * chosen button carries a dynamic property, which isButtonChosen reads back.
 */
#include "VLHelpCenterWindowController.h"
#include "app/ui/VLPalette.h"

#include "VLButtonStyle.h"
#include "app/services/VLWebSiteService.h"
#include "ui_VLHelpCenterWindowController.h"

#include <QApplication>
#include <QPointer>

namespace {
constexpr QSize topicImageSize(720, 400);
const char *const chosenProperty = "vlChosen";
} // namespace

VLHelpCenterWindowController::VLHelpCenterWindowController(QObject *parent) : VLBasicWindowController(parent) {}

VLHelpCenterWindowController::~VLHelpCenterWindowController() = default;

VLHelpCenterWindowController *VLHelpCenterWindowController::sharedWindowController()
{
    // QPointer becomes null if the instance is deleted, so the next call makes a fresh one
    // parented to the application object.
    static QPointer<VLHelpCenterWindowController> shared;
    if (!shared)
        shared = new VLHelpCenterWindowController(QCoreApplication::instance());
    return shared.data();
}

QPushButton *VLHelpCenterWindowController::moreButton() const
{
    return m_ui ? m_ui->moreButton : nullptr;
}

QLabel *VLHelpCenterWindowController::backGroundImageView() const
{
    return m_ui ? m_ui->backGroundImageView : nullptr;
}

bool VLHelpCenterWindowController::isButtonChosen(const QPushButton *button)
{
    return button && button->property(chosenProperty).toBool();
}

void VLHelpCenterWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLHelpCenterWindowController>();
    m_ui->setupUi(shown);
    QPalette white = shown->palette();
    white.setColor(QPalette::Window, Qt::white);
    shown->setPalette(white);
    shown->setAutoFillBackground(true);

    // This order must match the Topic enum and the pictures in settingLocalization, because a
    // button's list index is its topic.
    m_buttonArray = {m_ui->viewControlButton, m_ui->doubleTranslateButton, m_ui->myFileButton, m_ui->dragButton,
                     m_ui->selfMemoryButton};
    settingLocalization();
    // The buttons take their width from their texts, so the longer English titles need no
    // frame adjustments.
    for (QPushButton *button : std::as_const(m_buttonArray)) {
        VLButtonStyle::setTitleColor(button, VLPalette::secondaryText(), 16);
        connect(button, &QPushButton::clicked, this, [this, button] { buttonsAction(button); });
    }
    connect(m_ui->moreButton, &QPushButton::clicked, this, &VLHelpCenterWindowController::moreButtonAction);
    setEscapeClosesWindow();
    m_ui->moreButton->hide();
}

void VLHelpCenterWindowController::settingLocalization()
{
    if (!m_ui)
        return;
    window()->setWindowTitle(localizedStringForKey(QStringLiteral("Title")));
    m_ui->viewControlButton->setText(localizedStringForKey(QStringLiteral("viewControlButtonTitle")));
    m_ui->doubleTranslateButton->setText(localizedStringForKey(QStringLiteral("doubleTranslateButtonTitle")));
    m_ui->myFileButton->setText(localizedStringForKey(QStringLiteral("myfileButtonTitle")));
    m_ui->dragButton->setText(localizedStringForKey(QStringLiteral("dragButtonTitle")));
    m_ui->selfMemoryButton->setText(localizedStringForKey(QStringLiteral("selfMemoryButtonTitle")));
    m_ui->moreButton->setText(localizedStringForKey(QStringLiteral("moreButtonTitle")));
    m_imageArray = {localizedImageForKey(QStringLiteral("viewcontrol")),
                    localizedImageForKey(QStringLiteral("bilingualmode")),
                    localizedImageForKey(QStringLiteral("fileEdit")),
                    localizedImageForKey(QStringLiteral("dragTranslate")),
                    localizedImageForKey(QStringLiteral("selfMemory"))};
    // Redraws the current topic so that a language change swaps its picture in place; on the first
    // call m_shownTopic is ViewControl.
    showTopicImage(m_shownTopic);
}

void VLHelpCenterWindowController::showTopicImage(int topic)
{
    m_shownTopic = topic;
    // QList::value returns a null icon for an index out of range, which clears the pixmap rather
    // than failing.
    const QIcon image = m_imageArray.value(topic);
    m_ui->backGroundImageView->setPixmap(image.isNull() ? QPixmap() : image.pixmap(topicImageSize));
}

void VLHelpCenterWindowController::buttonsAction(QPushButton *sender)
{
    const int position = int(m_buttonArray.indexOf(sender));
    if (position < 0)
        return;
    // The more link shows only under the personal-memory topic, and it is updated even when the
    // topic does not change.
    m_ui->moreButton->setVisible(position == SelfMemory);
    // Clicking the shown topic again leaves the picture and the marks as they are; at start
    // ViewControl counts as shown, so clicking it first marks nothing.
    if (position == m_shownTopic)
        return;
    showTopicImage(position);
    setButtonAlterImage(sender);
}

void VLHelpCenterWindowController::setButtonAlterImage(QPushButton *button)
{
    for (QPushButton *topicButton : std::as_const(m_buttonArray)) {
        const bool chosen = topicButton == button;
        // Every button is given the property, so exactly one carries the mark and the rest are
        // cleared.
        topicButton->setProperty(chosenProperty, chosen);
        VLButtonStyle::setBackgroundImage(topicButton, chosen ? QStringLiteral("helpWindow_chosed") : QString());
    }
}

void VLHelpCenterWindowController::moreButtonAction()
{
    VLWebSiteService::sharedService()->openWebSiteForHelpCenter();
}
