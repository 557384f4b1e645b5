/*
 * Builds the home window's top band from its form: it paints the band in the accent colour with
 * white texts, fills in the user's name and the tab labels, and wires each button to the delegate
 * or, for help, to the shared help window. The two tab marks show which tab is chosen.
 * moveSelectorImageViewToButton sets them, viewDidLoad first hides both, and each tab action calls
 * it before telling the delegate. Every accessor returns null until viewDidLoad has built the
 * form.
 */
#include "VLHomeTitlebarAccessoryViewController.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLHomeTitlebarAccessoryViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Formats the colour's 0–255 channels as a style-sheet rgba() value. For example, red 255, green
// 0, blue 0, alpha 255 gives "rgba(255, 0, 0, 255)".
QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Changes only the WindowText role, which a QLabel draws its text in, and keeps the label's other
// palette roles.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

VLHomeTitlebarAccessoryViewController::VLHomeTitlebarAccessoryViewController(QObject *parent)
    : VLBasicViewController(parent)
{
}

VLHomeTitlebarAccessoryViewController::~VLHomeTitlebarAccessoryViewController() = default;

void VLHomeTitlebarAccessoryViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLHomeTitlebarAccessoryViewController>();
    QWidget *band = view();
    m_ui->setupUi(band);
    // The object name lets the selector below match the band alone and not its child widgets.
    // WA_StyledBackground makes a plain QWidget paint a style-sheet background at all.
    band->setObjectName(QStringLiteral("homeTitlebarBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        QStringLiteral("#homeTitlebarBand { background-color: %1; }").arg(cssColor(VLPalette::accent())));
    // The focus mark in the highlight colour would not show on the band of that colour.
    VLKeyboardAccess::setFocusMarkColor(band, Qt::white);
    // The same attribute lets the two bare mark widgets paint their grey background.
    for (QWidget *mark : {m_ui->selectorImageViewLeft, m_ui->selectorImageViewRight}) {
        mark->setAttribute(Qt::WA_StyledBackground);
        mark->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(cssColor(VLUtils::colorForHexRGBA(0x888888FF))));
    }
    VLButtonStyle::setTitleColor(m_ui->myFileButton, Qt::white);
    VLButtonStyle::setTitleColor(m_ui->personalMemoryStoreButton, Qt::white);
    for (QLabel *text : {m_ui->myFileTextField, m_ui->personalMemoryStoreTextField, m_ui->userNameTextField}) {
        text->setTextFormat(Qt::PlainText);
        setTextColor(text, Qt::white);
    }
    // Falls back to the localized "Unknown" when there is no current user, no nickname, or an
    // empty one.
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    const QString name = user ? user->NickName().value_or(QString()) : QString();
    m_ui->userNameTextField->setText(name.isEmpty() ? localizedStringForKey(QStringLiteral("Unknown")) : name);
    m_ui->personalMemoryStoreTextField->setText(localizedStringForKey(QStringLiteral("PersonalMemory")));
    m_ui->myFileTextField->setText(localizedStringForKey(QStringLiteral("MyFIle")));
    m_ui->userSettingButton->setIcon(VLUtils::imageNamed(QStringLiteral("homeView_userSetting")));
    m_ui->userSettingButton->setToolTip(localizedStringForKey(QStringLiteral("UserSettingTip")));
    m_ui->helpButton->setIcon(VLUtils::imageNamed(QStringLiteral("homeView_help")));
    m_ui->helpButton->setToolTip(localizedStringForKey(QStringLiteral("HelpTip")));
    // The tab texts sit on their buttons, so a click on a text is a click on its tab.
    for (auto [button, text] : {std::pair{m_ui->myFileButton, m_ui->myFileTextField},
                                std::pair{m_ui->personalMemoryStoreButton, m_ui->personalMemoryStoreTextField}}) {
        // Each label moves into its button's own layout with 8-pixel side margins. Because the
        // label ignores the mouse, a press on it reaches the button beneath.
        auto *layout = new QHBoxLayout(button);
        layout->setContentsMargins(8, 0, 8, 0);
        text->setParent(button);
        text->setAlignment(Qt::AlignCenter);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(text);
        QFont font = text->font();
        font.setPointSize(14);
        text->setFont(font);
        // The width is at least 110, or the text width plus 16 for the two margins; for example, a
        // 120-pixel text gives 136.
        button->setMinimumWidth(qMax(110, text->sizeHint().width() + 16));
        // Gives the tab the same name as its visible label for assistive tools.
        button->setAccessibleName(text->text());
    }
    // Keeping their size while hidden stops the layout from closing up the gap when a mark hides.
    for (QWidget *mark : {m_ui->selectorImageViewLeft, m_ui->selectorImageViewRight}) {
        QSizePolicy policy = mark->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(policy);
    }
    // No tab is marked until a page is chosen.
    moveSelectorImageViewToButton(nullptr);

    // The lambdas pass the pressed button itself, so the action can mark that tab.
    connect(m_ui->myFileButton, &QPushButton::clicked, this, [this] { onMyFileButtonAction(m_ui->myFileButton); });
    connect(m_ui->personalMemoryStoreButton, &QPushButton::clicked, this,
            [this] { onPersonalMemoryStoreButtonAction(m_ui->personalMemoryStoreButton); });
    connect(m_ui->userSettingButton, &QPushButton::clicked, this,
            &VLHomeTitlebarAccessoryViewController::onUserSettingButtonAction);
    connect(m_ui->helpButton, &QPushButton::clicked, this, &VLHomeTitlebarAccessoryViewController::onHelpButtonAction);
}

