#pragma once

#include <QColor>

namespace VLUtils {

// 0xRRGGBBAA.
QColor colorForHexRGBA(quint64 hex);
// 0xRRGGBB with an alpha of 0.0 to 1.0.
QColor colorForHexRGB(quint64 hex, double alpha = 1.0);

} // namespace VLUtils
