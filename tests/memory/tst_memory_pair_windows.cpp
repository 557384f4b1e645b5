// The add-pairs, edit-pair and delete windows on their own, against the in-process simulator.
#include "VLPairTestSupport.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/VLConfiguration.h"

#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLDeleteMemoryWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"

#include "app/util/VLImageUtils.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

namespace {

// One object stands in for the delegates of all three windows. It counts each completion callback,
// so a test can check how many times a window reported success: none, once, or once per run.
struct Recorder final : QObject,
                        VLAddCorpusOneByOneWindowControllerDelegate,
                        VLMemoryDetailEditWindowControllerDelegate,
                        VLDeleteMemoryWindowControllerDelegate
{
    // The counters start at zero in every test because init() builds a fresh Recorder.
    int added = 0;
    int edited = 0;
    int deleted = 0;
    void addCorpusOneByOneWindowControllerOperationDone(VLAddCorpusOneByOneWindowController *) override { ++added; }
    void onMemoryDetailViewNeedReloadWith(VLMemoryDetailEditWindowController *) override { ++edited; }
    void deleteMemoryWindowControllerDeleteDone(VLDeleteMemoryWindowController *) override { ++deleted; }
};

// QIcon has no equality, so both images are rendered at 22 pixels and the images are compared. A
// null icon never matches, so a button with no icon fails the check even if the named image were
// also empty.
bool sameImage(const QIcon &icon, const QString &name)
{
    return !icon.isNull() && icon.pixmap(22).toImage() == VLUtils::imageNamed(name).pixmap(22).toImage();
}

} // namespace

// Each test function gets a new simulator, modal host, recorder and store from init(), and
// cleanup() drops them. Windows are locals of the test, so they are destroyed before cleanup runs.
class TestMemoryPairWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // The scripted host records every alert the windows raise. Tests read alerts() and
    // lastAlert(), and can hook setDuringModal to run code while an alert is up.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<Recorder> m_recorder;
    // This holds the id of the "Glossary" store that init() creates. Every window here is opened
    // on it.
    QString m_memoryId;

    // Looks up the store in the simulator and builds the add window from its language data. The
    // delegate is set before showWindow so that any completion reaches the recorder. The caller
    // owns the window until the test returns.
    std::unique_ptr<VLAddCorpusOneByOneWindowController> openAddWindow()
    {
        // The store is dereferenced unchecked; init() has always added it by the time a test runs.
        auto window = std::make_unique<VLAddCorpusOneByOneWindowController>(
            memoryLangOf(*m_sim->store().memories.findMemory(m_memoryId)));
        window->setDelegate(m_recorder.get());
        window->showWindow();
        return window;
    }
    // Sets both texts with setText, without focus or key events. Typing into a focused field is
    // covered separately by focusedFieldReachesRequest.
    static void fillRow(VLAddCorpusOneByOneWindowController *window, int row, const QString &source,
                        const QString &target)
    {
        window->cellAt(row)->srcContentTextField()->setText(source);
        window->cellAt(row)->tgtContentTextField()->setText(target);
    }
    // What a tap does depends on the row's image. Row 0 carries the add image and appends a row.
    // Later rows carry the remove image and remove that row, which is how heightRule uses it.
    static void tapControl(VLAddCorpusOneByOneWindowController *window, int row)
    {
        window->cellAt(row)->controlButton()->click();
    }
    // Starts the save run, then waits for isSaving to turn false. It returns false if the wait
    // gives up, so a QVERIFY around it fails instead of hanging.
    bool saveRunEnds(VLAddCorpusOneByOneWindowController *window)
    {
        window->onConfirmButtonAction();
        return vlWaitUntil([&] { return !window->isSaving(); });
    }

