#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

// The current row of a table drawn as current while the table has the focus: a frame in the
// palette's highlight colour around the whole row, over its cell widgets too (which hide a
// selection drawn behind them). A row is current as soon as the table takes the focus.
class VLCurrentRowMark final : public QWidget
{
    Q_OBJECT
public:
    // Made after the view's model is set; a new model needs a new mark.
    static VLCurrentRowMark *attach(QAbstractItemView *view);

    // The row framed; -1 while none shows.
    int shownRow() const { return isVisible() ? m_row : -1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit VLCurrentRowMark(QAbstractItemView *view);
    void place();
    void placeLater();

    QPointer<QAbstractItemView> m_view;
    int m_row = -1;
    bool m_placing = false;
};
