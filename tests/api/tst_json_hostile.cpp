// Bodies a broken or hostile server may send: each is refused as undecodable or read as it
// always was, never a crash. Also run under AddressSanitizer and UndefinedBehaviorSanitizer.
#include "api/http/JSONRecord.h"
#include "api/records/VLWebHostRecords.h"

#include <QTest>

namespace {

// A nested record for Body's Items list; its schema uses JSONRule::Required where Body's uses
// JSONRule::Optional.
class Item : public JSONRecord
{
    VL_RECORD(Item)
public:
    std::optional<QString> Name;
    qint32 Must = 0;
};
VL_SCHEMA(Item, nullptr, JSONRule::Required, jsonField("Name", &Item::Name), jsonField("Must", &Item::Must))

class Body : public JSONRecord
{
    VL_RECORD(Body)
public:
    // One field for each kind of value the reader fills: text, bytes, 32- and 64-bit integers, a
    // list of records, lists of text and of integers, an untyped array, an object and strict
    // bytes.
    std::optional<QString> Text;
    // Gets the string's unescaped characters as bytes, not base64-decoded: "QUJD\nREVG" in the
    // JSON arrives with a real line break.
    std::optional<QByteArray> Large;
    qint32 Small = 0;
    qint64 Wide = 0;
    std::optional<QList<Item>> Items;
    std::optional<QStringList> Names;
    std::optional<QList<qint32>> Numbers;
    std::optional<QJsonArray> Plain;
    std::optional<QJsonObject> Extra;
    // Unlike Large, a line break inside its base64 refuses the whole body.
    std::optional<JSONBytes> Blob;
};
// Keys not listed here, such as "Other" in the rows below, are unknown keys; the rows show they
// are still checked for valid UTF-8, nesting depth and number length.
VL_SCHEMA(Body, nullptr, JSONRule::Optional, jsonField("Text", &Body::Text), jsonField("Large", &Body::Large),
          jsonField("Small", &Body::Small), jsonField("Wide", &Body::Wide), jsonField("Items", &Body::Items),
          jsonField("Names", &Body::Names), jsonField("Numbers", &Body::Numbers), jsonField("Plain", &Body::Plain),
          jsonField("Extra", &Body::Extra), jsonField("Blob", &Body::Blob))

const QByteArray smallReply = "{\"Text\":\"a\\\"b\",\"Items\":[{\"Name\":\"x\",\"Must\":1}],\"Names\":[\"n\",null],"
                              "\"Extra\":{\"k\":[1,true,null]},\"Wide\":-3}";

// Over the size from which long strings are read straight from the body.
QByteArray base64Text(qsizetype size)
{
    // Mostly 'A', with every 77th byte taken from the eight-character string by position modulo 8:
    // i = 0 takes index 0, i = 77 index 5, i = 154 index 2. The set includes '/', which the
    // escaped-solidus row relies on.
    QByteArray text(size, 'A');
    for (qsizetype i = 0; i < size; i += 77)
        text[i] = "QUJDRA+/"[i % 8];
    return text;
}

QByteArray largeReply(const QByteArray &largeValue, const QByteArray &tail = {})
{
    // "Text" before and "Wide" after let rows check the fields around the long string; tail lands
    // after Wide, before the closing brace, for extra keys or broken JSON.
    return "{\"Text\":\"before\",\"Large\":\"" + largeValue + "\",\"Wide\":7" + tail + "}";
}

} // namespace

