#pragma once

#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QSizeF>

namespace VLUtils {

// The application's image of that name: ":/images/<name>.svg", else ":/images/<name>.png"
// (with "<name>@2x.png" for dense screens). Null when there is none.
QIcon imageNamed(const QString &name);
// The same image at its own size, drawn for the given pixel density.
QPixmap pixmapNamed(const QString &name, qreal devicePixelRatio = 1.0);
// The SVG picture of that name drawn into an image at `size` (its own when empty), which any
// thread may do; null when there is no such SVG.
QImage svgImageNamed(const QString &name, const QSize &size, qreal devicePixelRatio);
bool hasImageNamed(const QString &name);

// A new image holding the given one turned by `radians` counter-clockwise (the widget's
// y-up convention), large enough for the turned corners and centred in it.
QImage rotateImage(const QImage &image, double radians);
QPixmap rotateImage(const QPixmap &image, double radians);

// A new image of `size`, clipped to it, whose path is filled with the pattern image repeated.
QImage generateCacheImageWithPatternImage(const QImage &pattern, const QPainterPath &path, const QSizeF &size);

} // namespace VLUtils
