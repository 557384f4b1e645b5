// The row model of the sentence table and the reading of the sentence page, apart from any
// view; then the rows of a shown table while areas open and close under them.

#include "VLSentenceTestHost.h"

#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/JSONRecord.h"
#include "api/http/KRSession.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLSentenceRowModel.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using Kind = VLSentenceRowModel::Kind;
using Row = VLSentenceRowModel::Row;

namespace {

// A page of n sentences; sentence i has comments[i] comments when listed.
VLSentencePageRef makePage(int n, const QList<int> &comments = {})
{
    auto page = std::make_shared<VLSentencePage>();
    for (int i = 0; i < n; ++i) {
        VLSentenceRecord record;
        record.Src = QStringLiteral("source %1").arg(i);
        record.Tgt = QStringLiteral("target %1").arg(i);
        // comments.value(i) is 0 past the end of the list, so an empty or short list leaves the
        // remaining sentences without comments; comment c of sentence i reads "comment i.c" with
        // segment id "s<c>".
        for (int c = 0; c < comments.value(i); ++c)
            record.SegComs.append(
                {QStringLiteral("comment %1.%2").arg(i).arg(c), QString(), QStringLiteral("s%1").arg(c)});
        page->taskTableSource.append(record);
        // Ids run f0, f1 and on in step with the records, so index i of both lists describes the
        // same sentence.
        page->sentenceIdArray.append(QStringLiteral("f%1").arg(i));
    }
    return page;
}

// The area states of the cases, by name.
VLSentenceRowModel modelFor(const QString &state, int n, int e, const QList<int> &comments)
{
    // Builds a row model over n sentences with editingRow e: "" leaves every area flag off,
    // "comments" and "adding" set the comment flags, and "matchesK" asks for K match rows.
    VLSentenceRowModel model;
    model.setPage(makePage(n, comments));
    model.editingRow = e;
    if (state == QLatin1String("comments")) {
        model.isEditing = true;
        // The input row stands alone only for a sentence with no comments, as in the case with no
        // comments under sentence 9.
        model.isFirstComment = model.countOfCommentWithRow(e) == 0;
    } else if (state == QLatin1String("adding")) {
        model.isEditing = true;
        model.isAddingComment = true;
    } else if (state.startsWith(QLatin1String("matches"))) {
        model.isTranslating = true;
        // mid(7) drops the seven letters of "matches", so "matches3" gives 3 and "matches0" gives
        // an empty match area; each match gets texts m<i> and t<i>.
        model.translateRowCount = state.mid(7).toInt();
        for (int i = 0; i < model.translateRowCount; ++i)
            model.translateDataArray.append({QStringLiteral("m%1").arg(i), QStringLiteral("t%1").arg(i), {}, {}});
    }
    // The flags take effect only here: showArea fixes where the area stands and how many rows it
    // has, which rowsFollowTheAreaOnScreen relies on.
    model.showArea();
    return model;
}

// Expected rows: S takes a sentence index, C an index into the edited sentence's comments and M an
// index into the match list.
Row S(int i)
{
    return {Kind::Sentence, i};
}
Row C(int i)
{
    return {Kind::Comment, i};
}
Row M(int i)
{
    return {Kind::Match, i};
}
// The comment input row carries no index of its own, so the expected value uses 0.
const Row Input{Kind::InputRow, 0};

} // namespace

