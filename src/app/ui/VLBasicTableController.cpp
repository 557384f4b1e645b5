/*
 * Implements the table base. viewDidLoad builds a framed VLOnlyPopulateTableView over an internal
 * model that forwards each question to the controller's virtual methods. reloadData resets that
 * model and puts each row's height and cell widgets in place, and a filter on the viewport's
 * resize spreads width changes across the columns. The number of columns is fixed when the view
 * loads, as the shortest of the column lists, and held in m_builtColumns; lookups by column index
 * are bounded by it. The controller deletes the model in its destructor, after the table has let
 * go of it.
 */
#include "VLBasicTableController.h"

#include "VLOnlyPopulateTableView.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFrame>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>

// The controller seen as a table model: the counts, titles and values come from its lists
// and overrides.
class VLBasicTableModel final : public QAbstractTableModel
{
public:
    explicit VLBasicTableModel(VLBasicTableController *controller, int columns, QStringList titles)
        : QAbstractTableModel(controller), m_controller(controller), m_columns(columns), m_titles(std::move(titles))
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // An override's negative row count is clamped to 0; a valid parent asks for a child level,
        // which a flat table does not have.
        return parent.isValid() ? 0 : std::max(0, m_controller->numberOfRowsInTableView());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display and edit roles reach the controller, and the value is asked for by the
        // column's identifier, not its index.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_controller->objectValueForTableColumn(m_controller->identifierOfColumn(index.column()), index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
            return m_titles.at(section);
        // Titles are centred; other roles and the vertical header fall back to the view's
        // defaults.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but carry no editable flag.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    void reload()
    {
        // An empty reset makes the view ask for every count and value again; reloadData sets row
        // heights and cell widgets after it.
        beginResetModel();
        endResetModel();
    }

private:
    VLBasicTableController *m_controller;
    int m_columns;
    QStringList m_titles;
};

VLBasicTableController::VLBasicTableController(QObject *parent) : VLBasicViewController(parent) {}

VLBasicTableController::~VLBasicTableController()
{
    // The model asks this object's overrides, which are gone once the base destructor hides
    // the view: the table lets go of it first.
    if (m_tableView)
        m_tableView->setModel(nullptr);
    delete m_model;
}

QString VLBasicTableController::identifierOfColumn(int column) const
{
    // An index at or past m_builtColumns gives "", even when m_columnName has more entries.
    return column >= 0 && column < m_builtColumns ? m_columnName.at(column) : QString();
}

int VLBasicTableController::columnOfIdentifier(const QString &identifier) const
{
    for (int i = 0; i < m_builtColumns; ++i) {
        if (m_columnName.at(i) == identifier)
            return i;
    }
    // -1 when no built column has the name; with duplicate names the first wins.
    return -1;
}

void VLBasicTableController::viewDidLoad()
{
    // The base builds view() first; everything below is parented to it.
    VLBasicViewController::viewDidLoad();
    QWidget *host = view();

    m_tableContainer = new QFrame(host);
    m_tableContainer->setObjectName(QStringLiteral("tableContainer"));
    m_tableContainer->setFrameShape(QFrame::StyledPanel);
    m_tableContainer->setFrameShadow(QFrame::Sunken);
    m_tableContainer->setAutoFillBackground(true);
    QPalette white = m_tableContainer->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    m_tableContainer->setPalette(white);

    m_tableView = new VLOnlyPopulateTableView(m_tableContainer);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->verticalHeader()->hide();

    // The lists may be shorter than the column count: only columns with all three are built.
    const qint64 available = std::min({m_columns, qint64(m_columnName.size()), qint64(m_widArray.size()),
                                       qint64(m_titleName.size()), qint64(std::numeric_limits<int>::max())});
    // Example: m_columns 5 with 4 names, 3 widths and 4 titles builds 3 columns. A negative
    // m_columns builds none, and the int limit keeps the cast in range.
    m_builtColumns = int(std::max<qint64>(0, available));
    m_model = new VLBasicTableModel(this, m_builtColumns, m_titleName.mid(0, m_builtColumns));
    m_tableView->setModel(m_model);

    QHeaderView *header = m_tableView->horizontalHeader();
    header->setSectionsMovable(false);
    // Fixed mode leaves the widths to resizeSection here and to distributeWidth on resize; the
    // user cannot drag them.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(false);
    for (int i = 0; i < m_builtColumns; ++i) {
        bool ok = false;
        const double width = m_widArray.at(i).toDouble(&ok);
        // A width that is not numeric, or is 0 or less, takes the header's default size; fractions
        // are truncated, so "80.7" gives 80.
        header->resizeSection(i, ok && width > 0 ? int(width) : header->defaultSectionSize());
    }

    // Connected after setModel, which creates the selection model. A later setModel on the view
    // replaces that selection model and leaves this connection on the old one.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    // The viewport's resize events reach eventFilter, which calls distributeWidth.
    m_tableView->viewport()->installEventFilter(this);

    auto *containerLayout = new QVBoxLayout(m_tableContainer);
    containerLayout->setContentsMargins(1, 1, 1, 1);
    containerLayout->addWidget(m_tableView);
    // A host with a vertical layout gets the container appended, and a host with no layout gets a
    // new one without margins. A host with any other layout gets the container sized to its rect
    // once, and it does not follow later resizes.
    auto *hostLayout = qobject_cast<QVBoxLayout *>(host->layout());
    if (!hostLayout && !host->layout()) {
        hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
    }
    if (hostLayout)
        hostLayout->addWidget(m_tableContainer);
    else
        m_tableContainer->setGeometry(host->rect());

    // The first fill of the rows, now that the model and the columns exist.
    reloadData();
}

