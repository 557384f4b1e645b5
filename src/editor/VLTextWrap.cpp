/*
 * Measures wrapped text the way the sentence pages draw it. height() turns each newline into a
 * line separator, then layOut() stacks the lines under one another using the wrap mode from
 * option().
 */
#include "VLTextWrap.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace VLTextWrap {

QTextOption option()
{
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return wrapping;
}

double layOut(QTextLayout &layout, double width)
{
    // A font with negative leading adds nothing, so lines never overlap.
    const double leading = std::max<qreal>(0, QFontMetricsF(layout.font()).leading());
    layout.setTextOption(option());
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Keeps the line width at least one point, even for a zero or negative width.
        line.setLineWidth(std::max(width, 1.0));
        line.setPosition(QPointF(0, y));
        // Each line adds its height plus the leading, so the total includes one leading after the
        // last line.
        y += line.height() + leading;
    }
    layout.endLayout();
    return y;
}

double height(const QString &text, const QFont &font, double width)
{
    if (text.isEmpty())
        return 0;
    // QTextLayout breaks lines at the Unicode line separator only.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    return layOut(layout, width);
}

} // namespace VLTextWrap
