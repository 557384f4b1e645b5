/*
 * Drives the memory create, import and edit windows against a simulated server and checks what
 * they send, what they alert and what the simulated store ends up holding. Each test starts with a
 * fresh simulator, scripted alert host, scripted file panels and temporary folder, signs in, and
 * pins the memory clock. Create and import windows report through the shared recording delegate.
 * The server's journal of actions is the main witness, so a test clears it just before the action
 * it judges. Cleanup waits until no import is running before it tears down the fixtures that a
 * late reply could still reach.
 */
#include "VLMemoryTestSupport.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLWaitUntil.h"

#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLMemoryClock.h"

#include "VLSimZip.h"
#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

using namespace VLMemoryTest;
using namespace Qt::StringLiterals;

namespace {

// A workbook of three rows: a shared-string pair, an inline-string pair and a row with A alone.
QByteArray xlsxFile()
{
    // The workbook names one sheet whose relationship id leads through the relations part to the
    // worksheet file.
    const QByteArray workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Pairs" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The Target is resolved from the xl folder, so the sheet must sit at xl/worksheets/data.xml.
    const QByteArray relations =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="worksheet" Target="worksheets/data.xml"/></Relationships>)";
    // Shared string 0 is a plain text and shared string 1 is two rich-text runs, which together
    // read Cat.
    const QByteArray strings =
        R"(<?xml version="1.0"?><sst><si><t>猫</t></si><si><r><t>C</t></r><r><t>at</t></r></si></sst>)";
    // Row 3 fills only column A. The import tests expect 2 pairs from this workbook, so that row
    // must not become a pair.
    const QByteArray sheet =
        R"(<?xml version="1.0"?><worksheet><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>狗</t></is></c><c r="B2" t="inlineStr"><is><t>Dog</t></is></c></row>)"
        R"(<row r="3"><c r="A3" t="inlineStr"><is><t>鱼</t></is></c></row>)"
        R"(</sheetData></worksheet>)";
    // The four parts are zipped into one buffer under the paths the workbook and relations refer
    // to.
    return vlSimZip({{u"xl/workbook.xml"_s, workbook},
                     {u"xl/_rels/workbook.xml.rels"_s, relations},
                     {u"xl/sharedStrings.xml"_s, strings},
                     {u"xl/worksheets/data.xml"_s, sheet}},
                    VLSimZipNames::Folders);
}

// Holds no pairs. The import tests expect 0 pairs from it and one import record left unread.
QByteArray xlsFile()
{
    // 512 bytes in all: the eight bytes spelled by the hex string, then 504 zero bytes.
    return QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
}

// Counts the done callbacks of both window kinds, so a test can tell whether a window reported
// success and how often.
struct RecordingDelegate : QObject, VLCreateMemoryWindowControllerDelegate, VLEditMemoryWindowControllerDelegate
{
    // Bumped once per create-done callback. The tests expect 1 only when the store was made.
    int created = 0;
    // Bumped once per edit-done callback. editWindow expects 1 only when the update was accepted.
    int edited = 0;
    void createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *) override { ++created; }
    void editMemoryWindowControllerEditDone(VLEditMemoryWindowController *) override { ++edited; }
};

} // namespace

