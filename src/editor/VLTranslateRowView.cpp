#include "VLTranslateRowView.h"

#include "ui_VLTranslateRowView.h"

#include "app/ui/VLBasicTableController.h"
#include "app/ui/VLButtonStyle.h"

VLTranslateRowView::VLTranslateRowView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLTranslateRowView>())
{
    m_ui->setupUi(this);
    m_ui->responseButton->setText(localizedStringForKey(QStringLiteral("Use")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->responseButton);
    connect(m_ui->responseButton, &QPushButton::clicked, this, &VLTranslateRowView::onResponseAction);
}

VLTranslateRowView::~VLTranslateRowView() = default;

VLTranslateRowView *VLTranslateRowView::createTranslateRowView(QWidget *parent)
{
    return new VLTranslateRowView(parent);
}

QLabel *VLTranslateRowView::srcTextfield() const
{
    return m_ui->srcTextfield;
}

QLabel *VLTranslateRowView::tgtTextField() const
{
    return m_ui->tgtTextField;
}

QLabel *VLTranslateRowView::memoryNameLabel() const
{
    return m_ui->memoryNameLabel;
}

QLabel *VLTranslateRowView::scoreLabel() const
{
    return m_ui->scoreLabel;
}

QPushButton *VLTranslateRowView::responseButton() const
{
    return m_ui->responseButton;
}

void VLTranslateRowView::fill(const VLSentenceMatch &match)
{
    m_ui->srcTextfield->setText(match.ConvertedText);
    m_ui->tgtTextField->setText(match.CandidateTgt);
    m_ui->memoryNameLabel->setText(localizedStringForKey(QStringLiteral("MemoryName")) + match.Memory);
    m_ui->scoreLabel->setText(QStringLiteral("%1:%2").arg(localizedStringForKey(QStringLiteral("TableScore")),
                                                          VLBasicTableController::returnNewScoreString(match.Score)));
}

void VLTranslateRowView::onResponseAction()
{
    if (m_delegate)
        m_delegate->onVLTranslateRowViewDelegateWith(this, m_ui->tgtTextField->text());
}
