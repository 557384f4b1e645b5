/*
 * Covers a view with a child widget that draws a twelve-spoke spinner and a status text, and
 * swallows input aimed at the view or its descendants. Covering installs a filter on the view for
 * resizes and new children, a filter on the application for input, and an 80 ms spin timer. A
 * non-spontaneous hide stops the timer and removes the application filter. An overlay is found
 * again as its view's direct child, and a process-wide list of weak pointers lets dismiss reach
 * them all.
 */
#include "ProgressOverlay.h"

#include <QApplication>
#include <QEvent>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <cmath>
#include <numbers>

namespace {

// Every overlay made, for dismiss(); a deleted view takes its overlay with it.
QList<QPointer<ProgressOverlay>> &allOverlays()
{
    // Entries are QPointers, which turn null when their overlay is deleted along with its view.
    static QList<QPointer<ProgressOverlay>> overlays;
    return overlays;
}

constexpr int spokeCount = 12;

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

} // namespace

ProgressOverlay::ProgressOverlay(QWidget *view) : QWidget(view)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

ProgressOverlay *ProgressOverlay::overlayForView(const QWidget *view)
{
    // Only direct children are searched, so an overlay covering an inner child is never taken for
    // this view's own.
    return view ? view->findChild<ProgressOverlay *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ProgressOverlay *ProgressOverlay::overlayMadeForView(QWidget *view)
{
    if (ProgressOverlay *overlay = overlayForView(view))
        return overlay;
    QList<QPointer<ProgressOverlay>> &overlays = allOverlays();
    // Null entries for deleted overlays are dropped before adding, so the list does not keep
    // growing.
    overlays.removeAll(QPointer<ProgressOverlay>());
    auto *overlay = new ProgressOverlay(view);
    overlays.append(overlay);
    return overlay;
}

ProgressOverlay *ProgressOverlay::showWaitingHUDFromView(QWidget *view, const QString &localizedKey)
{
    if (!view)
        return nullptr;
    ProgressOverlay *overlay = overlayMadeForView(view);
    overlay->cover(overlay->localizedStringForKey(localizedKey));
    return overlay;
}

ProgressOverlay *ProgressOverlay::showWaitingHUDFromView(QWidget *view)
{
    return showWaitingHUDFromView(view, QStringLiteral("HUD_waiting"));
}

void ProgressOverlay::dismissFromView(QWidget *view)
{
    if (ProgressOverlay *overlay = overlayForView(view))
        overlay->uncover();
}

void ProgressOverlay::dismiss()
{
    // Iterates a copy of the list; null entries are skipped.
    const QList<QPointer<ProgressOverlay>> overlays = allOverlays();
    for (const QPointer<ProgressOverlay> &overlay : overlays) {
        if (overlay)
            overlay->uncover();
    }
}

void ProgressOverlay::cover(const QString &text)
{
    QWidget *view = parentWidget();
    // Watching the view lets the overlay follow resizes and stay above children added later.
    view->installEventFilter(this);
    m_statusText = text;
    setGeometry(view->rect());
    // The flag keeps repeated covers from installing the application filter more than once.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    // A running timer is left alone, so covering again does not restart the spin; 12 steps at 80
    // ms make one turn in 0.96 s.
    if (!m_spinTimer.isActive())
        m_spinTimer.start(80, this);
    show();
    raise();
    update();
}

void ProgressOverlay::uncover()
{
    hide();
}

void ProgressOverlay::hideEvent(QHideEvent *event)
{
    // Also reached when the covered view is hidden: nothing stays blocked behind a hidden overlay.
    if (!event->spontaneous() && isHidden()) {
        // Runs only when the overlay itself was hidden by the program; a spontaneous hide from the
        // window system keeps the timer and filter.
        m_spinTimer.stop();
        if (m_filtering) {
            qApp->removeEventFilter(this);
            m_filtering = false;
        }
    }
    QWidget::hideEvent(event);
}

bool ProgressOverlay::blocks(QObject *target) const
{
    auto *widget = qobject_cast<QWidget *>(target);
    QWidget *view = parentWidget();
    // The overlay itself and anything inside it pass, as does any non-widget; only the view and
    // its descendants are blocked, so other windows still take input.
    if (!widget || !view || widget == this || isAncestorOf(widget))
        return false;
    return widget == view || view->isAncestorOf(widget);
}

bool ProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false so the view still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) {
        // A newly added child would be stacked above the overlay; raising keeps the overlay on
        // top.
        raise();
        return false;
    }
    // The application-wide filter sees every object's events; blocks() narrows it to this view,
    // and returning true stops delivery.
    if (isVisible() && isInputEvent(event->type()) && blocks(watched)) {
        event->accept();
        return true;
    }
    return false;
}

void ProgressOverlay::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_spinTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Wraps from 11 back to 0.
    m_spinStep = (m_spinStep + 1) % spokeCount;
    update();
}

void ProgressOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(255, 255, 255, 110));

    const QFontMetrics metrics(font());
    const int textWidth = m_statusText.isEmpty() ? 0 : metrics.horizontalAdvance(m_statusText);
    // The text width plus 32, at least 120, capped at the widget width less 16 but never below
    // 120. For example, a 300 px text in a 250 px widget gives min(332, 234) = 234.
    const int boxWidth = std::min(std::max(120, textWidth + 32), std::max(120, width() - 16));
    const int boxHeight = m_statusText.isEmpty() ? 96 : 112;
    const QRectF box((width() - boxWidth) / 2.0, (height() - boxHeight) / 2.0, boxWidth, boxHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 10, 10);
    painter.fillPath(rounded, QColor(0, 0, 0, 170));

    // The spinner sits 44 px below the box top, and the text row starts at 72.
    const QPointF centre(box.center().x(), box.top() + 44);
    for (int i = 0; i < spokeCount; ++i) {
        const double angle = 2 * std::numbers::pi * i / spokeCount;
        // The spoke at the current step has age 0 and full alpha. At step 3, spoke 2 has age 11
        // and alpha 0.25 + 0.75·1/12 = 0.3125.
        const int age = (i - m_spinStep + spokeCount) % spokeCount;
        QColor colour(Qt::white);
        colour.setAlphaF(0.25 + 0.75 * (spokeCount - age) / spokeCount);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Each spoke runs from radius 9 to radius 18 around the centre.
        painter.drawLine(centre + direction * 9, centre + direction * 18);
    }
    if (!m_statusText.isEmpty()) {
        painter.setPen(Qt::white);
        const QRectF textRect(box.left() + 8, box.top() + 72, box.width() - 16, metrics.height() + 4);
        // Elided on the right to fit the box less 8 px on each side.
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(m_statusText, Qt::ElideRight, int(textRect.width())));
    }
}
