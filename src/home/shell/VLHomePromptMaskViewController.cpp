#include "VLHomePromptMaskViewController.h"

#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLHomePromptMaskViewController.h"

#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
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

constexpr int calloutArrowLength = 56;
constexpr int calloutMaxWidth = 320;
constexpr int calloutPadding = 14;

QFont calloutFont()
{
    return VLTextFit::fontForDesignSize(15);
}

// Draws the callouts over the veil; they follow the window's layout at every paint.
class GuideCallouts final : public QWidget
{
public:
    GuideCallouts(VLHomePromptMaskViewController *mask, QWidget *parent) : QWidget(parent), m_mask(mask)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_mask)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(calloutFont());
        for (const VLHomePromptMaskViewController::Callout &callout : m_mask->callouts()) {
            QPen line(Qt::white, 2, Qt::DashLine);
            painter.setPen(line);
            painter.drawLine(callout.arrowStart, callout.arrowEnd);
            // The head, pointing along the arrow.
            const QLineF shaft(callout.arrowEnd, callout.arrowStart);
            QLineF left = shaft;
            left.setLength(10);
            left.setAngle(shaft.angle() + 25);
            QLineF right = shaft;
            right.setLength(10);
            right.setAngle(shaft.angle() - 25);
            QPainterPath head;
            head.moveTo(callout.arrowEnd);
            head.lineTo(left.p2());
            head.lineTo(right.p2());
            head.closeSubpath();
            painter.fillPath(head, Qt::white);
            painter.setPen(Qt::NoPen);
            painter.setBrush(VLPalette::accent());
            painter.drawRoundedRect(callout.box, 8, 8);
            painter.setPen(Qt::white);
            painter.drawText(callout.box.adjusted(calloutPadding, calloutPadding / 2, -calloutPadding,
                                                  -calloutPadding / 2),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, callout.text);
        }
    }

private:
    QPointer<VLHomePromptMaskViewController> m_mask;
};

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
    // Over the home window the guide covers the title band too: two of its callouts point
    // at the band's controls.
    if (auto *main = qobject_cast<QMainWindow *>(host->window()); main && main->centralWidget() == host)
        host = main;
    QWidget *mask = view();
    mask->setParent(host);
    pinToHost();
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
        pinToHost();
    // The controls the callouts point at may move with any layout of the window.
    if (event->type() == QEvent::LayoutRequest && m_callouts)
        m_callouts->update();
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
    m_callouts = new GuideCallouts(this, mask);
    m_callouts->setObjectName(QStringLiteral("guideCallouts"));
    m_callouts->setGeometry(mask->rect());
    m_callouts->stackUnder(m_ui->confirmButton);
    m_ui->imageView->stackUnder(m_callouts);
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

void VLHomePromptMaskViewController::pinToHost()
{
    // The callouts are drawn on a layer of their own, which must cover the whole veil: one left
    // at the guide's first size cuts off the callouts beyond it (the user button's, at the right).
    view()->setGeometry(view()->parentWidget()->rect());
    if (m_callouts)
        m_callouts->setGeometry(view()->rect());
}

void VLHomePromptMaskViewController::placeControls()
{
    // The do-not-show-again button covers the box and its words drawn in the image.
    m_ui->needNotPromptAgainButton->setGeometry(m_needNotPromptAgainButtonLeft, controlsTop, 200, 28);
    m_ui->confirmButton->move((guideSize.width() - m_ui->confirmButton->width()) / 2, controlsTop - 64);
}

QRect VLHomePromptMaskViewController::targetRect(const QList<QWidget *> &widgets)
{
    QRect united;
    for (QWidget *widget : widgets) {
        if (widget && widget->isVisible() && !widget->rect().isEmpty())
            united |= QRect(widget->mapTo(view()->window(), QPoint()), widget->size());
    }
    if (united.isEmpty())
        return {};
    return united.translated(-view()->mapTo(view()->window(), QPoint()));
}

QList<VLHomePromptMaskViewController::Callout> VLHomePromptMaskViewController::callouts()
{
    QList<Callout> out;
    if (!isViewLoaded() || !view()->parentWidget())
        return out;
    QWidget *window = view()->window();
    const auto find = [window](const char *name) { return window->findChild<QWidget *>(QLatin1String(name)); };
    QWidget *band = find("homeTitlebarBand");
    const auto inBand = [band](const char *name) {
        return band ? band->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    };
    const QRect room = view()->rect().adjusted(12, 12, -12, -12);
    const QFontMetrics metrics(calloutFont());
    const auto boxFor = [&](const QString &text) {
        const QRect words =
            metrics.boundingRect(QRect(0, 0, calloutMaxWidth - 2 * calloutPadding, 1000), Qt::TextWordWrap, text);
        return QRect(0, 0, words.width() + 2 * calloutPadding + 1, words.height() + calloutPadding + 1);
    };
    const auto keepInside = [&room](QRect box) {
        box.moveLeft(std::clamp(box.left(), room.left(), std::max(room.left(), room.right() - box.width())));
        box.moveTop(std::clamp(box.top(), room.top(), std::max(room.top(), room.bottom() - box.height())));
        return box;
    };
    // A control in the band: the box below it, the arrow up into its lower edge.
    const auto below = [&](const QString &text, const QRect &target) {
        QRect box = boxFor(text);
        box.moveCenter(QPoint(target.center().x(), 0));
        box.moveTop(target.bottom() + calloutArrowLength);
        box = keepInside(box);
        const int x = std::clamp(target.center().x(), box.left() + 12, box.right() - 12);
        out.append({text, target, box, QPoint(x, box.top()), QPoint(target.center().x(), target.bottom() - 2)});
    };
    if (const QRect tabs = targetRect({inBand("myFileButton"), inBand("myFileTextField"),
                                       inBand("personalMemoryStoreButton"), inBand("personalMemoryStoreTextField")});
        !tabs.isEmpty())
        below(localizedStringForKey(QStringLiteral("GuideTabs")), tabs);
    if (const QRect user = targetRect({inBand("userSettingButton")}); !user.isEmpty())
        below(localizedStringForKey(QStringLiteral("GuideUser")), user);
    // The project list: the box to its right, the arrow into its right edge.
    if (const QRect projects = targetRect({find("VLHistoryRecordViewController")}); !projects.isEmpty()) {
        const QString text = localizedStringForKey(QStringLiteral("GuideProjects"));
        QRect box = boxFor(text);
        box.moveLeft(projects.right() + calloutArrowLength);
        box.moveTop(projects.top() + projects.height() / 3 - box.height() / 2);
        box = keepInside(box);
        const int y = std::clamp(box.center().y(), projects.top() + 4, projects.bottom() - 4);
        out.append({text, projects, box, QPoint(box.left(), std::clamp(y, box.top(), box.bottom())),
                    QPoint(projects.right() - 2, y)});
    }
    return out;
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
