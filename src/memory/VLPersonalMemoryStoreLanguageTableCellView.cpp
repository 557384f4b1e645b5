#include "VLPersonalMemoryStoreLanguageTableCellView.h"

#include "app/ui/VLPalette.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPalette>
#include <QSignalBlocker>

VLPersonalMemoryStoreLanguageTableCellView::VLPersonalMemoryStoreLanguageTableCellView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VLPersonalMemoryStoreLanguageTableCellView"));
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setEditable(false);
    m_comboBox->setFixedSize(131, 21);
    m_comboBox->setFocusPolicy(Qt::NoFocus);
    // A palette, not a style sheet: a box's style change builds its whole popup at once, which
    // for a page of rows froze the window.
    QPalette palette = m_comboBox->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        palette.setColor(role, VLPalette::secondaryText());
    m_comboBox->setPalette(palette);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox, 0, 0, Qt::AlignCenter);
    // The list is for reading: the box goes back to its first entry.
    connect(m_comboBox, &QComboBox::activated, this, [this] {
        const QSignalBlocker blocker(m_comboBox);
        m_comboBox->setCurrentIndex(m_comboBox->count() ? 0 : -1);
    });
}

void VLPersonalMemoryStoreLanguageTableCellView::updateLanguageNameList(const QStringList &names)
{
    m_languageNameList = names;
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->clear();
    m_comboBox->addItems(names);
    m_comboBox->setCurrentIndex(names.isEmpty() ? -1 : 0);
}
