#pragma once

#include "VLBasicViewController.h"

#include <QVariantList>

class QFrame;
class VLOnlyPopulateTableView;
class VLBasicTableModel;

// Base of the result tables. The host sets the column lists before the view is loaded; the
// view then holds a framed container with a VLOnlyPopulateTableView of those columns, and the
// subclass supplies the rows: their number, a cell view or value per column, their height.
class VLBasicTableController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLBasicTableController)
public:
    explicit VLBasicTableController(QObject *parent = nullptr);
    ~VLBasicTableController() override;

    VLOnlyPopulateTableView *tableView() const { return m_tableView; }
    QFrame *tableContainer() const { return m_tableContainer; }

    qint64 columns() const { return m_columns; }
    void setColumns(qint64 columns) { m_columns = columns; }
    QStringList columnName() const { return m_columnName; }
    void setColumnName(const QStringList &names) { m_columnName = names; }
    // Widths in points: numbers or numeric texts.
    QVariantList widArray() const { return m_widArray; }
    void setWidArray(const QVariantList &widths) { m_widArray = widths; }
    QStringList titleName() const { return m_titleName; }
    void setTitleName(const QStringList &titles) { m_titleName = titles; }

    QVariantList taskTableSource() const { return m_taskTableSource; }
    void setTaskTableSource(const QVariantList &rows) { m_taskTableSource = rows; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }

    // The identifier of a column; "" outside the table.
    QString identifierOfColumn(int column) const;
    int columnOfIdentifier(const QString &identifier) const;

    // Asks the subclass for every row again and puts its cell views in place. A subclass that
    // sets a model of its own on tableView() replaces this with its own reload.
    virtual void reloadData();

    // "98" gives "98%", "98.6" gives "98.6%"; a text whose leading integer is 0 or less, or
    // that has none, gives "<75%".
    static QString returnNewScoreString(const QString &score);
    QString returnIsFormatted(bool formatted) const;

    // The rows, for the table.
    virtual int numberOfRowsInTableView() const { return int(m_taskTableSource.size()); }
    // The view of one cell, owned by the table from then on; null for a plain value cell.
    virtual QWidget *viewForTableColumn(const QString &, int) { return nullptr; }
    // The value a plain cell shows.
    virtual QVariant objectValueForTableColumn(const QString &, int) const { return QVariant(); }
    // A row's height in points; 0 or less keeps the table's default.
    virtual int heightOfRow(int) const { return 0; }
    virtual void tableViewSelectionDidChange() {}

protected:
    // Builds the table; a subclass that overrides it calls it first.
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void distributeWidth();

    VLOnlyPopulateTableView *m_tableView = nullptr;
    QFrame *m_tableContainer = nullptr;
    VLBasicTableModel *m_model = nullptr;
    qint64 m_columns = 0;
    QStringList m_columnName;
    QVariantList m_widArray;
    QStringList m_titleName;
    QVariantList m_taskTableSource;
    double m_fontSize = 13;
    bool m_isOpen = false;
    int m_builtColumns = 0;
};
