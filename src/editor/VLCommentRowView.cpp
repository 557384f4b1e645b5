/*
 * A row widget built from its Designer form that shows one comment's text and date line. Its add
 * and delete buttons pass the row itself to the delegate, and a click does nothing when no
 * delegate is set.
 */
#include "VLCommentRowView.h"

#include "ui_VLCommentRowView.h"

#include "app/ui/VLButtonStyle.h"
#include "app/util/VLDateUtils.h"

VLCommentRowView::VLCommentRowView(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::VLCommentRowView>())
{
    m_ui->setupUi(this);
    // The text can be neither edited nor selected; it only displays the comment.
    m_ui->contentTextView->setReadOnly(true);
    m_ui->contentTextView->setTextInteractionFlags(Qt::NoTextInteraction);
    m_ui->addCommentButton->setText(localizedStringForKey(QStringLiteral("AddComment")));
    // The add-comment button becomes an underlined blue link with a 12-point title.
    VLButtonStyle::setUnderLineAndTitleColor(m_ui->addCommentButton, QColor::fromRgbF(0, 0.616f, 0.925f, 1), 12);
    m_ui->deleteButton->setToolTip(localizedStringForKey(QStringLiteral("DeleteComment")));
    connect(m_ui->addCommentButton, &QPushButton::clicked, this, &VLCommentRowView::addCommentButtonAction);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &VLCommentRowView::deleteButtonAction);
}

VLCommentRowView::~VLCommentRowView() = default;

VLCommentRowView *VLCommentRowView::createCommentRowView(QWidget *parent)
{
    // Same as the constructor; the parent, if any, owns the row.
    return new VLCommentRowView(parent);
}

VLTextView *VLCommentRowView::contentTextView() const
{
    return m_ui->contentTextView;
}

QLabel *VLCommentRowView::dateLabel() const
{
    return m_ui->dateLabel;
}

QPushButton *VLCommentRowView::addCommentButton() const
{
    return m_ui->addCommentButton;
}

QPushButton *VLCommentRowView::deleteButton() const
{
    return m_ui->deleteButton;
}

void VLCommentRowView::fill(const QString &content, const QString &serverDate)
{
    m_ui->contentTextView->setText(content);
    // The label reads the localized "Date" caption, four spaces, then the server's date string
    // converted for display.
    m_ui->dateLabel->setText(QStringLiteral("%1    %2")
                                 .arg(localizedStringForKey(QStringLiteral("Date")),
                                      VLUtils::changeNSStringFromYearToMillisecondWithStr(serverDate)));
}

void VLCommentRowView::addCommentButtonAction()
{
    // The delegate is not owned and may be unset; the row pointer lets it tell which comment was
    // clicked.
    if (m_delegate)
        m_delegate->addCommentRowViewWith(this);
}

void VLCommentRowView::deleteButtonAction()
{
    if (m_delegate)
        m_delegate->deleteCommentRowViewWith(this);
}
