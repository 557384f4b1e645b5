#include "VLTextView.h"

#include "VLTextWrap.h"

#include "app/state/VLOpenWork.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QFontMetricsF>
#include <QFrame>
#include <QTextDocument>

#include <limits>

VLTextView::VLTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_isEditing)
            centreText();
    });
}

QFrame *VLTextView::scrollView() const
{
    return qobject_cast<QFrame *>(parentWidget());
}

void VLTextView::setBezel(bool on)
{
    if (QFrame *frame = scrollView()) {
        frame->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
        frame->setFrameShadow(on ? QFrame::Sunken : QFrame::Plain);
    }
}

void VLTextView::setIsEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    centreText();
}

void VLTextView::setText(const QString &text)
{
    if (toPlainText() != text)
        setPlainText(text);
}

double VLTextView::calculateHeight() const
{
    const QString content = toPlainText();
    if (content.isEmpty())
        return 0;
    const double width = std::max(1.0, double(viewport()->width()) - 2 * document()->documentMargin());
    return VLTextWrap::height(content, font(), width) + 2 * document()->documentMargin();
}

void VLTextView::centreText()
{
    // A new margin can show or hide the scroll bar, which rewraps the text and resizes the
    // view again: one pass at a time, or the two would chase each other.
    static bool centring = false;
    if (centring)
        return;
    const QScopedValueRollback<bool> guard(centring, true);
    int top = 0;
    if (!m_isEditing) {
        const double free = double(height()) - calculateHeight();
        top = free > 0 ? int(free * 0.5) : 0;
    }
    if (viewportMargins().top() != top)
        setViewportMargins(0, top, 0, 0);
}

void VLTextView::setSingleLine(bool singleLine)
{
    m_singleLine = singleLine;
    setTabChangesFocus(true);
}

void VLTextView::beginEdit()
{
    m_editStarted = true;
    // Closing the window, quitting or logging out ends this edit first.
    QPointer<VLTextView> self(this);
    VLOpenWork::shared()->editOpened(this, [self] {
        if (self)
            self->endEdit();
    });
    setReadOnly(false);
    setBezel(true);
    setIsEditing(true);
    if (m_vlDelegate)
        m_vlDelegate->onBecomeFirstResponderCallWith(this);
}

void VLTextView::endEdit()
{
    if (!m_editStarted)
        return;
    m_editStarted = false;
    VLOpenWork::shared()->editClosed(this);
    setReadOnly(true);
    setIsEditing(false);
    setBezel(false);
    if (m_vlDelegate)
        m_vlDelegate->onResignFirstResponderCallWith(this);
}

void VLTextView::startEditByPress()
{
    if (m_editStarted)
        return;
    // Focus that came back with its window started nothing, and a press into a window that
    // is not active yet moves the focus without a focus-in: the press itself starts the edit.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (!m_editStarted)
        beginEdit();
}

void VLTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::TabFocusReason
        || reason == Qt::BacktabFocusReason)
        return;
    beginEdit();
}

void VLTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    endEdit();
}

void VLTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        startEditByPress();
    QPlainTextEdit::mousePressEvent(event);
    // A press into text being edited is the editor's: the table under it never sees it as a
    // row press, which would close the row it lies in.
    if (!isReadOnly())
        event->accept();
}

void VLTextView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    if (!m_isEditing)
        centreText();
}

bool VLTextView::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && !isReadOnly()) {
        // A press on the margin around the text (which centres it) is a press on this
        // editor too, not on the row under it.
        QPlainTextEdit::event(event);
        event->accept();
        return true;
    }
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::FontChange && !m_isEditing)
        centreText();
    return handled;
}

void VLTextView::keyPressEvent(QKeyEvent *event)
{
    const bool endsLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab
        || event->key() == Qt::Key_Backtab;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_singleLine && m_editStarted && endsLine) {
        // The edit ends here as a focus loss would, and the focus moves on to the next field.
        leaveByKey(event->key() != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (m_singleLine && !m_editStarted && hasFocus() && plain && m_vlDelegate
        && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_vlDelegate->moveFocusByArrow(this, event->key() == Qt::Key_Down);
        event->accept();
        return;
    }
    if (!m_editStarted && hasFocus() && plain) {
        const bool starts =
            event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2;
        const QString typed = event->text();
        const bool types = !typed.isEmpty() && typed.at(0).isPrint();
        if (starts || types) {
            beginEdit();
            moveCursor(QTextCursor::End);
            if (starts) {
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void VLTextView::insertFromMimeData(const QMimeData *source)
{
    if (!m_singleLine || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(0x0b)})
        text.replace(lineBreak, QLatin1Char(' '));
    insertPlainText(text);
}

void VLTextView::leaveByKey(bool forward)
{
    QPointer<VLTextView> self(this);
    endEdit();
    if (self && m_vlDelegate)
        m_vlDelegate->moveFocusFrom(this, forward);
}

bool VLTextView::focusNextPrevChild(bool next)
{
    // Tab ends a one-line edit as Return does, and goes to the next field of the delegate's;
    // past the last one, to the next control of the window.
    if (m_singleLine) {
        if (m_editStarted) {
            leaveByKey(next);
            return true;
        }
        if (m_vlDelegate && m_vlDelegate->moveFocusFrom(this, next))
            return true;
    }
    return QPlainTextEdit::focusNextPrevChild(next);
}
