/*
 * Loads images from the application's resources by name and derives turned or pattern-filled
 * images from them. Every lookup builds its path with imagePath, and each lookup tests the SVG
 * before any PNG, so an SVG wins over a PNG of the same name. pixmapNamed hands SVG names on to
 * svgImageNamed rather than drawing them itself.
 */
#include "VLImageUtils.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace VLUtils {

namespace {

QString imagePath(const QString &name, const char *suffix)
{
    return QStringLiteral(":/images/") + name + QLatin1String(suffix);
}

} // namespace

bool hasImageNamed(const QString &name)
{
    // The empty name is refused first, since it would still build a path ending in "/.svg".
    return !name.isEmpty() && (QFile::exists(imagePath(name, ".svg")) || QFile::exists(imagePath(name, ".png")));
}

QIcon imageNamed(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    const QString svg = imagePath(name, ".svg");
    if (QFile::exists(svg))
        return QIcon(svg);
    const QString png = imagePath(name, ".png");
    if (!QFile::exists(png))
        return QIcon();
    // The 2x file is added as a second size of the same icon, so Qt can choose it where more
    // pixels are needed.
    QIcon icon;
    icon.addFile(png);
    const QString dense = imagePath(name, "@2x.png");
    if (QFile::exists(dense))
        icon.addFile(dense);
    return icon;
}

QImage svgImageNamed(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    const QString svg = imagePath(name, ".svg");
    if (name.isEmpty() || !QFile::exists(svg))
        return QImage();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QImage();
    // An empty size falls back to the SVG's default size, and the pixel buffer is scaled by the
    // ratio: 24x24 at 2.0 gives 48x48 pixels, and setting the ratio afterwards makes it still lay
    // out at 24x24.
    QImage image((size.isEmpty() ? renderer.defaultSize() : size) * devicePixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QPixmap pixmapNamed(const QString &name, qreal devicePixelRatio)
{
    if (name.isEmpty())
        return QPixmap();
    if (QFile::exists(imagePath(name, ".svg")))
        return QPixmap::fromImage(svgImageNamed(name, QSize(), devicePixelRatio));
    const QString dense = imagePath(name, "@2x.png");
    if (devicePixelRatio > 1.0 && QFile::exists(dense)) {
        QPixmap pixmap(dense);
        // The 2x file is marked as ratio 2 whatever the screen's ratio, so it keeps the logical
        // size of the plain PNG.
        pixmap.setDevicePixelRatio(2.0);
        return pixmap;
    }
    // A missing PNG gives a null pixmap.
    return QPixmap(imagePath(name, ".png"));
}

QImage rotateImage(const QImage &image, double radians)
{
    if (image.isNull())
        return QImage();
    const float t = float(radians);
    const qreal ratio = image.devicePixelRatio();
    const qreal w = image.width() / ratio;
    const qreal h = image.height() / ratio;
    // The bounding box of the turned rectangle in logical units; a 100x50 image turned by 90
    // degrees needs a 50x100 box.
    const qreal newWidth = std::abs(h * std::sin(t)) + std::abs(w * std::cos(t));
    const qreal newHeight = std::abs(h * std::cos(t)) + std::abs(w * std::sin(t));

    // The small subtraction stops a side that is whole but for rounding error, such as
    // 100.0000001, from gaining an extra pixel.
    QImage rotated(QSize(qCeil(newWidth * ratio - 1e-4), qCeil(newHeight * ratio - 1e-4)),
                   QImage::Format_ARGB32_Premultiplied);
    rotated.setDevicePixelRatio(ratio);
    rotated.fill(Qt::transparent);
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Turning about the centre of the new box and drawing the source centred in it keeps all four
    // turned corners inside.
    painter.translate(newWidth / 2, newHeight / 2);
    // Qt's y axis points down, so a counter-clockwise turn is a negative angle here.
    painter.rotate(-qRadiansToDegrees(double(t)));
    painter.translate(-newWidth / 2, -newHeight / 2);
    painter.drawImage(QRectF((newWidth - w) / 2, (newHeight - h) / 2, w, h), image);
    return rotated;
}

QPixmap rotateImage(const QPixmap &image, double radians)
{
    return QPixmap::fromImage(rotateImage(image.toImage(), radians));
}

QImage generateCacheImageWithPatternImage(const QImage &pattern, const QPainterPath &path, const QSizeF &size)
{
    // toSize rounds each side; an empty or invalid size gives a null image, which is returned as
    // it is.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    // A brush made from an image tiles it, so the pattern repeats over the whole path.
    painter.fillPath(path, QBrush(pattern));
    return image;
}

} // namespace VLUtils
