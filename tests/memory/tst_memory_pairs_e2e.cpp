// End to end: the signed-in user opens the home window on the personal memories, opens a store
// from the list, adds pairs, finds them, edits one, deletes one and imports a TMX file, and
// the simulator's store ends up holding exactly the pairs the page shows.
#include "VLPairTestSupport.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"

#include "home/shell/VLHomeWindowController.h"
#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

// Runs one long user session in a single test. The steps share the page, the simulator and the
// helper lambdas below, so each step starts from the state the step before it left.
class TestMemoryPairsEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The home window and the modal windows close during the test, and the application must not
    // quit when the last one goes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void addFindEditDeleteImport();
};

void TestMemoryPairsEndToEnd::addFindEditDeleteImport()
{
    // The scripted alert host and file panels are made first, so that every alert and file request
    // the windows raise reaches them.
    VLScriptedModalHost modal;
    VLScriptedFilePanels panels;
    VLSimFixture sim;
    signIn(sim);
    // Only the new store's Id is kept. It is used to find the store's row in the list and its
    // pairs in the simulator.
    const QString memoryId = addStore(sim, u"Leases"_s).Id;
    // The pages are registered before the home window is built, so that it can create them.
    VLPersonalMemoryViewController::registerPersonalMemoryPage();
    VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();

    // The home window on the personal memories; the store's name opens its pairs.
    VLHomeWindowController home;
    home.showWindow(nullptr, VLHomeWindowController::PersonalMemory);
    auto *list = dynamic_cast<VLPersonalMemoryViewController *>(home.personalMemoryViewController());
    QVERIFY(list);
    // The list's rows exist only after the memory list request has been answered.
    QVERIFY(vlWaitUntil([&] { return list->lastResponse().has_value(); }));
    int row = -1;
    // Looks the store up by Id, since its position in the list is not fixed.
    for (int i = 0; i < list->memoryLangList().size(); ++i) {
        if (list->memoryLangList().at(i).Memory->Id == memoryId)
            row = i;
    }
    QVERIFY(row >= 0);
    // Rows are built a few at a time after the reply.
    VLPersonalMemoryStoreNormalTableCellView *name = nullptr;
    QVERIFY(vlWaitUntil([&] {
        name = qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(list->cellAt(row, 0));
        return name != nullptr;
    }));
    // Clicking the store's name replaces the list with the detail page in the same content view,
    // which the three checks below confirm.
    name->titleButton()->click();
    auto *page = dynamic_cast<VLPersonalMemoryDetailViewController *>(list->personalMemoryDetailViewController());
    QVERIFY(page);
    QVERIFY(page->view()->isVisible());
    QVERIFY(!list->view()->isVisible());
    QCOMPARE(page->view()->parentWidget(), home.contentView());

    // Notes how many Search calls the simulator has answered, runs the action, then waits for one
    // more answer and for the content view to be uncovered. It returns false if either wait runs
    // out.
    const auto waitForSearch = [&](const std::function<void()> &action) {
        const int before = answered(sim, u"Search"_s);
        action();
        return vlWaitUntil([&] { return answered(sim, u"Search"_s) > before; }, 10000)
            && vlWaitUntil([&] { return !covered(home.contentView()); });
    };
    // Collects each row's source and target text in page order, so it can be compared with the
    // expected pairs.
    const auto shown = [&] {
        QList<std::pair<QString, QString>> texts;
        for (int r = 0; r < page->tableModel()->rowCount(); ++r)
            texts.append({page->cellText(r, 0), page->cellText(r, 1)});
        return texts;
    };
    // Gives -1 when no row shows that source text.
    const auto rowOf = [&](const QString &source) {
        for (int r = 0; r < page->tableModel()->rowCount(); ++r) {
            if (page->cellText(r, 0) == source)
                return r;
        }
        return -1;
    };
    // Gives the cell holding the row's edit and delete buttons.
    const auto operations = [&](int r) {
        return qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(
            page->cellAt(r, VLPersonalMemoryDetailViewController::OperationColumn));
    };
    // A store that was just added shows no pairs once its first reply has arrived.
    QVERIFY(vlWaitUntil([&] { return page->lastResponse().has_value(); }));
    QCOMPARE(page->tableModel()->rowCount(), 0);

    // Two pairs, one by one.
    QVERIFY(waitForSearch([&] {
        page->importCSentenceButton()->click();
        VLAddCorpusOneByOneWindowController *add = page->addCorpusOneByOneWindowController();
        // Row 1 is filled only after row 0's control button has been clicked.
        add->cellAt(0)->controlButton()->click();
        add->cellAt(0)->srcContentTextField()->setText(u"租金"_s);
        add->cellAt(0)->tgtContentTextField()->setText(u"The rent is due monthly."_s);
        add->cellAt(1)->srcContentTextField()->setText(u"押金"_s);
        add->cellAt(1)->tgtContentTextField()->setText(u"The deposit is returned."_s);
        add->confirmButton()->click();
    }));
    QCOMPARE(modal.lastAlert().request.key, u"CompareAddSuccess"_s);
    QCOMPARE(page->tableModel()->rowCount(), 2);

    // Found by keyword, shown without marks.
    QVERIFY(waitForSearch([&] {
        // The keyword matches only the first pair's target, so one row is expected, with no
        // highlight marks in its text.
        page->keywordTextField()->setText(u"rent"_s);
        page->searchButton()->click();
    }));
    QCOMPARE(shown(), (QList<std::pair<QString, QString>>{{u"租金"_s, u"The rent is due monthly."_s}}));

    // Edited from the search's rows.
    QVERIFY(waitForSearch([&] {
        // Row 0 is the only row the keyword search left.
        operations(0)->editButton()->click();
        VLMemoryDetailEditWindowController *edit = page->detailEditWindowController();
        // The edit window opens on the row's current target before it is changed.
        QCOMPARE(edit->tgtTextView()->toPlainText(), u"The rent is due monthly."_s);
        edit->tgtTextView()->setPlainText(u"The rent is due every month."_s);
        edit->confirmButton()->click();
    }));
    QCOMPARE(shown(), (QList<std::pair<QString, QString>>{{u"租金"_s, u"The rent is due every month."_s}}));

    // All pairs again, then one deleted.
    QVERIFY(waitForSearch([&] {
        // An empty keyword brings every pair back.
        page->keywordTextField()->clear();
        page->searchButton()->click();
    }));
    QCOMPARE(page->tableModel()->rowCount(), 2);
    // The answer is queued before the click, so the delete confirmation takes its first button
    // when it appears.
    modal.answerAlert(u"SureDelectSent"_s, VLModalResponse::FirstButton);
    // The row is looked up by source text, since the order of rows is not checked.
    QVERIFY(waitForSearch([&] { operations(rowOf(u"押金"_s))->deleteButton()->click(); }));
    QCOMPARE(shown(), (QList<std::pair<QString, QString>>{{u"租金"_s, u"The rent is due every month."_s}}));

    // A TMX file imported from the page.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"terms.tmx"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="zh-cn"/><body>
<tu><tuv xml:lang="zh-cn"><seg>租期</seg></tuv><tuv xml:lang="en"><seg>lease term</seg></tuv></tu>
<tu><tuv xml:lang="zh-cn"><seg>房东</seg></tuv><tuv xml:lang="en"><seg>landlord</seg></tuv></tu>
</body></tmx>
)");
    }
    // The queued path answers the file panel that the import opens.
    panels.openAnswers.append(QStringList{path});
    page->importCFileButton()->click();
    VLCreateMemoryWindowController *import = page->createMemoryWindowController();
    // From the detail page the window opens in import mode for this store.
    QVERIFY(import && import->isImportMode());
    import->importFileButtonAction();
    QVERIFY(vlWaitUntil([&] { return import->uploadFilePath().has_value(); }));
    import->confirmButton()->click();
    // 3 pairs are 1 left after the delete plus 2 from the TMX file. No import may still be running
    // when the wait ends.
    QVERIFY(vlWaitUntil(
        [&] { return VLCreateMemoryWindowController::runningImports() == 0 && pairsOf(sim, memoryId).size() == 3; },
        20000));
    // Searches again so that the page shows the imported pairs.
    QVERIFY(waitForSearch([&] { page->searchButton()->click(); }));

    // The store holds what the user sees, without marks.
    QList<std::pair<QString, QString>> stored;
    for (const VLSimCorpus &pair : pairsOf(sim, memoryId)) {
        QCOMPARE(pair.languages, (VLSimLanguagePair{u"zh-cn"_s, u"en"_s}));
        stored.append({pair.SrcText, pair.TgtText});
    }
    QList<std::pair<QString, QString>> onScreen = shown();
    // Both lists are sorted, so that only their contents are compared and not the order of rows.
    std::sort(stored.begin(), stored.end());
    std::sort(onScreen.begin(), onScreen.end());
    QCOMPARE(onScreen, stored);
    for (const auto &[source, target] : stored)
        QVERIFY(!source.contains(u"<em>"_s) && !target.contains(u"<em>"_s));
    home.closeHomeWindow();
}

QTEST_MAIN(TestMemoryPairsEndToEnd)
#include "tst_memory_pairs_e2e.moc"
