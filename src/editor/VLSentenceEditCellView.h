#pragma once

#include "VLTextView.h"

#include "app/l10n/VLLocalizable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QFrame;
class QPushButton;
class VLSentenceEditCellView;

namespace Ui {
class VLSentenceEditCellView;
}

class VLSentenceEditCellViewDelegate
{
public:
    virtual ~VLSentenceEditCellViewDelegate() = default;
    // index 1 memory matches, 2 comments, 3 copy source.
    virtual void onSentenceEditCellViewButtonActionWith(VLSentenceEditCellView *cell, int buttonIndex) = 0;
    virtual void onFinishedTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView) = 0;
    virtual void onStartTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView) = 0;
    // Return or Tab left the cell (`byArrow`: Up or Down did, which never leaves the table):
    // true when the delegate moved the focus on.
    virtual bool onMoveFocusFromCell(VLSentenceEditCellView *cell, bool forward, bool byArrow = false)
    {
        Q_UNUSED(cell);
        Q_UNUSED(forward);
        Q_UNUSED(byArrow);
        return false;
    }
};

// The target cell of a sentence row: its text and, while it is edited, three buttons under
// it. Three looks: plain (buttons hidden, text centred, no border), focused (its text view
// holds the focus: buttons, bezel, 30 points under the text) and chosen (the focused look
// without the focus, kept while the user writes a comment or after a reload).
class VLSentenceEditCellView : public QWidget, public VLTextViewDelegate, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLSentenceEditCellView)
public:
    explicit VLSentenceEditCellView(QWidget *parent = nullptr);
    ~VLSentenceEditCellView() override;

    // A new cell from its form.
    static VLSentenceEditCellView *createSentenceEditCellView(QWidget *parent = nullptr);

    int cellTag() const { return m_cellTag; }
    void setCellTag(int tag) { m_cellTag = tag; }
    VLTextView *labelTextView() const;
    QFrame *scrollView() const;
    QPushButton *firstButton() const;
    QPushButton *secondButton() const;
    QPushButton *thirdButton() const;
    QList<QAbstractButton *> buttonArray() const { return m_buttonArray; }
    // The space under the text area: 30 while editing, else 0.
    int bottomConstraint() const { return m_bottomConstraint; }

    // Not owned.
    VLSentenceEditCellViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLSentenceEditCellViewDelegate *delegate) { m_delegate = delegate; }

    void setEditingConstraint();
    void setNoEditingConstraint();
    void clearSentenceCellView();
    void setChoseStatusCellView();
    void buttonAction(QObject *sender);
    // The buttons' title colour: the palette's blue for text.
    static void setBlueTitle(QAbstractButton *button);
    // The comments button's title (with its count), cut to the button's width.
    void setCommentsTitle(const QString &title);

    void onBecomeFirstResponderCallWith(VLTextView *textView) override;
    void onResignFirstResponderCallWith(VLTextView *textView) override;
    bool moveFocusFrom(VLTextView *textView, bool forward) override;
    bool moveFocusByArrow(VLTextView *textView, bool down) override;

    // A text whose save failed or gave up: marked, with a tooltip that says so.
    bool isUnsaved() const { return m_unsaved; }
    void setUnsaved(bool unsaved);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setButtonsVisible(bool visible);

    std::unique_ptr<Ui::VLSentenceEditCellView> m_ui;
    QList<QAbstractButton *> m_buttonArray;
    VLSentenceEditCellViewDelegate *m_delegate = nullptr;
    int m_cellTag = 0;
    int m_bottomConstraint = 0;
    bool m_unsaved = false;
};