class TestJSONHostile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void truncatedAtEveryStructuralCharacter()
    {
        Body whole;
        // The whole body must read first, so each failure below comes from the cut alone.
        QVERIFY(whole.fillFromJSONData(smallReply));
        int cuts = 0;
        for (qsizetype i = 0; i < smallReply.size(); ++i) {
            // Each structural character gives two cuts, one before it and one after it.
            if (!QByteArrayView("{}[]:,\"").contains(smallReply[i]))
                continue;
            for (qsizetype cut : {i, i + 1}) {
                // A cut after the final brace would be the whole body, which reads.
                if (cut >= smallReply.size())
                    continue;
                Body body;
                JSONReadError error;
                QVERIFY2(!body.fillFromJSONData(smallReply.left(cut), &error), smallReply.left(cut).constData());
                QVERIFY(!error.toString().isEmpty());
                ++cuts;
            }
        }
        // Guards against the loop silently testing nothing if smallReply changes.
        QVERIFY(cuts > 40);
    }

    void hostile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("large");

        // Ten thousand opening brackets, then as many closing ones: refused under a known and an
        // unknown key alike.
        const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
        const QByteArray digits400 = QByteArray(400, '7');
        QTest::newRow("invalid UTF-8 in a string")
            << QByteArray("{\"Text\":\"a\xff\"}") << false << QString() << QByteArray();
        QTest::newRow("overlong UTF-8") << QByteArray("{\"Text\":\"\xc0\xaf\"}") << false << QString() << QByteArray();
        QTest::newRow("UTF-8 cut inside a character")
            << QByteArray("{\"Text\":\"\xe8\xaf\"}") << false << QString() << QByteArray();
        QTest::newRow("encoded surrogate")
            << QByteArray("{\"Text\":\"\xed\xa0\x80\"}") << false << QString() << QByteArray();
        QTest::newRow("invalid UTF-8 in an unknown key")
            << QByteArray("{\"Other\":\"\xff\"}") << false << QString() << QByteArray();
        QTest::newRow("10,000-deep nesting") << "{\"Plain\":" + deep + "}" << false << QString() << QByteArray();
        QTest::newRow("10,000-deep nesting, unknown key")
            << "{\"Other\":" + deep + "}" << false << QString() << QByteArray();
        // On a repeated key the later value wins; a later null leaves Text equal to an empty
        // string.
        QTest::newRow("duplicate key: the last holds") << QByteArray("{\"Text\":\"first\",\"Text\":\"second\"}") << true
                                                       << QStringLiteral("second") << QByteArray();
        QTest::newRow("duplicate key ending in null")
            << QByteArray("{\"Text\":\"first\",\"Text\":null}") << true << QString() << QByteArray();
        // Too long as a number, refused even under an unknown key, while the same digits as a
        // string read as text.
        QTest::newRow("400 digits in a number field")
            << "{\"Wide\":" + digits400 + "}" << false << QString() << QByteArray();
        QTest::newRow("400 digits in an unknown key")
            << "{\"Other\":" + digits400 + "}" << false << QString() << QByteArray();
        QTest::newRow("400 digits as text in a text field")
            << "{\"Text\":\"" + digits400 + "\"}" << true << QString::fromLatin1(digits400) << QByteArray();
        // An escaped \n becomes a line break in the bytes, a raw line break in a string is
        // refused, and strict base64 bytes refuse a break either way.
        QTest::newRow("base64 with an escaped line break")
            << QByteArray("{\"Large\":\"QUJD\\nREVG\"}") << true << QString() << QByteArray("QUJD\nREVG");
        QTest::newRow("strict base64 bytes with a line break")
            << QByteArray("{\"Blob\":\"AAE=\\nAAE=\"}") << false << QString() << QByteArray();
        QTest::newRow("raw line break inside a string")
            << QByteArray("{\"Large\":\"QUJD\nREVG\"}") << false << QString() << QByteArray();
        // A leading UTF-8 byte-order mark is skipped; anything but whitespace after the object is
        // refused.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{\"Text\":\"x\"}") << true << QStringLiteral("x")
                                         << QByteArray();
        QTest::newRow("garbage after the object")
            << QByteArray("{\"Text\":\"x\"} x") << false << QString() << QByteArray();
        // A pair of surrogate escapes must join into a single character.
        QTest::newRow("escaped non-ASCII")
            << QByteArray("{\"Text\":\"\\u8bd1\\ud83d\\ude00\"}") << true << QString::fromUtf8("译😀") << QByteArray();

        // 2 MiB, well over the long-string size, so these rows take that path.
        const QByteArray long64 = base64Text(2 * 1024 * 1024);
        QTest::newRow("large: base64 read from the body")
            << largeReply(long64) << true << QStringLiteral("before") << long64;
        QByteArray escaped = long64;
        // Each "/" becomes "\/" in the JSON; the expected value stays long64 because the escape
        // must be undone.
        escaped.replace('/', "\\/");
        QTest::newRow("large: escaped solidus") << largeReply(escaped) << true << QStringLiteral("before") << long64;
        // Each fault sits after 2 MiB of valid text, so the long string has to be checked to its
        // end, not only at its start.
        QTest::newRow("large: invalid UTF-8") << largeReply(long64 + "\xff") << false << QString() << QByteArray();
        QTest::newRow("large: raw control character")
            << largeReply(long64 + "\x01") << false << QString() << QByteArray();
        QTest::newRow("large: unknown escape") << largeReply(long64 + "\\q") << false << QString() << QByteArray();
        QTest::newRow("large: lone surrogate") << largeReply(long64 + "\\ud800") << false << QString() << QByteArray();
        QTest::newRow("large: truncated") << largeReply(long64).chopped(5) << false << QString() << QByteArray();
        QTest::newRow("large: unterminated string") << "{\"Large\":\"" + long64 << false << QString() << QByteArray();
        // A long string under an unknown key is passed over; Large gets the short "x".
        QTest::newRow("large: in an unknown key")
            << largeReply("x", ",\"Other\":\"" + long64 + "\"") << true << QStringLiteral("before") << QByteArray("x");
        QTest::newRow("large: broken JSON after it") << largeReply(long64, ",]") << false << QString() << QByteArray();
        // A Text of one NUL character and 24 '0' digits must come back as that literal text, with
        // Large still equal to long64.
        QTest::newRow("large: forged placeholder")
            << largeReply(long64, ",\"Text\":\"\\u0000" + QByteArray(24, '0') + "\"") << true
            << QString(QChar(0)) + QString(24, u'0') << long64;
    }
    // Each body is read as a caller's (copied from) and as a reply's (taken over, its long texts
    // read where they stand): both readings agree.
    void hostile()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodable);
        QFETCH(QString, text);
        QFETCH(QByteArray, large);
        for (const bool takenOver : {false, true}) {
            Body body;
            JSONReadError error;
            // A deep copy, so the move below takes this buffer and never json's shared data, which
            // the other reading needs.
            QByteArray own(json.constData(), json.size());
            const bool read =
                takenOver ? body.fillFromJSONData(std::move(own), &error) : body.fillFromJSONData(json, &error);
            QCOMPARE(read, decodable);
            if (!decodable) {
                // A refused body must still explain itself.
                QVERIFY(!error.toString().isEmpty());
                continue;
            }
            QCOMPARE(body.Text.value_or(QString()), text);
            QCOMPARE(body.Large.value_or(QByteArray()), large);
            if (body.Large)
                QCOMPARE(body.Large->constData()[body.Large->size()], '\0');
        }
    }

    // A reply's long text is a view into the body's buffer: no second copy of a large download.
    void longTextOfATakenOverBodyIsNotCopied()
    {
        const QByteArray long64 = base64Text(2 * 1024 * 1024);
        QByteArray json = largeReply(long64);
        // The pointers are taken after reservePadding so they point into the buffer actually
        // handed over.
        JSONRecord::reservePadding(json);
        const char *begin = json.constData();
        const char *end = begin + json.size();
        Body body;
        QVERIFY(body.fillFromJSONData(std::move(json)));
        QCOMPARE(*body.Large, long64);
        // Strictly after begin because the string starts after its key.
        QVERIFY(body.Large->constData() > begin && body.Large->constData() < end);
        // The view is a QByteArray like any other: a change detaches it.
        QByteArray changed = *body.Large;
        // Writing to the copy detaches it, so the view and the buffer under it stay untouched.
        changed[0] = '!';
        QCOMPARE(*body.Large, long64);
    }

    void longStringIntoATextField()
    {
        const QByteArray long64 = base64Text(2 * 1024 * 1024);
        Body body;
        // A long string into a QString field and into an untyped array; all ASCII, so sizes match
        // byte for byte.
        QVERIFY(body.fillFromJSONData("{\"Text\":\"" + long64 + "\",\"Plain\":[\"" + long64 + "\"]}"));
        QCOMPARE(body.Text->size(), long64.size());
        QCOMPARE(body.Plain->at(0).toString().toLatin1(), long64);
    }

    void twoGigabytesOrMoreAreRefusedUnread()
    {
        static const char head[] = "{}";
        // Never read: the length alone refuses it.
        const QByteArray huge = QByteArray::fromRawData(head, qsizetype(1) << 31);
        Body body;
        JSONReadError error;
        QVERIFY(!body.fillFromJSONData(huge, &error));
    }

    void paddedBodyReadInPlaceAndUnpaddedCopied()
    {
        QByteArray padded = smallReply;
        JSONRecord::reservePadding(padded);
        // Neither padded nor owned; both forms must give the same fields.
        const QByteArray raw = QByteArray::fromRawData(smallReply.constData(), smallReply.size());
        for (const QByteArray &json : {padded, raw}) {
            Body body;
            QVERIFY(body.fillFromJSONData(json));
            QCOMPARE(body.Text, QStringLiteral("a\"b"));
            QCOMPARE(body.Wide, -3);
        }
    }

    // A plain list reads element by element: a null element is absent, one of another kind is
    // skipped; neither costs the reply.
    void plainListsReadElementByElement_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint32>>("numbers");
        QTest::addColumn<int>("plainSize");
        QTest::newRow("null text element")
            << QByteArray("{\"Names\":[\"a@b\",null]}") << QStringList{QStringLiteral("a@b")} << QList<qint32>{} << -1;
        // Objects, arrays and booleans are skipped, while the number is kept as its text "3".
        QTest::newRow("elements of other kinds")
            << QByteArray("{\"Names\":[\"a\",{},[\"x\"],true,3]}")
            << QStringList{QStringLiteral("a"), QStringLiteral("3")} << QList<qint32>{} << -1;
        // The string "2" reads as 2; null, "x", 1.5, {} and 2147483648, one over the largest
        // qint32, are skipped.
        QTest::newRow("numbers, lenient and skipped")
            << QByteArray("{\"Numbers\":[1,\"2\",null,\"x\",1.5,{},2147483648,-4]}") << QStringList{}
            << QList<qint32>{1, 2, -4} << -1;
        QTest::newRow("untyped list keeps every element")
            << QByteArray("{\"Plain\":[\"a\",null,1,{\"k\":2},[3]]}") << QStringList{} << QList<qint32>{} << 5;
        // With every element null, the list compares equal to an empty one.
        QTest::newRow("only nulls") << QByteArray("{\"Names\":[null,null]}") << QStringList{} << QList<qint32>{} << -1;
    }
    void plainListsReadElementByElement()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, names);
        QFETCH(QList<qint32>, numbers);
        QFETCH(int, plainSize);
        Body body;
        JSONReadError error;
        QVERIFY2(body.fillFromJSONData(json, &error), qPrintable(error.toString()));
        QCOMPARE(body.Names.value_or(QStringList()), names);
        QCOMPARE(body.Numbers.value_or(QList<qint32>()), numbers);
        if (plainSize >= 0)
            QCOMPARE(body.Plain->size(), plainSize);
        // A list is still a list: anything else for it fails the record.
        QVERIFY(!Body().fillFromJSONData("{\"Names\":\"a@b\"}"));
    }

    void notificationAddressesWithANullElement()
    {
        // A real record with two string lists: the null is dropped from each, and the other
        // elements keep their order.
        VLEmailResultObj settings;
        JSONReadError error;
        QVERIFY2(settings.fillFromJSONData(R"({"Id":"1","Account":"demo","IsSendEmail":1,
            "Emails":["a@b",null,"c@d"],"SendEmails":["a@b",null]})",
                                           &error),
                 qPrintable(error.toString()));
        QCOMPARE(*settings.SendEmails, QStringList{QStringLiteral("a@b")});
        QCOMPARE(*settings.Emails, (QStringList{QStringLiteral("a@b"), QStringLiteral("c@d")}));
    }
};

QTEST_GUILESS_MAIN(TestJSONHostile)
#include "tst_json_hostile.moc"
