#pragma once

#include "api/records/VLReferenceRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QComboBox;
class VLDomainComboBoxesManager;
class VLMainDataModel;

class VLDomainComboBoxesManagerDelegate
{
public:
    virtual ~VLDomainComboBoxesManagerDelegate() = default;
    virtual void domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *manager) = 0;
    virtual void domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *manager) = 0;
};

// Drives a pair of combo boxes that pick a subject domain in two levels. Type 0 is a filter:
// its first list starts with "All"; type 1 chooses a store's domain and has no "All" there.
// The second list always starts with "All". After every selection change the two domains
// are the ones the selected indexes name; "All" and no selection name none.
class VLDomainComboBoxesManager : public QObject
{
    Q_OBJECT
public:
    explicit VLDomainComboBoxesManager(qint32 type = 0, QObject *parent = nullptr);

    qint32 type() const { return m_type; }
    void setDelegate(VLDomainComboBoxesManagerDelegate *delegate) { m_delegate = delegate; }

    // Once, before any preset. The boxes stay the owner's widgets.
    void connectWithFirstDomainComboBox(QComboBox *firstDomainComboBox, QComboBox *secondDomainComboBox);

    // A domain the lists do not hold selects "All" (the first listed domain for type 1).
    void setFirstDomain(const std::optional<VLDomain> &firstDomain, const std::optional<VLDomain> &secondDomain);
    // A level-1 code, a level-2 code, or one that names no domain (0 included).
    void setFirstDomainAndSecondDomainWithDomainCode(qint64 code);

    const std::optional<VLDomain> &firstDomain() const { return m_firstDomain; }
    const std::optional<VLDomain> &secondDomain() const { return m_secondDomain; }
    const QList<VLDomain> &subDomainList() const { return m_subDomainList; }
    QComboBox *firstDomainComboBox() const { return m_firstDomainComboBox; }
    QComboBox *secondDomainComboBox() const { return m_secondDomainComboBox; }

    // The item model of either box; 0 items and "" for any other box.
    int numberOfItemsInComboBox(const QComboBox *comboBox) const;
    QString comboBoxObjectValueForItemAtIndex(const QComboBox *comboBox, int index) const;

    VLMainDataModel *mainDataModel() const;

private:
    void reload(QComboBox *comboBox);
    void firstSelectionDidChange(int index);
    void secondSelectionDidChange(int index);
    // Selects the index; when it is selected already, the handling runs all the same so that
    // the domains match the boxes.
    void select(QComboBox *comboBox, int index);
    QString allTitle() const;

    qint32 m_type = 0;
    VLDomainComboBoxesManagerDelegate *m_delegate = nullptr;
    std::optional<VLDomain> m_firstDomain;
    std::optional<VLDomain> m_secondDomain;
    QPointer<QComboBox> m_firstDomainComboBox;
    QPointer<QComboBox> m_secondDomainComboBox;
    QList<VLDomain> m_subDomainList;
};
