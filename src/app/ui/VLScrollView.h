#pragma once

#include <QScrollArea>

// The frame around a one-line input: it never scrolls with the wheel unless enableWheel is
// on, and it can carry a coloured border (the login window's error mark).
class VLScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit VLScrollView(QWidget *parent = nullptr);

    bool enableWheel() const { return m_enableWheel; }
    void setEnableWheel(bool enable) { m_enableWheel = enable; }

    // Width 0 goes back to the frame's own quiet outline.
    void setBorder(qreal width, const QColor &color);
    qreal borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_enableWheel = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};