// Each test gets fresh fixtures from init. The delegate is a plain member that lives across tests,
// which is why init zeroes its counters.
class TestMemoryWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // Records every alert the windows raise, and can answer an alert or run a hook while an alert
    // is shown.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    // Answers file-open requests from a queue and records each request, including the suffixes it
    // allows.
    std::unique_ptr<VLScriptedFilePanels> m_panels;
    // Holds the files the tests pick. It is reset last in cleanup, after the simulator.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by every window a test creates through createWindow or sets up by hand.
    RecordingDelegate m_delegate;

    // Writes the file into the test's temporary folder and returns the path a window is then
    // given.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        return VLMemoryTest::writeFile(*m_dir, name, content);
    }
    // Gives the action names of the simulator's journal in the order the client sent them, so a
    // test can compare the whole request chain at once.
    QStringList actions() const
    {
        QStringList names;
        for (const VLSimJournalEntry &entry : m_sim->sim().journal())
            names.append(entry.action);
        return names;
    }
    // Gives the alert keys in the order they were shown.
    QStringList alertKeys() const { return VLMemoryTest::alertKeys(*m_modal); }
    // With a memory the window opens in import mode for that existing store, and without one it
    // creates a new store. The delegate is set before the window is shown, so no callback is
    // missed.
    std::unique_ptr<VLCreateMemoryWindowController> createWindow(const std::optional<VLTBMemoryLang> &memory = {})
    {
        auto window = std::make_unique<VLCreateMemoryWindowController>(memory);
        window->setDelegate(&m_delegate);
        window->showWindow();
        return window;
    }
    // Builds the client's view of a simulated store. The pair count is passed in rather than read,
    // so an edit window can be shown a store with or without pairs.
    static VLTBMemoryLang memoryLangOf(const VLSimMemory &memory, int pairs = 0)
    {
        VLTBMemory store;
        store.Id = memory.Id;
        store.MeName = memory.MeName;
        store.Domain = memory.Domain;
        store.MemoryCorpusCount = pairs;
        VLTBMemoryLang lang;
        lang.Memory = store;
        lang.MemoryGroup = QList<VLTBMemoryGroup>();
        return lang;
    }
    // True when no import chain of any create window is still running. The count is static, so it
    // also covers windows that have already been destroyed.
    bool importsSettled() const { return VLCreateMemoryWindowController::runningImports() == 0; }

