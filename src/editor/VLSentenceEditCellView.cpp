#include "VLSentenceEditCellView.h"

#include "ui_VLSentenceEditCellView.h"

#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

VLSentenceEditCellView::VLSentenceEditCellView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLSentenceEditCellView>())
{
    m_ui->setupUi(this);
    m_buttonArray = {m_ui->firstButton, m_ui->secondButton, m_ui->thirdButton};
    // A target column made narrow by the memory panel cuts the titles at their end, whole in
    // their tooltips.
    VLTextFit::setElidedText(m_ui->firstButton, localizedStringForKey(QStringLiteral("TransMemory")));
    setCommentsTitle(localizedStringForKey(QStringLiteral("Remarkreminder")));
    VLTextFit::setElidedText(m_ui->thirdButton, localizedStringForKey(QStringLiteral("CopyOriginal")));
    for (QAbstractButton *button : std::as_const(m_buttonArray)) {
        setBlueTitle(button);
        // A press on a button keeps the focus in the target, so its edit goes on and the
        // click lands; the focus walk stops at this cell, whose proxy holds the focus.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
    }
    m_ui->labelTextView->setVlDelegate(this);
    m_ui->labelTextView->setSingleLine(true);
    // Tab reaches the targets through their table, in the order of its rows, never through
    // the window's chain (which holds the cells in the order they were made).
    m_ui->labelTextView->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_ui->labelTextView);
    // The focus and not-saved marks are drawn around the text.
    m_ui->labelTextView->installEventFilter(this);
    setButtonsVisible(false);
    setNoEditingConstraint();
}

void VLSentenceEditCellView::setCommentsTitle(const QString &title)
{
    VLTextFit::setElidedText(m_ui->secondButton, title);
}

void VLSentenceEditCellView::setBlueTitle(QAbstractButton *button)
{
    // The palette, not a style sheet: a long page makes many cells, and a style sheet per
    // button makes each cost a full style polish.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, VLPalette::accentText());
    palette.setColor(QPalette::WindowText, VLPalette::accentText());
    button->setPalette(palette);
}

VLSentenceEditCellView::~VLSentenceEditCellView()
{
    m_ui->labelTextView->setVlDelegate(nullptr);
}

VLSentenceEditCellView *VLSentenceEditCellView::createSentenceEditCellView(QWidget *parent)
{
    return new VLSentenceEditCellView(parent);
}

VLTextView *VLSentenceEditCellView::labelTextView() const
{
    return m_ui->labelTextView;
}

QFrame *VLSentenceEditCellView::scrollView() const
{
    return m_ui->scrollView;
}

QPushButton *VLSentenceEditCellView::firstButton() const
{
    return m_ui->firstButton;
}

QPushButton *VLSentenceEditCellView::secondButton() const
{
    return m_ui->secondButton;
}

QPushButton *VLSentenceEditCellView::thirdButton() const
{
    return m_ui->thirdButton;
}

void VLSentenceEditCellView::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere on the cell, not only on the text, starts its edit.
    if (event->button() == Qt::LeftButton)
        m_ui->labelTextView->startEditByPress();
    event->accept();
}

bool VLSentenceEditCellView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->labelTextView && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void VLSentenceEditCellView::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    setToolTip(unsaved ? localizedStringForKey(QStringLiteral("NotSavedTip")) : QString());
    update();
}

void VLSentenceEditCellView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const bool focused = m_ui->labelTextView->hasFocus();
    if (!focused && !m_unsaved)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Not saved shows in red also while focused; the focus then adds the dashes.
    const QColor colour = m_unsaved ? QColor(0xd9, 0x3a, 0x3a) : palette().color(QPalette::Highlight);
    QPen pen(colour, 2);
    if (m_unsaved && focused)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
}

void VLSentenceEditCellView::setButtonsVisible(bool visible)
{
    for (QAbstractButton *button : std::as_const(m_buttonArray))
        button->setVisible(visible);
}

void VLSentenceEditCellView::setEditingConstraint()
{
    m_bottomConstraint = 30;
    m_ui->bottomSpace->setVisible(true);
}

void VLSentenceEditCellView::setNoEditingConstraint()
{
    m_bottomConstraint = 0;
    m_ui->bottomSpace->setVisible(false);
}

void VLSentenceEditCellView::clearSentenceCellView()
{
    setNoEditingConstraint();
    VLTextView *text = m_ui->labelTextView;
    text->setReadOnly(true);
    text->setIsEditing(false);
    text->setBezel(false);
    setButtonsVisible(false);
}

void VLSentenceEditCellView::setChoseStatusCellView()
{
    setButtonsVisible(true);
    VLTextView *text = m_ui->labelTextView;
    text->setReadOnly(false);
    text->setIsEditing(true);
    text->setBezel(true);
    setEditingConstraint();
}

void VLSentenceEditCellView::buttonAction(QObject *sender)
{
    const qsizetype index = m_buttonArray.indexOf(qobject_cast<QAbstractButton *>(sender));
    if (index < 0)
        return;
    setEditingConstraint();
    if (m_delegate)
        m_delegate->onSentenceEditCellViewButtonActionWith(this, int(index) + 1);
}

void VLSentenceEditCellView::onBecomeFirstResponderCallWith(VLTextView *textView)
{
    setButtonsVisible(true);
    setEditingConstraint();
    if (m_delegate)
        m_delegate->onStartTextViewEditWith(this, textView);
}

bool VLSentenceEditCellView::moveFocusFrom(VLTextView *, bool forward)
{
    return m_delegate && m_delegate->onMoveFocusFromCell(this, forward);
}

bool VLSentenceEditCellView::moveFocusByArrow(VLTextView *, bool down)
{
    return m_delegate && m_delegate->onMoveFocusFromCell(this, down, true);
}

void VLSentenceEditCellView::onResignFirstResponderCallWith(VLTextView *textView)
{
    setButtonsVisible(false);
    setNoEditingConstraint();
    if (m_delegate)
        m_delegate->onFinishedTextViewEditWith(this, textView);
}
