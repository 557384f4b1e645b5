// The sentence table on a real view in a small host window, against the in-process simulator.

#include "VLSentenceTestHost.h"

#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLTranslationRun.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "api/http/KRSession.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "handlers/VLSimMemoryHandlers.h"
#include "handlers/VLSimReferenceHandlers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#include <cmath>

namespace {

// Controller paths the simulator files calls under; each count and hold below names one of them
// with a method.
const QString fragment = QStringLiteral("api/FileFragment");
const QString memoryController = QStringLiteral("api/Memory");

using VLSentenceTest::sourceOf;

} // namespace

class TestSentenceTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLSentenceTestHost> m_host;

    VLSimulator &sim() { return m_sim->sim(); }
    VLTaskDetailTableViewController *table() { return m_host->table; }
    // The simulator's stored copy of sentence i of task t1, read to see what a save wrote.
    VLSimSentence &stored(int i) { return sim().store().memories.taskSentences[QStringLiteral("t1")].sentences[i]; }

    // Ten sentences; sentence i has comments.value(i) comments.
    void seed(const QList<int> &comments)
    {
        // Ten sentences with scores 0, 10 and on up to 90; comments.value(i) is 0 past the end of
        // the list.
        VLSentenceTest::seedTask(sim(), 10, [&](int i, VLSimSentence &sentence) {
            sentence.Score = i * 10;
            VLSentenceTest::addComments(sim(), sentence, i, comments.value(i));
        });
    }
    // Pairs of the account's default memory that match sentence i.
    void seedMatches(int i, int count) { VLSentenceTest::seedMatches(sim(), i, count); }
    void openHost()
    {
        m_host = std::make_unique<VLSentenceTestHost>(QStringLiteral("p1"), QStringLiteral("t1"));
        // Focus moves that start and end edits need the window active, so the test waits for that
        // before loading.
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        m_host->loadPage(1);
        // loaded counts finished loads; later tests wait for higher counts to see reloads.
        QVERIFY(vlWaitUntil([&] { return m_host->loaded == 1; }));
    }
    // Each page load is one GetFragmentBySearchVer2 call, so this counts loads as the server sees
    // them.
    int loadsOnServer() { return sim().count(fragment, QStringLiteral("GetFragmentBySearchVer2")); }
    VLSentenceEditCellView *cell(int s) { return table()->cellForSentence(s, true); }
    VLTextView *text(int s) { return cell(s)->labelTextView(); }
    // Stands for a click: the edit starts when the target takes focus for a mouse reason.
    void click(int s) { text(s)->setFocus(Qt::MouseFocusReason); }
    void type(int s, const QString &value)
    {
        click(s);
        // Replaces the whole target text in one step.
        text(s)->setPlainText(value);
    }
    // Moving focus to the table view ends the edit, which is what starts a save.
    void leave() { table()->tableView()->setFocus(Qt::MouseFocusReason); }
    // Buttons counted from one: 1 matches, 2 comments, 3 copy source.
    void press(int s, int button) { cell(s)->buttonArray().at(button - 1)->click(); }
    bool settle() // lets queued work and the simulator's answers run
    {
        // The predicate never holds, so this runs the event loop until the wait gives up; || true
        // makes the result always true.
        return vlWaitUntil([] { return false; }, 30) || true;
    }

    // Spans, heights and row views agree with the row model.
    void checkView()
    {
        settle(); // heights follow a width change on the next turn of the loop
        VLOnlyPopulateTableView *view = table()->tableView();
        const VLSentenceRowModel &rows = table()->rowModel();
        // Row counts must agree before rows are compared one by one.
        QCOMPARE(view->model()->rowCount(), rows.numberOfRows());
        for (int r = 0; r < rows.numberOfRows(); ++r) {
            const VLSentenceRowModel::Row mapped = rows.mapRow(r);
            QWidget *rowView = table()->rowViewAtRow(r);
            switch (mapped.kind) {
            case VLSentenceRowModel::Kind::Sentence:
                // A sentence row has no widget over its first column and no span; each area row
                // spans all four columns with its own row view.
                QVERIFY2(!view->indexWidget(view->model()->index(r, 0)), qPrintable(QString::number(r)));
                QCOMPARE(view->columnSpan(r, 0), 1);
                break;
            case VLSentenceRowModel::Kind::InputRow:
                QVERIFY(qobject_cast<VLFirstCommentRowView *>(rowView));
                QCOMPARE(view->columnSpan(r, 0), 4);
                break;
            case VLSentenceRowModel::Kind::Comment:
                QVERIFY(qobject_cast<VLCommentRowView *>(rowView));
                QCOMPARE(qobject_cast<VLCommentRowView *>(rowView)->contentTextView()->text(),
                         rows.sentence(rows.editingRow)->SegComs.at(mapped.index).Content);
                QCOMPARE(view->columnSpan(r, 0), 4);
                break;
            case VLSentenceRowModel::Kind::Match:
                QVERIFY(qobject_cast<VLTranslateRowView *>(rowView));
                QCOMPARE(qobject_cast<VLTranslateRowView *>(rowView)->tgtTextField()->text(),
                         rows.translateDataArray.at(mapped.index).CandidateTgt);
                QCOMPARE(view->columnSpan(r, 0), 4);
                break;
            }
            // The view's integer row height is the model's height rounded up, e.g. 213.4 gives
            // 214.
            QCOMPARE(view->rowHeight(r), int(std::ceil(table()->heightOfRowAt(r))));
        }
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        // Signs in under company key company-1, which savePath expects back as companyKey.
        VLSentenceTest::signIn(*m_sim, QStringLiteral("company-1"));
    }
    void cleanup()
    {
        // The host goes first and settle lets its last queued work and replies run before the
        // session ends and the simulator is destroyed.
        m_host.reset();
        settle();
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    void viewFollowsTheRowsAfterEachInsertAndRemoval()
    {
        // Sentence 4 has two comments; sentence 2 has three matches.
        seed({0, 0, 0, 0, 2});
        seedMatches(2, 3);
        openHost();
        checkView();
        click(4);
        press(4, 2); // two comment rows
        // Two comment rows under sentence 4: 10 + 2.
        QCOMPARE(table()->rowModel().numberOfRows(), 12);
        checkView();
        // Row 5 is the first comment row; its add-comment link puts the input row in, 13 rows.
        qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(5))->addCommentButton()->click();
        QCOMPARE(table()->rowModel().numberOfRows(), 13);
        checkView();
        // Pressing the comment button again closes the area, input row and all.
        press(4, 2); // closes
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
        checkView();
        click(2);
        press(2, 1);
        // The match rows come only after their fetch.
        QVERIFY(vlWaitUntil([&] { return table()->translateRowCount() == 3; }));
        checkView();
        // Three matches under sentence 2 take rows 3 to 5, so 13 rows.
        QCOMPARE(table()->rowModel().numberOfRows(), 13);
        // The target cell of sentence 3 now stands three rows lower.
        QCOMPARE(table()->rowForView(cell(3)), 6);
    }

    void savePath_data()
    {
        QTest::addColumn<QStringList>("texts"); // typed into sentence 1, one edit each
        QTest::addColumn<QString>("reply");     // "", "fail", "code"
        QTest::addColumn<bool>("languages");
        QTest::addColumn<int>("lookups");
        QTest::addColumn<int>("updates");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("storedText");
        // lookups counts memory lookups and updates counts saves; alert is the script key of the
        // expected alert or, for a service code, text it must contain.
        QTest::newRow("unchanged sends nothing")
            << QStringList{u"target 1"_s} << u""_s << true << 0 << 0 << u""_s << u"target 1"_s;
        QTest::newRow("a change: lookup, then the save")
            << QStringList{u"new"_s} << u""_s << true << 1 << 1 << u""_s << u"new"_s;
        // Two edits save twice but look the memory up once, on the first save.
        QTest::newRow("the lookup only the first time")
            << QStringList{u"new"_s, u"newer"_s} << u""_s << true << 1 << 2 << u""_s << u"newer"_s;
        // Emptying the target raises ChangeFail and sends nothing, so the stored target stays.
        QTest::newRow("emptied: ChangeFail, nothing sent")
            << QStringList{u""_s} << u""_s << true << 0 << 0 << u"ChangeFail"_s << u"target 1"_s;
        QTest::newRow("unknown language numbers: no codes")
            << QStringList{u"new"_s} << u""_s << false << 1 << 1 << u""_s << u"new"_s;
        // A reply with Result "fail" raises SaveRefused; the store keeps the old target.
        QTest::newRow("Result fail: SaveRefused")
            << QStringList{u"new"_s} << u"fail"_s << true << 1 << 1 << u"SaveRefused"_s << u"target 1"_s;
        QTest::newRow("a service code: its alert")
            << QStringList{u"new"_s} << u"code"_s << true << 1 << 1 << u"4005"_s << u"target 1"_s;
    }
    void savePath()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, reply);
        QFETCH(bool, languages);
        QFETCH(int, lookups);
        QFETCH(int, updates);
        QFETCH(QString, alert);
        QFETCH(QString, storedText);
        seed({});
        if (!languages)
            VLMainDataModel::shareModel()->updateLanguageList({});
        // The next TransUpdate answers either with Result fail or with service code 4005 instead
        // of saving.
        if (reply == QLatin1String("fail"))
            sim().script(fragment, QStringLiteral("TransUpdate"),
                         VLSimReply::ok({{QStringLiteral("Result"), QStringLiteral("fail")}}));
        else if (reply == QLatin1String("code"))
            sim().script(fragment, QStringLiteral("TransUpdate"), VLSimReply::fail(4005, QStringLiteral("wrong")));
        openHost();
        const int loadsBefore = loadsOnServer();
        for (const QString &value : texts) {
            type(1, value);
            leave();
            // Each edit is left and given time for the save, its answer and the reload before the
            // next.
            vlWaitUntil([] { return false; }, 200); // the save, its answer and the reload
        }
        Q_UNUSED(loadsBefore);
        QCOMPARE(sim().count(memoryController, QStringLiteral("GetMemoryByMeName")), lookups);
        QCOMPARE(sim().count(fragment, QStringLiteral("TransUpdate")), updates);
        QCOMPARE(stored(1).Tgt, storedText);
        // A service-code alert shows the code in its text; other alerts are matched by script key.
        if (alert.isEmpty())
            QVERIFY(m_modal->alerts().isEmpty());
        else if (alert == QLatin1String("4005"))
            QVERIFY(VLScriptedModalHost::textsOf(m_modal->lastAlert().request).join(u' ').contains(alert));
        else
            QCOMPARE(m_modal->lastAlert().request.scriptKey(), alert);
        if (updates > 0) {
            // The last save carries sentence 1's Id and source, the last text typed, the language
            // numbers and, only when known, their codes.
            const QJsonObject sent = sim().last(fragment, QStringLiteral("TransUpdate"))->params;
            QCOMPARE(sent.value(QLatin1String("Id")).toString(), QStringLiteral("f1"));
            QCOMPARE(sent.value(QLatin1String("srcText")).toString(), sourceOf(1));
            QCOMPARE(sent.value(QLatin1String("tgtText")).toString(), texts.constLast());
            QCOMPARE(sent.value(QLatin1String("srcLangNo")).toInt(), 2);
            QCOMPARE(sent.value(QLatin1String("tgtLangNo")).toInt(), 1);
            QCOMPARE(sent.contains(QLatin1String("srcLangCode")), languages);
            QCOMPARE(sent.contains(QLatin1String("tgtLangCode")), languages);
            if (languages)
                QCOMPARE(sent.value(QLatin1String("srcLangCode")).toString(), QStringLiteral("en"));
            // It also carries the signed-in account, the company key and the table's memory Id,
            // which must be set.
            QCOMPARE(sent.value(QLatin1String("account")).toString(), sim().options().demoAccount);
            QCOMPARE(sent.value(QLatin1String("companyKey")).toString(), QStringLiteral("company-1"));
            QVERIFY(!sent.value(QLatin1String("memoryId")).toString().isEmpty());
            QCOMPARE(sent.value(QLatin1String("memoryId")).toString(), table()->memoryId());
        }
        // The host's rows see the saved text at once; a failed save keeps it in the cell.
        if (!texts.constLast().isEmpty())
            QCOMPARE(table()->sentencePage()->taskTableSource.at(1).Tgt,
                     reply.isEmpty() ? storedText : texts.constLast());
    }

    void commentButtons()
    {
        // Sentence 2 has two comments, sentence 5 none.
        seed({0, 0, 2, 0});
        openHost();
        // Two comments: two rows; again: gone.
        click(2);
        press(2, 2);
        // Two comment rows under sentence 2: 12; pressing again closes them: 10.
        QCOMPARE(table()->rowModel().numberOfRows(), 12);
        QCOMPARE(table()->lastCommentRowCount(), 2);
        press(2, 2);
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
        // Add-comment link: the input row first, a second click adds nothing, and deleting the
        // first comment now reads the comment two rows under the sentence.
        press(2, 2);
        // Row 3 is the first comment row straight under sentence 2.
        auto *first = qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(3));
        QVERIFY(first);
        first->addCommentButton()->click();
        // The input row takes row 3 and pushes the two comments to rows 4 and 5.
        QVERIFY(qobject_cast<VLFirstCommentRowView *>(table()->rowViewAtRow(3)));
        QCOMPARE(table()->rowModel().numberOfRows(), 13);
        qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(4))->addCommentButton()->click();
        // With the input row already open, a second add-comment click leaves 13 rows.
        QCOMPARE(table()->rowModel().numberOfRows(), 13);
        // Row 4 now holds the first comment, so deleting it sends segment seg2-0 with its text;
        // the page then reloads with the area gone.
        qobject_cast<VLCommentRowView *>(table()->rowViewAtRow(4))->deleteButton()->click();
        QVERIFY(vlWaitUntil([&] { return m_host->loaded == 2; }));
        const QJsonObject sent = sim().last(fragment, QStringLiteral("EditFileFragmentSecComs"))->params;
        QCOMPARE(sent.value(QLatin1String("segId")).toString(), QStringLiteral("seg2-0"));
        QCOMPARE(sent.value(QLatin1String("isCreate")).toBool(), false);
        QCOMPARE(sent.value(QLatin1String("note")).toString(), QStringLiteral("comment 0"));
        QCOMPARE(stored(2).comments.size(), 1);
        QCOMPARE(table()->rowModel().numberOfRows(), 10);

        // No comments: the input row alone; blank is refused, text is sent and reloads.
        click(5);
        press(5, 2);
        // Sentence 5 has no comments, so only the input row opens, at row 6: 11 rows.
        QCOMPARE(table()->rowModel().numberOfRows(), 11);
        auto *input = qobject_cast<VLFirstCommentRowView *>(table()->rowViewAtRow(6));
        QVERIFY(input);
        // A comment of blanks only is refused with cantEmpty and sends nothing; the count stays at
        // 1 from the delete above.
        input->contentTextView()->setPlainText(QStringLiteral("   "));
        input->submitButton()->click();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->lastAlert().request.scriptKey(), QStringLiteral("cantEmpty"));
        QCOMPARE(sim().count(fragment, QStringLiteral("EditFileFragmentSecComs")), 1);
        input->contentTextView()->setPlainText(QStringLiteral("a new comment"));
        input->submitButton()->click();
        QVERIFY(vlWaitUntil([&] { return m_host->loaded == 3; }));
        // A new comment is sent as a create, without a segment id, under sentence 5's Id f5.
        const QJsonObject created = sim().last(fragment, QStringLiteral("EditFileFragmentSecComs"))->params;
        QCOMPARE(created.value(QLatin1String("isCreate")).toBool(), true);
        QVERIFY(!created.contains(QLatin1String("segId")));
        QCOMPARE(created.value(QLatin1String("Id")).toString(), QStringLiteral("f5"));
        QCOMPARE(stored(5).comments.size(), 1);
        // After the reload no progress overlay is left covering the host.
        QVERIFY(!ProgressOverlay::overlayForView(m_host.get())
                || !ProgressOverlay::overlayForView(m_host.get())->isCovering());
    }

    void matchButtons()
    {
        // Sentence 2 has two comments and three matches.
        seed({0, 0, 2});
        seedMatches(2, 3);
        openHost();
        // Comment rows go before the match rows come.
        click(2);
        press(2, 2);
        QCOMPARE(table()->lastCommentRowCount(), 2);
        // Holding Search keeps the match fetch open so the busy state can be seen.
        sim().hold(fragment, QStringLiteral("Search"));
        press(2, 1);
        // Asking for matches drops the comment rows at once, before the fetch answers.
        QCOMPARE(table()->lastCommentRowCount(), 0);
        QVERIFY(table()->isBusy());
        // A second press while the fetch runs is ignored.
        press(2, 1);
        // Only one Search reached the simulator for the two presses.
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, QStringLiteral("Search")) == 1; }));
        sim().release(fragment, QStringLiteral("Search"));
        QVERIFY(vlWaitUntil([&] { return table()->translateRowCount() == 3; }));
        QCOMPARE(sim().count(fragment, QStringLiteral("Search")), 1);
        QVERIFY(!table()->isBusy());
        // When the matches arrive, focus is back in sentence 2's target.
        QVERIFY(text(2)->hasFocus());
        // Rows 3 to 5 are the matches; row 4 is the second.
        auto *second = qobject_cast<VLTranslateRowView *>(table()->rowViewAtRow(4));
        QVERIFY(second);
        QVERIFY(second->scoreLabel()->text().endsWith(u'%'));
        // "Use" on the second match: its target in the cell, the rows gone, leaving saves it.
        const QString candidate = table()->translateDataArray().at(1).CandidateTgt;
        // Use puts the candidate into the cell and closes the area; the save waits until the edit
        // is left.
        second->responseButton()->click();
        QCOMPARE(table()->translateRowCount(), 0);
        QCOMPARE(table()->rowModel().numberOfRows(), 10);
        QCOMPARE(text(2)->text(), candidate);
        leave();
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, QStringLiteral("TransUpdate")) == 1; }));
        QVERIFY(vlWaitUntil([&] { return stored(2).Tgt == candidate; }));
    }

    void lookupHeldWhileTheHostLoadsAnotherPage()
    {
        seed({});
        openHost();
        // The memory lookup is held while the host moves to page two, with five sentences per
        // page.
        sim().hold(memoryController, QStringLiteral("GetMemoryByMeName"));
        type(1, QStringLiteral("edited on page one"));
        leave();
        QVERIFY(
            vlWaitUntil([&] { return sim().heldCount(memoryController, QStringLiteral("GetMemoryByMeName")) == 1; }));
        m_host->query.pageSize = 5;
        m_host->loadPage(2);
        QVERIFY(vlWaitUntil([&] { return m_host->loaded == 2; }));
        // Released after the new page is in, the save still goes out with sentence 1's Id and
        // source.
        sim().release(memoryController, QStringLiteral("GetMemoryByMeName"));
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, QStringLiteral("TransUpdate")) == 1; }));
        const QJsonObject sent = sim().last(fragment, QStringLiteral("TransUpdate"))->params;
        QCOMPARE(sent.value(QLatin1String("Id")).toString(), QStringLiteral("f1"));
        QCOMPARE(sent.value(QLatin1String("srcText")).toString(), sourceOf(1));
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == QStringLiteral("edited on page one"); }));
        // Sentence 6 keeps its target, so the late save did not go to a sentence of the new page.
        QCOMPARE(stored(6).Tgt, QStringLiteral("target 6"));
    }

    void saveAnsweredWhileTypingElsewhere_data()
    {
        QTest::addColumn<bool>("inComment");
        QTest::newRow("another target") << false;
        QTest::newRow("the comment input row") << true;
    }
    void saveAnsweredWhileTypingElsewhere()
    {
        QFETCH(bool, inComment);
        seed({});
        openHost();
        // The save of sentence 1 is held at TransUpdate; moving focus below ends that edit and
        // starts it.
        sim().hold(fragment, QStringLiteral("TransUpdate"));
        type(1, QStringLiteral("first edit"));
        VLTextView *typing = nullptr;
        if (inComment) {
            // Sentence 1 has no comments, so its comment button opens the input row at row 2.
            press(1, 2); // the input row under sentence 1
            auto *input = qobject_cast<VLFirstCommentRowView *>(table()->rowViewAtRow(2));
            QVERIFY(input);
            typing = input->contentTextView();
            typing->setFocus(Qt::MouseFocusReason);
        } else {
            click(3);
            typing = text(3);
        }
        // Text typed after the first edit has been left.
        typing->insertPlainText(QStringLiteral("half typed"));
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, QStringLiteral("TransUpdate")) == 1; }));
        const int loads = loadsOnServer();
        sim().release(fragment, QStringLiteral("TransUpdate"));
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == QStringLiteral("first edit"); }));
        settle();
        // The reload waits: what is being typed is still there.
        QCOMPARE(loadsOnServer(), loads);
        QVERIFY(typing->toPlainText().contains(QStringLiteral("half typed")));
        leave();
        // Leaving lets the held reload run, once.
        QVERIFY(vlWaitUntil([&] { return loadsOnServer() == loads + 1; }));
        // Leaving the other target also saves what was half typed there.
        if (!inComment)
            QVERIFY(vlWaitUntil([&] { return stored(3).Tgt.contains(QStringLiteral("half typed")); }));
    }

    void useAndCopySourceWithoutFocus_data()
    {
        QTest::addColumn<bool>("use");
        QTest::newRow("copy source") << false;
        QTest::newRow("use") << true;
    }
    void useAndCopySourceWithoutFocus()
    {
        QFETCH(bool, use);
        seed({});
        // One match for sentence 3.
        seedMatches(3, 1);
        openHost();
        click(3);
        press(3, 1);
        QVERIFY(vlWaitUntil([&] { return table()->translateRowCount() == 1; }));
        leave();
        // A reload (a font change) puts the cell in its editing look without the focus.
        table()->setFontSize(16);
        table()->reloadData();
        QVERIFY(!text(3)->hasFocus());
        // The cell shows as editing though it no longer has focus.
        QVERIFY(text(3)->isEditing());
        // Copy source puts sentence 3's source into the target; Use puts the match's target.
        QString expected = sourceOf(3);
        if (use) {
            // Row 4 is the only match row under sentence 3.
            auto *match = qobject_cast<VLTranslateRowView *>(table()->rowViewAtRow(4));
            QVERIFY(match);
            expected = match->tgtTextField()->text();
            match->responseButton()->click();
        } else {
            press(3, 3);
        }
        QVERIFY(text(3)->hasFocus());
        // The edit's starting text is still the stored target, so leaving sees a change and saves.
        QCOMPARE(table()->editingText(), QStringLiteral("target 3"));
        leave();
        QVERIFY(vlWaitUntil([&] { return stored(3).Tgt == expected; }));
    }

    void focusReasonsThatEndNoEdit_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("an alert or a deactivated window") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("a combo pop-up") << int(Qt::PopupFocusReason);
    }
    void focusReasonsThatEndNoEdit()
    {
        QFETCH(int, reason);
        seed({});
        openHost();
        type(1, QStringLiteral("typing on"));
        // Synthetic focus-out and focus-in for reasons that end no edit: no save is sent and the
        // edit's starting text stays.
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(text(1), &out);
        QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(text(1), &in);
        settle();
        QCOMPARE(sim().count(fragment, QStringLiteral("TransUpdate")), 0);
        QVERIFY(text(1)->hasStartedEdit());
        QCOMPARE(table()->editingText(), QStringLiteral("target 1"));
        leave();
        // A real leave afterwards saves once with what was typed.
        QVERIFY(vlWaitUntil([&] { return stored(1).Tgt == QStringLiteral("typing on"); }));
        QCOMPARE(sim().count(fragment, QStringLiteral("TransUpdate")), 1);
    }

    void tableGoneWithASaveInFlight_data()
    {
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("save started, then the table goes") << true;
        QTest::newRow("still focused when the table goes") << false;
    }
    void tableGoneWithASaveInFlight()
    {
        QFETCH(bool, leaveFirst);
        seed({});
        openHost();
        // The lookup a first save waits on is held, so the save is still in flight when the host
        // goes.
        sim().hold(memoryController, QStringLiteral("GetMemoryByMeName"));
        type(4, QStringLiteral("kept"));
        if (leaveFirst)
            leave();
        // With the edit left or still focused, destroying the host still starts the save, and it
        // completes after the table is gone.
        m_host.reset();
        QVERIFY(
            vlWaitUntil([&] { return sim().heldCount(memoryController, QStringLiteral("GetMemoryByMeName")) == 1; }));
        sim().release(memoryController, QStringLiteral("GetMemoryByMeName"));
        QVERIFY(vlWaitUntil([&] { return stored(4).Tgt == QStringLiteral("kept"); }));
    }

    void logoutEndsASave()
    {
        seed({});
        openHost();
        // The same held lookup, this time with the session ended under it.
        sim().hold(memoryController, QStringLiteral("GetMemoryByMeName"));
        type(4, QStringLiteral("never sent"));
        leave();
        QVERIFY(
            vlWaitUntil([&] { return sim().heldCount(memoryController, QStringLiteral("GetMemoryByMeName")) == 1; }));
        // Ending the session while the lookup is held means its answer, once released, sends no
        // TransUpdate.
        KRSession::endCurrent();
        sim().release(memoryController, QStringLiteral("GetMemoryByMeName"));
        // Two turns of settling give the released answer and any work it queues time to run before
        // checking that nothing was sent.
        settle();
        settle();
        QCOMPARE(sim().count(fragment, QStringLiteral("TransUpdate")), 0);
        QCOMPARE(stored(4).Tgt, QStringLiteral("target 4"));
    }

    void endToEnd();

    void matchFetchEndedByPassportExpiry()
    {
        seed({});
        openHost();
        // The Search call is made to fail with the fault ServiceCode1202.
        sim().injectFault(fragment, QStringLiteral("Search"), VLSimFault::ServiceCode1202);
        click(2);
        press(2, 1);
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, QStringLiteral("Search")) == 1; }));
        // The fetch ends: not busy, no covering overlay and no match rows.
        QVERIFY(vlWaitUntil([&] { return !table()->isBusy(); }));
        QVERIFY(!ProgressOverlay::overlayForView(m_host.get())
                || !ProgressOverlay::overlayForView(m_host.get())->isCovering());
        QCOMPARE(table()->translateRowCount(), 0);
    }
};

