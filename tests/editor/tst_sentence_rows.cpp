// The row model of the sentence table and the reading of the sentence page, apart from any view.

#include "editor/VLSentencePageLoader.h"
#include "editor/VLSentenceRowModel.h"

#include "api/http/JSONRecord.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

using Kind = VLSentenceRowModel::Kind;
using Row = VLSentenceRowModel::Row;
Q_DECLARE_METATYPE(Row)

namespace {

// A page of n sentences; sentence i has comments[i] comments when listed.
VLSentencePageRef makePage(int n, const QList<int> &comments = {})
{
    auto page = std::make_shared<VLSentencePage>();
    for (int i = 0; i < n; ++i) {
        VLSentenceRecord record;
        record.Src = QStringLiteral("source %1").arg(i);
        record.Tgt = QStringLiteral("target %1").arg(i);
        for (int c = 0; c < comments.value(i); ++c)
            record.SegComs.append(
                {QStringLiteral("comment %1.%2").arg(i).arg(c), QString(), QStringLiteral("s%1").arg(c)});
        page->taskTableSource.append(record);
        page->sentenceIdArray.append(QStringLiteral("f%1").arg(i));
    }
    return page;
}

// The area states of the cases, by name.
VLSentenceRowModel modelFor(const QString &state, int n, int e, const QList<int> &comments)
{
    VLSentenceRowModel model;
    model.setPage(makePage(n, comments));
    model.editingRow = e;
    if (state == QLatin1String("comments")) {
        model.isEditing = true;
        model.isFirstComment = model.countOfCommentWithRow(e) == 0;
    } else if (state == QLatin1String("adding")) {
        model.isEditing = true;
        model.isAddingComment = true;
    } else if (state.startsWith(QLatin1String("matches"))) {
        model.isTranslating = true;
        model.translateRowCount = state.mid(7).toInt();
        for (int i = 0; i < model.translateRowCount; ++i)
            model.translateDataArray.append({QStringLiteral("m%1").arg(i), QStringLiteral("t%1").arg(i), {}, {}});
    }
    return model;
}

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
const Row Input{Kind::InputRow, 0};

} // namespace

class TestSentenceRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QTest::newRow("input row before two comments under 4: N + k + 1")
            << u"adding"_s << 4 << QList<int>{0, 0, 0, 0, 2} << 13
            << QList<Row>{S(0), S(1), S(2), S(3), S(4), Input, C(0), C(1), S(5), S(6), S(7), S(8), S(9)};
        QTest::newRow("no comments: the input row alone, N + 1")
            << u"comments"_s << 9 << QList<int>{} << 11
            << QList<Row>{S(0), S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), Input};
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
            QCOMPARE(model.rowOfSentence(rows.at(r).index), r);
            QCOMPARE(model.sentenceIndexForSavedRow(r), rows.at(r).index);
            QCOMPARE(model.sentenceIndexForButtonRow(r), rows.at(r).index);
        }
    }

    void commentRowCountIsStoredOnlyWhenAsked()
    {
        VLSentenceRowModel model = modelFor(QStringLiteral("comments"), 10, 4, {0, 0, 0, 0, 2});
        QCOMPARE(model.numberOfRows(), 12);
        QCOMPARE(model.lastCommentRowCount(), 0);
        QCOMPARE(model.commentRowCount(), 2);
        QCOMPARE(model.lastCommentRowCount(), 2);
        model.clearStatus();
        QCOMPARE(model.lastCommentRowCount(), 0);
        QCOMPARE(model.numberOfRows(), 10);
    }

    void heights_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("height");
        // The stub measure gives the point size times 10 plus the width / 100.
        QTest::newRow("sentence, nothing open: fontSize") << u""_s << 0 << 18 * 10 + 3.0 + 90;
        QTest::newRow("sentence while comments open: 12 points") << u"comments"_s << 0 << 12 * 10 + 3.0 + 90;
        QTest::newRow("sentence while matches open: 12 points") << u"matches2"_s << 6 << 12 * 10 + 3.0 + 90;
        QTest::newRow("comment row") << u"comments"_s << 5 << 12 * 10 + 5.4 + 40;
        QTest::newRow("input row") << u"adding"_s << 4 << 40.0;
        QTest::newRow("match row") << u"matches2"_s << 5 - 1 << 12 * 10 + 4.4 + 80;
    }
    void heights()
    {
        QFETCH(QString, state);
        QFETCH(int, row);
        QFETCH(double, height);
        const VLSentenceRowModel model = modelFor(state, 10, 3, {0, 0, 0, 2});
        VLSentenceRowModel::Geometry g;
        g.tableWidth = 1000;
        g.sourceWidth = 300;
        g.targetWidth = 200;
        g.fontSize = 18;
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
        const QJsonObject json = VLSentencePageLoader::requestFor(query).toDictionary();
        for (const char *absent : {"SubPId", "SrcTextKey", "TgtTextKey", "Orderby"})
            QVERIFY2(!json.contains(QLatin1String(absent)), absent);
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
        const QString good = QStringLiteral(R"([{"Id":"f1","Fragment":{"Src":"a","Tgt":"b","Score":85}}])");
        QTest::newRow("a page") << 0 << u"0"_s << good << int(VLSentencePageLoader::Outcome::Loaded) << 1;
        QTest::newRow("no ErrorCode") << 0 << u""_s << good << int(VLSentencePageLoader::Outcome::Loaded) << 1;
        QTest::newRow("ErrorCode 1 changes nothing")
            << 0 << u"1"_s << good << int(VLSentencePageLoader::Outcome::Unchanged) << 0;
        QTest::newRow("a service code") << 1005 << u"0"_s << good << int(VLSentencePageLoader::Outcome::Failed) << 0;
        QTest::newRow("Data not JSON") << 0 << u"0"_s << u"[{"_s << int(VLSentencePageLoader::Outcome::Loaded) << 0;
        QTest::newRow("Data an object") << 0 << u"0"_s << uR"({"Id":"f1"})"_s
                                        << int(VLSentencePageLoader::Outcome::Loaded) << 0;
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
        if (!errorCode.isEmpty())
            reply.ErrorCode = errorCode;
        reply.Data = data;
        reply.Count = 95;
        const VLSentencePageLoader::Result result = VLSentencePageLoader::readReply(reply);
        QCOMPARE(int(result.outcome), outcome);
        if (result.outcome == VLSentencePageLoader::Outcome::Loaded) {
            QCOMPARE(result.page->size(), rows);
            QCOMPARE(result.page->sentenceIdArray.size(), rows);
            QCOMPARE(result.page->Count, 95);
        } else {
            QVERIFY(!result.page);
        }
    }

    void malformedItemsReadAsEmpty()
    {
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
        QCOMPARE(page->size(), 5);
        QCOMPARE(page->sentenceIdArray, (QStringList{u"f1"_s, u"7"_s, u""_s, u"f4"_s, u"f5"_s}));
        QCOMPARE(page->taskTableSource.at(0).Src, QString());
        QCOMPARE(page->taskTableSource.at(0).Score, QStringLiteral("85"));
        QCOMPARE(page->taskTableSource.at(1).Tgt, QStringLiteral("t"));
        QCOMPARE(page->taskTableSource.at(3).Score, QStringLiteral("92.5"));
        QCOMPARE(page->taskTableSource.at(3).SegComs.size(), 2);
        QCOMPARE(page->taskTableSource.at(3).SegComs.at(0).SegId, QStringLiteral("s1"));
        QCOMPARE(page->taskTableSource.at(3).SegComs.at(1).Content, QString());
        QVERIFY(page->taskTableSource.at(4).SegComs.isEmpty());

        const auto matches = VLSentencePageLoader::matchesFromItems(VLFileFragmentData::items(QStringLiteral(
            R"([{"Fragment":{"SrcConvertCache":{"ConvertedText":"s"},"CandidateTgt":"c","TransMemory":{"Memory":"M"},"Score":85}},
                {"Fragment":{"SrcConvertCache":null,"TransMemory":"x"}}])")));
        QCOMPARE(matches.size(), 2);
        QCOMPARE(matches.at(0).ConvertedText, QStringLiteral("s"));
        QCOMPARE(matches.at(0).Memory, QStringLiteral("M"));
        QCOMPARE(matches.at(0).Score, QStringLiteral("85"));
        QCOMPARE(matches.at(1).CandidateTgt, QString());
        QVERIFY(VLSentencePageLoader::matchesFromItems(std::nullopt).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSentenceRows)
#include "tst_sentence_rows.moc"
