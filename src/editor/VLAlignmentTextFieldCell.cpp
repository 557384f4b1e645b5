/*
 * Paints item-view cells as wrapped text. visibleLines breaks the text into the lines that fit a
 * box, titleRectForBounds and paint centre those lines vertically, and paint draws them one at a
 * time. paint keeps the computed lines in a hash keyed by cell size, font and text, so repainting
 * an unchanged cell skips the layout.
 */
#include "VLAlignmentTextFieldCell.h"

#include "VLTextWrap.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {
// Inset on all four sides between the cell's rectangle and the text.
constexpr double padding = 4;
}

VLAlignmentTextFieldCell::VLAlignmentTextFieldCell(QObject *parent) : QStyledItemDelegate(parent) {}

QStringList VLAlignmentTextFieldCell::visibleLines(const QString &text, const QFont &font, double width, double height)
{
    QStringList lines;
    // Empty text or a box with no width gives no lines at all, so paint draws nothing.
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.lineSpacing();
    // At least one line even when the box is shorter than a line. Example: height 92 and line
    // spacing 20 give int(4.6) = 4 lines.
    const int fitting = std::max(1, int(height / lineHeight));
    QTextLayout layout(text, font);
    layout.setTextOption(VLTextWrap::option());
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With 4 fitting lines, this is reached while 3 lines are stored, so the fourth line holds
        // everything from its start onward.
        if (lines.size() + 1 == fitting) {
            // The last line that fits takes the rest of the text, elided.
            QString rest = text.mid(line.textStart());
            // Newlines become spaces so the rest elides as one line.
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Newline characters are dropped because each line is drawn as a single line.
        lines.append(text.mid(line.textStart(), line.textLength()).remove(QLatin1Char('\n')));
    }
    layout.endLayout();
    return lines;
}

QRectF VLAlignmentTextFieldCell::titleRectForBounds(const QRectF &bounds, const QString &text, const QFont &font)
{
    const QRectF inner = bounds.adjusted(padding, padding, -padding, -padding);
    const QFontMetricsF metrics(font);
    const double h = double(visibleLines(text, font, inner.width(), inner.height()).size()) * metrics.lineSpacing();
    QRectF rect = inner;
    if (h < inner.height()) {
        // Centred within the full bounds, not the padded box. Example: bounds height 100 and two
        // lines of 20 give h = 40, so the top is y + 30. setTop keeps the bottom, and setHeight
        // then cuts the rectangle to h.
        rect.setTop(bounds.y() + (bounds.height() - h) * 0.5);
        rect.setHeight(h);
    }
    return rect;
}

void VLAlignmentTextFieldCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    QFont font = option.font;
    const QVariant fontValue = index.data(Qt::FontRole);
    if (fontValue.canConvert<QFont>())
        font = fontValue.value<QFont>();
    // Only the horizontal part of the model's alignment is used; vertical placement comes from the
    // centring below. A zero value falls back to left alignment when drawing.
    const Qt::Alignment alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    const QFontMetricsF metrics(font);
    // A resized cell, another font or other text makes a new key, so stale lines are never reused.
    const QString key = QString::number(option.rect.width()) + QLatin1Char('x') + QString::number(option.rect.height())
        + QLatin1Char('/') + font.key() + QLatin1Char('/') + text;
    auto found = m_lines.constFind(key);
    if (found == m_lines.constEnd()) {
        const QRectF inner = QRectF(option.rect).adjusted(padding, padding, -padding, -padding);
        // The whole cache is dropped once it passes 4000 entries, which bounds its memory.
        if (m_lines.size() > 4000)
            m_lines.clear();
        found = m_lines.insert(key, visibleLines(text, font, inner.width(), inner.height()));
    }
    const QStringList &lines = *found;
    // Centred vertically when the lines need less than the cell's height.
    const QRectF inner = QRectF(option.rect).adjusted(padding, padding, -padding, -padding);
    const double needed = double(lines.size()) * metrics.lineSpacing();
    QRectF rect = inner;
    if (needed < inner.height()) {
        rect.setTop(option.rect.y() + (option.rect.height() - needed) * 0.5);
        rect.setHeight(needed);
    }
    painter->save();
    painter->setFont(font);
    // Selected cells use the palette's highlighted text colour so the text stays readable on the
    // selection.
    const bool highlighted = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    double y = rect.top();
    for (const QString &line : lines) {
        // Each line gets its own line-high rectangle, stepped down by the line spacing.
        painter->drawText(QRectF(rect.left(), y, rect.width(), metrics.lineSpacing()),
                          int(alignment ? alignment : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
    painter->restore();
}