// A text document translated by the service; its first page edited in the table.
void TestSentenceTable::endToEnd()
{
    // Source en as number 2 and target zh-cn as number 1, as the saves' language numbers expect;
    // the compare setting and email alert are switched off for the run.
    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    VLLanguage en;
    en.No = 2;
    en.Code = QStringLiteral("en");
    VLLanguage zh;
    zh.No = 1;
    zh.Code = QStringLiteral("zh-cn");
    zh.CultureCode = QStringLiteral("zh-CN");
    setting->setSourceLanguage(en);
    setting->setDestinationLanguage(zh);
    setting->setCompareSetting(0);
    setting->setIsShowEmailAlert(false);
    const QString account = sim().options().demoAccount;
    // A pair of another memory that matches the third sentence.
    VLSimCorpus pair;
    // A pair in a memory other than the default, under the same account and languages.
    pair.Id = QStringLiteral("pair-1");
    pair.MemoryId = QStringLiteral("elsewhere");
    pair.Account = account;
    pair.languages = {QStringLiteral("en"), QStringLiteral("zh-cn")};
    pair.SrcText = QStringLiteral("The third sentence names a memory match.");
    pair.TgtText = QStringLiteral("matched target");
    sim().store().memories.corpora.push_back(pair);

    // A four-line text file in a temporary folder, translated by the service into the task the
    // table opens.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("story.txt"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("The first sentence is short.\nThe second sentence gets a comment.\n"
              "The third sentence names a memory match!\nA fourth one stays.\n");
    out.close();
    VLRecordingTranslationDelegate run;
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setType(0);
    // The translation runs to the end with one success; the first task of its project is the one
    // edited.
    QVERIFY(vlTranslateToEnd(run, {path}));
    QCOMPARE(run.successes, 1);
    const QString projectId = service->projectId();
    const QString taskId = vlFirstTaskOfProject(projectId);
    QVERIFY(!taskId.isEmpty());
    // Clearing the journal makes the counts below cover only the editing.
    sim().clearJournal();

    m_host = std::make_unique<VLSentenceTestHost>(projectId, taskId);
    m_host->show();
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_host->loadPage(1);
    QVERIFY(vlWaitUntil([&] { return m_host->loaded == 1; }));
    // Four lines give four sentences.
    QCOMPARE(table()->sentencePage()->size(), 4);

    type(0, QStringLiteral("first, edited"));
    // Typing into sentence 1 moves focus off sentence 0, ending its edit and starting its save.
    type(1, QStringLiteral("second, edited"));
    // Sentence 1 has no comments yet, so the input row opens at row 2.
    press(1, 2);
    auto *input = qobject_cast<VLFirstCommentRowView *>(table()->rowViewAtRow(2));
    QVERIFY(input);
    input->contentTextView()->setFocus(Qt::MouseFocusReason);
    input->contentTextView()->setPlainText(QStringLiteral("check this"));
    input->submitButton()->click();
    QVERIFY(vlWaitUntil([&] { return sim().count(fragment, QStringLiteral("EditFileFragmentSecComs")) == 1; }));
    // Every reload the saves asked for has loaded: a page still on its way would drop the
    // matches fetched below as those of a sentence that is gone.
    QVERIFY(vlWaitUntil([&] {
        // loaded equal to 1 + reloadsAsked means the first load and each reload asked for have
        // finished.
        return sim().count(fragment, QStringLiteral("TransUpdate")) == 2 && m_host->loaded >= 2
            && m_host->loaded == 1 + m_host->reloadsAsked;
    }));
    settle();
    click(2);
    press(2, 1);
    // Sentence 2's matches include the other memory's pair.
    QVERIFY(vlWaitUntil([&] { return table()->translateRowCount() >= 1; }));
    // Row 3 is the first match row under sentence 2.
    auto *match = qobject_cast<VLTranslateRowView *>(table()->rowViewAtRow(3));
    QVERIFY(match);
    QCOMPARE(match->tgtTextField()->text(), QStringLiteral("matched target"));
    match->responseButton()->click();
    leave();
    // Leaving after Use saves sentence 2: the third TransUpdate.
    QVERIFY(vlWaitUntil([&] { return sim().count(fragment, QStringLiteral("TransUpdate")) == 3; }));
    settle();
    // The host goes before the store is read.
    m_host.reset();

    const QList<VLSimSentence> &saved = sim().store().memories.taskSentences[taskId].sentences;
    QCOMPARE(saved.at(0).Tgt, QStringLiteral("first, edited"));
    QCOMPARE(saved.at(1).Tgt, QStringLiteral("second, edited"));
    QCOMPARE(saved.at(2).Tgt, QStringLiteral("matched target"));
    QCOMPARE(saved.at(1).comments.size(), 1);
    QCOMPARE(saved.at(1).comments.at(0).Content, QStringLiteral("check this"));
    // Three saves, one memory lookup.
    QCOMPARE(sim().count(memoryController, QStringLiteral("GetMemoryByMeName")), 1);
    // Each of the three saved targets is also found as a pair in the account's default memory.
    const VLSimMemory &memory = vlSimDefaultMemory(sim().store(), account);
    QStringList pairs;
    for (const VLSimCorpus &corpus : sim().store().memories.corpora) {
        if (corpus.MemoryId == memory.Id)
            pairs.append(corpus.TgtText);
    }
    QVERIFY(pairs.contains(QStringLiteral("first, edited")));
    QVERIFY(pairs.contains(QStringLiteral("second, edited")));
    QVERIFY(pairs.contains(QStringLiteral("matched target")));
}

QTEST_MAIN(TestSentenceTable)
#include "tst_sentence_table.moc"
