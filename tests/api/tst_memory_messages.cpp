/*
 * Qt Test cases for JSON message records. They check that replies decode through
 * JSONRecord::fromJSONData and that a missing or null key in a nested record makes the whole reply
 * fail. They also check that 15-digit Domain values keep all their digits, that reply helpers read
 * ServiceCode, Code, Result, ErrorCode and Data by their own rules, and that requests write the
 * expected key sets. The anonymous namespace holds shared sample records and small helpers that
 * turn JSON text into objects and back. Each data-driven slot pairs with a _data slot, whose
 * column names and types its QFETCH calls must match.
 */
#include "api/messages/VLFeedbackMessages.h"
#include "api/messages/VLFileFragmentMessages.h"
#include "api/messages/VLMemoryMessages.h"
#include "api/messages/VLTovikEmailMessages.h"
#include "api/messages/VLUserProjectMessages.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using Decoder = std::function<bool(const QByteArray &)>;

namespace {

// Wraps one reply type in a type-erased predicate so that rows of a single table can test
// different reply types; only success of the whole decode is reported, and the decoded value is
// discarded.
template <class Reply>
Decoder decoderOf()
{
    return [](const QByteArray &json) { return JSONRecord::fromJSONData<Reply>(json).has_value(); };
}

// Text that does not parse, or a top-level array, yields an empty object, which is why
// requiredRecords checks isEmpty before using a fixture.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Compact output feeds the decoders the same text a server reply would carry; QJsonObject orders
// the keys itself.
QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Round-trips a request through its own JSON output so tests compare keys and values rather than
// exact text.
QJsonObject body(const KRBasicHTTPRequestObject &request)
{
    return parse(request.toJSONData());
}

// One complete corpus record holding every key that requiredRecords strips one at a time; its
// Domain has 15 digits, far past the 10 digits of a 32-bit int.
const QByteArray corpus =
    R"({"Account":"demo","CompanyKey":"ck","Count":1,"Id":"c1","IsActive":true, "MemoryId":"m1","SHCode":"s","ShardKey":0.5,"THCode":"t","SrcTokNum":3,"TgtTokNum":4, "Domain":101001001001001,"IsPrivate":false,"SrcText":"Hello","TgtText":"Hallo"})";
// requiredRecords strips only the top-level keys here, Memory and MemoryGroup, not the keys inside
// them.
const QByteArray memoryLang =
    R"({"Memory":{"Id":"m1","MeName":"Mine","Domain":101001001001001}, "MemoryGroup":[{"SrcLangNo":1,"TgtLangNo":2}]})";
// Single-object fixture, placed under the "Obj" key rather than in a list.
const QByteArray emailObj = R"({"Id":"e1","Account":"demo","IsSendEmail":1,"Emails":["a@x.test"], "SendEmails":[]})";
const QByteArray userProject = R"({"Id":"p1","Account":"demo","ProjectCount":4, "LastUpdateDt":"2024-01-02T03:04:05"})";

} // namespace

class TestMemoryMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The records with every key required: the reply decodes whole, and losing any one key of
    // one nested item makes the whole reply undecodable.
    void requiredRecords_data()
    {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QString>("listKey"); // the reply key holding the record(s)
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QByteArray>("record");

        // A local table lets one loop register every row, and its name becomes the QTest row tag.
        const struct
        {
            const char *name;
            Decoder decode;
            const char *listKey;
            bool isList;
            QByteArray record;
        } cases[] = {
            {"Search/VLESCorpus", decoderOf<VLMemorySearchHTTPResponse>(), "CorpusList", true, corpus},
            {"RelatedSearch/VLESCorpus", decoderOf<VLMemoryRelatedSearchHTTPResponse>(), "CorpusList", true, corpus},
            {"GetMemorysByPage/VLTBMemoryLang", decoderOf<VLMemoryGetMemorysByPageResponse>(), "MemoryLangList", true,
             memoryLang},
            {"TovikEmailInfo/VLEmailResultObj", decoderOf<VLTovikEmailTovikEmailInfoHTTPResponse>(), "Obj", false,
             emailObj},
            {"TovikEmailAppend/VLEmailResultObj", decoderOf<VLTovikEmailTovikEmailAppendHTTPResponse>(), "Obj", false,
             emailObj},
            {"GetUserProject/VLUserProject", decoderOf<VLUserProjectGetUserProjectHTTPResponse>(), "Obj", false,
             userProject},
            {"UpdateUserProjectCount/VLUserProject", decoderOf<VLUserProjectUpdateUserProjectCountHTTPResponse>(),
             "Obj", false, userProject},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << c.decode << QString::fromLatin1(c.listKey) << c.isList << c.record;
    }
    void requiredRecords()
    {
        QFETCH(Decoder, decode);
        QFETCH(QString, listKey);
        QFETCH(bool, isList);
        QFETCH(QByteArray, record);

        // Guards against a fixture that fails to parse, which would otherwise leave the key loop
        // below with nothing to check.
        const QJsonObject full = parse(record);
        QVERIFY(!full.isEmpty());
        // Captures full, listKey and isList by reference and always adds ServiceCode 0, so only
        // the item under test can make decoding fail.
        const auto reply = [&](const QJsonObject &item) {
            QJsonObject r{{u"ServiceCode"_qs, 0}};
            if (isList)
                r.insert(listKey, QJsonArray{full, item}); // the faulty item is not the first
            else
                r.insert(listKey, item);
            return text(r);
        };

        // The complete record must decode first; otherwise the failures below would prove nothing.
        QVERIFY(decode(reply(full)));
        // Each pass copies full afresh, so exactly one key is missing at a time; corpus has 15
        // keys, giving 30 decodes that must fail.
        for (const QString &key : full.keys()) {
            QJsonObject missing = full;
            missing.remove(key);
            QVERIFY2(!decode(reply(missing)), qPrintable(key));
            // A null value must fail just as an absent key does, rather than decoding to a
            // default.
            missing.insert(key, QJsonValue::Null);
            QVERIFY2(!decode(reply(missing)), qPrintable(key + u" null"_qs));
        }
        // The container itself is optional.
        QVERIFY(decode(R"({"ServiceCode":0})"));
    }

    void corpusFieldsAndEmptyPage()
    {
        // Concatenation wraps the corpus fixture as the sole element of CorpusList.
        const auto search = JSONRecord::fromJSONData<VLMemorySearchHTTPResponse>(
            "{\"ServiceCode\":0,\"RecordCount\":1,\"CorpusList\":[" + corpus + "]}");
        QVERIFY(search && search->CorpusList && search->CorpusList->size() == 1);
        const VLESCorpus &pair = search->CorpusList->first();
        QCOMPARE(pair.Id, u"c1"_qs);
        QCOMPARE(pair.MemoryId, u"m1"_qs);
        QCOMPARE(pair.Domain, Q_INT64_C(101001001001001));
        QCOMPARE(pair.SrcText, u"Hello"_qs);
        QCOMPARE(pair.TgtText, u"Hallo"_qs);

        const auto page = JSONRecord::fromJSONData<VLMemoryGetMemorysByPageResponse>(
            R"({"ServiceCode":0,"MemoryLangList":[],"RecordCount":0})");
        // An empty array must decode to an engaged but empty list, which is distinct from an
        // absent list.
        QVERIFY(page && page->MemoryLangList && page->MemoryLangList->isEmpty());
        QCOMPARE(page->RecordCount, 0);
    }

    // Domain codes have 15 digits: the default memory's Domain must survive whole.
    void defaultMemoryDomainIs64Bit()
    {
        // The single-memory reply carries keys the list record lacks, such as Price and
        // TransferWords, and still decodes.
        const auto reply = JSONRecord::fromJSONData<VLMemoryGetMemoryByMeNameHTTPResponse>(
            R"({"ServiceCode":0,"Memory":{"Id":"abc","Domain":101001001001001,"IsDefault":1,"Price":1.5, "ContentType":2,"TransferWords":7}})");
        QVERIFY(reply && reply->Memory);
        QCOMPARE(reply->Memory->Domain, Q_INT64_C(101001001001001));
        QCOMPARE(reply->Memory->Id, u"abc"_qs);
        QCOMPARE(reply->Memory->Price, 1.5);

        // The list record keeps its own types: a text ContentType, a 64-bit Domain.
        const auto list = JSONRecord::fromJSONData<VLMemoryGetMemorysByPageResponse>(
            "{\"MemoryLangList\":[" + memoryLang + "],\"RecordCount\":1}");
        // This reply has no ServiceCode key, yet it must decode.
        QVERIFY(list);
        QCOMPARE(list->MemoryLangList->first().Memory->Domain, Q_INT64_C(101001001001001));
    }

    // codeSuccess depends on Code alone, while fullSuccess also needs ServiceCode 0; "1" counts
    // whether sent as text or as a number, and codeKey gives Code as text or an empty QString when
    // it is absent.
    void tovikEmailCode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("codeSuccess");
        QTest::addColumn<bool>("fullSuccess");
        QTest::addColumn<QString>("codeKey");
        QTest::newRow("text 1") << QByteArray(R"({"ServiceCode":0,"Code":"1","Message":"no"})") << true << true
                                << u"1"_qs;
        QTest::newRow("number 1") << QByteArray(R"({"ServiceCode":0,"Code":1})") << true << true << u"1"_qs;
        QTest::newRow("text 0") << QByteArray(R"({"ServiceCode":0,"Code":"0","Message":"ok"})") << false << false
                                << u"0"_qs;
        QTest::newRow("other") << QByteArray(R"({"ServiceCode":0,"Code":"2003"})") << false << false << u"2003"_qs;
        QTest::newRow("absent") << QByteArray(R"({"ServiceCode":0})") << false << false << QString();
        QTest::newRow("service failed") << QByteArray(R"({"ServiceCode":5,"Code":"1"})") << true << false << u"1"_qs;
    }
    // The same rows run against two reply types, so both must apply identical Code rules.
    void tovikEmailCode()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, codeSuccess);
        QFETCH(bool, fullSuccess);
        QFETCH(QString, codeKey);
        const auto reply = JSONRecord::fromJSONData<VLTovikEmailTovikEmailSendAppendHTTPResponse>(json);
        QVERIFY(reply);
        QCOMPARE(reply->isCodeSuccess(), codeSuccess);
        QCOMPARE(reply->isSuccessWithCode(), fullSuccess);
        QCOMPARE(reply->codeKey(), codeKey);

        const auto feedback = JSONRecord::fromJSONData<VLFeedbackUploadHTTPResponse>(json);
        QVERIFY(feedback);
        QCOMPARE(feedback->isCodeSuccess(), codeSuccess);
        QCOMPARE(feedback->isSuccessWithCode(), fullSuccess);
    }

    // Unlike the Tovik rows, each row here has only one outcome; number 0, an absent Code and a
    // nonzero ServiceCode all fail.
    void userProjectCode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fullSuccess");
        QTest::newRow("number 1") << QByteArray(R"({"ServiceCode":0,"Code":1})") << true;
        QTest::newRow("text 1") << QByteArray(R"({"ServiceCode":0,"Code":"1"})") << true;
        QTest::newRow("number 0") << QByteArray(R"({"ServiceCode":0,"Code":0})") << false;
        QTest::newRow("absent") << QByteArray(R"({"ServiceCode":0})") << false;
        QTest::newRow("service failed") << QByteArray(R"({"ServiceCode":7,"Code":1})") << false;
    }
    void userProjectCode()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fullSuccess);
        const auto update = JSONRecord::fromJSONData<VLUserProjectUpdateUserProjectCountHTTPResponse>(json);
        QVERIFY(update);
        QCOMPARE(update->isSuccessWithCode(), fullSuccess);
        // The counter read goes by ServiceCode alone.
        const auto read = JSONRecord::fromJSONData<VLUserProjectGetUserProjectHTTPResponse>(json);
        QVERIFY(read);
        // Comparing against ServiceCode itself makes the check hold for every row, including
        // ServiceCode 7.
        QCOMPARE(read->isSuccess(), read->ServiceCode == 0);
    }

    // Data carries a JSON array encoded inside a string, and dataItems parses it; text that does
    // not parse, a top-level object, an array with a non-object element, empty text and a missing
    // key all yield no value.
    void fragmentData_data()
    {
        QTest::addColumn<QJsonValue>("data"); // the reply's Data value
        QTest::addColumn<int>("count");       // -1: no items (unreadable)
        // Quotes and a non-ASCII letter in Src check that escaping survives the double encoding;
        // the second item's null SegComs must not reject the array.
        const QJsonArray twoItems{QJsonObject{{u"Id"_qs, u"f1"_qs},
                                              {u"Fragment"_qs,
                                               QJsonObject{{u"Src"_qs, u"A \"q\" ü"_qs}, {u"Score"_qs, u"85"_qs}}}},
                                  QJsonObject{{u"Id"_qs, u"f2"_qs},
                                              {u"Fragment"_qs, QJsonObject{{u"SegComs"_qs, QJsonValue::Null}}}}};
        // toJson defaults to indented output, so dataItems must accept whitespace inside the
        // string.
        QTest::newRow("two items") << QJsonValue(QString::fromUtf8(QJsonDocument(twoItems).toJson())) << 2;
        QTest::newRow("empty array") << QJsonValue(u"[]"_qs) << 0;
        QTest::newRow("not JSON") << QJsonValue(u"[{\"Id\":"_qs) << -1;
        QTest::newRow("object") << QJsonValue(u"{\"Id\":\"f1\"}"_qs) << -1;
        QTest::newRow("non-object item") << QJsonValue(u"[{\"Id\":\"f1\"},3]"_qs) << -1;
        QTest::newRow("empty text") << QJsonValue(u""_qs) << -1;
        // A null here means the Data key is left out of the reply altogether.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << -1;
    }
    void fragmentData()
    {
        QFETCH(QJsonValue, data);
        QFETCH(int, count);
        // Count is 2 on every row, so the "empty array" row proves dataItems follows Data and not
        // Count.
        QJsonObject json{{u"ServiceCode"_qs, 0}, {u"Count"_qs, 2}};
        if (!data.isNull())
            json.insert(u"Data"_qs, data);

        // Both reply types get the same text and must agree on whether items exist.
        const auto page = JSONRecord::fromJSONData<VLFileFragmentGetFragmentBySearchHTTPResponse>(text(json));
        const auto matches = JSONRecord::fromJSONData<VLFileFragmentSearchHTTPResponse>(text(json));
        QVERIFY(page && matches);
        const auto items = page->dataItems();
        QCOMPARE(items.has_value(), count >= 0);
        QCOMPARE(matches->dataItems().has_value(), count >= 0);
        if (count < 0)
            return;
        QCOMPARE(items->size(), count);
        if (count == 2) {
            QCOMPARE(items->at(0).value(u"Id"_qs).toString(), u"f1"_qs);
            QCOMPARE(items->at(0).value(u"Fragment"_qs).toObject().value(u"Src"_qs).toString(), u"A \"q\" ü"_qs);
        }
    }

    // A missing ErrorCode, or zero given as text or as a number, is valid; ErrorCode "1" or a
    // nonzero ServiceCode is not.
    void fragmentPageValidity_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no ErrorCode") << QByteArray(R"({"ServiceCode":0})") << true;
        QTest::newRow("ErrorCode 0") << QByteArray(R"({"ServiceCode":0,"ErrorCode":"0"})") << true;
        QTest::newRow("ErrorCode 0 as number") << QByteArray(R"({"ServiceCode":0,"ErrorCode":0})") << true;
        QTest::newRow("ErrorCode 1") << QByteArray(R"({"ServiceCode":0,"ErrorCode":"1"})") << false;
        QTest::newRow("service failed") << QByteArray(R"({"ServiceCode":3})") << false;
    }
    void fragmentPageValidity()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const auto reply = JSONRecord::fromJSONData<VLFileFragmentGetFragmentBySearchHTTPResponse>(json);
        QVERIFY(reply);
        QCOMPARE(reply->isPageValid(), valid);
    }

    // Each reply type reads Result its own way: TransUpdate needs the exact text "success", Create
    // needs a non-empty Result and ServiceCode 0, and SaveCorpora needs a non-empty Result.
    void resultRules()
    {
        const auto saved = [](const QByteArray &json) {
            return JSONRecord::fromJSONData<VLFileFragmentTransUpdateHTTPResponse>(json)->isSaved();
        };
        QVERIFY(saved(R"({"ServiceCode":0,"Result":"success"})"));
        QVERIFY(!saved(R"({"ServiceCode":0,"Result":"fail"})"));
        QVERIFY(!saved(R"({"ServiceCode":0})"));

        const auto created = [](const QByteArray &json) {
            return JSONRecord::fromJSONData<VLMemoryCreateHTTPResponse>(json)->isCreated();
        };
        QVERIFY(created(R"({"ServiceCode":0,"Result":"0f3a"})"));
        QVERIFY(!created(R"({"ServiceCode":0,"Result":""})"));
        QVERIFY(!created(R"({"ServiceCode":0})"));
        QVERIFY(!created(R"({"ServiceCode":9,"Result":"0f3a"})"));

        const auto pairSaved = [](const QByteArray &json) {
            return JSONRecord::fromJSONData<VLMemorySaveCorporaHTTPResponse>(json)->isSaved();
        };
        QVERIFY(pairSaved(R"({"ServiceCode":0,"Result":"1"})"));
        QVERIFY(!pairSaved(R"({"ServiceCode":0,"Result":""})"));
    }

    // The bodies the server reads, with its own spelling of the keys.
    void requestBodies()
    {
        VLMemoryCreateHTTPRequest create;
        VLTBMemory memory;
        memory.Id = u"0123456789abcdef0123456789abcdef"_qs;
        memory.MeName = u"Mine"_qs;
        memory.Domain = Q_INT64_C(101001001001001);
        // The optional mMMemory must be engaged before its Memory member can be set.
        create.mMMemory = VLMMemory{};
        create.mMMemory->Memory = memory;
        const QJsonObject createBody = body(create);
        const QJsonObject nested = createBody.value(u"mMMemory"_qs).toObject();
        // The nested object carries exactly Memory and ServiceCode, in QJsonObject's sorted key
        // order, with nothing else added.
        QCOMPARE(nested.keys(), (QStringList{u"Memory"_qs, u"ServiceCode"_qs}));
        // toInteger reads the full 64-bit value, so a truncated Domain would fail here.
        QCOMPARE(nested.value(u"Memory"_qs).toObject().value(u"Domain"_qs).toInteger(), Q_INT64_C(101001001001001));

        VLMemorySaveCorporaHTTPRequest save;
        // One default corpus is enough to show that MemoryCopus is written as an array.
        save.MemoryCopus = QList<VLESCorpus>{VLESCorpus{}};
        QVERIFY(body(save).value(u"MemoryCopus"_qs).isArray());

        VLFileFragmentGetFragmentBySearchHTTPRequest page;
        // A default VLDoubleval is written as StarValue and EndValue both 0, as the check below
        // expects.
        page.DId = VLDoubleval{};
        page.OrderBy2 = VLOrderBy2{};
        page.OrderBy2->DId = 1;
        const QJsonObject pageBody = body(page);
        QCOMPARE(pageBody.value(u"OrderBy2"_qs).toObject(), (QJsonObject{{u"DId"_qs, 1}}));
        QCOMPARE(pageBody.value(u"DId"_qs).toObject(), (QJsonObject{{u"StarValue"_qs, 0}, {u"EndValue"_qs, 0}}));
        // This request sends only OrderBy2; an Orderby key must not appear.
        QVERIFY(!pageBody.contains(u"Orderby"_qs));
        QCOMPARE(page.action(), u"GetFragmentBySearchVer2"_qs);

        // No filter chosen: only the account, the page, the order and the numbers travel.
        VLMemoryGetMemorysByPageRequest list;
        // Only Account, Orderby, From and Limit are set, yet SrcLang and TgtLang still appear in
        // the expected key list.
        list.Account = u"demo"_qs;
        list.Orderby = QJsonObject{{u"CreateDate"_qs, -1}};
        list.From = 2;
        list.Limit = 10;
        // removeOne does nothing when a key is missing, so envelope keys are stripped only if
        // present, and the remaining keys must match exactly.
        QStringList keys = body(list).keys();
        for (const char *envelope : {"Passport", "AppId", "ClientId"})
            keys.removeOne(QString::fromLatin1(envelope));
        QCOMPARE(keys,
                 (QStringList{u"Account"_qs, u"From"_qs, u"Limit"_qs, u"Orderby"_qs, u"SrcLang"_qs, u"TgtLang"_qs}));
        // The list filters are the base's, shared by "FindAll".
        VLMemoryFindAllHTTPRequest all;
        // MeName set on the FindAll request must reach its body.
        all.MeName = u"x"_qs;
        QCOMPARE(body(all).value(u"MeName"_qs).toString(), u"x"_qs);

        VLMemoryGetMemoryByMeNameHTTPRequest byName;
        byName.Account = u"demo"_qs;
        byName.IsDefault = 1;
        const QJsonObject byNameBody = body(byName);
        QCOMPARE(byNameBody.value(u"IsDefault"_qs).toInt(), 1);
        // The Domaim key is written even though no Domain was set, while Data is never written.
        QVERIFY(byNameBody.contains(u"Domaim"_qs));
        QVERIFY(!byNameBody.contains(u"Data"_qs));
    }
};

// A main with no GUI suffices for these tests; the .moc include is needed because Q_OBJECT sits in
// a .cpp file.
QTEST_GUILESS_MAIN(TestMemoryMessages)
#include "tst_memory_messages.moc"
