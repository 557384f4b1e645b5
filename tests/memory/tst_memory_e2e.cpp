#include "VLMemoryTestSupport.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLWaitUntil.h"

#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include "app/VLHomeWindowHost.h"
#include "home/shell/VLHomeWindowController.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace VLMemoryTest;
using namespace Qt::StringLiterals;

// A user of the demo: opens Personal memory, filters, creates a store from a TMX file, sees its
// sentence count after the import, renames it and deletes it.
class TestMemoryEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void personalMemories()
    {
        VLSimFixture simulator;
        VLScriptedModalHost modal;
        VLScriptedFilePanels panels;
        QTemporaryDir dir;
        signIn(simulator);
        addStore(simulator, u"Legal archive"_s);
        addStore(simulator, u"Marketing"_s);
        VLHomeWindowController::registerHomeWindow();
        VLPersonalMemoryViewController::registerPersonalMemoryPage();

        std::unique_ptr<VLHomeWindow> home = VLHomeWindowHost::createHomeWindow();
        QVERIFY(home);
        home->showWindow(nullptr, VLHomeWindow::PersonalMemoryPage);
        auto *window = dynamic_cast<VLHomeWindowController *>(home.get());
        QVERIFY(window);
        QPointer<VLPersonalMemoryViewController> page =
            qobject_cast<VLPersonalMemoryViewController *>(window->personalMemoryViewController());
        QVERIFY(page);
        int loads = 0;
        connect(page, &VLPersonalMemoryViewController::memoryListDidLoad, this, [&] { ++loads; });
        const auto names = [&] {
            QStringList shown;
            for (const VLTBMemoryLang &row : page->memoryLangList())
                shown.append(row.Memory->MeName.value_or(QString()));
            return shown;
        };
        const auto rowOf = [&](const QString &name) { return int(names().indexOf(name)); };
        const auto reloadBy = [&](const std::function<void()> &action) {
            const int before = loads;
            action();
            return vlWaitUntil([&] { return loads > before; });
        };
        // The first load ends when its rows are all there, after its reply: a filter sent
        // before that would be taken for the first load's end.
        QVERIFY(vlWaitUntil([&] { return loads > 0; }));
        QCOMPARE(names().size(), 3); // with the default memory

        // Filter by name.
        QVERIFY(reloadBy([&] {
            page->memoryStoreNameTextField()->setText(u"Legal"_s);
            page->queryButton()->click();
        }));
        QCOMPARE(names(), QStringList{u"Legal archive"_s});
        QVERIFY(reloadBy([&] {
            page->memoryStoreNameTextField()->clear();
            page->queryButton()->click();
        }));

        // Create with a TMX file; the list reloads at once, the pairs come with the import.
        page->createMemoryStoreButton()->click();
        QVERIFY(vlWaitUntil([&] { return page->createMemoryWindowController(); }));
        VLCreateMemoryWindowController *create = page->createMemoryWindowController();
        create->nameText()->setText(u"Glossary"_s);
        const QString path = dir.filePath(u"glossary.tmx"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0"?><tmx version="1.4"><body>)"
                   R"(<tu><tuv><seg>合同</seg></tuv><tuv><seg>contract</seg></tuv></tu>)"
                   R"(<tu><tuv><seg>专利</seg></tuv><tuv><seg>patent</seg></tuv></tu>)"
                   R"(<tu><tuv><seg>商标</seg></tuv><tuv><seg>trademark</seg></tuv></tu></body></tmx>)");
        file.close();
        panels.openAnswers.append({path});
        create->importFileButton()->click();
        QVERIFY(vlWaitUntil([&] { return create->uploadFilePath().has_value(); }));
        QVERIFY(reloadBy([&] { create->confirmButton()->click(); }));
        QVERIFY(rowOf(u"Glossary"_s) >= 0);
        QVERIFY(vlWaitUntil([] { return VLCreateMemoryWindowController::runningImports() == 0; }));
        // The list on show reloads by itself when the import ends.
        const auto countCell = [&]() -> VLPersonalMemoryStoreNormalTableCellView * {
            const int row = rowOf(u"Glossary"_s);
            return row < 0 ? nullptr : qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(page->cellAt(row, 4));
        };
        QVERIFY(vlWaitUntil([&] { return countCell() && countCell()->titleButton()->text() == u"3"_s; }));
        const int glossary = rowOf(u"Glossary"_s);
        QCOMPARE(page->memoryLangList().at(glossary).Memory->MemoryCorpusCount, 3);

        // From here on the list's loads may overlap: its rows fill in batches and a load reports
        // its end only after its last row, so the new store's row shows before the import's own
        // reload has reported, and a rename's row before the rename's. Each step waits for what
        // it changes, not for the next report.
        const auto operationsOf = [&](const QString &name) -> VLPersonalMemoryStoreOperationTableCellView * {
            const int row = rowOf(name);
            return row < 0 ? nullptr : qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(page->cellAt(row, 6));
        };

        // Rename.
        QVERIFY(operationsOf(u"Glossary"_s));
        operationsOf(u"Glossary"_s)->editButton()->click();
        VLEditMemoryWindowController *edit = page->editMemoryWindowController();
        QVERIFY(edit);
        edit->memoryNameTextField()->setText(u"Legal glossary"_s);
        edit->confirmButton()->click();
        QVERIFY(vlWaitUntil([&] { return operationsOf(u"Legal glossary"_s); }));

        // Delete.
        const QString id = page->memoryLangList().at(rowOf(u"Legal glossary"_s)).Memory->Id.value_or(QString());
        QVERIFY(simulator.store().memories.findMemory(id));
        modal.answerAlert(u"ConfirmDelect"_s, VLModalResponse::FirstButton);
        operationsOf(u"Legal glossary"_s)->deleteButton()->click();
        QVERIFY(vlWaitUntil([&] { return rowOf(u"Legal glossary"_s) == -1; }));
        QVERIFY(!simulator.store().memories.findMemory(id));

        QStringList keys;
        for (const VLScriptedModalHost::AlertRun &run : modal.alerts())
            keys.append(run.request.scriptKey());
        QCOMPARE(keys,
                 (QStringList{u"UploadFileForCreate"_s, u"EditMemoryLibrary"_s, u"ConfirmDelect"_s,
                              u"DelectMemorySuccess"_s}));
        QStringList actions;
        for (const VLSimJournalEntry &entry : simulator.sim().journal()) {
            if (entry.controller != "api/Memory"_L1 || entry.action != "GetMemorysByPage"_L1)
                actions.append(entry.action);
        }
        actions.removeDuplicates();
        QCOMPARE(actions,
                 (QStringList{u"Create"_s, u"UploadFile"_s, u"RunImportMemory"_s, u"ReadProgressByFlowId"_s,
                              u"Update"_s, u"RemoveDocs"_s}));
        home->closeHomeWindow();
    }
};

QTEST_MAIN(TestMemoryEndToEnd)
#include "tst_memory_e2e.moc"
