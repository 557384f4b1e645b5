#include "VLFirstCommentRowView.h"

#include "ui_VLFirstCommentRowView.h"

#include "app/ui/VLButtonStyle.h"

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
    m_ui->contentTextView->setVlDelegate(nullptr);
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
    if (m_delegate)
        m_delegate->onNotifyTextViewBecomeResponderWith(this);
}

void VLFirstCommentRowView::onResignFirstResponderCallWith(VLTextView *)
{
    // The input stays editable: only a focused text view counts as an edit in progress.
    m_ui->contentTextView->setReadOnly(false);
    if (m_delegate)
        m_delegate->onNotifyTextViewResignResponderWith(this);
}
