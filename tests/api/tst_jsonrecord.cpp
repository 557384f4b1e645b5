/*
 * Exercises JSONRecord, whose records declare their fields with VL_RECORD inside the class and a
 * VL_SCHEMA line after it; that line binds each JSON key to a member and gives a parent schema and
 * a JSONRule. Writing goes through toDictionary, toJSONData and toBase64String. Reading goes
 * through fillFromJSONData, fillFromDictionary, fromJSONData and initWithBase64String, which
 * report failures in a JSONReadError. Inner is read under JSONRule::Required and Outer under
 * JSONRule::Optional, so the error rows can tell a missing key that is allowed from one that is
 * not. Derived chains its schema to Outer's to show how a redeclared key is resolved.
 */
#include "api/http/JSONRecord.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {

class Inner : public JSONRecord
{
    VL_RECORD(Inner)
public:
    std::optional<QString> Name;
    qint32 Must = 0;
};
// Under JSONRule::Required a missing Must makes a read fail, as the rows "required missing in
// child" and "required missing in one element" expect.
VL_SCHEMA(Inner, nullptr, JSONRule::Required, jsonField("Name", &Inner::Name), jsonField("Must", &Inner::Must))

class Outer : public JSONRecord
{
    VL_RECORD(Outer)
public:
    std::optional<QString> Text;
    std::optional<QByteArray> Large;
    qint32 Small = 0;
    qint64 Wide = 0;
    double Ratio = 0;
    bool Flag = false;
    std::optional<Inner> Child;
    std::optional<QList<Inner>> Children;
    std::optional<QStringList> Names;
    std::optional<QList<qint64>> Ids;
    std::optional<QJsonObject> Extra;
    std::optional<JSONBytes> Blob;
};
// Under this rule an empty object still reads. The fields cover strings, raw and base64 bytes,
// both integer widths, a double, a bool, nested records, lists and a free JSON object.
VL_SCHEMA(Outer, nullptr, JSONRule::Optional, jsonField("Text", &Outer::Text), jsonField("Large", &Outer::Large),
          jsonField("Small", &Outer::Small), jsonField("Wide", &Outer::Wide), jsonField("Ratio", &Outer::Ratio),
          jsonField("Flag", &Outer::Flag), jsonField("Child", &Outer::Child), jsonField("Children", &Outer::Children),
          jsonField("Names", &Outer::Names), jsonField("Ids", &Outer::Ids), jsonField("Extra", &Outer::Extra),
          jsonField("Blob", &Outer::Blob))

// A derived class redeclaring a base field with another kind.
class Derived : public Outer
{
    VL_RECORD(Derived)
public:
    std::optional<Inner> Text;
};
// The parent pointer makes Outer's fields part of Derived's schema. The key "Text" appears in
// both, and derivedFieldReplacesBaseField expects Derived's entry to win.
VL_SCHEMA(Derived, &Outer::staticSchema(), JSONRule::Optional, jsonField("Text", &Derived::Text))

// One field of every number kind.
class Numbers : public JSONRecord
{
    VL_RECORD(Numbers)
public:
    qint32 Small = 0;
    qint64 Wide = 0;
    double Real = 0;
    std::optional<QList<qint32>> Smalls;
    std::optional<QList<qint64>> Wides;
};
// Required makes all five keys mandatory. The round-trip test always sets every one, so no read
// there fails for a missing key.
VL_SCHEMA(Numbers, nullptr, JSONRule::Required, jsonField("Small", &Numbers::Small), jsonField("Wide", &Numbers::Wide),
          jsonField("Real", &Numbers::Real), jsonField("Smalls", &Numbers::Smalls), jsonField("Wides", &Numbers::Wides))

