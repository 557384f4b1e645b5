#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

// A store-table cell listing the store's languages in a read-only box that shows its first
// entry.
class VLPersonalMemoryStoreLanguageTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit VLPersonalMemoryStoreLanguageTableCellView(QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_comboBox; }
    const QStringList &languageNameList() const { return m_languageNameList; }
    void updateLanguageNameList(const QStringList &names);

private:
    QComboBox *m_comboBox = nullptr;
    QStringList m_languageNameList;
};
