/*
 * A transparent child of the view's viewport that ignores the mouse and frames the current row.
 * place() runs directly on current-index changes, scrolling, focus changes and viewport resize or
 * show. It runs through a zero-delay timer after model resets, layout changes and row inserts or
 * removals. place() unites the visual rects of every column in the row and clips the result to the
 * viewport's width. It shows the mark only while the view has the focus.
 */
#include "VLCurrentRowMark.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

VLCurrentRowMark *VLCurrentRowMark::attach(QAbstractItemView *view)
{
    // Without a model or a selection model there is nothing to connect to, so no mark is made; the
    // viewport owns any mark made.
    return view && view->model() && view->selectionModel() ? new VLCurrentRowMark(view) : nullptr;
}

VLCurrentRowMark::VLCurrentRowMark(QAbstractItemView *view) : QWidget(view->viewport()), m_view(view)
{
    setObjectName(QStringLiteral("vlCurrentRowMark"));
    // Clicks pass through to the view beneath, and the mark never takes the focus away from the
    // view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { place(); });
    QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { placeLater(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { placeLater(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { placeLater(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { placeLater(); });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
}

void VLCurrentRowMark::placeLater()
{
    // After the view has laid the new rows out.
    QTimer::singleShot(0, this, [this] { place(); });
}

bool VLCurrentRowMark::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view)
        return false;
    if (watched == m_view) {
        if (event->type() == QEvent::FocusIn) {
            QAbstractItemModel *model = m_view->model();
            // Focus into a table with rows and no current row makes row 0 current without
            // selecting it (NoUpdate), so the frame appears at once.
            if (model && !m_view->currentIndex().isValid() && model->rowCount(m_view->rootIndex()) > 0)
                m_view->selectionModel()->setCurrentIndex(model->index(0, 0, m_view->rootIndex()),
                                                          QItemSelectionModel::NoUpdate);
            place();
        } else if (event->type() == QEvent::FocusOut) {
            place();
        }
    } else if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        place();
    }
    // Events are never consumed.
    return false;
}

void VLCurrentRowMark::place()
{
    // m_placing keeps a nested place() from running while one is in progress.
    if (!m_view || m_placing)
        return;
    m_placing = true;
    const QModelIndex current = m_view->currentIndex();
    QAbstractItemModel *model = m_view->model();
    m_row = current.isValid() ? current.row() : -1;
    QRect rect;
    if (current.isValid() && model) {
        // Example: cells at x 0–99, 100–199 and 200–299 unite into one rect from 0 to 299; columns
        // with an empty rect leave the union unchanged.
        const int columns = model->columnCount(current.parent());
        for (int column = 0; column < columns; ++column)
            rect |= m_view->visualRect(model->index(m_row, column, current.parent()));
    }
    if (!m_view->hasFocus() || rect.isEmpty()) {
        hide();
    } else {
        // Clipped to the viewport's width so the frame's side lines stay visible when the row is
        // wider than the view.
        rect.setLeft(std::max(0, rect.left()));
        rect.setRight(std::min(m_view->viewport()->width() - 1, rect.right()));
        setGeometry(rect);
        raise();
        show();
        update();
    }
    m_placing = false;
}

void VLCurrentRowMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    // A 2-pixel pen centred on a rectangle inset by 1 keeps the whole line inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
