#pragma once

#include <QHash>
#include <QStyledItemDelegate>

// Paints a plain text cell: the text wrapped at word boundaries (a longer word anywhere), centred vertically when it is shorter
// than the cell, and the last visible line ended with an ellipsis when it is longer. The
// horizontal alignment is the model's Qt::TextAlignmentRole, the font its Qt::FontRole.
// Nothing per cell is kept, so a long table paints only what is in view.
class VLAlignmentTextFieldCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit VLAlignmentTextFieldCell(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The rectangle the text is drawn in: within `bounds`, centred vertically when the text
    // needs less height.
    static QRectF titleRectForBounds(const QRectF &bounds, const QString &text, const QFont &font);
    // The lines drawn for the text in a box, wrapped as above; the last one elided when the
    // text does not fit.
    static QStringList visibleLines(const QString &text, const QFont &font, double width, double height);

private:
    // The lines of the cells last painted: scrolling repaints the same cells again and again.
    mutable QHash<QString, QStringList> m_lines;
};
