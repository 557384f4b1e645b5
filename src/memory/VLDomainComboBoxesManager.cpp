/*
 * Fills two combo boxes from the shared data model and keeps the chosen first- and second-level
 * domains matched to their selected indexes. After the boxes are connected, each box's
 * currentIndexChanged runs a handler. The first handler reads the domain and fetches its
 * sub-domains into m_subDomainList. It then rebuilds the second box at index 0 and tells the
 * delegate. reload builds items from numberOfItemsInComboBox and comboBoxObjectValueForItemAtIndex
 * with signals blocked. Presets go through select, so a handler runs even when the index does not
 * change. When m_type is 0, first-box indexes are shifted by one for the leading "All" item.
 */
#include "VLDomainComboBoxesManager.h"

#include "app/l10n/VLLocalizationService.h"
#include "app/state/VLMainDataModel.h"

#include <QComboBox>
#include <QSignalBlocker>

VLDomainComboBoxesManager::VLDomainComboBoxesManager(qint32 type, QObject *parent) : QObject(parent), m_type(type) {}

VLMainDataModel *VLDomainComboBoxesManager::mainDataModel() const
{
    return VLMainDataModel::shareModel();
}

QString VLDomainComboBoxesManager::allTitle() const
{
    // The global table's text, never a table of this class.
    return VLLocalizationService::globalLocalizationService()->localizedStringForKey(QStringLiteral("All"));
}

// The boxes are kept in QPointer fields, so a box deleted later reads as null and every method
// here treats it as absent.
void VLDomainComboBoxesManager::connectWithFirstDomainComboBox(QComboBox *firstDomainComboBox,
                                                               QComboBox *secondDomainComboBox)
{
    m_firstDomainComboBox = firstDomainComboBox;
    m_secondDomainComboBox = secondDomainComboBox;
    if (firstDomainComboBox) {
        firstDomainComboBox->setEditable(false);
        connect(firstDomainComboBox, &QComboBox::currentIndexChanged, this,
                &VLDomainComboBoxesManager::firstSelectionDidChange);
    }
    if (secondDomainComboBox) {
        secondDomainComboBox->setEditable(false);
        connect(secondDomainComboBox, &QComboBox::currentIndexChanged, this,
                &VLDomainComboBoxesManager::secondSelectionDidChange);
    }
    // reload blocks signals, so no handler runs here. The domains stay unset until a selection or
    // a preset, and the second box holds only "All" while m_subDomainList is still empty.
    reload(firstDomainComboBox);
    reload(secondDomainComboBox);
}

// For example, 5 first-level domains give 6 items for type 0 and 5 for type 1. The second box
// counts its sub-domains plus one for "All", so an empty sub-domain list still yields one item.
int VLDomainComboBoxesManager::numberOfItemsInComboBox(const QComboBox *comboBox) const
{
    if (!comboBox)
        return 0;
    if (comboBox == m_firstDomainComboBox) {
        const qsizetype count = mainDataModel()->fDomainList().size();
        return int(m_type == 0 ? count + 1 : count);
    }
    if (comboBox == m_secondDomainComboBox)
        return int(m_subDomainList.size() + 1);
    return 0;
}

// For type 0, index 0 is "All" and index 3 shows list[2]. For type 1, index 3 shows list[3]. An
// index past the end, or a domain with no box name, gives an empty string.
QString VLDomainComboBoxesManager::comboBoxObjectValueForItemAtIndex(const QComboBox *comboBox, int index) const
{
    if (!comboBox || index < 0)
        return QString();
    if (comboBox == m_firstDomainComboBox) {
        const QList<VLDomain> list = mainDataModel()->fDomainList();
        const int k = m_type == 0 ? index - 1 : index;
        if (k < 0)
            return m_type == 0 ? allTitle() : QString();
        return k < list.size() ? mainDataModel()->getNationalBoxName(list.at(k)).value_or(QString()) : QString();
    }
    if (comboBox == m_secondDomainComboBox) {
        if (index == 0)
            return allTitle();
        return index - 1 < m_subDomainList.size()
            ? mainDataModel()->getNationalBoxName(m_subDomainList.at(index - 1)).value_or(QString())
            : QString();
    }
    return QString();
}

