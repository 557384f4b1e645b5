/*
 * Table-driven checks of VLSimFields, which reads typed fields from a request object and keeps the
 * first refusal as a ServiceCode and error body. Each rule row places one value under key "f", or
 * leaves it out, reads it with one accessor and one Need, and compares the value read with whether
 * fields stayed ok. fromQuery marks values taken from a URL query, which arrive as text and are
 * parsed. Body values must already have the right JSON type. firstFailureWins checks that later
 * refusals never replace the first one.
 */
#include "VLSimCodes.h"
#include "VLSimFields.h"

#include <QJsonArray>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// What a handler sees of one field: the refusal code (Success when read) and the value.
class TestSimFields : public QObject
{
    Q_OBJECT

    enum Kind { Text, Int32, Int64, Number, Boolean, Texts, Integers };

    // Calls the accessor for kind on key "f" and turns its result into a QJsonValue, so every kind
    // compares against one column. Int32 and Int64 use the same integer accessor, with
    // VLSimFields::Int64 selecting the wider range.
    static QJsonValue read(VLSimFields &fields, Kind kind, VLSimFields::Need need)
    {
        const QString key = u"f"_s;
        switch (kind) {
        case Text:
            if (const auto v = fields.text(key, need))
                return *v;
            break;
        case Int32:
            if (const auto v = fields.integer(key, need))
                return *v;
            break;
        case Int64:
            if (const auto v = fields.integer(key, need, VLSimFields::Int64))
                return *v;
            break;
        case Number:
            if (const auto v = fields.number(key, need))
                return *v;
            break;
        case Boolean:
            if (const auto v = fields.boolean(key, need))
                return *v;
            break;
        case Texts:
            if (const auto v = fields.texts(key, need))
                return QJsonArray::fromStringList(*v);
            break;
        case Integers:
            if (const auto v = fields.integers(key, need)) {
                QJsonArray list;
                for (qint32 n : *v)
                    list.append(n);
                return list;
            }
            break;
        }
        // Undefined stands for "nothing returned", which differs from a JSON null.
        return QJsonValue(QJsonValue::Undefined);
    }

private Q_SLOTS:
    // Null counts as absent. Required refuses absent as missing; Optional accepts absent but still
    // refuses a wrong type. NonEmpty treats blank text such as " " and an empty list as missing,
    // while Required accepts "".
    void rule_data()
    {
        QTest::addColumn<bool>("fromQuery");
        QTest::addColumn<QJsonValue>("value"); // Undefined: the key is absent
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("need");
        QTest::addColumn<int>("code");
        QTest::addColumn<QJsonValue>("read");

        const QJsonValue absent(QJsonValue::Undefined);
        const int ok = VLSimCode::Success, missing = VLSimCode::MissingField, wrong = VLSimCode::WrongFieldType;
        const int req = VLSimFields::Required, opt = VLSimFields::Optional, nonEmpty = VLSimFields::NonEmpty;
        const qint64 int32Max = std::numeric_limits<qint32>::max();
        const qint64 int32Min = std::numeric_limits<qint32>::min();

        QTest::newRow("text") << false << QJsonValue(u"a"_s) << int(Text) << req << ok << QJsonValue(u"a"_s);
        QTest::newRow("required absent") << false << absent << int(Text) << req << missing << absent;
        QTest::newRow("required null") << false << QJsonValue() << int(Text) << req << missing << absent;
        QTest::newRow("optional absent") << false << absent << int(Int32) << opt << ok << absent;
        QTest::newRow("optional null") << false << QJsonValue() << int(Text) << opt << ok << absent;
        QTest::newRow("optional of the wrong kind") << false << QJsonValue(1) << int(Text) << opt << wrong << absent;
        QTest::newRow("number as text") << false << QJsonValue(u"1"_s) << int(Int32) << req << wrong << absent;
        QTest::newRow("text as number") << false << QJsonValue(1) << int(Text) << req << wrong << absent;
        QTest::newRow("blank text, non-empty")
            << false << QJsonValue(u" "_s) << int(Text) << nonEmpty << missing << absent;
        QTest::newRow("blank text, required")
            << false << QJsonValue(u""_s) << int(Text) << req << ok << QJsonValue(u""_s);

        // int32 max and min pass, and one beyond either end is refused as a wrong type, as are a
        // fraction and a boolean.
        QTest::newRow("int32 max") << false << QJsonValue(int32Max) << int(Int32) << req << ok << QJsonValue(int32Max);
        QTest::newRow("int32 min") << false << QJsonValue(int32Min) << int(Int32) << req << ok << QJsonValue(int32Min);
        QTest::newRow("int32 above") << false << QJsonValue(int32Max + 1) << int(Int32) << req << wrong << absent;
        QTest::newRow("int32 below") << false << QJsonValue(int32Min - 1) << int(Int32) << req << wrong << absent;
        QTest::newRow("fraction") << false << QJsonValue(4.5) << int(Int32) << req << wrong << absent;
        QTest::newRow("boolean as integer") << false << QJsonValue(true) << int(Int32) << req << wrong << absent;
        // Int64 accepts values wider than int32, but 1e19 and the query text one past qint64's
        // maximum are refused.
        QTest::newRow("int64 wide") << false << QJsonValue(qint64(202312011234567)) << int(Int64) << req << ok
                                    << QJsonValue(qint64(202312011234567));
        QTest::newRow("int64 beyond") << false << QJsonValue(1e19) << int(Int64) << req << wrong << absent;
        QTest::newRow("int64 query beyond")
            << true << QJsonValue(u"9223372036854775808"_s) << int(Int64) << req << wrong << absent;

        // Query text is parsed: "-7" reads as -7 and "2.5" as a number, while "7a" and "" are
        // refused even for an Optional field.
        QTest::newRow("query integer") << true << QJsonValue(u"-7"_s) << int(Int32) << req << ok << QJsonValue(-7);
        QTest::newRow("query integer above int32")
            << true << QJsonValue(u"2147483648"_s) << int(Int32) << req << wrong << absent;
        QTest::newRow("query not a number") << true << QJsonValue(u"7a"_s) << int(Int32) << req << wrong << absent;
        QTest::newRow("query empty number") << true << QJsonValue(u""_s) << int(Int32) << opt << wrong << absent;
        QTest::newRow("query real") << true << QJsonValue(u"2.5"_s) << int(Number) << req << ok << QJsonValue(2.5);
        QTest::newRow("query boolean") << true << QJsonValue(u"true"_s) << int(Boolean) << req << ok
                                       << QJsonValue(true);
        // A body boolean may not be text; the number 1 reads as true, but 2 is refused.
        QTest::newRow("body boolean as text")
            << false << QJsonValue(u"true"_s) << int(Boolean) << req << wrong << absent;
        QTest::newRow("boolean as 1") << false << QJsonValue(1) << int(Boolean) << req << ok << QJsonValue(true);
        QTest::newRow("boolean as 2") << false << QJsonValue(2) << int(Boolean) << req << wrong << absent;

        // A list is refused whole when any element has the wrong kind or is out of range.
        QTest::newRow("texts") << false << QJsonValue(QJsonArray{u"a"_s}) << int(Texts) << req << ok
                               << QJsonValue(QJsonArray{u"a"_s});
        QTest::newRow("texts with a number")
            << false << QJsonValue(QJsonArray{u"a"_s, 1}) << int(Texts) << req << wrong << absent;
        QTest::newRow("empty list, non-empty")
            << false << QJsonValue(QJsonArray()) << int(Texts) << nonEmpty << missing << absent;
        QTest::newRow("integers out of int32")
            << false << QJsonValue(QJsonArray{1, int32Max + 1}) << int(Integers) << req << wrong << absent;
    }

