/*
 * Drives a VLDomainComboBoxesManager over two plain QComboBoxes, using the domain tree that
 * installDomains puts into the shared model. The first box lists first-level domains and the
 * second lists the current first domain's sub-domains. The manager reports each box's changes to
 * its delegate and reads back firstDomain and secondDomain. Setup always runs in the same order:
 * build the manager, set the delegate, connect the two boxes, apply a preset code, and only then
 * make any user choice. Manager type 0 puts "All" at the head of the first list, and type 1 lists
 * domains only.
 */
#include "VLMemoryTestSupport.h"

#include "memory/VLDomainComboBoxesManager.h"

#include <QComboBox>
#include <QTest>

using namespace VLMemoryTest;
using namespace Qt::StringLiterals;

namespace {

// Counts the selection-change callbacks per box. choices only asks that each count reaches at
// least one, so the exact number of notifications stays free.
struct CountingDelegate : VLDomainComboBoxesManagerDelegate
{
    int first = 0;
    int second = 0;
    void domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override { ++first; }
    void domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override
    {
        ++second;
    }
};

// Returns item texts in index order. An empty box gives an empty list.
QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

// Maps "no domain" to 0, so a table row can expect code 0 next to real domain codes in one qint64
// column.
qint64 codeOf(const std::optional<VLDomain> &domain)
{
    return domain ? domain->Code : 0;
}

} // namespace

