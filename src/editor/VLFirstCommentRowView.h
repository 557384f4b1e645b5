#pragma once

#include "VLTextView.h"

#include "app/l10n/VLLocalizable.h"

#include <QWidget>

#include <memory>

class QPushButton;
class VLFirstCommentRowView;

namespace Ui {
class VLFirstCommentRowView;
}

class VLFirstCommentRowViewDelegate
{
public:
    virtual ~VLFirstCommentRowViewDelegate() = default;
    virtual void submitButtonDidClickWith(VLFirstCommentRowView *rowView) = 0;
    virtual void onNotifyTextViewBecomeResponderWith(VLFirstCommentRowView *rowView) = 0;
    // The comment input lost the focus (a reload held back for it may go out).
    virtual void onNotifyTextViewResignResponderWith(VLFirstCommentRowView *) {}
    // Its window or the session ends with a comment typed here: send it as "Submit" would.
    virtual void submitAtEndWith(VLFirstCommentRowView *) {}
};

// The input row of a comment area: the new comment's text and its submit button.
class VLFirstCommentRowView : public QWidget, public VLTextViewDelegate, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLFirstCommentRowView)
public:
    explicit VLFirstCommentRowView(QWidget *parent = nullptr);
    ~VLFirstCommentRowView() override;
    static VLFirstCommentRowView *createFirstCommentRowView(QWidget *parent = nullptr);

    VLTextView *contentTextView() const;
    QPushButton *submitButton() const;
    // Not owned.
    VLFirstCommentRowViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLFirstCommentRowViewDelegate *delegate) { m_delegate = delegate; }

    void submitButtonAction();
    void onBecomeFirstResponderCallWith(VLTextView *textView) override;
    void onResignFirstResponderCallWith(VLTextView *textView) override;

private:
    // A comment typed here, focused or not, is open work: closing the window, quitting and
    // logging out send it.
    void keepAsOpenWork();
    void endAsOpenWork();
    bool m_ending = false;

    std::unique_ptr<Ui::VLFirstCommentRowView> m_ui;
    VLFirstCommentRowViewDelegate *m_delegate = nullptr;
};
