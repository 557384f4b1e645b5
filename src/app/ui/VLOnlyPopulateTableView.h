#pragma once

#include <QLine>
#include <QList>
#include <QTableView>

// A table that draws its horizontal grid lines only under rows that exist, and no vertical ones.
class VLOnlyPopulateTableView : public QTableView
{
    Q_OBJECT
public:
    explicit VLOnlyPopulateTableView(QWidget *parent = nullptr);

    // The lines drawn for a clip rectangle, in viewport coordinates: one under each row, none
    // below the last row or right of the last column.
    QList<QLine> gridLinesInClipRect(const QRect &clip) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawGridInClipRect(QPainter &painter, const QRect &clip) const;
};