class TestDomainChoosers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fresh model per test, so rows that reinstall an empty domain list do not leak. Language 2
    // gives the English item texts that the rows expect.
    void init()
    {
        VLMainDataModel *model = freshModel();
        model->appSetting()->setSystemLanguage(2);
        installDomains(model);
    }

    // Each row: a type, a preset (by code, or by a user choice of first then second index),
    // and what both boxes and both readers show afterwards.
    void choices_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<qint64>("presetCode");
        QTest::addColumn<int>("chooseFirst"); // -1: no choice
        QTest::addColumn<int>("chooseSecond");
        QTest::addColumn<QString>("firstShown");
        QTest::addColumn<QString>("secondShown");
        QTest::addColumn<QStringList>("secondItems");
        QTest::addColumn<qint64>("firstCode");
        QTest::addColumn<qint64>("secondCode");

        // What the second box holds once Law is the first domain: "All" first, then Law's
        // sub-domains.
        const QStringList lawSubs{u"All"_s, u"Contracts"_s, u"Patents"_s};
        // With an emptied domain list, both boxes can only show "All", and both readers give no
        // domain.
        QTest::newRow("filter, empty list") << 0 << true << qint64(0) << 0 << -1 << u"All"_s << u"All"_s
                                            << QStringList{u"All"_s} << qint64(0) << qint64(0);
        QTest::newRow("filter, All again clears both") << 0 << false << contracts << 0 << -1 << u"All"_s << u"All"_s
                                                       << QStringList{u"All"_s} << qint64(0) << qint64(0);
        // Index 3 of the filter list (All, Law, Medicine, IT) is IT. Choosing it after a Contracts
        // preset swaps in IT's sub-list and drops the preset second domain, so the second code is
        // 0.
        QTest::newRow("filter, other first drops the second")
            << 0 << false << contracts << 3 << -1 << u"IT"_s << u"All"_s << QStringList{u"All"_s, u"Software"_s} << it
            << qint64(0);
        QTest::newRow("first without sub-domains") << 0 << false << qint64(0) << 2 << -1 << u"Medicine"_s << u"All"_s
                                                   << QStringList{u"All"_s} << medicine << qint64(0);
        // First index 1 is Law, and second index 2 in Law's list (All, Contracts, Patents) is
        // Patents.
        QTest::newRow("user picks a second")
            << 0 << false << qint64(0) << 1 << 2 << u"Law"_s << u"Patents"_s << lawSubs << law << patents;
        QTest::newRow("preset by level-2 code")
            << 0 << false << contracts << -1 << -1 << u"Law"_s << u"Contracts"_s << lawSubs << law << contracts;
        // A level-1 code selects that domain and leaves the second box on "All".
        QTest::newRow("preset by level-1 code") << 1 << false << it << -1 << -1 << u"IT"_s << u"All"_s
                                                << QStringList{u"All"_s, u"Software"_s} << it << qint64(0);
        QTest::newRow("filter, unknown code") << 0 << false << qint64(999) << -1 << -1 << u"All"_s << u"All"_s
                                              << QStringList{u"All"_s} << qint64(0) << qint64(0);
        QTest::newRow("filter, code 0") << 0 << false << qint64(0) << -1 << -1 << u"All"_s << u"All"_s
                                        << QStringList{u"All"_s} << qint64(0) << qint64(0);
        // The store list has no "All", so an unmatched code falls back to its first entry, Law.
        QTest::newRow("store, unknown code picks the first listed")
            << 1 << false << qint64(999) << -1 << -1 << u"Law"_s << u"All"_s << lawSubs << law << qint64(0);
        QTest::newRow("store, code 0 picks the first listed")
            << 1 << false << qint64(0) << -1 << -1 << u"Law"_s << u"All"_s << lawSubs << law << qint64(0);
        // In a store list index 0 is Law, not "All", so choosing it after an IT preset gives Law
        // with no second domain.
        QTest::newRow("store, index 0 is a domain")
            << 1 << false << it << 0 << -1 << u"Law"_s << u"All"_s << lawSubs << law << qint64(0);
    }
    // The delegate is set before connecting, so the notifications sent while the boxes fill are
    // counted. The preset runs before the index changes, so a user choice overrides it.
    void choices()
    {
        QFETCH(int, type);
        QFETCH(bool, emptyList);
        QFETCH(qint64, presetCode);
        QFETCH(int, chooseFirst);
        QFETCH(int, chooseSecond);
        // The empty list goes into the shared model before the manager is built, so the manager
        // reads it when it connects.
        if (emptyList)
            installDomains(VLMainDataModel::shareModel(), true);

        QComboBox first;
        QComboBox second;
        CountingDelegate delegate;
        VLDomainComboBoxesManager manager(type);
        manager.setDelegate(&delegate);
        manager.connectWithFirstDomainComboBox(&first, &second);
        manager.setFirstDomainAndSecondDomainWithDomainCode(presetCode);
        // setCurrentIndex on the widget itself stands in for the user's choice and reaches the
        // manager through the box.
        if (chooseFirst >= 0)
            first.setCurrentIndex(chooseFirst);
        if (chooseSecond >= 0)
            second.setCurrentIndex(chooseSecond);

        QTEST(first.currentText(), "firstShown");
        QTEST(second.currentText(), "secondShown");
        QTEST(itemsOf(second), "secondItems");
        QTEST(codeOf(manager.firstDomain()), "firstCode");
        QTEST(codeOf(manager.secondDomain()), "secondCode");
        // Each box must have reported at least once, in every row, including rows without a user
        // choice.
        QVERIFY(delegate.first >= 1 && delegate.second >= 1);
    }

    // Compares the first lists of both manager types. It also checks what the manager reports for
    // a box it was never connected to.
    void firstListByType()
    {
        QComboBox first;
        QComboBox second;
        VLDomainComboBoxesManager filter(0);
        filter.connectWithFirstDomainComboBox(&first, &second);
        QCOMPARE(itemsOf(first), (QStringList{u"All"_s, u"Law"_s, u"Medicine"_s, u"IT"_s}));

        QComboBox storeFirst;
        QComboBox storeSecond;
        VLDomainComboBoxesManager store(1);
        store.connectWithFirstDomainComboBox(&storeFirst, &storeSecond);
        QCOMPARE(itemsOf(storeFirst), (QStringList{u"Law"_s, u"Medicine"_s, u"IT"_s}));
        QComboBox other;
        // A box the manager does not manage counts 0 items, and its item value is an empty string.
        QCOMPARE(store.numberOfItemsInComboBox(&other), 0);
        QCOMPARE(store.comboBoxObjectValueForItemAtIndex(&other, 0), QString());
    }

    // A second-level domain outside the first's sub-list (no parent found) shows "All".
    void presetOutsideTheList()
    {
        QComboBox first;
        QComboBox second;
        VLDomainComboBoxesManager manager(0);
        manager.connectWithFirstDomainComboBox(&first, &second);
        // Patents is not among IT's sub-domains, so no matching second item is found.
        manager.setFirstDomain(domain(it, 1, QStringLiteral("IT")), domain(patents, 2, QStringLiteral("Patents")));
        QCOMPARE(first.currentText(), QStringLiteral("IT"));
        QCOMPARE(second.currentIndex(), 0);
        QVERIFY(!manager.secondDomain());
    }
};

QTEST_MAIN(TestDomainChoosers)
#include "tst_domain_choosers.moc"
