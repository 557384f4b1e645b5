#include "VLDragImageView.h"

#include "VLDesktopView.h"
#include "VLWidgetCanvas.h"
#include "VLWindowSystem.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLLogging.h"
#include "app/util/VLStringUtils.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

VLDragImageView::VLDragImageView(const QRectF &frame, QObject *parent) : VLCanvasLayer(frame, parent)
{
    enableDragged();
}

VLMainDataModel *VLDragImageView::mainDataModel() const
{
    return VLMainDataModel::shareModel();
}

void VLDragImageView::setImage(const QPixmap &image)
{
    m_image = image;
    display();
}

QStringList VLDragImageView::localFilePaths(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // A remote address, or a local one without a path, is no file of this machine.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

void VLDragImageView::paint(QPainter &painter)
{
    if (m_image.isNull())
        return;
    painter.drawPixmap(bounds(), m_image, QRectF(m_image.rect()));
}

bool VLDragImageView::containsPoint(const QPointF &local) const
{
    const QPointF d = local - centerPoint();
    const double radius = std::min(bounds().width(), bounds().height()) / 2;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}

QWidget *VLDragImageView::hostWindow() const
{
    return canvas() ? canvas()->window() : nullptr;
}

void VLDragImageView::mouseEntered(const VLPointerEvent &)
{
    if (m_delegate)
        m_delegate->dragImageViewMouseEntered(this);
}

void VLDragImageView::mouseExited(const VLPointerEvent &)
{
    if (m_delegate)
        m_delegate->dragImageViewMouseExited(this);
}

void VLDragImageView::mouseMoved(const VLPointerEvent &)
{
    if (m_delegate)
        m_delegate->dragImageViewMouseMoved(this);
}

void VLDragImageView::showMenu()
{
    if (!m_menu || m_menu->isEmpty() || !canvas())
        return;
    m_menu->popup(canvas()->mapToGlobal(frame().center().toPoint()));
    // The keyboard starts on the first item, as a Down key puts it there: highlighted, its
    // submenu closed (setActiveAction() would open it and send the keys into it). Right or
    // Return opens it.
    if (!m_menu->actions().isEmpty() && m_menu->isVisible() && !m_menu->activeAction()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(m_menu, &down);
    }
}

QList<VLAccessibleElement> VLDragImageView::accessibleElements() const
{
    return {{localizedStringForKey(QStringLiteral("DropDocumentsHere")), QAccessible::Button, bounds()}};
}

void VLDragImageView::mouseDown(const VLPointerEvent &event)
{
    if (event.button == Qt::RightButton) {
        if (m_menu && !m_menu->isEmpty())
            m_menu->popup(event.global.toPoint());
        return;
    }
    if (event.button != Qt::LeftButton)
        return;
    QWidget *window = hostWindow();
    m_pressed = true;
    m_systemMove = false;
    m_lastLocation = window ? event.global.toPoint() - window->pos() : QPoint();
}

void VLDragImageView::mouseDragged(const VLPointerEvent &event)
{
    QWidget *window = hostWindow();
    if (!m_pressed || !window)
        return;
    if (m_systemMove)
        return;
    // Where the window system places windows itself (XWayland, Wayland), a window moved by
    // coordinates stays where it is: the system's own move follows the pointer instead.
    if (!VLWindowSystem::clientPlacesWindows()) {
        if (QWindow *handle = window->windowHandle(); handle && handle->startSystemMove()) {
            m_systemMove = true;
            return;
        }
    }
    QPoint origin = event.global.toPoint() - m_lastLocation;
    // The title of a window may not pass the top of the screen; the other sides are free.
    QScreen *screen = QGuiApplication::screenAt(event.global.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && origin.y() < screen->geometry().top())
        origin.setY(screen->geometry().top());
    window->move(origin);
}

void VLDragImageView::mouseUp(const VLPointerEvent &)
{
    m_pressed = false;
    m_systemMove = false;
    VLDesktopView::dockWindow(hostWindow());
}

bool VLDragImageView::draggingEntered(QDragEnterEvent *event)
{
    if (localFilePaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void VLDragImageView::dropped(QDropEvent *event)
{
    const QStringList paths = localFilePaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    qCInfo(vlAppLog) << "performDragOperation";
    if (event->source() != canvas())
        qCInfo(vlAppLog) << "ready to modify";
    if (QWidget *window = hostWindow()) {
        window->raise();
        window->activateWindow();
    }
    // The alert and the hand-over wait until the drop has returned to the window system.
    VLModalHost::runLater(this, [this, paths] { handleDroppedPaths(paths); });
}

void VLDragImageView::handleDroppedPaths(const QStringList &paths)
{
    fileList.clear();
    paraList.clear();
    for (const QString &path : paths) {
        if (!VLUtils::judgeDocFileSuffix(path) && !VLUtils::judgePDFFileSuffix(path)) {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("WrongFarmate")),
                                       QStringLiteral("WrongFarmate"));
            return;
        }
    }
    if (m_delegate)
        m_delegate->dragImageViewDidSelectFileUrlList(this, paths, 1, false);
}