    void rule()
    {
        QFETCH(bool, fromQuery);
        QFETCH(QJsonValue, value);
        QFETCH(int, kind);
        QFETCH(int, need);
        QFETCH(int, code);
        QFETCH(QJsonValue, read);

        QJsonObject object;
        // Leaving the key out for Undefined keeps "absent" apart from a stored null.
        if (!value.isUndefined())
            object.insert("f"_L1, value);
        VLSimFields fields(object, fromQuery);
        QCOMPARE(TestSimFields::read(fields, Kind(kind), VLSimFields::Need(need)), read);
        // ok() must be true exactly when the row expects Success, and a refusal must carry the
        // expected code.
        QCOMPARE(fields.ok(), code == VLSimCode::Success);
        if (!fields.ok())
            QCOMPARE(fields.error().serviceCode, code);
    }

    // The first refusal is the one answered, and it names the nested field.
    void firstFailureWins()
    {
        // The third argument is put before field names in the error body, so the missing a is
        // reported as outer.a.
        VLSimFields fields(QJsonObject{{"b"_L1, 1}}, false, u"outer."_s);
        QVERIFY(!fields.text(u"a"_s));
        // b holds a number, a wrong type, and wrongType adds a further refusal; neither replaces
        // the first, MissingField.
        QVERIFY(!fields.text(u"b"_s));
        fields.wrongType(u"c"_s);
        QCOMPARE(fields.error().serviceCode, VLSimCode::MissingField);
        QVERIFY(fields.error().body.contains("outer.a"));
    }
};

QTEST_GUILESS_MAIN(TestSimFields)
#include "tst_simfields.moc"