void VLBasicTableController::reloadData()
{
    // Before viewDidLoad there is no model, and a call does nothing.
    if (!m_model)
        return;
    m_model->reload();
    // The count is read through the model, so a negative override is already clamped to 0.
    const int rows = m_model->rowCount(QModelIndex());
    for (int row = 0; row < rows; ++row) {
        const int height = heightOfRow(row);
        if (height > 0)
            m_tableView->setRowHeight(row, height);
        for (int column = 0; column < m_builtColumns; ++column) {
            // viewForTableColumn is asked for every cell on each reload; a widget it returns
            // replaces the cell's previous widget and belongs to the table.
            if (QWidget *cell = viewForTableColumn(m_columnName.at(column), row))
                m_tableView->setIndexWidget(m_model->index(row, column), cell);
        }
    }
}

bool VLBasicTableController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize)
        distributeWidth();
    // The event is passed on, never consumed, so the viewport still handles its own resize.
    return VLBasicViewController::eventFilter(watched, event);
}

// Uniform resizing: a change of the visible width is shared evenly by all columns, none
// narrower than its title.
void VLBasicTableController::distributeWidth()
{
    // With no columns there is nothing to share, and the division below is never by zero.
    if (m_builtColumns == 0)
        return;
    QHeaderView *header = m_tableView->horizontalHeader();
    const int available = m_tableView->viewport()->width();
    QList<int> widths;
    QList<int> minimums;
    int used = 0;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < m_builtColumns; ++i) {
        widths.append(header->sectionSize(i));
        used += widths.last();
        const QString title = m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // A column's floor is the larger of the header's minimum section size and its title's text
        // width plus the margin on both sides plus 4.
        minimums.append(std::max(header->minimumSectionSize(), metrics.horizontalAdvance(title) + 2 * margin + 4));
    }
    const int delta = available - used;
    const int share = delta / m_builtColumns;
    // Example: 3 columns of 100 in a viewport of 310 give delta 10, share 3 and rest 1, so the
    // widths become 104, 103, 103. A shrink to 290 gives delta -10, share -3 and rest -1 (division
    // truncates toward zero), so they become 96, 97, 97.
    int rest = delta - share * m_builtColumns;
    int total = 0;
    for (int i = 0; i < m_builtColumns; ++i) {
        widths[i] += share;
        if (rest != 0) {
            widths[i] += rest > 0 ? 1 : -1;
            rest += rest > 0 ? -1 : 1;
        }
        // Raising a column to its floor can push the total past the available width.
        widths[i] = std::max(minimums.at(i), widths.at(i));
        total += widths.at(i);
    }
    // Columns held at their title's width leave the others to give up what they took.
    for (int round = 0; round < m_builtColumns && total > available; ++round) {
        // Each round counts the columns still above their floor and takes an equal cut from each:
        // at least 1, never below a floor, never past the excess. It stops when the total fits, no
        // column is wide, or one round per column has run, so the table can stay wider than the
        // viewport.
        int wide = 0;
        for (int i = 0; i < m_builtColumns; ++i)
            wide += widths.at(i) > minimums.at(i);
        if (wide == 0)
            break;
        const int cut = std::max(1, (total - available) / wide);
        for (int i = 0; i < m_builtColumns && total > available; ++i) {
            const int take = std::min({cut, widths.at(i) - minimums.at(i), total - available});
            if (take > 0) {
                widths[i] -= take;
                total -= take;
            }
        }
    }
    // Only sections whose width changed are resized.
    for (int i = 0; i < m_builtColumns; ++i) {
        if (header->sectionSize(i) != widths.at(i))
            header->resizeSection(i, widths.at(i));
    }
}

QString VLBasicTableController::returnNewScoreString(const QString &score)
{
    // The text's leading integer, as a C-library scan reads it: blanks, a sign, digits.
    qsizetype i = 0;
    while (i < score.size() && score.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < score.size() && (score.at(i) == u'+' || score.at(i) == u'-')) {
        negative = score.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    while (i < score.size() && score.at(i) >= u'0' && score.at(i) <= u'9') {
        const int digit = score.at(i).unicode() - u'0';
        // Overflow saturates at the qint64 maximum instead of wrapping, so a twenty-digit score
        // stays positive and gets its "%".
        value = value > (std::numeric_limits<qint64>::max() - digit) / 10 ? std::numeric_limits<qint64>::max()
                                                                          : value * 10 + digit;
        ++i;
    }
    if (negative)
        value = -value;
    // Only the scanned integer decides, and the text itself, fraction included, gets the "%".
    // Example: "0.9" scans to 0 and gives "<75%", while " 12abc" scans to 12 and gives " 12abc%".
    if (double(value) <= 0.000001)
        return QStringLiteral("<75%");
    return score + QStringLiteral("%");
}

QString VLBasicTableController::returnIsFormatted(bool formatted) const
{
    // The text is the localized entry for the key "FormattedPass" or "FormattedNoPass".
    return formatted ? localizedStringForKey(QStringLiteral("FormattedPass"))
                     : localizedStringForKey(QStringLiteral("FormattedNoPass"));
}