// Each table test builds its own simulator, modal host and window through openTable; cleanup tears
// them down in an order that lets pending replies land first.
class TestSentenceRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLSentenceTestHost> m_host;
    std::unique_ptr<VLTaskPageWindow> m_page;
    // Borrowed from m_page or m_host, whichever openTable created; it must not outlive them, so
    // cleanup clears it along with them.
    VLTaskDetailTableViewController *m_table = nullptr;

    VLSimulator &sim() { return m_sim->sim(); }
    // The simulator's stored copy of sentence i of task t1, where a save lands; the tests read it
    // to see what was saved under which Id.
    VLSimSentence &stored(int i) { return sim().store().memories.taskSentences[u"t1"_s].sentences[i]; }
    VLTaskDetailTableViewController *table() { return m_table; }
    VLOnlyPopulateTableView *view() { return m_table->tableView(); }
    VLSentenceEditCellView *cell(int s) { return m_table->cellForSentence(s, true); }

    // Eight sentences: 1 without comments, 2 with one, 3 with two; matches for 1; on the
    // sentence table alone or on the task-editing page.
    void openTable(bool onTaskPage)
    {
        // The simulator comes first: signing in and seeding both write into it before any window
        // asks for a page.
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSentenceTest::signIn(*m_sim);
        VLSentenceTest::seedTask(sim(), 8, [&](int i, VLSimSentence &sentence) {
            // Sentence 2 gets one comment, sentence 3 two, every other none, which gives
            // areasCloseWithoutMovingRows its input-row, one-comment and two-comment cases.
            VLSentenceTest::addComments(sim(), sentence, i, i == 2 ? 1 : i == 3 ? 2 : 0);
        });
        // Two pairs of the default memory match sentence 1, for the match area.
        VLSentenceTest::seedMatches(sim(), 1, 2);
        if (onTaskPage) {
            m_page = std::make_unique<VLTaskPageWindow>();
            QVERIFY(VLUserInput::showWindow(m_page.get()));
            // The task page builds its table controller on its own schedule, so the wait covers
            // both the controller appearing and all eight sentences arriving before m_table is
            // taken.
            QVERIFY(vlWaitUntil([&] {
                return m_page->page->tableController()
                    && m_page->page->tableController()->rowModel().sentenceCount() == 8;
            }));
            m_table = m_page->page->tableController();
        } else {
            m_host = std::make_unique<VLSentenceTestHost>(u"p1"_s, u"t1"_s);
            QVERIFY(VLUserInput::showWindow(m_host.get()));
            // loaded counts finished loads, so 1 means the first page is in.
            m_host->loadPage(1);
            QVERIFY(vlWaitUntil([&] { return m_host->loaded == 1; }));
            m_table = m_host->table;
        }
    }
    // Centre of a cell in viewport coordinates, found by the column's identifier, used as the
    // point of a real click on the viewport.
    QPoint cellCentre(int row, const QString &column)
    {
        return view()->visualRect(view()->model()->index(row, m_table->columnOfIdentifier(column))).center();
    }
    void pressTarget(int s)
    {
        VLTextView *text = cell(s)->labelTextView();
        // A cell off screen is not visible and cannot take a click, so its row, as the model
        // places it now, is scrolled into view first.
        view()->scrollTo(view()->model()->index(m_table->rowModel().rowOfSentence(s), 0));
        QVERIFY(vlWaitUntil([&] { return text->isVisible(); }));
        VLUserInput::click(text);
        // A failed QVERIFY here returns only from this helper, which is why callers check
        // QTest::currentTestFailed after it.
        QVERIFY(vlWaitUntil([&] { return text->hasStartedEdit(); }));
    }
    // Every sentence row shows its own record: number, source and the target cell's text.
    void checkRows(const QHash<int, QString> &targets = {})
    {
        // Row counts of view and model must agree before any row is read.
        const VLSentenceRowModel &rows = m_table->rowModel();
        QCOMPARE(view()->model()->rowCount(), rows.numberOfRows());
        for (int r = 0; r < rows.numberOfRows(); ++r) {
            const int s = rows.sentenceOfRow(r);
            // Area rows map to no sentence and give a negative index; only sentence rows are
            // checked.
            if (s < 0)
                continue;
            const QString at = u"row %1"_s.arg(r);
            // Column "1" shows the sentence number counted from one, so sentence 0 reads "1".
            QCOMPARE(view()->model()->index(r, m_table->columnOfIdentifier(u"1"_s)).data().toString(),
                     QString::number(s + 1));
            QCOMPARE(view()->model()->index(r, m_table->columnOfIdentifier(u"2"_s)).data().toString(),
                     VLSentenceTest::sourceOf(s));
            auto *target = qobject_cast<VLSentenceEditCellView *>(
                view()->indexWidget(view()->model()->index(r, m_table->columnOfIdentifier(u"3"_s))));
            // A row whose target column has no index widget is skipped rather than failed.
            if (!target)
                continue;
            // cellTag ties the cell to its sentence; a cell left behind on a row that moved would
            // carry another sentence's tag.
            QVERIFY2(target->cellTag() == s, qPrintable(at));
            QVERIFY2(target->labelTextView()->text() == targets.value(s, u"target %1"_s.arg(s)), qPrintable(at));
        }
    }