private Q_SLOTS:
    // Sign-in comes after the simulator and alert host exist, and the clock is pinned so that
    // dates and numbers derived from it can be compared exactly.
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_panels = std::make_unique<VLScriptedFilePanels>();
        m_dir = std::make_unique<QTemporaryDir>();
        signIn(*m_sim);
        m_delegate.created = m_delegate.edited = 0;
        // Every now() in these tests reads this fixed local time.
        VLMemoryClock::setNowForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); });
    }
    void cleanup()
    {
        // An import still polling could reach the simulator or alert host, so these are torn down
        // only after every import has ended.
        QVERIFY(vlWaitUntil([this] { return importsSettled(); }));
        m_panels.reset();
        m_modal.reset();
        m_sim.reset();
        m_dir.reset();
        // An empty function drops the pinned time before the next test.
        VLMemoryClock::setNowForTesting({});
    }

    // Each row should be refused on the client side, with exactly one alert and no request.
    void confirmChecks_data()
    {
        QTest::addColumn<bool>("importMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alertKey");
        QTest::newRow("empty name") << false << QString() << u"FillMemoryName"_s;
        QTest::newRow("blank name") << false << u" \t "_s << u"FillMemoryName"_s;
        QTest::newRow("import without a file") << true << u"Store"_s << u"SelectFilePrompt"_s;
    }
    // The window has to stay open and send nothing. The journal is cleared after setup, so only
    // the confirm action is judged.
    void confirmChecks()
    {
        QFETCH(bool, importMode);
        QFETCH(QString, name);
        const VLSimMemory &store = addStore(*m_sim, u"Store"_s);
        // Passing the store opens import mode. No file is picked, which is the case the third row
        // checks.
        auto window = createWindow(importMode ? std::optional(memoryLangOf(store)) : std::nullopt);
        if (!importMode)
            window->nameText()->setText(name);
        m_sim->sim().clearJournal();
        window->confirmButtonAction();
        QTEST(alertKeys().value(0), "alertKey");
        QCOMPARE(alertKeys().size(), 1);
        // This short wait gives a wrongly sent request time to reach the journal before the
        // journal is checked.
        QTest::qWait(vlScaledTimeout(30));
        QVERIFY(actions().isEmpty());
        QVERIFY(window->window()->isVisible());
    }

    // Create without a file: one request with the fields of a new store, then the alert.
    void createWithoutFile()
    {
        // Without a memory the window is titled for a new store and first offers the Law domain.
        auto window = createWindow();
        QCOMPARE(window->window()->windowTitle(), u"New memory"_s);
        QCOMPARE(window->firstDomainComboBox()->currentText(), u"Law"_s);
        // The test expects the domain sent for index 2 under Law to be the value patents.
        window->secondDomainComboBox()->setCurrentIndex(2);
        window->nameText()->setText(u"Contracts 2024"_s);
        window->confirmButtonAction();
        // The delegate callback marks the end of creation. After it the window is hidden and
        // exactly one Create was sent.
        QVERIFY(vlWaitUntil([&] { return m_delegate.created == 1; }));
        QCOMPARE(alertKeys(), QStringList{u"MemoryCreated"_s});
        // A success is told under the information icon, not the warning.
        QCOMPARE(m_modal->lastAlert().request.style, VLAlertRequest::Style::Informational);
        QVERIFY(!window->window()->isVisible());
        QCOMPARE(actions(), QStringList{u"Create"_s});

        // Reads the store fields from the Memory object nested in the mMMemory parameter of the
        // last Create call.
        const QJsonObject store = m_sim->sim()
                                      .last(u"api/Memory"_s, u"Create"_s)
                                      ->params.value(u"mMMemory"_s)
                                      .toObject()
                                      .value(u"Memory"_s)
                                      .toObject();
        // The Id is expected as 32 uppercase hex characters.
        QVERIFY(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(store.value(u"Id"_s).toString()).hasMatch());
        QCOMPARE(store.value(u"CreateDate"_s).toString(), u"2024-03-05"_s);
        QCOMPARE(store.value(u"MeName"_s).toString(), u"Contracts 2024"_s);
        QCOMPARE(store.value(u"Account"_s).toString(), u"demo"_s);
        QCOMPARE(store.value(u"Domain"_s).toInteger(), patents);
        QCOMPARE(store.value(u"IsDefault"_s).toInt(), 0);
        // MeNumber has 13 characters: nine digits of seconds from the start of 2015 UTC to the
        // pinned clock, then four more digits. In a UTC local zone the pinned time is 289560600
        // seconds after that start.
        const QString number = store.value(u"MeNumber"_s).toString();
        QCOMPARE(number.size(), 13);
        const qint64 seconds = QDateTime(QDate(2015, 1, 1), QTime(0, 0), QTimeZone::utc()).secsTo(VLMemoryClock::now());
        QCOMPARE(number.left(9), QString::number(seconds));
        QVERIFY(QRegularExpression(u"^[0-9]{4}$"_s).match(number.right(4)).hasMatch());
        // The simulated server must really hold a store under the sent Id.
        QVERIFY(m_sim->store().memories.findMemory(store.value(u"Id"_s).toString()));
    }

    // The chain as the server and the file system end it, through the journal.
    void importEndings_data()
    {
        // Each row fixes the file, a fault to inject, the exact actions journaled after confirm,
        // the alert keys and how many pairs the target store ends with.
        QTest::addColumn<bool>("importMode");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<int>("pairs");

        // A successful chain polls progress three times in the simulator.
        const QStringList polls{u"ReadProgressByFlowId"_s, u"ReadProgressByFlowId"_s, u"ReadProgressByFlowId"_s};
        const QStringList created{u"Create"_s, u"UploadFile"_s, u"RunImportMemory"_s};
        const QStringList happy = created + polls;
        // Import mode uses an existing store, so it skips Create.
        const QStringList imported = QStringList{u"UploadFile"_s, u"RunImportMemory"_s} + polls;
        const QString forCreate = u"UploadFileForCreate"_s;
        QTest::newRow("tmx") << false << u"pairs.tmx"_s << tmxFile << QString() << happy << QStringList{forCreate} << 2;
        QTest::newRow("import mode") << true << u"pairs.tmx"_s << tmxFile << QString() << imported
                                     << QStringList{u"UploadFileForImport"_s} << 2;
        QTest::newRow("xlsx") << false << u"Pairs.XLSX"_s << xlsxFile() << QString() << happy << QStringList{forCreate}
                              << 2;
        // The xls file runs the whole chain and ends with 0 pairs.
        QTest::newRow("xls") << false << u"old.xls"_s << xlsFile() << QString() << happy << QStringList{forCreate} << 0;
        // Text under an xlsx name is uploaded and run, and the server's failure comes back as
        // alert 3.
        QTest::newRow("mislabelled") << false << u"notes.xlsx"_s << QByteArray("just text") << QString() << happy
                                     << QStringList{forCreate, u"3"_s} << 0;
        QTest::newRow("create refused") << false << u"pairs.tmx"_s << tmxFile << u"createRefused"_s
                                        << QStringList{u"Create"_s} << QStringList{u"3006"_s} << 0;
        // A Create reply without a Result stops the chain with no alert at all.
        QTest::newRow("create without Result")
            << false << u"pairs.tmx"_s << tmxFile << u"createEmpty"_s << QStringList{u"Create"_s} << QStringList() << 0;
        QTest::newRow("upload refused") << false << u"pairs.tmx"_s << tmxFile << u"uploadRefused"_s
                                        << QStringList{u"Create"_s, u"UploadFile"_s}
                                        << QStringList{forCreate, u"3006"_s} << 0;
        // A run reply without a Result stops polling, and the only alert is the one for the
        // created store.
        QTest::newRow("run without Result")
            << false << u"pairs.tmx"_s << tmxFile << u"runEmpty"_s << created << QStringList{forCreate} << 0;
        QTest::newRow("status 3") << false << u"pairs.tmx"_s << tmxFile << u"status3"_s << happy
                                  << QStringList{forCreate, u"3"_s} << 0;
        // A failing status with no text of its own is shown under a generic key.
        QTest::newRow("status without a text of its own")
            << false << u"pairs.tmx"_s << tmxFile << u"status4242"_s << happy
            << QStringList{forCreate, u"ImportFailedWithCode"_s} << 0;
        // A progress read that is never answered ends after one poll with alert -1001, once the
        // shortened time-out passes.
        QTest::newRow("poll time-out") << false << u"pairs.tmx"_s << tmxFile << u"noAnswer"_s
                                       << (created + QStringList{u"ReadProgressByFlowId"_s})
                                       << QStringList{forCreate, u"-1001"_s} << 0;
        // An expired session during polling ends the chain silently after one poll.
        QTest::newRow("passport expired while polling")
            << false << u"pairs.tmx"_s << tmxFile << u"expired"_s << (created + QStringList{u"ReadProgressByFlowId"_s})
            << QStringList{forCreate} << 0;
        // The file is removed while the store-created alert is shown, so the upload is never sent.
        QTest::newRow("file gone before the upload")
            << false << u"pairs.tmx"_s << tmxFile << u"fileGone"_s << QStringList{u"Create"_s}
            << QStringList{forCreate, u"ImportFileUnreadable"_s} << 0;
        // Destroying the window mid-poll does not stop the import: all three polls run and both
        // pairs land.
        QTest::newRow("window dropped while polling")
            << false << u"pairs.tmx"_s << tmxFile << u"dropWindow"_s << happy << QStringList{forCreate} << 2;
    }
    // Faults are set up before the window exists, so the first matching request already meets
    // them.
    void importEndings()
    {
        QFETCH(bool, importMode);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        VLSimMemory &existing = addStore(*m_sim, u"Existing"_s);
        const QString existingId = existing.Id;
        const QString path = writeFile(fileName, content);
        VLSimulator &sim = m_sim->sim();
        if (fault == "createRefused"_L1)
            sim.script(u"api/Memory"_s, u"Create"_s, VLSimReply::fail(3006, u"No"_s));
        else if (fault == "createEmpty"_L1)
            sim.script(u"api/Memory"_s, u"Create"_s, VLSimReply::ok());
        else if (fault == "uploadRefused"_L1)
            sim.script(u"api/File"_s, u"UploadFile"_s, VLSimReply::fail(3006, u"No"_s));
        else if (fault == "runEmpty"_L1)
            sim.script(u"api/Import"_s, u"RunImportMemory"_s, VLSimReply::ok());
        else if (fault == "status3"_L1)
            m_sim->store().projects.progressFailStatus = 3;
        else if (fault == "status4242"_L1)
            m_sim->store().projects.progressFailStatus = 4242;
        else if (fault == "noAnswer"_L1)
            sim.injectFault(u"api/Progress"_s, u"ReadProgressByFlowId"_s, VLSimFault::NoAnswer);
        else if (fault == "expired"_L1)
            sim.injectFault(u"api/Progress"_s, u"ReadProgressByFlowId"_s, VLSimFault::ServiceCode1202);
        // Shortens the client time-out so that the unanswered poll fails within the test's waits.
        if (fault == "noAnswer"_L1)
            VLConfiguration::current().timeoutInterval = vlScaledSeconds(0.3);
        // The hook runs while an alert is modal, which is when the chain pauses after Create.
        if (fault == "fileGone"_L1)
            m_modal->setDuringModal([path] { QFile::remove(path); });

        auto window = createWindow(importMode ? std::optional(memoryLangOf(existing)) : std::nullopt);
        if (!importMode)
            window->nameText()->setText(u"Imported"_s);
        // The queued answer is taken by the file panel that importFileButtonAction opens.
        m_panels->openAnswers.append({path});
        window->importFileButtonAction();
        QVERIFY(vlWaitUntil([&] { return window->uploadFilePath().has_value(); }));
        QVERIFY(window->uploadFileLabel()->isVisibleTo(window->window()));
        // Both lowercase and uppercase suffixes are offered, which is how Pairs.XLSX gets through.
        QCOMPARE(m_panels->openRequests.constFirst().allowedSuffixes,
                 (QStringList{u"tmx"_s, u"xls"_s, u"xlsx"_s, u"TMX"_s, u"XLS"_s, u"XLSX"_s}));
        // Clearing here keeps the setup's requests out of the expected action lists.
        m_sim->sim().clearJournal();
        window->confirmButtonAction();
        // Waits for the first poll, then drops the window while the chain is still polling.
        if (fault == "dropWindow"_L1) {
            QVERIFY(vlWaitUntil([&] { return actions().contains(u"ReadProgressByFlowId"_s); }));
            window.reset();
        }
        // The store is made (and the import started) or its creation has failed; then the import ends.
        QVERIFY(vlWaitUntil(
            [&] { return m_delegate.created == 1 || (window && !window->isCreating() && !actions().isEmpty()); },
            8000));
        QVERIFY(vlWaitUntil([&] { return importsSettled(); }, 8000));
        // Lets any late request or alert arrive before the journal and alerts are compared.
        QTest::qWait(vlScaledTimeout(50));
        QTEST(actions(), "actions");
        QTEST(alertKeys(), "alerts");

        // In create mode the new store's Id is read back from the Create request.
        const QString storeId = importMode ? existingId
                                           : m_sim->sim()
                                                 .last(u"api/Memory"_s, u"Create"_s)
                                                 ->params.value(u"mMMemory"_s)
                                                 .toObject()
                                                 .value(u"Memory"_s)
                                                 .toObject()
                                                 .value(u"Id"_s)
                                                 .toString();
        // For example, the tmx file gives 2 pairs, and every failure row expects 0.
        QTEST(int(m_sim->store().memories.corpusCount(storeId)), "pairs");
        // The upload carries the file's bytes in base64 and the file name exactly as picked, case
        // included.
        if (const std::optional<VLSimJournalEntry> upload = m_sim->sim().last(u"api/File"_s, u"UploadFile"_s)) {
            QCOMPARE(upload->params.value(u"Data"_s).toString().toLatin1(), content.toBase64());
            QCOMPARE(upload->params.value(u"FileName"_s).toString(), fileName);
        }
        // The run is checked against the target store and the fixed language numbers 1 and 2.
        if (const std::optional<VLSimJournalEntry> run = m_sim->sim().last(u"api/Import"_s, u"RunImportMemory"_s)) {
            QCOMPARE(run->params.value(u"MemoryId"_s).toString(), storeId);
            QCOMPARE(run->params.value(u"SrcLangNo"_s).toInt(), 1);
            QCOMPARE(run->params.value(u"TgtLangNo"_s).toInt(), 2);
        }
        // The chain shows an alert whose key starts with UploadFileFor only after the store
        // exists, so any other first alert, or none, means creation failed.
        const bool storeMade = alertKeys().value(0).startsWith(u"UploadFileFor"_s);
        if (!storeMade && window) {
            // Creation failed: the window keeps the user's entries.
            QVERIFY(window->window()->isVisible());
            QCOMPARE(window->nameText()->text(), u"Imported"_s);
            QVERIFY(window->uploadFilePath().has_value());
        }
        // The delegate fires only for a made store, even when the import after it failed.
        QCOMPARE(m_delegate.created, storeMade ? 1 : 0);
        // The xls file reaches the server but is recorded as an import that was not read.
        if (fileName == "old.xls"_L1) {
            QCOMPARE(m_sim->store().memories.imports.size(), 1);
            QCOMPARE(m_sim->store().memories.imports.constFirst().outcome, VLSimImportRecord::Outcome::Unread);
        }
    }

    // A logout while the import polls: nothing more goes out and nothing is shown.
    void logoutWhilePolling()
    {
        // Sets enough polls that the import cannot finish on its own during the test.
        m_sim->store().projects.progressPolls = 100000;
        auto window = createWindow();
        window->nameText()->setText(u"Imported"_s);
        // Hands the path over directly, without going through the file panel.
        window->takePickedFile(writeFile(u"pairs.tmx"_s, tmxFile));
        // The chain reads one progress at a time: with the first read's answer held, no other
        // read is on its way at the logout, so the journal then holds all the client ever sends.
        m_sim->sim().hold(u"api/Progress"_s, u"ReadProgressByFlowId"_s);
        window->confirmButtonAction();
        // The held read being counted proves the chain has reached its first poll.
        QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Progress"_s, u"ReadProgressByFlowId"_s) == 1; }));
        // Everything the client has sent before the logout. The count must not grow afterwards.
        const qsizetype sent = actions().size();
        KRSession::endCurrent();
        QVERIFY(vlWaitUntil([this] { return importsSettled(); }));
        // The answer reaches a request the logout cancelled: a chain that went on would poll again.
        m_sim->sim().release(u"api/Progress"_s, u"ReadProgressByFlowId"_s);
        QTest::qWait(vlScaledTimeout(300));
        QCOMPARE(actions().size(), sent);
        // Only the alert shown before polling is expected. The logout itself adds none.
        QCOMPARE(alertKeys(), QStringList{u"UploadFileForCreate"_s});
    }

    // Picked files are judged from the file system alone, before anything is read.
    void judgePickedFile_data()
    {
        // Each kind builds a different filesystem object at the same picked path.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("alertKey");
        QTest::newRow("over 1 GiB") << u"huge"_s << u"ImportFileTooLarge"_s;
        // The limit is inclusive: a file of exactly the maximum size is accepted with no alert.
        QTest::newRow("exactly 1 GiB") << u"limit"_s << QString();
        QTest::newRow("folder") << u"folder"_s << u"ImportFileUnreadable"_s;
        QTest::newRow("fifo") << u"fifo"_s << u"ImportFileUnreadable"_s;
    }
    // The picked path ends in .tmx in every case, so only the object's size or type can cause a
    // refusal.
    void judgePickedFile()
    {
        QFETCH(QString, kind);
        QString path = m_dir->filePath(u"pick.tmx"_s);
        if (kind == "huge"_L1 || kind == "limit"_L1) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: nothing is written but the size.
            QVERIFY(file.resize(VLCreateMemoryWindowController::maximumImportFileSize + (kind == "huge"_L1 ? 1 : 0)));
        } else if (kind == "folder"_L1) {
            // A folder carrying the file's name.
            QVERIFY(QDir(m_dir->path()).mkdir(u"pick.tmx"_s));
        } else {
            // A named pipe, which would block on a read. The test expects it to be refused before
            // anything is read from it.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
        auto window = createWindow();
        // Judging happens on the spot. An accepted file both sets the upload path and shows the
        // file label, and a refused one does neither.
        window->takePickedFile(path);
        QFETCH(QString, alertKey);
        QCOMPARE(alertKeys().value(0), alertKey);
        QCOMPARE(window->uploadFilePath().has_value(), alertKey.isEmpty());
        QCOMPARE(window->uploadFileLabel()->isVisibleTo(window->window()), alertKey.isEmpty());
    }

    // As the test expects it, entering the area toggles the tip and leaving it hides the tip.
    // After exit, enter the tip shows, a second enter hides it, and enter then exit leaves it
    // hidden.
    void hoverTip()
    {
        auto window = createWindow();
        window->mouseExited();
        window->mouseEntered();
        QCOMPARE(window->tipsLabel()->text(), u"Supported files: .tmx,  .xls,  .xlsx"_s);
        QVERIFY(window->tipsView()->isVisible());
        window->mouseEntered();
        QVERIFY(!window->tipsView()->isVisible());
        window->mouseEntered();
        window->mouseExited();
        QVERIFY(!window->tipsView()->isVisible());
    }

    // An import window shows the store's name and domain but lets neither be changed.
    void importWindowFixesNameAndDomain()
    {
        const VLSimMemory &store = addStore(*m_sim, u"Fixed"_s, {}, 0, {}, contracts);
        auto window = createWindow(memoryLangOf(store));
        QCOMPARE(window->window()->windowTitle(), u"Import file"_s);
        QCOMPARE(window->nameText()->text(), u"Fixed"_s);
        QVERIFY(!window->nameText()->isEnabled());
        QCOMPARE(window->firstDomainComboBox()->currentText(), u"Law"_s);
        QCOMPARE(window->secondDomainComboBox()->currentText(), u"Contracts"_s);
        QVERIFY(!window->firstDomainComboBox()->isEnabled() && !window->secondDomainComboBox()->isEnabled());
    }

    // The rows vary the store's pair count, the server's answer and the typed name. Each row
    // expects one alert.
    void editWindow_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alertKey");
        QTest::newRow("empty store, new domain") << 0 << false << u"Renamed"_s << u"EditMemoryLibrary"_s;
        QTest::newRow("store with pairs keeps its domain") << 4 << false << u"Renamed"_s << u"EditMemoryLibrary"_s;
        // Sent as typed: the server refuses it.
        QTest::newRow("blank name goes unchecked") << 0 << false << u"  "_s << u"4004"_s;
        QTest::newRow("refused") << 0 << true << u"Renamed"_s << u"3007"_s;
    }
    // Only a store with 0 pairs offers the domain combo boxes. A store with pairs shows its domain
    // as a label and keeps it.
    void editWindow()
    {
        QFETCH(int, pairs);
        QFETCH(bool, refused);
        QFETCH(QString, name);
        const VLSimMemory &store = addStore(*m_sim, u"Before"_s, {}, pairs, {}, contracts);
        const QString id = store.Id;
        VLEditMemoryWindowController window(memoryLangOf(store, pairs));
        window.setDelegate(&m_delegate);
        window.showWindow();
        QCOMPARE(window.memoryNameTextField()->text(), u"Before"_s);
        qint64 expectedDomain = contracts;
        if (pairs == 0) {
            QCOMPARE(window.firstRegionComboBox()->currentText(), u"Law"_s);
            QCOMPARE(window.secondRegionComboBox()->currentText(), u"Contracts"_s);
            // The test expects index 2 of the first box to give the it domain.
            window.firstRegionComboBox()->setCurrentIndex(2); // IT
            expectedDomain = it;
        } else {
            // The combo boxes are not merely hidden: none exists in the window.
            QVERIFY(!window.firstRegionComboBox() && !window.secondRegionComboBox());
            QVERIFY(window.window()->findChildren<QComboBox *>().isEmpty());
            QCOMPARE(window.regionTitleLabel()->text(), u"Law > Contracts"_s);
        }
        // The scripted refusal replaces the simulator's normal Update answer.
        if (refused)
            m_sim->sim().script(u"api/Memory"_s, u"Update"_s, VLSimReply::fail(3007, u"No"_s));
        window.memoryNameTextField()->setText(name);
        window.onConfirmButtonAction();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        // ownFields keeps only the request's own fields, which must be exactly the name as typed,
        // the store Id and the domain.
        QCOMPARE(ownFields(m_sim->sim().last(u"api/Memory"_s, u"Update"_s)->params),
                 (QJsonObject{{u"MeName"_s, name}, {u"MemoryId"_s, id}, {u"Domain"_s, expectedDomain}}));
        QFETCH(QString, alertKey);
        QCOMPARE(alertKeys(), QStringList{alertKey});
        // Only a success closes the window and calls the delegate. Any refused update leaves the
        // window open.
        const bool done = alertKey == "EditMemoryLibrary"_L1;
        QCOMPARE(window.window()->isVisible(), !done);
        QCOMPARE(m_delegate.edited, done ? 1 : 0);
    }
};

QTEST_MAIN(TestMemoryWindows)
#include "tst_memory_windows.moc"
