#pragma once

#include <QVariant>
#include <QWidget>

class QEvent;

// A table cell view that can report the mouse entering and leaving it. The hooks do nothing
// here; subclasses override them. The hover state is also checked after each redraw, so a cell
// that appears under a resting mouse knows it; each crossing is still reported once.
class NSTrackingTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit NSTrackingTableCellView(QWidget *parent = nullptr);

    bool isTracking() const { return m_isTracking; }
    void setIsTracking(bool tracking);
    bool isMouseInside() const { return m_inside; }

    // What the cell stands for; list cells carry their row number as decimal text.
    QVariant objectValue() const { return m_objectValue; }
    void setObjectValue(const QVariant &value) { m_objectValue = value; }

protected:
    // Both receive null when the state was found by the check after a redraw.
    virtual void mouseEntered(QEvent *) {}
    virtual void mouseExited(QEvent *) {}

    // Compares the mouse position with the bounds and reports a change.
    void createTrackingArea();

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isTracking = false;
    bool m_inside = false;
    QVariant m_objectValue;
};