private Q_SLOTS:
    // The order matters. The fixture must exist before signing in, and the store is added only
    // after signing in, so it belongs to the signed-in account.
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_recorder = std::make_unique<Recorder>();
        signIn(*m_sim);
        m_memoryId = addStore(*m_sim, u"Glossary"_s).Id;
    }
    // Members are released in the reverse order of init(): recorder, modal host, then simulator.
    void cleanup()
    {
        m_recorder.reset();
        m_modal.reset();
        m_sim.reset();
    }

    // A new window has one row on the languages numbered 1 and 2 with the add image; every
    // added row starts the same way, with the remove image.
    void newRows()
    {
        auto window = openAddWindow();
        // The request list mirrors the table, one request per row.
        QCOMPARE(window->requestList().size(), 1);
        QCOMPARE(window->window()->windowTitle(), u"Add sentence pairs"_s);
        // A QVERIFY or QCOMPARE inside this lambda returns only from the lambda. A failed check
        // marks the test failed and skips the rest of that row's checks, while the test body goes
        // on.
        const auto checkRow = [&](int row, const QString &image) {
            VLAddCorpusOneByOneTableCellView *cell = window->cellAt(row);
            QVERIFY(cell);
            QCOMPARE(cell->srcLanguageCombobox()->currentText(), u"Chinese"_s);
            QCOMPARE(cell->tgtLanguageCombobox()->currentText(), u"English"_s);
            QVERIFY(cell->srcContentTextField()->text().isEmpty());
            QVERIFY(sameImage(cell->controlButton()->icon(), image));
            const VLMemorySaveCorporaHTTPRequest &request = window->requestList().at(row);
            QCOMPARE(request.SrcLangCode, u"zh-cn"_s);
            QCOMPARE(request.TgtLangCode, u"en"_s);
            // Each row's request carries exactly one pair.
            QCOMPARE(request.MemoryCopus->size(), 1);
            const VLESCorpus &pair = request.MemoryCopus->first();
            // A row that has not been saved yet has an empty Id.
            QCOMPARE(pair.Id, QString());
            QCOMPARE(pair.MemoryId, m_memoryId);
            // The pair takes the signed-in account's name, which the test expects to be "demo".
            QCOMPARE(pair.Account, u"demo"_s);
            QVERIFY(pair.IsActive);
        };
        checkRow(0, u"popup_add"_s);
        fillRow(window.get(), 0, u"一"_s, u"one"_s);
        // Row 0 shows the add image, so this tap appends row 1.
        tapControl(window.get(), 0);
        QCOMPARE(window->requestList().size(), 2);
        // The new row gets the same default languages and empty texts, but the remove image.
        checkRow(1, u"popup_delete"_s);
        // The first row kept what was typed.
        QCOMPARE(window->cellAt(0)->srcContentTextField()->text(), u"一"_s);
        // Typing in the fields updates the row's request at once, without confirming. Adding a row
        // does not reset row 0.
        QCOMPARE(window->requestList().at(0).MemoryCopus->first().TgtText, u"one"_s);
    }

    // Choosing in one box the language the other shows alerts, and the box goes back to the
    // row's language, also after an earlier accepted change.
    void languageRepeat_data()
    {
        QTest::addColumn<bool>("sourceBox");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("kept");
        // A value of -1 in "before" means no earlier change. "kept" is the language code the row's
        // request must still hold after the refused choice.
        QTest::newRow("source to the target's") << true << -1 << u"zh-cn"_s;
        QTest::newRow("target to the source's") << false << -1 << u"en"_s;
        // The target is first moved to index 3, which is accepted with no alert and gives "ko".
        // Choosing the source's language after that must fall back to index 3, not to the initial
        // "en".
        QTest::newRow("target changed first") << false << 3 << u"ko"_s;
    }
    void languageRepeat()
    {
        QFETCH(bool, sourceBox);
        QFETCH(int, before);
        QFETCH(QString, kept);
        auto window = openAddWindow();
        VLAddCorpusOneByOneTableCellView *cell = window->cellAt(0);
        QComboBox *box = sourceBox ? cell->srcLanguageCombobox() : cell->tgtLanguageCombobox();
        QComboBox *other = sourceBox ? cell->tgtLanguageCombobox() : cell->srcLanguageCombobox();
        if (before >= 0) {
            box->setCurrentIndex(before);
            // Pending events are processed so that an alert posted asynchronously by the accepted
            // change would be seen before checking there is none.
            QTest::qWait(0);
            QVERIFY(m_modal->alerts().isEmpty());
        }
        // The index before the refused choice, which the box must return to.
        const int shown = box->currentIndex();
        box->setCurrentIndex(other->currentIndex());
        // The alert can arrive asynchronously, so the test waits rather than checking right away.
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.key, u"LanguageRepet"_s);
        QCOMPARE(box->currentIndex(), shown);
        const VLMemorySaveCorporaHTTPRequest &request = window->requestList().first();
        // The refused choice never reaches the request, so its code still matches what the box
        // went back to.
        QCOMPARE(sourceBox ? request.SrcLangCode : request.TgtLangCode, kept);
    }

    // The window grows by a row while it stays below 590 and shrinks by one only with two rows
    // or fewer left and above 191.
    void heightRule_data()
    {
        QTest::addColumn<QString>("taps"); // "+" adds a row, "-" removes the last one
        QTest::addColumn<QList<int>>("heights");
        // The expected heights move in steps of 133. One row is 324, and two rows give
        // 324+133=457. A third row would need 590, which is not below 590, so the height stays at
        // 457.
        QTest::newRow("grow to two rows") << u"++"_s << QList<int>{457, 457};
        QTest::newRow("remove the second") << u"+-"_s << QList<int>{457, 324};
        // Going from three rows to two gives 457-133=324, above 191, so the window shrinks. Going
        // to one row would give 191, which is not above 191, so the height stays at 324.
        QTest::newRow("three rows, then back") << u"++--"_s << QList<int>{457, 457, 324, 324};
        // Removing the fourth row leaves three, more than two, so the window keeps 457 until only
        // two rows are left.
        QTest::newRow("four rows") << u"+++---"_s << QList<int>{457, 457, 457, 457, 324, 324};
    }
    void heightRule()
    {
        QFETCH(QString, taps);
        QFETCH(QList<int>, heights);
        auto window = openAddWindow();
        QCOMPARE(window->window()->height(), 324);
        QList<int> seen;
        for (const QChar tap : taps) {
            // A "+" taps row 0 to append a row. A "-" taps the last row, which carries the remove
            // image.
            tapControl(window.get(), tap == '+'_L1 ? 0 : int(window->requestList().size()) - 1);
            seen.append(window->window()->height());
        }
        QCOMPARE(seen, heights);
    }

    // Every row needs both texts; a blank is text.
    void emptyTexts_data()
    {
        QTest::addColumn<QStringList>("texts"); // source, target per row
        QTest::addColumn<bool>("sends");
        QTest::newRow("no target") << QStringList{u"一"_s, QString()} << false;
        QTest::newRow("no source") << QStringList{QString(), u"one"_s} << false;
        // Row 0 is complete but row 1 is empty, so the whole run is refused before anything is
        // sent.
        QTest::newRow("second row empty") << QStringList{u"一"_s, u"one"_s, QString(), QString()} << false;
        // Single spaces count as text, so this case passes the check and sends.
        QTest::newRow("blanks") << QStringList{u" "_s, u" "_s} << true;
    }
    void emptyTexts()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, sends);
        auto window = openAddWindow();
        // Each row takes two entries of the list. Rows after the first are appended by tapping row
        // 0 before they are filled.
        for (int row = 0; row < texts.size() / 2; ++row) {
            if (row > 0)
                tapControl(window.get(), 0);
            fillRow(window.get(), row, texts.at(2 * row), texts.at(2 * row + 1));
        }
        // The save is started directly rather than through saveRunEnds, because a refused run may
        // never set isSaving.
        window->onConfirmButtonAction();
        if (!sends) {
            // The empty-text alert is expected synchronously, right after the call, with no wait.
            QCOMPARE(m_modal->alerts().size(), 1);
            QCOMPARE(m_modal->lastAlert().request.key, u"NoEmptyProject"_s);
            QVERIFY(!window->isSaving());
            // Waiting 20 ms gives any stray request time to reach the simulator before checking
            // that none arrived.
            QTest::qWait(20);
            QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"SaveCorpora"_s), 0);
        } else {
            QVERIFY(vlWaitUntil([&] { return !window->isSaving(); }));
            QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"SaveCorpora"_s), 1);
        }
    }

    // Three rows, one request each in row order, each with its own languages.
    void threeRowsSaved()
    {
        auto window = openAddWindow();
        tapControl(window.get(), 0);
        tapControl(window.get(), 0);
        fillRow(window.get(), 0, u"一"_s, u"one"_s);
        fillRow(window.get(), 1, u"二"_s, u"two"_s);
        fillRow(window.get(), 2, u"三"_s, u"drei"_s);
        // Index 5 in the target box is German ("de"), as the store check at the end confirms.
        window->cellAt(2)->tgtLanguageCombobox()->setCurrentIndex(5);
        QVERIFY(saveRunEnds(window.get()));

        QList<QJsonObject> sent;
        // The journal lists calls in the order they reached the simulator, so the source texts
        // collected here give the order the rows were sent in.
        for (const VLSimJournalEntry &entry : m_sim->sim().journal()) {
            if (entry.action == u"SaveCorpora"_s)
                sent.append(ownFields(entry.params));
        }
        QCOMPARE(sent.size(), 3);
        QStringList order;
        for (const QJsonObject &fields : sent) {
            QCOMPARE(fields.value(u"MemoryCopus"_s).toArray().size(), 1);
            order.append(fields.value(u"MemoryCopus"_s).toArray().first().toObject().value(u"SrcText"_s).toString());
        }
        QCOMPARE(order, (QStringList{u"一"_s, u"二"_s, u"三"_s}));
        // After a fully successful run there is one informational success alert. The window closes
        // and the delegate hears once for the whole run, not once per row.
        QCOMPARE(m_modal->lastAlert().request.key, u"CompareAddSuccess"_s);
        QCOMPARE(m_modal->lastAlert().request.style, VLAlertRequest::Style::Informational);
        QVERIFY(!window->window()->isVisible());
        QCOMPARE(m_recorder->added, 1);
        const QList<VLSimCorpus> pairs = pairsOf(*m_sim, m_memoryId);
        QCOMPARE(pairs.size(), 3);
        // The test expects pairsOf to list the pairs in the order they were saved, so the third
        // row is the German one.
        QCOMPARE(pairs.at(2).languages, (VLSimLanguagePair{u"zh-cn"_s, u"de"_s}));
        QCOMPARE(pairs.at(0).languages, (VLSimLanguagePair{u"zh-cn"_s, u"en"_s}));
    }

    // One of three refused: the summary with 3 and 2, the refused row left in the window with
    // its texts, the host told, and a second try saves it.
    void oneOfThreeRefused()
    {
        auto window = openAddWindow();
        tapControl(window.get(), 0);
        tapControl(window.get(), 0);
        fillRow(window.get(), 0, u"一"_s, u"one"_s);
        fillRow(window.get(), 1, u"二"_s, u"two"_s);
        fillRow(window.get(), 2, u"三"_s, u"three"_s);
        // The second SaveCorpora call is the refused one, as the row left behind (二) shows. The
        // callback scripts an OK reply for SaveCorpora.
        const auto refusal = onCall(*m_sim, u"SaveCorpora"_s, 2, [this] {
            m_sim->sim().script(u"api/Memory"_s, u"SaveCorpora"_s, VLSimReply::ok());
        });
        QVERIFY(saveRunEnds(window.get()));
        // The hook is disconnected so the retry below is not touched by it.
        QObject::disconnect(*refusal);
        // All three requests go out. A refused row does not stop the rest of the run.
        QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"SaveCorpora"_s), 3);
        const QString expected =
            u"Sentence pairs submitted: 3. Added: 2. The rows that were not added are still in the window."_s;
        QCOMPARE(m_modal->lastAlert().request.messageText, expected);
        QVERIFY(window->window()->isVisible());
        // A partly successful run still tells the host once, and the window stays open for the
        // refused row.
        QCOMPARE(m_recorder->added, 1);
        QCOMPARE(window->requestList().size(), 1);
        QCOMPARE(window->cellAt(0)->srcContentTextField()->text(), u"二"_s);
        // The refused row moves up to row 0 and takes the add image, keeping its texts.
        QVERIFY(sameImage(window->cellAt(0)->controlButton()->icon(), u"popup_add"_s));
        QCOMPARE(pairsOf(*m_sim, m_memoryId).size(), 2);

        // The retry sends only the remaining row. It succeeds and closes the window, and the
        // delegate count reaches 2.
        QVERIFY(saveRunEnds(window.get()));
        QCOMPARE(m_modal->lastAlert().request.key, u"CompareAddSuccess"_s);
        QVERIFY(!window->window()->isVisible());
        QCOMPARE(m_recorder->added, 2);
        QCOMPARE(pairsOf(*m_sim, m_memoryId).size(), 3);
    }

    // Text typed into a field that still has the focus reaches its request.
    void focusedFieldReachesRequest()
    {
        auto window = openAddWindow();
        // Key clicks need an exposed, active window to reach the fields.
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        window->window()->activateWindow();
        QLineEdit *source = window->cellAt(0)->srcContentTextField();
        QLineEdit *target = window->cellAt(0)->tgtContentTextField();
        source->setFocus();
        QTest::keyClicks(source, u"typed"_s);
        // The target still has the focus when the save starts. The test checks that its typed text
        // reaches the request without the focus leaving the field.
        target->setFocus();
        QTest::keyClicks(target, u"still focused"_s);
        QVERIFY(saveRunEnds(window.get()));
        const QJsonObject pair =
            lastParams(*m_sim, u"SaveCorpora"_s).value(u"MemoryCopus"_s).toArray().first().toObject();
        QCOMPARE(pair.value(u"SrcText"_s).toString(), u"typed"_s);
        QCOMPARE(pair.value(u"TgtText"_s).toString(), u"still focused"_s);
    }

    // A passport that expires in the middle of a run ends it quietly: no more requests, no
    // summary, the rows stay.
    void expiredPassportMidRun()
    {
        auto window = openAddWindow();
        tapControl(window.get(), 0);
        tapControl(window.get(), 0);
        for (int row = 0; row < 3; ++row)
            fillRow(window.get(), row, u"src %1"_s.arg(row), u"tgt %1"_s.arg(row));
        // The journal is cleared so the count below covers only this run's requests.
        m_sim->sim().clearJournal();
        // On the second SaveCorpora call, the named service fault is injected for SaveCorpora,
        // standing for the expired passport.
        const auto expiry = onCall(*m_sim, u"SaveCorpora"_s, 2, [this] {
            m_sim->sim().injectFault(u"api/Memory"_s, u"SaveCorpora"_s, VLSimFault::ServiceCode1202);
        });
        QVERIFY(saveRunEnds(window.get()));
        QObject::disconnect(*expiry);
        QTest::qWait(20);
        // Two requests: the third row is never sent once the fault ends the run.
        QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"SaveCorpora"_s), 2);
        QVERIFY(!covered(window->window()));
        // Neither a success alert nor an ApplyCompare alert may appear.
        for (const VLScriptedModalHost::AlertRun &run : m_modal->alerts())
            QVERIFY(run.request.key != u"CompareAddSuccess"_s && run.request.key != u"ApplyCompare"_s);
        QCOMPARE(m_recorder->added, 0);
        QVERIFY(window->window()->isVisible());
        // All three rows remain in the window.
        QCOMPARE(window->requestList().size(), 3);
    }

    // The edit window shows and saves a pair of a keyword search without the search's marks,
    // under the languages it was given, with the pair's own id, store and domain.
    void editSavesWithoutMarks()
    {
        // addPair returns the stored record; its Id and Domain are used to build the pair passed
        // to the window.
        const VLSimCorpus &stored = addPair(*m_sim, m_memoryId, u"租金"_s, u"the rent"_s);
        VLESCorpus pair;
        pair.Id = stored.Id;
        pair.MemoryId = m_memoryId;
        pair.Domain = stored.Domain;
        // The <em> marks are what a keyword search puts around its hits.
        pair.SrcText = u"<em>租金</em>"_s;
        pair.TgtText = u"the <em>rent</em> is due"_s;
        VLMemoryDetailEditWindowController window;
        window.setDelegate(m_recorder.get());
        // With marked set, the window is expected to strip the marks. The text views show 租金 and
        // "the rent is due".
        window.setCorpus(pair, /*marked=*/true);
        // Languages 0 and 1 of the numbered list give Chinese and English, which the request sends
        // as zh-cn and en.
        window.setSrcLanguage(numberedLanguages().at(0));
        window.setTgtLanguage(numberedLanguages().at(1));
        window.showWindow();
        QCOMPARE(window.srcTextView()->toPlainText(), u"租金"_s);
        QCOMPARE(window.tgtTextView()->toPlainText(), u"the rent is due"_s);
        QCOMPARE(window.srcLanguageLabel()->text(), u"Chinese"_s);
        window.confirmButtonAction();
        // The save is asynchronous, so the test waits for the delegate rather than for the window.
        QVERIFY(vlWaitUntil([&] { return m_recorder->edited == 1; }));
        QVERIFY(!window.window()->isVisible());

        const QJsonObject sent = lastParams(*m_sim, u"SaveCorpora"_s);
        QCOMPARE(sent.value(u"SrcLangCode"_s).toString(), u"zh-cn"_s);
        QCOMPARE(sent.value(u"TgtLangCode"_s).toString(), u"en"_s);
        const QJsonObject body = sent.value(u"MemoryCopus"_s).toArray().first().toObject();
        QCOMPARE(body.value(u"Id"_s).toString(), stored.Id);
        QCOMPARE(body.value(u"MemoryId"_s).toString(), m_memoryId);
        // JSON numbers come back as double, so Domain is cast to qint64 before comparing it with
        // software.
        QCOMPARE(qint64(body.value(u"Domain"_s).toDouble()), software);
        QVERIFY(body.value(u"IsActive"_s).toBool());
        const VLSimCorpus *saved = m_sim->store().memories.findCorpus(stored.Id);
        // The store holds the texts without marks.
        QCOMPARE(saved->SrcText, u"租金"_s);
        QCOMPARE(saved->TgtText, u"the rent is due"_s);
    }

    // A refused save keeps the window open with the user's texts.
    void editFailureKeepsWindow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("scripted");
        // The server refuses with a scripted failure for SaveCorpora.
        QTest::newRow("server refuses") << u"new text"_s << true;
        // Nothing is scripted here. The empty target alone must lead to the same kind of alert.
        QTest::newRow("empty target") << QString() << false;
    }
    void editFailureKeepsWindow()
    {
        QFETCH(QString, target);
        QFETCH(bool, scripted);
        const VLSimCorpus &stored = addPair(*m_sim, m_memoryId, u"租金"_s, u"rent"_s);
        VLESCorpus pair;
        pair.Id = stored.Id;
        pair.MemoryId = m_memoryId;
        pair.SrcText = stored.SrcText;
        pair.TgtText = stored.TgtText;
        VLMemoryDetailEditWindowController window;
        window.setDelegate(m_recorder.get());
        window.setCorpus(pair);
        window.setSrcLanguage(numberedLanguages().at(0));
        window.setTgtLanguage(numberedLanguages().at(1));
        window.showWindow();
        window.tgtTextView()->setPlainText(target);
        if (scripted)
            m_sim->sim().script(u"api/Memory"_s, u"SaveCorpora"_s, VLSimReply::fail(1001, u"Refused"_s));
        window.confirmButtonAction();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        // The alert text is expected to carry an "[ErrorCode:" marker in both cases.
        QVERIFY(m_modal->lastAlert().request.messageText.contains(u"[ErrorCode:"_s));
        QVERIFY(window.window()->isVisible());
        QVERIFY(!covered(window.window()));
        QCOMPARE(window.tgtTextView()->toPlainText(), target);
        QCOMPARE(m_recorder->edited, 0);
        // The stored target is still the original "rent", so nothing was saved.
        QCOMPARE(m_sim->store().memories.findCorpus(stored.Id)->TgtText, u"rent"_s);
    }

    // An edit given up on: the connection is closed before the time-out alert shows, the window
    // keeps the typed text, and once the alert closes the pages on show load what the server
    // holds (here it stored the pair at once and only its answer was kept back).
    void editGivenUpOnReloadsThePages()
    {
        const VLSimCorpus &stored = addPair(*m_sim, m_memoryId, u"租金"_s, u"rent"_s);
        VLESCorpus pair;
        pair.Id = stored.Id;
        pair.MemoryId = m_memoryId;
        pair.SrcText = stored.SrcText;
        pair.TgtText = stored.TgtText;
        VLMemoryDetailEditWindowController window;
        window.setDelegate(m_recorder.get());
        window.setCorpus(pair);
        window.setSrcLanguage(numberedLanguages().at(0));
        window.setTgtLanguage(numberedLanguages().at(1));
        window.showWindow();
        // This test drives the window with real input, so it is shown through the input helper
        // rather than only through showWindow.
        QVERIFY(VLUserInput::showWindow(window.window()));
        // Both request timeouts are shortened so the held request is given up on within the test.
        VLConfiguration::current().timeoutInterval = 600;
        VLConfiguration::current().startupTimeoutInterval = vlScaledSeconds(0.3);
        // The hold keeps the SaveCorpora reply back. As the test comment says, the simulator
        // stores the pair at once and only its answer is kept back.
        m_sim->sim().hold(u"api/Memory"_s, u"SaveCorpora"_s);
        int reloads = 0;
        // Each storesDidChange notice counts as one reload of the pages on show.
        connect(VLMemoryNotices::instance(), &VLMemoryNotices::storesDidChange, this, [&] { ++reloads; });
        bool closedFirst = false;
        int reloadsUnderAlert = -1;
        // This runs while the alert is up. It waits up to 2000 ms for the client to have closed
        // the held connection, then records how many reloads had happened by then.
        m_modal->setDuringModal([&] {
            closedFirst = vlWaitUntil(
                [&] {
                    const std::optional<VLSimJournalEntry> entry = m_sim->sim().last(u"api/Memory"_s, u"SaveCorpora"_s);
                    return entry && entry->closedByClient;
                },
                2000);
            reloadsUnderAlert = reloads;
        });
        VLUserInput::click(window.tgtTextView()->viewport());
        // Ctrl+End puts the caret after "rent", so the typing below gives "rent is due".
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" is due"_s);
        VLUserInput::click(window.confirmButton());
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        // The hook and the connection capture locals by reference, so both are removed before
        // those locals go out of scope.
        m_modal->setDuringModal({});
        disconnect(VLMemoryNotices::instance(), nullptr, this, nullptr);
        // This is the script key expected for the alert shown when the request is given up on.
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), u"-1001"_s);
        QVERIFY(closedFirst);
        // No reload happens while the alert is shown. Exactly one follows after it closes.
        QCOMPARE(reloadsUnderAlert, 0);
        QCOMPARE(reloads, 1);
        QCOMPARE(m_recorder->edited, 0);
        QVERIFY(window.window()->isVisible());
        QCOMPARE(window.tgtTextView()->toPlainText(), u"rent is due"_s);
        // The server already holds the edited text, although the client gave up waiting for its
        // answer.
        QCOMPARE(m_sim->store().memories.findCorpus(stored.Id)->TgtText, u"rent is due"_s);
        // The held reply is released before the fixture is torn down.
        m_sim->sim().release(u"api/Memory"_s, u"SaveCorpora"_s);
    }

    // The delete window: its question, RemoveDocs with the store's id, the alert and the call.
    void deleteWindow()
    {
        VLDeleteMemoryWindowController window(memoryLangOf(*m_sim->store().memories.findMemory(m_memoryId)));
        window.setDelegate(m_recorder.get());
        window.showWindow();
        // The question names the store.
        QCOMPARE(window.titleLabel()->text(), u"Delete the memory Glossary ?"_s);
        QCOMPARE(window.window()->windowTitle(), u"Delete memory"_s);
        window.confirmButton()->click();
        QVERIFY(vlWaitUntil([&] { return m_recorder->deleted == 1; }));
        // Here MemoryIds is read as a single string holding the store's id.
        QCOMPARE(lastParams(*m_sim, u"RemoveDocs"_s).value(u"MemoryIds"_s).toString(), m_memoryId);
        QCOMPARE(m_modal->lastAlert().request.key, u"DelectMemorySuccess"_s);
        QCOMPARE(m_modal->lastAlert().request.style, VLAlertRequest::Style::Informational);
        QVERIFY(!window.window()->isVisible());
        // The memory is gone from the simulator store.
        QVERIFY(!m_sim->store().memories.findMemory(m_memoryId));
    }

    // A refused delete shows the server's text, or the code's text when it sent none.
    void deleteWindowFailure_data()
    {
        QTest::addColumn<QString>("errorResult");
        QTest::addColumn<QString>("shown");
        // Text sent by the server is shown as it is.
        QTest::newRow("with text") << u"The memory is in use."_s << u"The memory is in use."_s;
        QTest::newRow("without text") << QString() << u"[ErrorCode:1001]"_s;
        // Empty or whitespace-only server text falls back to the code's text, "[ErrorCode:1001]".
        QTest::newRow("blank text") << u"  "_s << u"[ErrorCode:1001]"_s;
    }
    void deleteWindowFailure()
    {
        QFETCH(QString, errorResult);
        QFETCH(QString, shown);
        VLDeleteMemoryWindowController window(memoryLangOf(*m_sim->store().memories.findMemory(m_memoryId)));
        window.setDelegate(m_recorder.get());
        window.showWindow();
        m_sim->sim().script(u"api/Memory"_s, u"RemoveDocs"_s, VLSimReply::fail(1001, errorResult));
        window.confirmButton()->click();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        // On failure, the actual alert text is printed.
        QVERIFY2(m_modal->lastAlert().request.messageText.contains(shown),
                 qPrintable(m_modal->lastAlert().request.messageText));
        QCOMPARE(m_recorder->deleted, 0);
        QVERIFY(window.window()->isVisible());
        // A refused delete keeps the memory in the store, and the delegate is not called.
        QVERIFY(m_sim->store().memories.findMemory(m_memoryId));
    }
};

// Creates the application and runs the private slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMemoryPairWindows)
#include "tst_memory_pair_windows.moc"
