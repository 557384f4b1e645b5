#pragma once

#include "app/ui/VLWeakDelegate.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <vector>

class VLCellTableView;

// What a VLCellTableView asks of its owner, row by row.
class VLCellTableDataSource
{
public:
    virtual ~VLCellTableDataSource() = default;
    virtual int numberOfRowsInTableView(const VLCellTableView *table) const = 0;
    virtual int heightOfRow(const VLCellTableView *table, int row) const = 0;
    // The filled cell of a row: one from makeViewWithIdentifier(), or a new one (the table
    // takes it over). The cell's "identifier" property names its kind for reuse.
    virtual QWidget *viewForRow(VLCellTableView *table, int row) = 0;
};

// A one-column table of cell views with rows of their own heights, and no selection. Only the
// rows in view have a cell; a cell that scrolls out waits, hidden, to be filled again for
// another row, so a list of thousands of rows costs the few cells that fit on screen.
//
// The keyboard has a current row, marked in the palette's highlight colour while the table has
// the focus: the arrows, Home and End move it, Return, Enter and Space activate it, Delete asks
// to delete it. A screen reader hears the current row's cell as the focused one.
class VLCellTableView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit VLCellTableView(QWidget *parent = nullptr);

    // -1 while there is none.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

Q_SIGNALS:
    void rowActivated(int row);
    void rowDeleteRequested(int row);

public:
    // Not owned; the table outlives its source by a deferred delete, so a source that is a
    // QObject is let go when it is destroyed.
    void setDataSource(VLCellTableDataSource *source) { m_source.reset(source); }

    // Asks for the row count and heights again and fills every cell in view anew.
    void reloadData();
    // A waiting cell of that kind, or null: the caller then makes one.
    QWidget *makeViewWithIdentifier(const QString &identifier);

    int numberOfRows() const { return int(m_offsets.size()) - 1; }
    // The row's place in the table's content; empty for a row that does not exist.
    QRect rectOfRow(int row) const;
    // The cell showing the row, or null when the row is out of view.
    QWidget *viewAtRow(int row) const { return m_shown.value(row); }
    // The row a shown cell stands for, -1 for any other widget.
    int rowForView(const QWidget *view) const;
    void scrollRowToVisible(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void updateScrollBar();
    void layoutRows();
    // The first row whose bottom lies below `y`.
    int rowAtContentY(int y) const;
    void putAway(int row);
    void placeRowMark();
    void announceCurrentRow();

    VLWeakDelegate<VLCellTableDataSource> m_source;
    // Row r spans [m_offsets[r], m_offsets[r + 1]); the last entry is the content height.
    std::vector<int> m_offsets{0};
    QMap<int, QPointer<QWidget>> m_shown;
    QHash<QString, QList<QPointer<QWidget>>> m_waiting;
    int m_currentRow = -1;
    QPointer<QWidget> m_rowMark;
};
