#include "VLPersonalMemoryStoreNormalTableCellView.h"

#include "app/ui/VLPalette.h"

#include <QPushButton>
#include <QVBoxLayout>

VLPersonalMemoryStoreNormalTableCellView::VLPersonalMemoryStoreNormalTableCellView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VLPersonalMemoryStoreNormalTableCellView"));
    // Made and polished before it joins the list: the client's palette, not the desktop's.
    VLPalette::apply(this);
    m_titleButton = new QPushButton(this);
    m_titleButton->setObjectName(QStringLiteral("titleButton"));
    m_titleButton->setFlat(true);
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    // A style sheet fixes the palette it finds at polish, which may still be the desktop's: the
    // colour goes in the sheet.
    m_titleButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                     .arg(VLPalette::text().name()));
    m_titleButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleButton);
    connect(m_titleButton, &QPushButton::clicked, this, &VLPersonalMemoryStoreNormalTableCellView::onTitleButtonAction);
}

void VLPersonalMemoryStoreNormalTableCellView::onTitleButtonAction()
{
    if (m_delegate)
        m_delegate->personalMemoryStoreNormalTableCellViewDidTapTitleButton(this);
}
