#include "VLAppTestState.h"

#include "app/services/VLErrorCodeTranslator.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using Entry = std::optional<std::pair<qint64, QString>>;

namespace {

Entry entry(qint64 code, const char *message)
{
    return std::make_pair(code, QString::fromUtf8(message));
}

VLErrorCodeTranslator loadedFrom(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    VLErrorCodeTranslator translator;
    translator.loadData(buffer);
    return translator;
}

QStringList logged;

void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "velora.app") == 0)
        logged.append(message);
}

} // namespace

class TestErrorCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { freshModel(); }

    void parsesOneLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Entry>("expected");
        QTest::newRow("code and message") << QByteArray("1202->登录已过期\n") << entry(1202, "登录已过期");
        QTest::newRow("message ends at white space") << QByteArray("  -1->a b") << entry(-1, "a");
        QTest::newRow("white space before the message") << QByteArray("7->\t ok\r\n") << entry(7, "ok");
        QTest::newRow("plus sign") << QByteArray("+5->x") << entry(5, "x");
        QTest::newRow("largest code") << QByteArray("9223372036854775807->max")
                                      << entry(std::numeric_limits<qint64>::max(), "max");
        QTest::newRow("smallest code") << QByteArray("-9223372036854775808->min")
                                       << entry(std::numeric_limits<qint64>::min(), "min");
        QTest::newRow("no digits") << QByteArray("abc->x") << Entry();
        QTest::newRow("sign alone") << QByteArray("-->x") << Entry();
        QTest::newRow("no arrow") << QByteArray("12-x") << Entry();
        QTest::newRow("blank before the arrow") << QByteArray("12 ->x") << Entry();
        QTest::newRow("no message") << QByteArray("12->") << Entry();
        QTest::newRow("only white space after the arrow") << QByteArray("12->  \n") << Entry();
        QTest::newRow("code beyond 64 bits") << QByteArray("9223372036854775808->x") << Entry();
        QTest::newRow("negative code beyond 64 bits") << QByteArray("-9223372036854775809->x") << Entry();
        QTest::newRow("twenty digits") << QByteArray("99999999999999999999->x") << Entry();
        QTest::newRow("empty line") << QByteArray("\n") << Entry();
    }
    void parsesOneLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(Entry, expected);
        QCOMPARE(VLErrorCodeTranslator::parseLine(line), expected);

        const VLErrorCodeTranslator translator = loadedFrom(line);
        QCOMPARE(translator.dictionaryChinese().count(), expected ? 1 : 0);
        if (expected)
            QCOMPARE(translator.dictionaryChinese().objectForInteger(expected->first), expected->second);
    }

    void laterLineReplacesEarlierOne()
    {
        const VLErrorCodeTranslator translator = loadedFrom("3->first\nnoise\n3->second\n4->other");
        QCOMPARE(translator.dictionaryChinese().count(), 2);
        QCOMPARE(translator.dictionaryChinese().objectForInteger(3), u"second"_s);
        QCOMPARE(translator.dictionaryChinese().objectForInteger(4), u"other"_s);
    }

    void longLineIsReadInPiecesAndEveryPieceLogged()
    {
        // 1,500 bytes: a piece of 1,023 bytes, then one of 477 that matches on its own.
        const QByteArray first = "5->" + QByteArray(1020, 'a');
        const QByteArray second = "6->" + QByteArray(474, 'b');
        QCOMPARE(first.size() + second.size(), 1500);

        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        const VLErrorCodeTranslator translator = loadedFrom(first + second + "\n7->c\n");
        qInstallMessageHandler(previous);

        QCOMPARE(translator.dictionaryChinese().count(), 3);
        QCOMPARE(translator.dictionaryChinese().objectForInteger(5), QString(1020, u'a'));
        QCOMPARE(translator.dictionaryChinese().objectForInteger(6), QString(474, u'b'));
        QCOMPARE(translator.dictionaryChinese().objectForInteger(7), u"c"_s);
        QCOMPARE(logged, QStringList({QString::fromLatin1(first), QString::fromLatin1(second), u"7->c"_s}));
    }

    void answersInTheChineseInterfaceOnly()
    {
        const VLErrorCodeTranslator translator = loadedFrom("1202->登录已过期\n");
        setInterfaceLanguage(VLLanguagePresentation::SimplifiedChinese);
        QCOMPARE(translator.errorMsgWithCode(1202), u"登录已过期"_s);
        QCOMPARE(translator.errorMsgWithCode(1101), std::nullopt);
        setInterfaceLanguage(VLLanguagePresentation::English);
        QCOMPARE(translator.errorMsgWithCode(1202), std::nullopt);
        QVERIFY(translator.dictionaryEnglish().isEmpty());
    }

    void missingResourceLeavesTablesEmpty()
    {
        VLErrorCodeTranslator translator;
        translator.loadData(u":/NoSuchDictionary.txt"_s);
        QVERIFY(translator.dictionaryChinese().isEmpty());
        QVERIFY(translator.dictionaryEnglish().isEmpty());
    }

    // Our own table: every line is an entry, and every code the client shows has a message.
    void ownResourceCoversTheShownCodes()
    {
        QFile resource(VLErrorCodeTranslator::defaultResourcePath());
        QVERIFY(resource.open(QIODevice::ReadOnly));
        int lines = 0;
        while (!resource.atEnd()) {
            const QByteArray line = resource.readLine();
            QVERIFY2(line.size() <= VLErrorCodeTranslator::maxPieceLength, line.constData());
            QVERIFY2(VLErrorCodeTranslator::parseLine(line), line.constData());
            ++lines;
        }

        const VLErrorCodeTranslator *shared = VLErrorCodeTranslator::sharedService();
        QCOMPARE(shared->dictionaryChinese().count(), lines);

        QFile global(u":/l10n/Localization.json"_s);
        QVERIFY(global.open(QIODevice::ReadOnly));
        const QJsonObject strings =
            QJsonDocument::fromJson(global.readAll()).object().value(u"localizedStrings").toObject();
        setInterfaceLanguage(VLLanguagePresentation::SimplifiedChinese);
        int codes = 0;
        for (const QString &key : strings.keys()) {
            bool isCode = false;
            const qint64 code = key.toLongLong(&isCode);
            if (!isCode)
                continue;
            ++codes;
            QVERIFY2(shared->errorMsgWithCode(code).has_value(), qPrintable(key));
        }
        QVERIFY(codes > 0);
    }
};

QTEST_MAIN(TestErrorCodes)
#include "tst_errorcodes.moc"
