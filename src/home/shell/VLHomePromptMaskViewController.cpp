#include "VLHomePromptMaskViewController.h"

#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLHomePromptMaskViewController.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The guide images are drawn for this size; the controls sit where the images show them.
constexpr QSize guideSize(960, 600);
constexpr int controlsTop = 540;

struct RunState
{
    bool used = false;
    QPointer<VLHomePromptMaskViewController> mask;
};

RunState &runState()
{
    static RunState state;
    return state;
}

} // namespace

VLHomePromptMaskViewController::VLHomePromptMaskViewController(QObject *parent) : VLBasicViewController(parent) {}

VLHomePromptMaskViewController::~VLHomePromptMaskViewController() = default;

void VLHomePromptMaskViewController::showPromptInView(QWidget *view)
{
    RunState &state = runState();
    if (std::exchange(state.used, true))
        return;
    // It goes with the view it covers, never after the application's windows.
    state.mask = new VLHomePromptMaskViewController(view);
    state.mask->showInView(view);
}

VLHomePromptMaskViewController *VLHomePromptMaskViewController::sharedMask()
{
    return runState().mask.data();
}

void VLHomePromptMaskViewController::resetForTesting()
{
    RunState &state = runState();
    delete state.mask.data();
    state = {};
}

void VLHomePromptMaskViewController::showInView(QWidget *host)
{
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    if (!host || (setting && setting->needNotAppGuidePage()))
        return;
    QWidget *mask = view();
    mask->setParent(host);
    mask->setGeometry(host->rect());
    host->installEventFilter(this);
    // What the veil covers takes neither the focus nor, so, keys while the guide shows: a
    // focus that the keyboard or the code moves there (Tab past the guide's last button) comes
    // back to "Got it". The veil takes the pointer's presses itself.
    m_covered = host;
    qApp->installEventFilter(this);
    mask->show();
    mask->raise();
    m_ui->confirmButton->setFocus(Qt::OtherFocusReason);
}

bool VLHomePromptMaskViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_covered && isViewLoaded() && view()->isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (widget && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
            && m_covered->isAncestorOf(widget) && !view()->isAncestorOf(widget)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_ui && isViewLoaded() && view()->isVisible())
                        m_ui->confirmButton->setFocus(Qt::TabFocusReason);
                },
                Qt::QueuedConnection);
        }
    }
    // Pinned to the covered view's edges.
    if (event->type() == QEvent::Resize && isViewLoaded() && view()->parentWidget() == watched)
        view()->setGeometry(view()->parentWidget()->rect());
    return VLBasicViewController::eventFilter(watched, event);
}

void VLHomePromptMaskViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLHomePromptMaskViewController>();
    QWidget *mask = view();
    m_ui->setupUi(mask);
    mask->setObjectName(QStringLiteral("homePromptMask"));
    mask->setAttribute(Qt::WA_StyledBackground);
    const QColor veil = VLUtils::colorForHexRGB(0x000000, 0.45);
    mask->setStyleSheet(QStringLiteral("#homePromptMask { background-color: rgba(0, 0, 0, %1); }").arg(veil.alpha()));

    const bool chinese = mainDataModel()->systemLanguage() == 1;
    m_maskImageNames = chinese
        ? QStringList{QStringLiteral("historyView_manDeselectedMask"), QStringLiteral("historyView_manSelectedMask")}
        : QStringList{QStringLiteral("historyView_deselectedMask_en"), QStringLiteral("historyView_selectedMask_en")};
    m_maskImageList.clear();
    for (const QString &name : std::as_const(m_maskImageNames))
        m_maskImageList.append(VLUtils::imageNamed(name));
    m_ui->confirmButton->setIcon(VLUtils::imageNamed(chinese ? QStringLiteral("historyView_manHadRead_normal")
                                                             : QStringLiteral("historyView_hadRead_normal_en")));
    m_ui->confirmButton->setIconSize(QSize(160, 44));
    m_ui->confirmButton->setFixedSize(160, 44);
    m_ui->confirmButton->setToolTip(localizedStringForKey(QStringLiteral("GuideConfirmTip")));
    m_ui->needNotPromptAgainButton->setToolTip(localizedStringForKey(QStringLiteral("GuideNeedNotPromptAgainTip")));
    m_needNotPromptAgainButtonLeft = chinese ? 102 : 75;
    m_ui->imageView->setFixedSize(guideSize);
    placeControls();

    connect(m_ui->confirmButton, &QPushButton::clicked, this, &VLHomePromptMaskViewController::onHadReadButtonAction);
    // Return and Escape close the guide as its button does, wherever the focus is on it; the
    // do-not-show-again mark is a check box to a screen reader, toggled by Space.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, mask);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &VLHomePromptMaskViewController::onHadReadButtonAction);
    }
    m_ui->needNotPromptAgainButton->setCheckable(true);
    mask->setFocusPolicy(Qt::NoFocus);
    connect(m_ui->needNotPromptAgainButton, &QPushButton::clicked, this,
            &VLHomePromptMaskViewController::onNeedNotPromptAgainButtonAction);

    m_selected = false;
    updateDisplay();
}

void VLHomePromptMaskViewController::placeControls()
{
    // The do-not-show-again button covers the box and its words drawn in the image.
    m_ui->needNotPromptAgainButton->setGeometry(m_needNotPromptAgainButtonLeft, controlsTop, 200, 28);
    m_ui->confirmButton->move((guideSize.width() - m_ui->confirmButton->width()) / 2, controlsTop - 64);
}

void VLHomePromptMaskViewController::updateDisplay()
{
    if (!m_ui)
        return;
    const QIcon &image = m_maskImageList.value(displayedImageIndex());
    m_ui->imageView->setPixmap(image.pixmap(guideSize));
}

void VLHomePromptMaskViewController::onNeedNotPromptAgainButtonAction()
{
    m_selected = !m_selected;
    const QSignalBlocker blocker(m_ui->needNotPromptAgainButton);
    m_ui->needNotPromptAgainButton->setChecked(m_selected);
    updateDisplay();
}

void VLHomePromptMaskViewController::onHadReadButtonAction()
{
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
        setting->setNeedNotAppGuidePage(m_selected);
    if (isViewLoaded()) {
        QWidget *host = view()->parentWidget();
        if (host)
            host->removeEventFilter(this);
        // Let go before the hide, so the focus moves on to what the veil covered.
        qApp->removeEventFilter(this);
        m_covered = nullptr;
        view()->hide();
        view()->setParent(nullptr);
    }
}

QLabel *VLHomePromptMaskViewController::imageView() const
{
    return m_ui ? m_ui->imageView : nullptr;
}
QPushButton *VLHomePromptMaskViewController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLHomePromptMaskViewController::needNotPromptAgainButton() const
{
    return m_ui ? m_ui->needNotPromptAgainButton : nullptr;
}
