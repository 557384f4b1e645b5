#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;

// Title and background looks of a button. Each call keeps the button's current text and the
// looks set by the other calls. An invalid colour means black.
namespace VLButtonStyle {

// Title in the colour, centred, in a size given in the design's points
// (VLTextFit::fontForDesignSize: 13 is the body size). Disabled, the palette's disabled colours.
void setTitleColor(QAbstractButton *button, const QColor &color, qint32 fontSize);
// The same with the button's current font size, cut to whole points.
void setTitleColor(QAbstractButton *button, const QColor &color);
// Title in the colour, system font 13, left-aligned.
void setLeftAlignmentButtonColor(QAbstractButton *button, const QColor &color);
void setUnderLineAndTitleColor(QAbstractButton *button, const QColor &color, qint32 fontSize,
                               Qt::Alignment alignment = Qt::AlignHCenter);
// A rounded background (radius 3) in the colour and a white 14-point title, or one in `title`.
void setBackgroundColor(QAbstractButton *button, const QColor &color);
void setBackgroundColor(QAbstractButton *button, const QColor &color, const QColor &title);
void setBlueBackgroundColor(QAbstractButton *button);
void setGrayBackgroundColor(QAbstractButton *button);
void setOrangeBackgroundColor(QAbstractButton *button);
// An application image drawn under the title, stretched to the button; "" removes it.
void setBackgroundImage(QAbstractButton *button, const QString &imageName);

QColor titleColor(const QAbstractButton *button);
QColor backgroundColor(const QAbstractButton *button);
Qt::Alignment titleAlignment(const QAbstractButton *button);

} // namespace VLButtonStyle