void VLHomeTitlebarAccessoryViewController::moveSelectorImageViewToButton(QAbstractButton *button)
{
    // Called only for what view() does, with its result unused; the lines below dereference m_ui
    // without a check.
    view();
    const bool myFile = button && button == m_ui->myFileButton;
    const bool memory = button && button == m_ui->personalMemoryStoreButton;
    // Each mark keeps its place when hidden, so the tabs never move.
    m_ui->selectorImageViewRight->setVisible(myFile);
    m_ui->selectorImageViewLeft->setVisible(memory);
}

void VLHomeTitlebarAccessoryViewController::onMyFileButtonAction(QAbstractButton *button)
{
    // The mark moves first, so it is in place even when no delegate is set.
    moveSelectorImageViewToButton(button);
    if (m_delegate)
        m_delegate->homeTitlebarAccessoryViewControllerDidTapMyFileButton(this);
}

void VLHomeTitlebarAccessoryViewController::onPersonalMemoryStoreButtonAction(QAbstractButton *button)
{
    moveSelectorImageViewToButton(button);
    if (m_delegate)
        m_delegate->homeTitlebarAccessoryViewControllerDidTapPersonalMemoryStoreButton(this);
}

void VLHomeTitlebarAccessoryViewController::onUserSettingButtonAction()
{
    if (m_delegate)
        m_delegate->homeTitlebarAccessoryViewControllerDidTapUserSettingButton(this);
}

void VLHomeTitlebarAccessoryViewController::onHelpButtonAction()
{
    // Help goes through no delegate and opens the shared help window only when one exists.
    if (VLHelpCenterWindowController *help = VLHelpCenterWindowController::sharedWindowController())
        help->showWindow();
}

QPushButton *VLHomeTitlebarAccessoryViewController::myFileButton() const
{
    // Null before viewDidLoad, so a caller such as the home window gets null rather than a crash.
    return m_ui ? m_ui->myFileButton : nullptr;
}
QPushButton *VLHomeTitlebarAccessoryViewController::personalMemoryStoreButton() const
{
    return m_ui ? m_ui->personalMemoryStoreButton : nullptr;
}
QPushButton *VLHomeTitlebarAccessoryViewController::userSettingButton() const
{
    return m_ui ? m_ui->userSettingButton : nullptr;
}
QPushButton *VLHomeTitlebarAccessoryViewController::helpButton() const
{
    return m_ui ? m_ui->helpButton : nullptr;
}
QWidget *VLHomeTitlebarAccessoryViewController::userView() const
{
    return m_ui ? m_ui->userView : nullptr;
}
QLabel *VLHomeTitlebarAccessoryViewController::userNameTextField() const
{
    return m_ui ? m_ui->userNameTextField : nullptr;
}
QLabel *VLHomeTitlebarAccessoryViewController::myFileTextField() const
{
    return m_ui ? m_ui->myFileTextField : nullptr;
}
QLabel *VLHomeTitlebarAccessoryViewController::personalMemoryStoreTextField() const
{
    return m_ui ? m_ui->personalMemoryStoreTextField : nullptr;
}
QWidget *VLHomeTitlebarAccessoryViewController::selectorImageViewLeft() const
{
    return m_ui ? m_ui->selectorImageViewLeft : nullptr;
}
QWidget *VLHomeTitlebarAccessoryViewController::selectorImageViewRight() const
{
    return m_ui ? m_ui->selectorImageViewRight : nullptr;
}