private Q_SLOTS:
    // Widgets go before the simulator they talk to; a short wait lets pending replies land before
    // the session ends, and only tests that opened a table have a simulator to wait on.
    void cleanup()
    {
        m_host.reset();
        m_page.reset();
        m_table = nullptr;
        if (m_sim) {
            vlWaitUntil([] { return false; }, 30);
            KRSession::endCurrent();
        }
        m_modal.reset();
        m_sim.reset();
    }

    // Ten sentences per case; rowCount is ten plus the area's rows, e.g. three matches under
    // sentence 2 make 13, with sentence 3 pushed down to row 6.
    void rowsAndMapping_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("editingRow");
        QTest::addColumn<QList<int>>("comments");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QList<Row>>("rows");
        QTest::newRow("nothing open: N") << u""_s << 0 << QList<int>{} << 10
                                         << QList<Row>{S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9)};
        QTest::newRow("three matches under 2")
            << u"matches3"_s << 2 << QList<int>{} << 13
            << QList<Row>{S(0), S(1), S(2), M(0), M(1), M(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9)};
        QTest::newRow("two comments under 4: N + k")
            << u"comments"_s << 4 << QList<int>{0, 0, 0, 0, 2} << 12
            << QList<Row>{S(0), S(1), S(2), S(3), S(4), C(0), C(1), S(5), S(6), S(7), S(8), S(9)};
        // Adding a comment puts the input row first, straight under the sentence, then the two
        // comments: 10 + 1 + 2 = 13.
        QTest::newRow("input row before two comments under 4: N + k + 1")
            << u"adding"_s << 4 << QList<int>{0, 0, 0, 0, 2} << 13
            << QList<Row>{S(0), S(1), S(2), S(3), S(4), Input, C(0), C(1), S(5), S(6), S(7), S(8), S(9)};
        QTest::newRow("no comments: the input row alone, N + 1")
            << u"comments"_s << 9 << QList<int>{} << 11
            << QList<Row>{S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), Input};
        // matches0 opens a match area with no rows, so the count stays at 10 and every row is a
        // sentence.
        QTest::newRow("empty match area") << u"matches0"_s << 1 << QList<int>{} << 10
                                          << QList<Row>{S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9)};
    }
    void rowsAndMapping()
    {
        QFETCH(QString, state);
        QFETCH(int, editingRow);
        QFETCH(QList<int>, comments);
        QFETCH(int, rowCount);
        QFETCH(QList<Row>, rows);
        const VLSentenceRowModel model = modelFor(state, 10, editingRow, comments);
        QCOMPARE(model.numberOfRows(), rowCount);
        QList<Row> mapped;
        for (int r = 0; r < rowCount; ++r)
            mapped.append(model.mapRow(r));
        QCOMPARE(mapped, rows);
        // Every sentence row finds its way back, for saves and buttons alike.
        for (int r = 0; r < rowCount; ++r) {
            if (rows.at(r).kind != Kind::Sentence)
                continue;
            // rowOfSentence and sentenceOfRow must invert mapRow on every sentence row.
            QCOMPARE(model.rowOfSentence(rows.at(r).index), r);
            QCOMPARE(model.sentenceOfRow(r), rows.at(r).index);
        }
    }

    // The flags alone move no row: the rows stay those on screen until the area is shown or
    // hidden, at the place it was shown, whatever the flags say meanwhile.
    void rowsFollowTheAreaOnScreen()
    {
        // Comments under sentence 4: rows 5 and 6 are its comments, 12 rows in all.
        VLSentenceRowModel model = modelFor(QStringLiteral("comments"), 10, 4, {0, 0, 0, 0, 2});
        QCOMPARE(model.lastCommentRowCount(), 2);
        // Changing the flags after clearStatus moves nothing: still 12 rows, the area still at row
        // 5, and row 7 still sentence 5.
        model.clearStatus();
        model.editingRow = 7;
        model.isTranslating = true;
        model.translateRowCount = 3;
        QCOMPARE(model.numberOfRows(), 12);
        QCOMPARE(model.areaFirstRow(), 5);
        QCOMPARE(model.mapRow(7), S(5));
        // Hiding drops the two comment rows, leaving the plain mapping of row 7 to sentence 7.
        model.hideArea();
        QCOMPARE(model.numberOfRows(), 10);
        QCOMPARE(model.mapRow(7), S(7));
        // Showing now reads the new flags: three matches under sentence 7, so rows 8 to 10 are
        // matches, 13 rows in all, and no comment rows are counted.
        model.showArea();
        QCOMPARE(model.numberOfRows(), 13);
        QCOMPARE(model.mapRow(8), M(0));
        QCOMPARE(model.lastCommentRowCount(), 0);
    }

    // Expected heights are the stub measure's results plus fixed amounts the model adds; e.g. the
    // 300-wide source column at 18 points measures 18 * 10 + 3.0.
    void heights_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("height");
        // The stub measure gives the point size times 10 plus the width / 100.
        QTest::newRow("sentence, nothing open: fontSize") << u""_s << 0 << 18 * 10 + 3.0 + 90;
        // With any area open, sentence rows are measured at 12 points instead of the table's font
        // size.
        QTest::newRow("sentence while comments open: 12 points") << u"comments"_s << 0 << 12 * 10 + 3.0 + 90;
        QTest::newRow("sentence while matches open: 12 points") << u"matches2"_s << 6 << 12 * 10 + 3.0 + 90;
        QTest::newRow("comment row") << u"comments"_s << 5 << 12 * 10 + 5.4 + 40;
        // The input row's height is a fixed 40 and does not use the measure.
        QTest::newRow("input row") << u"adding"_s << 4 << 40.0;
        // With sentence 3 edited, rows 4 and 5 are its two matches; row 4 is the first.
        QTest::newRow("match row") << u"matches2"_s << 5 - 1 << 12 * 10 + 4.4 + 80;
    }
    void heights()
    {
        QFETCH(QString, state);
        QFETCH(int, row);
        QFETCH(double, height);
        // Sentence 3 has two comments, so in the comments case rows 4 and 5 are comment rows and
        // row 5 is the second.
        const VLSentenceRowModel model = modelFor(state, 10, 3, {0, 0, 0, 2});
        VLSentenceRowModel::Geometry g;
        g.tableWidth = 1000;
        g.sourceWidth = 300;
        g.targetWidth = 200;
        g.fontSize = 18;
        // A stub measure makes each height computable by hand: points * 10 + width / 100.
        g.measure = [](const QString &, double width, double points) { return points * 10 + width / 100; };
        QCOMPARE(model.heightOfRow(row, g), height);
    }

    void requestLeavesFourFieldsOut()
    {
        VLSentencePageLoader::Query query;
        query.projectId = QStringLiteral("p1");
        query.taskId = QStringLiteral("t1");
        query.searchStatus = QStringLiteral("pipei_0");
        query.pageIndex = 3;
        query.pageSize = 20;
        // Reads the request as the JSON it is sent as, so absent keys and defaults are checked as
        // the server sees them.
        const QJsonObject json = VLSentencePageLoader::requestFor(query).toDictionary();
        for (const char *absent : {"SubPId", "SrcTextKey", "TgtTextKey", "Orderby"})
            QVERIFY2(!json.contains(QLatin1String(absent)), absent);
        // OtherTxtKey is sent empty rather than left out, unlike the four keys above.
        QCOMPARE(json.value(QLatin1String("OtherTxtKey")).toString(), QString());
        QCOMPARE(json.value(QLatin1String("SearchStatus")).toString(), QStringLiteral("pipei_0"));
        QCOMPARE(json.value(QLatin1String("PageIndex")).toInt(), 3);
        QCOMPARE(json.value(QLatin1String("PageSize")).toInt(), 20);
        QCOMPARE(json.value(QLatin1String("IsSensitive")).toBool(), false);
        QCOMPARE(json.value(QLatin1String("IsTgtEmpty")).toInt(), 0);
        QCOMPARE(json.value(QLatin1String("DId")).toObject().value(QLatin1String("EndValue")).toDouble(), 0.0);
        QCOMPARE(json.value(QLatin1String("OrderBy2")).toObject().value(QLatin1String("DId")).toInt(), 1);
    }

    void readReply_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        // One item with an Id and a fragment: a page of one sentence.
        const QString good = QStringLiteral(R"([{"Id":"f1","Fragment":{"Src":"a","Tgt":"b","Score":85}}])");
        QTest::newRow("a page") << 0 << u"0"_s << good << int(VLSentencePageLoader::Outcome::Loaded) << 1;
        QTest::newRow("no ErrorCode") << 0 << u""_s << good << int(VLSentencePageLoader::Outcome::Loaded) << 1;
        // ErrorCode "1" yields Unchanged and no page, even though Data holds a good item.
        QTest::newRow("ErrorCode 1 changes nothing")
            << 0 << u"1"_s << good << int(VLSentencePageLoader::Outcome::Unchanged) << 0;
        // A non-zero service code gives Failed and no page, whatever Data holds.
        QTest::newRow("a service code") << 1005 << u"0"_s << good << int(VLSentencePageLoader::Outcome::Failed) << 0;
        // Data that is not JSON, or not an array, still counts as Loaded, only with no rows.
        QTest::newRow("Data not JSON") << 0 << u"0"_s << u"[{"_s << int(VLSentencePageLoader::Outcome::Loaded) << 0;
        QTest::newRow("Data an object") << 0 << u"0"_s << uR"({"Id":"f1"})"_s
                                        << int(VLSentencePageLoader::Outcome::Loaded) << 0;
        // One non-object among the items empties the whole page, not just that item.
        QTest::newRow("Data with a non-object")
            << 0 << u"0"_s << uR"([{"Id":"f1","Fragment":{}}, 3])"_s << int(VLSentencePageLoader::Outcome::Loaded) << 0;
    }
    void readReply()
    {
        QFETCH(qint32, code);
        QFETCH(QString, errorCode);
        QFETCH(QString, data);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        VLFileFragmentGetFragmentBySearchHTTPResponse reply;
        reply.ServiceCode = code;
        // Left unset when empty, so the no-ErrorCode case checks the field at its default.
        if (!errorCode.isEmpty())
            reply.ErrorCode = errorCode;
        reply.Data = data;
        // Count is passed through to the page as is, whatever its number of rows.
        reply.Count = 95;
        const VLSentencePageLoader::Result result = VLSentencePageLoader::readReply(reply);
        QCOMPARE(int(result.outcome), outcome);
        if (result.outcome == VLSentencePageLoader::Outcome::Loaded) {
            QCOMPARE(result.page->size(), rows);
            QCOMPARE(result.page->sentenceIdArray.size(), rows);
            QCOMPARE(result.page->Count, 95);
        } else {
            // Unchanged and Failed both come back without a page.
            QVERIFY(!result.page);
        }
    }

    void malformedItemsReadAsEmpty()
    {
        // Items whose fields are of the wrong type, missing, null or not objects.
        const QByteArray data = R"([
            {"Id":"f1","Fragment":{"Src":null,"Score":"85","SegComs":null}},
            {"Id":7,"Fragment":{"Tgt":"t","Score":"abc","SegComs":[]}},
            {"Fragment":"not an object"},
            {"Id":"f4","Fragment":{"Score":92.5,"SegComs":[{"Content":"c","Date":"2024-01-02T03:04:05.678+08:00","SegId":"s1"}, 5]}},
            {"Id":"f5","Fragment":{"SegComs":{"Content":"x"}}}
        ])";
        const auto items = VLFileFragmentData::items(QString::fromUtf8(data));
        QVERIFY(items);
        const VLSentencePageRef page = VLSentencePageLoader::pageFromItems(*items, 5);
        // Every item becomes a row, even one whose Fragment is not an object.
        QCOMPARE(page->size(), 5);
        // A numeric Id is read as its text and a missing Id as an empty string, so the Id list
        // keeps its place beside the records.
        QCOMPARE(page->sentenceIdArray, (QStringList{u"f1"_s, u"7"_s, u""_s, u"f4"_s, u"f5"_s}));
        QCOMPARE(page->taskTableSource.at(0).Src, QString());
        // Score comes back as text whether sent as a string or a number: "85" and 92.5 read "85"
        // and "92.5".
        QCOMPARE(page->taskTableSource.at(0).Score, QStringLiteral("85"));
        QCOMPARE(page->taskTableSource.at(1).Tgt, QStringLiteral("t"));
        QCOMPARE(page->taskTableSource.at(3).Score, QStringLiteral("92.5"));
        // A non-object comment is kept as an empty comment, so the list still has two entries; a
        // SegComs that is an object, not an array, gives none.
        QCOMPARE(page->taskTableSource.at(3).SegComs.size(), 2);
        QCOMPARE(page->taskTableSource.at(3).SegComs.at(0).SegId, QStringLiteral("s1"));
        QCOMPARE(page->taskTableSource.at(3).SegComs.at(1).Content, QString());
        QVERIFY(page->taskTableSource.at(4).SegComs.isEmpty());

        // Match items read nested fields; a null SrcConvertCache or a TransMemory that is a string
        // leaves those fields empty.
        const auto matches = VLSentencePageLoader::matchesFromItems(VLFileFragmentData::items(QStringLiteral(
            R"([{"Fragment":{"SrcConvertCache":{"ConvertedText":"s"},"CandidateTgt":"c","TransMemory":{"Memory":"M"},"Score":85}},
                {"Fragment":{"SrcConvertCache":null,"TransMemory":"x"}}])")));
        QCOMPARE(matches.size(), 2);
        QCOMPARE(matches.at(0).ConvertedText, QStringLiteral("s"));
        QCOMPARE(matches.at(0).Memory, QStringLiteral("M"));
        QCOMPARE(matches.at(0).Score, QStringLiteral("85"));
        QCOMPARE(matches.at(1).CandidateTgt, QString());
        // No items at all give no matches.
        QVERIFY(VLSentencePageLoader::matchesFromItems(std::nullopt).isEmpty());
    }

    // An area opens under a sentence and closes in one of the ways a user closes it; then
    // every row still shows its own record, and a target typed into below it is saved under
    // its own Id with its own texts.
    void areasCloseWithoutMovingRows_data()
    {
        QTest::addColumn<int>("sentence");
        QTest::addColumn<int>("button"); // 1 matches, 2 comments
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("onTaskPage");
        // Sentence 1 has no comments (input row), sentence 2 one, sentence 3 two, and sentence 1
        // has two matches; each area is closed in each of five ways on the table alone.
        const struct
        {
            const char *name;
            int sentence;
            int button;
        } areas[] = {{"input row", 1, 2}, {"one comment", 2, 2}, {"two comments", 3, 2}, {"matches", 1, 1}};
        for (const auto &area : areas) {
            // Clicking the source or number cell of the row below, pressing another target,
            // pressing the same button again, or loading the page again.
            for (const char *close : {"source", "number", "target", "same button", "page change"})
                QTest::addRow("%s, %s", area.name, close)
                    << area.sentence << area.button << QString::fromLatin1(close) << false;
        }
        // A few of the same cases on the task-editing page, whose table comes from the page rather
        // than the host.
        QTest::newRow("task page: input row, source") << 1 << 2 << u"source"_s << true;
        QTest::newRow("task page: two comments, number") << 3 << 2 << u"number"_s << true;
        QTest::newRow("task page: matches, target") << 1 << 1 << u"target"_s << true;
    }
    void areasCloseWithoutMovingRows()
    {
        QFETCH(int, sentence);
        QFETCH(int, button);
        QFETCH(QString, close);
        QFETCH(bool, onTaskPage);
        openTable(onTaskPage);
        // openTable and pressTarget stop only themselves on failure, so the test returns here.
        if (QTest::currentTestFailed())
            return;
        pressTarget(sentence);
        if (QTest::currentTestFailed())
            return;
        // Buttons are counted from one in the data: 1 opens matches, 2 comments.
        QAbstractButton *open = cell(sentence)->buttonArray().at(button - 1);
        QVERIFY(vlWaitUntil([&] { return open->isVisible(); }));
        VLUserInput::click(open);
        // The match area appears only after its fetch, so the wait is for the area and for the
        // table no longer busy.
        QVERIFY(vlWaitUntil([&] { return m_table->rowModel().hasArea() && !m_table->isBusy(); }));
        checkRows();

        // The sentence straight under the area, whose row moves while the area is open.
        const int below = sentence + 1;
        if (close == u"source" || close == u"number") {
            // Its row is read from the model now, while the area still pushes it down.
            const int row = m_table->rowModel().rowOfSentence(below);
            view()->scrollTo(view()->model()->index(row, 0));
            VLUserInput::click(view()->viewport(), cellCentre(row, close == u"source" ? u"2"_s : u"1"_s));
        } else if (close == u"target") {
            pressTarget(sentence + 3);
        } else if (close == u"same button") {
            QVERIFY(vlWaitUntil([&] { return open->isVisible(); }));
            VLUserInput::click(open);
        } else {
            // The host reloads its page; on the task page the table reloads itself.
            if (m_host)
                m_host->loadPage(1);
            else
                m_table->reloadData();
        }
        QVERIFY(vlWaitUntil([&] { return !m_table->rowModel().hasArea(); }));
        checkRows();

        // Any target pressed now, then the one below the closed area, typed into and left.
        pressTarget(sentence + 4);
        if (QTest::currentTestFailed())
            return;
        checkRows();
        pressTarget(below);
        if (QTest::currentTestFailed())
            return;
        // Ctrl+End puts the caret after the existing text, so the target becomes "target N typed";
        // Return ends the edit.
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" typed"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return stored(below).Tgt != u"target %1"_s.arg(below); }));
        QCOMPARE(stored(below).Tgt, u"target %1 typed"_s.arg(below));
        QCOMPARE(stored(below).Src, VLSentenceTest::sourceOf(below));
        // No other sentence changed: the save went under the right Id, not that of whatever stood
        // at that row while the area was open.
        for (int s = 0; s < 8; ++s) {
            if (s != below)
                QCOMPARE(stored(s).Tgt, u"target %1"_s.arg(s));
        }
        // With the saves finished, the cells show the saved text and not an older reload.
        QVERIFY(vlWaitUntil([&] { return m_table->savesInFlight() == 0; }));
        checkRows({{below, u"target %1 typed"_s.arg(below)}});
    }
};

QTEST_MAIN(TestSentenceRows)
#include "tst_sentence_rows.moc"
