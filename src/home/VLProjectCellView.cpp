/*
 * One project row of the history list: a title button with elided text and an adjustable indent,
 * an arrow that shows whether the project is open, a delete button and a check box. Each control
 * forwards its click to the delegate and passes the cell along, so the delegate can read which
 * project the cell shows.
 */
#include "VLProjectCellView.h"

#include "ui_VLProjectCellView.h"

#include "app/ui/VLTextFit.h"
#include "app/util/VLImageUtils.h"

#include <QPainter>

// Doubles each ampersand so that Qt shows it literally instead of taking it as a mnemonic marker:
// "R&D" becomes "R&&D".
QString vlPlainButtonText(const QString &text)
{
    QString plain = text;
    plain.replace(u'&', QStringLiteral("&&"));
    return plain;
}

VLProjectCellView::VLProjectCellView(QWidget *parent)
    : NSTrackingTableCellView(parent), m_ui(std::make_unique<Ui::VLProjectCellView>())
{
    m_ui->setupUi(this);
    // Tags the cell with the same identifier that viewForRow passes to makeViewWithIdentifier when
    // it looks for a cell to reuse.
    setProperty("identifier", identifier);
    // Lets a style sheet background paint on this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    m_ui->arrowButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_Arrow")));
    m_ui->deleteButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_delectButton")));
    // The icons' tooltips name them for a screen reader too.
    m_ui->arrowButton->setToolTip(localizedStringForKey(QStringLiteral("OpenProjectTip")));
    m_ui->deleteButton->setToolTip(localizedStringForKey(QStringLiteral("DeleteProjectTip")));
    // The title is a button, so a click on the name acts as a click on the row.
    connect(m_ui->titleLabel, &QPushButton::clicked, this, &VLProjectCellView::cellAction);
    connect(m_ui->arrowButton, &QPushButton::clicked, this, &VLProjectCellView::openAction);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &VLProjectCellView::deleteAction);
    connect(m_ui->selectButton, &QCheckBox::clicked, this, &VLProjectCellView::selectAction);
}

VLProjectCellView::~VLProjectCellView() = default;

VLProjectCellView *VLProjectCellView::createProjectCellView(QWidget *parent)
{
    return new VLProjectCellView(parent);
}

QPushButton *VLProjectCellView::titleLabel() const
{
    return m_ui->titleLabel;
}

QPushButton *VLProjectCellView::arrowButton() const
{
    return m_ui->arrowButton;
}

QPushButton *VLProjectCellView::deleteButton() const
{
    return m_ui->deleteButton;
}

QCheckBox *VLProjectCellView::selectButton() const
{
    return m_ui->selectButton;
}

void VLProjectCellView::setTitle(const QString &title, int indent)
{
    // The full title is kept while the label may show an elided one; the history list reads it
    // back through title().
    m_title = title;
    VLTextFit::setElidedText(m_ui->titleLabel, title);
    QMargins margins = m_ui->cellLayout->contentsMargins();
    // Only the left margin changes; the layout's other margins stay as they are.
    margins.setLeft(indent);
    m_ui->cellLayout->setContentsMargins(margins);
}

void VLProjectCellView::setOpen(bool open)
{
    m_open = open;
    // The arrow points down while the project's tasks are shown below it.
    m_ui->arrowButton->setIcon(
        VLUtils::imageNamed(open ? QStringLiteral("historyView_downArrow") : QStringLiteral("historyView_Arrow")));
}

VLProjectCellViewDelegate *VLProjectCellView::delegate() const
{
    // Returns null once a QObject delegate has been destroyed; a plain delegate is returned as
    // set.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void VLProjectCellView::setDelegate(VLProjectCellViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLProjectCellView::cellAction()
{
    if (VLProjectCellViewDelegate *target = delegate())
        target->clickWhichProjectCell(this);
}

void VLProjectCellView::deleteAction()
{
    if (VLProjectCellViewDelegate *target = delegate())
        target->deleteProjectCell(this);
}

void VLProjectCellView::selectAction()
{
    // The check box state is sent as 1 when checked and 0 otherwise.
    if (VLProjectCellViewDelegate *target = delegate())
        target->selectCellViewOption(this, m_ui->selectButton->isChecked() ? 1 : 0);
}

void VLProjectCellView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Every cell gets an opaque white background before the base class paints over it.
    painter.fillRect(rect(), Qt::white);
    painter.end();
    NSTrackingTableCellView::paintEvent(event);
}
