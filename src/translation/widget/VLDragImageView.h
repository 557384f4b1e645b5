#pragma once

#include "VLCanvasLayer.h"

#include "app/l10n/VLLocalizable.h"

#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QMimeData;
class VLDragImageView;
class VLMainDataModel;

class VLDragImageViewDelegate
{
public:
    virtual ~VLDragImageViewDelegate() = default;
    virtual void dragImageViewMouseEntered(VLDragImageView *view) = 0;
    virtual void dragImageViewMouseExited(VLDragImageView *view) = 0;
    // The pointer moved over the disc.
    virtual void dragImageViewMouseMoved(VLDragImageView *) {}
    // Documents were dropped; the disc always sends type 1 and false.
    virtual void dragImageViewDidSelectFileUrlList(VLDragImageView *view, const QStringList &paths, qint32 type,
                                                   bool isConvertOnly) = 0;
};

// The drop disc in the widget's centre: takes drops of local files, and is the handle by
// which the user moves the window (docking it when released, where the client places its
// window; elsewhere through the window system's own move). The disc is round: the corners
// of its square belong to the ring beneath.
class VLDragImageView : public VLCanvasLayer, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLDragImageView)
public:
    explicit VLDragImageView(const QRectF &frame = QRectF(), QObject *parent = nullptr);

    VLDragImageViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLDragImageViewDelegate *delegate) { m_delegate = delegate; }
    bool enableUserInteraction() const { return m_enableUserInteraction; }
    void setEnableUserInteraction(bool enable) { m_enableUserInteraction = enable; }
    // The pointer's offset inside the window at the last press.
    QPoint lastLocation() const { return m_lastLocation; }
    VLMainDataModel *mainDataModel() const;

    // The secondary-click menu; not owned.
    QMenu *menu() const { return m_menu; }
    void setMenu(QMenu *menu) { m_menu = menu; }
    // The image drawn on the disc; none by default.
    void setImage(const QPixmap &image);

    void enableDragged() { m_dragEnabled = true; }
    void disableDragged() { m_dragEnabled = false; }
    bool isEnableDragged() const { return m_dragEnabled; }

    // Local paths of a drag, in its order; empty unless every item is a local file.
    static QStringList localFilePaths(const QMimeData *data);

    // Checks the suffixes, alerts "WrongFarmate" at the first unsupported one, else tells the
    // delegate. Run from the event loop, never from a drop handler.
    void handleDroppedPaths(const QStringList &paths);

    // What the last drop emptied; nothing reads them.
    QStringList fileList;
    QStringList paraList;

    void paint(QPainter &painter) override;
    bool containsPoint(const QPointF &local) const override;
    bool tracksPointer() const override { return m_enableUserInteraction; }
    void mouseEntered(const VLPointerEvent &event) override;
    void mouseExited(const VLPointerEvent &event) override;
    void mouseMoved(const VLPointerEvent &event) override;
    bool acceptsMouseDown() const override { return true; }
    void mouseDown(const VLPointerEvent &event) override;
    void mouseDragged(const VLPointerEvent &event) override;
    void mouseUp(const VLPointerEvent &event) override;
    // Opens the menu over the disc, for the keyboard and a screen reader's press.
    void showMenu();
    QList<VLAccessibleElement> accessibleElements() const override;
    void pressAccessibleElement(int) override { showMenu(); }

    bool acceptsDrops() const override { return m_dragEnabled; }
    bool draggingEntered(QDragEnterEvent *event) override;
    void dropped(QDropEvent *event) override;

private:
    QWidget *hostWindow() const;

    VLDragImageViewDelegate *m_delegate = nullptr;
    bool m_enableUserInteraction = false;
    bool m_dragEnabled = false;
    bool m_pressed = false;
    // The window system moves the window for this press.
    bool m_systemMove = false;
    QPoint m_lastLocation;
    QPointer<QMenu> m_menu;
    QPixmap m_image;
};