// The old index is kept only while it is still in range. For example, index 4 over a new list of 3
// items becomes -1, meaning no selection. Signals stay blocked, so neither handler nor delegate
// sees the change, and the caller must select afterwards to bring the domains in line.
void VLDomainComboBoxesManager::reload(QComboBox *comboBox)
{
    if (!comboBox)
        return;
    // The items change without a selection change; the caller selects afterwards.
    const QSignalBlocker blocker(comboBox);
    const int keep = comboBox->currentIndex();
    comboBox->clear();
    const int count = numberOfItemsInComboBox(comboBox);
    for (int i = 0; i < count; ++i)
        comboBox->addItem(comboBoxObjectValueForItemAtIndex(comboBox, i));
    comboBox->setCurrentIndex(keep < count ? keep : -1);
}

// A changed index emits currentIndexChanged, which reaches the handler through the connection. An
// unchanged index emits nothing, so the handler is called directly. Any box other than the first
// is handled as the second.
void VLDomainComboBoxesManager::select(QComboBox *comboBox, int index)
{
    if (!comboBox)
        return;
    if (comboBox->currentIndex() != index) {
        comboBox->setCurrentIndex(index);
        return;
    }
    if (comboBox == m_firstDomainComboBox)
        firstSelectionDidChange(index);
    else
        secondSelectionDidChange(index);
}

// Index -1, "All", or an index past the end clears m_firstDomain. For type 1, index 0 picks
// list[0]. The sub-domain list is then fetched for the domain, or for null when none is chosen.
void VLDomainComboBoxesManager::firstSelectionDidChange(int index)
{
    const QList<VLDomain> list = mainDataModel()->fDomainList();
    const int k = m_type == 0 ? index - 1 : index;
    if (k >= 0 && k < list.size())
        m_firstDomain = list.at(k);
    else
        m_firstDomain.reset();
    m_subDomainList = mainDataModel()->getSubDomainListWithDomain(m_firstDomain ? &*m_firstDomain : nullptr);
    // The second box is rebuilt and put at "All" under its own blocker. Its handler runs only when
    // its index was not 0 before; at 0, m_secondDomain is left as it was.
    if (QComboBox *second = m_secondDomainComboBox) {
        const int before = second->currentIndex();
        {
            const QSignalBlocker blocker(second);
            reload(second);
            second->setCurrentIndex(0);
        }
        if (before != 0)
            secondSelectionDidChange(0);
    } else {
        m_secondDomain.reset();
    }
    // When the second box moved, the delegate hears about the second-level change before this
    // first-level one.
    if (m_delegate)
        m_delegate->domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(this);
}

// Index 0 ("All") or an index past the end clears the second domain. Index 2 picks
// m_subDomainList[1].
void VLDomainComboBoxesManager::secondSelectionDidChange(int index)
{
    if (index >= 1 && index - 1 < m_subDomainList.size())
        m_secondDomain = m_subDomainList.at(index - 1);
    else
        m_secondDomain.reset();
    if (m_delegate)
        m_delegate->domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(this);
}

void VLDomainComboBoxesManager::setFirstDomain(const std::optional<VLDomain> &firstDomain,
                                               const std::optional<VLDomain> &secondDomain)
{
    // A missing or unfound first domain gives index 0. That is "All" for type 0 and the first
    // listed domain for type 1. Type 0 adds one to the position to skip "All".
    int firstIndex = 0;
    if (firstDomain) {
        const QList<VLDomain> list = mainDataModel()->fDomainList();
        const qsizetype position = list.indexOf(*firstDomain);
        if (position >= 0)
            firstIndex = int(position) + (m_type == 0 ? 1 : 0);
    }
    // When the first box exists, this runs firstSelectionDidChange, which sets m_firstDomain and
    // rebuilds the second box.
    select(m_firstDomainComboBox, firstIndex);

    int secondIndex = 0;
    if (secondDomain) {
        // When the first box is null, select returned without running the handler. This fetch then
        // fills m_subDomainList from whatever m_firstDomain holds.
        m_subDomainList = mainDataModel()->getSubDomainListWithDomain(m_firstDomain ? &*m_firstDomain : nullptr);
        reload(m_secondDomainComboBox);
        const qsizetype position = m_subDomainList.indexOf(*secondDomain);
        // One is added because item 0 of the second box is "All". An unfound sub-domain stays at
        // 0, that is "All".
        if (position >= 0)
            secondIndex = int(position) + 1;
    }
    select(m_secondDomainComboBox, secondIndex);
}

void VLDomainComboBoxesManager::setFirstDomainAndSecondDomainWithDomainCode(qint64 code)
{
    std::optional<VLDomain> first;
    std::optional<VLDomain> second;
    // The model fills the two locals through their addresses. A code naming no domain leaves both
    // empty, which selects index 0 in both boxes.
    mainDataModel()->getFirstAndSecondDomainWithCode(code, &first, &second);
    setFirstDomain(first, second);
}
