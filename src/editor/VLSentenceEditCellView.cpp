#include "VLSentenceEditCellView.h"

#include "ui_VLSentenceEditCellView.h"

#include <QMouseEvent>
#include <QPushButton>

namespace {
QColor blue()
{
    return QColor::fromRgbF(0, 0.616f, 0.925f, 1);
}
} // namespace

VLSentenceEditCellView::VLSentenceEditCellView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLSentenceEditCellView>())
{
    m_ui->setupUi(this);
    m_buttonArray = {m_ui->firstButton, m_ui->secondButton, m_ui->thirdButton};
    m_ui->firstButton->setText(localizedStringForKey(QStringLiteral("TransMemory")));
    m_ui->secondButton->setText(localizedStringForKey(QStringLiteral("Remarkreminder")));
    m_ui->thirdButton->setText(localizedStringForKey(QStringLiteral("CopyOriginal")));
    for (QAbstractButton *button : std::as_const(m_buttonArray)) {
        setBlueTitle(button);
        // A press on a button keeps the focus in the target, so its edit goes on and the
        // click lands; the focus walk stops at this cell, whose proxy holds the focus.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
    }
    m_ui->labelTextView->setVlDelegate(this);
    m_ui->labelTextView->setSingleLine(true);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_ui->labelTextView);
    setButtonsVisible(false);
    setNoEditingConstraint();
}

void VLSentenceEditCellView::setBlueTitle(QAbstractButton *button)
{
    // The palette, not a style sheet: a long page makes many cells, and a style sheet per
    // button makes each cost a full style polish.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, blue());
    palette.setColor(QPalette::WindowText, blue());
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
    if (event->button() == Qt::LeftButton && !m_ui->labelTextView->hasFocus())
        m_ui->labelTextView->setFocus(Qt::MouseFocusReason);
    event->accept();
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

void VLSentenceEditCellView::onResignFirstResponderCallWith(VLTextView *textView)
{
    setButtonsVisible(false);
    setNoEditingConstraint();
    if (m_delegate)
        m_delegate->onFinishedTextViewEditWith(this, textView);
}
