/*
 * The row registers its text view with the shared open-work registry whenever the input gains
 * focus, and again when focus leaves with nonblank text, handing over a callback that runs
 * endAsOpenWork. The text view reports focus changes to this row through setVlDelegate, and the
 * row passes them on to its own delegate. endAsOpenWork ends the edit, unregisters the view and,
 * for nonblank text, asks the delegate to submit. The destructor unregisters the view and clears
 * the text view's delegate.
 */
#include "VLFirstCommentRowView.h"

#include "ui_VLFirstCommentRowView.h"

#include "app/state/VLOpenWork.h"
#include "app/ui/VLButtonStyle.h"
#include "app/util/VLStringUtils.h"

#include <QPointer>
#include <QScopedValueRollback>

VLFirstCommentRowView::VLFirstCommentRowView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLFirstCommentRowView>())
{
    m_ui->setupUi(this);
    m_ui->contentTextView->setVlDelegate(this);
    m_ui->submitButton->setText(localizedStringForKey(QStringLiteral("Submit")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->submitButton);
    connect(m_ui->submitButton, &QPushButton::clicked, this, &VLFirstCommentRowView::submitButtonAction);
}

VLFirstCommentRowView::~VLFirstCommentRowView()
{
    VLOpenWork::shared()->editClosed(m_ui->contentTextView);
    // Cleared after unregistering, so the text view no longer calls back into a row that is being
    // destroyed.
    m_ui->contentTextView->setVlDelegate(nullptr);
}

void VLFirstCommentRowView::keepAsOpenWork()
{
    // The registry keeps the callback, which may run after this row is gone; through the QPointer
    // it then does nothing.
    QPointer<VLFirstCommentRowView> self(this);
    VLOpenWork::shared()->editOpened(m_ui->contentTextView, [self] {
        if (self)
            self->endAsOpenWork();
    });
}

void VLFirstCommentRowView::endAsOpenWork()
{
    {
        // m_ending is true only while endEdit and editClosed run, and is restored when this scope
        // closes. If endEdit makes the view resign focus, the resign handler sees the flag and
        // does not register again the work being closed here.
        const QScopedValueRollback<bool> ending(m_ending, true);
        m_ui->contentTextView->endEdit();
        VLOpenWork::shared()->editClosed(m_ui->contentTextView);
    }
    // Runs after the flag is restored; blank text sends nothing.
    if (m_delegate && !VLUtils::isBlank(m_ui->contentTextView->text()))
        m_delegate->submitAtEndWith(this);
}

VLFirstCommentRowView *VLFirstCommentRowView::createFirstCommentRowView(QWidget *parent)
{
    return new VLFirstCommentRowView(parent);
}

VLTextView *VLFirstCommentRowView::contentTextView() const
{
    return m_ui->contentTextView;
}

QPushButton *VLFirstCommentRowView::submitButton() const
{
    return m_ui->submitButton;
}

void VLFirstCommentRowView::submitButtonAction()
{
    if (m_delegate)
        m_delegate->submitButtonDidClickWith(this);
}

void VLFirstCommentRowView::onBecomeFirstResponderCallWith(VLTextView *)
{
    // Focus alone registers the row, even while the text is still empty.
    keepAsOpenWork();
    if (m_delegate)
        m_delegate->onNotifyTextViewBecomeResponderWith(this);
}

void VLFirstCommentRowView::onResignFirstResponderCallWith(VLTextView *)
{
    // The input stays editable: only a focused text view counts as an edit in progress.
    m_ui->contentTextView->setReadOnly(false);
    // Text left in the input stays open work after focus goes, unless the row is ending that work
    // itself.
    if (!m_ending && !VLUtils::isBlank(m_ui->contentTextView->text()))
        keepAsOpenWork();
    if (m_delegate)
        m_delegate->onNotifyTextViewResignResponderWith(this);
}
