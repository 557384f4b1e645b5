/*
 * Builds a QColor from a packed hex integer, one byte per channel; any bits above the channels
 * used are ignored.
 */
#include "VLColorUtils.h"

namespace VLUtils {

QColor colorForHexRGBA(quint64 hex)
{
    return QColor(int((hex >> 24) & 0xFF), int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

QColor colorForHexRGB(quint64 hex, double alpha)
{
    QColor color(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
    // An alpha outside 0 to 1 is clamped, so 1.5 gives opaque.
    color.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return color;
}

} // namespace VLUtils
