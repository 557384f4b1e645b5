#pragma once

#include <QPlainTextEdit>

class QFrame;
class QMimeData;
class VLTextView;

class VLTextViewDelegate
{
public:
    virtual ~VLTextViewDelegate() = default;
    virtual void onBecomeFirstResponderCallWith(VLTextView *textView) = 0;
    virtual void onResignFirstResponderCallWith(VLTextView *textView) = 0;
    // Return or Tab ended an edit, or Tab left a field that was not edited: true when the
    // delegate moved the focus on (to the next field when `forward`, else the previous).
    virtual bool moveFocusFrom(VLTextView *textView, bool forward)
    {
        Q_UNUSED(textView);
        Q_UNUSED(forward);
        return false;
    }
    // Up or Down on a one-line field that is not being edited: true when the delegate moved the
    // focus to the field below (`down`) or above. The arrows never leave the delegate's fields.
    virtual bool moveFocusByArrow(VLTextView *textView, bool down)
    {
        Q_UNUSED(textView);
        Q_UNUSED(down);
        return false;
    }
};

// A plain-text editor that is editable only while it holds the focus, and shows its text
// centred vertically while it does not. An edit starts when it takes the focus and ends when
// it loses it; a window being deactivated or a pop-up opening neither starts nor ends one.
// A press on it always starts one, also while its window is not active yet. Focus that comes
// by the keyboard (Tab, or Return moving on) starts none: Return, F2 or a typed character do.
class VLTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit VLTextView(QWidget *parent = nullptr);

    // Not owned; must outlive the text view or be reset first.
    VLTextViewDelegate *vlDelegate() const { return m_vlDelegate; }
    void setVlDelegate(VLTextViewDelegate *delegate) { m_vlDelegate = delegate; }

    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool editing);
    // The frame around the text view, whose bezel marks an edit; null outside a frame.
    QFrame *scrollView() const;
    void setBezel(bool on);

    QString text() const { return toPlainText(); }
    // Replaces the text without moving the focus or starting an edit.
    void setText(const QString &text);
    // The height of its text wrapped at its width as VLTextWrap wraps it; 0 without text.
    double calculateHeight() const;

    // An edit started by taking the focus is running.
    bool hasStartedEdit() const { return m_editStarted; }
    // Ends a running edit exactly as losing the focus would; the focus stays where it is.
    void endEdit();
    // A press on it or its cell: takes the focus and starts the edit, whatever had the focus
    // before and whether or not the window is active yet.
    void startEditByPress();

    // One line: Return and Tab end the edit as a focus loss does, and a line break that is
    // pasted or dropped becomes a blank. A line break already in the text stays.
    bool isSingleLine() const { return m_singleLine; }
    void setSingleLine(bool singleLine);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void beginEdit();
    void leaveByKey(bool forward);
    void centreText();

    VLTextViewDelegate *m_vlDelegate = nullptr;
    bool m_isEditing = false;
    bool m_editStarted = false;
    bool m_singleLine = false;
};