QJsonObject parse(const QByteArray &json)
{
    // Text that is not a JSON object yields an empty object; every argument here is a literal
    // written as an object.
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestJSONRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unsetFieldsAreLeftOutNumbersAlwaysWritten()
    {
        const Outer empty;
        // Unset optionals are left out, while the plain integer, double and bool members appear
        // even at their zero values.
        QCOMPARE(empty.toDictionary(), parse(R"({"Small":0,"Wide":0,"Ratio":0,"Flag":false})"));

        Outer set;
        // Setting an optional to an empty value still writes it, as an empty string or an empty
        // array, so "set but empty" stays distinct from "unset".
        set.Text = QString();
        set.Children = QList<Inner>();
        set.Names = QStringList();
        const QJsonObject written = set.toDictionary();
        QCOMPARE(written.value(u"Text"), QJsonValue(QString()));
        QCOMPARE(written.value(u"Children"), QJsonValue(QJsonArray()));
        QCOMPARE(written.value(u"Names"), QJsonValue(QJsonArray()));
        QVERIFY(!written.contains(u"Child"));
    }

    void readsEveryKind()
    {
        Outer outer;
        JSONReadError error;
        // The input also checks lenient forms: 1 for a bool, a quoted "2" inside an integer list,
        // and an unknown key with nested content that is skipped without error.
        QVERIFY2(outer.fillFromJSONData(R"({"Text":"a","Large":"QUJD","Small":-7,"Wide":123456789012345,
            "Ratio":0.5,"Flag":1,"Child":{"Name":"c","Must":1},"Children":[{"Name":"d","Must":0}],
            "Names":["x"],"Ids":[1,"2"],"Extra":{"k":[1]},"Blob":"AAE=","Unknown":{"deep":[]}})",
                                        &error),
                 qPrintable(error.toString()));
        QCOMPARE(outer.Text, QStringLiteral("a"));
        // Large keeps the JSON string exactly as given, while Blob holds decoded bytes, two of
        // them per the comparison below.
        QCOMPARE(outer.Large, QByteArray("QUJD"));
        QCOMPARE(outer.Small, -7);
        QCOMPARE(outer.Wide, Q_INT64_C(123456789012345));
        QCOMPARE(outer.Ratio, 0.5);
        QCOMPARE(outer.Flag, true);
        QCOMPARE(outer.Child->Name, QStringLiteral("c"));
        QCOMPARE(outer.Children->size(), 1);
        QCOMPARE(*outer.Names, QStringList{QStringLiteral("x")});
        QCOMPARE(*outer.Ids, (QList<qint64>{1, 2}));
        QCOMPARE(outer.Blob->data, QByteArray("\x00\x01", 2));
    }

    void nullAndLenientForms()
    {
        Outer outer;
        // A number for a string field becomes its text, quoted numbers fill integer and double
        // fields, and null leaves an optional record unset.
        QVERIFY(outer.fillFromJSONData(R"({"Text":12,"Small":"42","Ratio":"1.5","Child":null})"));
        QCOMPARE(outer.Text, QStringLiteral("12"));
        QCOMPARE(outer.Small, 42);
        QCOMPARE(outer.Ratio, 1.5);
        QVERIFY(!outer.Child);
    }

    void undecodable_data()
    {
        // Each row must make fillFromJSONData fail and also leave a non-empty message in the
        // error.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("<html></html>");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("object for text") << QByteArray(R"({"Text":{}})");
        QTest::newRow("text for list") << QByteArray(R"({"Children":"x"})");
        QTest::newRow("non-object element") << QByteArray(R"({"Children":[1]})");
        QTest::newRow("required missing in child") << QByteArray(R"({"Child":{"Name":"a"}})");
        QTest::newRow("required missing in one element")
            << QByteArray(R"({"Children":[{"Name":"a","Must":1},{"Name":"b"}]})");
        // 2147483648 is one above the largest qint32, so the read must refuse it rather than wrap
        // it.
        QTest::newRow("int32 out of range") << QByteArray(R"({"Small":2147483648})");
        // Quoted numbers are accepted elsewhere, but a fractional value for an integer field is
        // refused, not rounded.
        QTest::newRow("fraction for integer") << QByteArray(R"({"Wide":1.5})");
        QTest::newRow("text for boolean") << QByteArray(R"({"Flag":"yes"})");
        QTest::newRow("bad base64 bytes") << QByteArray(R"({"Blob":"@@"})");
    }
    void undecodable()
    {
        QFETCH(QByteArray, json);
        Outer outer;
        JSONReadError error;
        QVERIFY(!outer.fillFromJSONData(json, &error));
        QVERIFY(!error.toString().isEmpty());
    }

    void errorNamesThePath()
    {
        Outer outer;
        JSONReadError error;
        QVERIFY(!outer.fillFromJSONData(R"({"Children":[{"Name":"a","Must":1},{"Name":"b"}]})", &error));
        // The path joins field names with dots and element indexes in brackets. Index 1 is the
        // second child, the one without Must.
        QCOMPARE(error.path, QStringLiteral("Children[1].Must"));
    }

    void derivedFieldReplacesBaseField()
    {
        Derived derived;
        QVERIFY(derived.fillFromJSONData(R"({"Text":{"Name":"n","Must":2},"Small":3})"));
        QCOMPARE(derived.Text->Must, 2);
        QCOMPARE(derived.Small, 3);
        // A plain string for Text, which Outer accepts, fails for Derived because only the Inner
        // form of the key is read.
        QVERIFY(!Derived().fillFromJSONData(R"({"Text":"plain"})"));
    }

    void streamingWriterMatchesQJsonDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("hello");
        QTest::newRow("quotes and backslash") << QStringLiteral("a\"b\\c/d");
        QTest::newRow("control characters") << QString::fromUtf8("\b\f\n\r\t\x01\x1f\x7f");
        QTest::newRow("non-ASCII") << QString::fromUtf8("译文 – café 😀");
        QTest::newRow("empty") << QString();
    }
    void streamingWriterMatchesQJsonDocument()
    {
        QFETCH(QString, text);
        Outer outer;
        outer.Text = text;
        outer.Large = text.toUtf8();
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before the
        // minus is applied.
        outer.Small = -2147483647 - 1;
        outer.Wide = Q_INT64_C(900000000000001);
        outer.Ratio = 0.1;
        outer.Flag = true;
        outer.Child = Inner();
        outer.Child->Name = text;
        outer.Children = QList<Inner>{Inner(), Inner()};
        outer.Names = QStringList{text, QStringLiteral("b")};
        outer.Ids = QList<qint64>{1, -2};
        // QJsonObject keeps its keys sorted, so listing "z" before "a" checks that the streaming
        // writer emits Extra in the same order QJsonDocument does.
        outer.Extra = parse(R"({"z":[1,2.5,"x",null,true],"a":{"b":"c"}})");
        outer.Blob = JSONBytes{QByteArray("\xff\x00", 2)};
        // toJSONData builds its bytes itself. Equality with Qt's compact output of the same
        // dictionary means escaping, number formatting and key order all agree for every row.
        QCOMPARE(outer.toJSONData(), QJsonDocument(outer.toDictionary()).toJson(QJsonDocument::Compact));
    }

    // Every integer kind at its extremes comes back as it was written, whichever form the
    // record was kept in: a record the client wrote is one it can read.
    void integersRoundTrip_data()
    {
        QTest::addColumn<qint64>("value");
        // Up to 2^53 a double holds every integer exactly. The rows on either side can only
        // round-trip through Wide and Wides if integer fields never pass through a double.
        constexpr qint64 exact = qint64(1) << 53;
        QTest::newRow("0") << qint64(0);
        QTest::newRow("1") << qint64(1);
        QTest::newRow("-1") << qint64(-1);
        QTest::newRow("2^53-1") << exact - 1;
        QTest::newRow("2^53+1") << exact + 1;
        QTest::newRow("-(2^53+1)") << -(exact + 1);
        QTest::newRow("INT32_MIN") << qint64(std::numeric_limits<qint32>::min());
        QTest::newRow("INT32_MAX") << qint64(std::numeric_limits<qint32>::max());
        QTest::newRow("UINT32_MAX") << qint64(std::numeric_limits<quint32>::max());
        QTest::newRow("INT64_MIN") << std::numeric_limits<qint64>::min();
        QTest::newRow("INT64_MAX") << std::numeric_limits<qint64>::max();
    }
    void integersRoundTrip()
    {
        QFETCH(qint64, value);
        Numbers written;
        const bool fits32 = value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
        // Small takes the value only when it fits in 32 bits. For UINT32_MAX, 4294967295, it stays
        // 0.
        written.Small = fits32 ? qint32(value) : 0;
        written.Wide = value;
        // A double field holding a whole number (the account's credits): as near as a double gets.
        written.Real = double(value);
        written.Smalls = QList<qint32>{written.Small, -1};
        written.Wides = QList<qint64>{value, 0};

        const auto check = [&](const char *form, const std::optional<Numbers> &read) {
            // On a failed read the message is the form's name, which for the first form is the
            // JSON text itself.
            QVERIFY2(read, form);
            QCOMPARE(read->Small, written.Small);
            QCOMPARE(read->Wide, written.Wide);
            // For 2^53+1 the written Real is 9007199254740992, the nearest double, and the read
            // must give back that same double.
            QCOMPARE(read->Real, written.Real);
            QCOMPARE(*read->Smalls, *written.Smalls);
            QCOMPARE(*read->Wides, *written.Wides);
        };
        JSONReadError error;
        const QByteArray json = written.toJSONData();
        check(json.constData(), JSONRecord::fromJSONData<Numbers>(json, &error));
        // The test macros inside check return from the lambda alone, so a failure is detected here
        // to stop before the next form runs.
        if (QTest::currentTestFailed())
            return;
        Numbers fromDictionary;
        // fillFromDictionary fills in place. Wrapping the result in an optional lets the same
        // check serve all three forms.
        check("dictionary",
              fromDictionary.fillFromDictionary(written.toDictionary(), &error) ? std::optional<Numbers>(fromDictionary)
                                                                                : std::nullopt);
        if (QTest::currentTestFailed())
            return;
        check("base64", JSONRecord::initWithBase64String<Numbers>(written.toBase64String(), &error));
    }

    void base64RoundTrip()
    {
        Outer outer;
        outer.Text = QStringLiteral("zh-Hans");
        outer.Wide = Q_INT64_C(-5);
        outer.Children = QList<Inner>{Inner()};
        outer.Children->first().Name = QStringLiteral("n");
        const QString text = outer.toBase64String();
        // The base64 text must stay on one line.
        QVERIFY(!text.contains(u'\n'));
        const auto back = JSONRecord::initWithBase64String<Outer>(text);
        QVERIFY(back);
        QCOMPARE(back->toDictionary(), outer.toDictionary());
    }

    void base64Refusals_data()
    {
        Outer outer;
        outer.Text = QStringLiteral("value");
        const QString good = outer.toBase64String();
        QTest::addColumn<QString>("text");
        // Splitting otherwise valid text with a line break at index 8 must be refused.
        QTest::newRow("line break") << good.left(8) + u'\n' + good.mid(8);
        // The fifth character is replaced with one outside the base64 alphabet.
        QTest::newRow("outside the alphabet") << good.left(4) + u'*' + good.mid(5);
        QTest::newRow("arbitrary bytes") << QString::fromLatin1(QByteArray("\x01\x02\x03 not an archive").toBase64());
        // This JSON alone would fill an Outer, yet its plain base64 form is expected to be refused
        // by initWithBase64String.
        QTest::newRow("JSON text") << QString::fromLatin1(QByteArray(R"({"Text":"x"})").toBase64());
        QTest::newRow("empty") << QString();
    }
    void base64Refusals()
    {
        QFETCH(QString, text);
        QVERIFY(!JSONRecord::initWithBase64String<Outer>(text));
    }

    void base64RequiredFieldMissing()
    {
        Outer partial;
        partial.Text = QStringLiteral("x"); // no "Name"/"Must" for a required record
        // Outer's encoding of Text alone lacks Inner's keys, so decoding it as the Required Inner
        // must fail.
        QVERIFY(!JSONRecord::initWithBase64String<Inner>(partial.toBase64String()));
    }
};

QTEST_GUILESS_MAIN(TestJSONRecord)
#include "tst_jsonrecord.moc"
