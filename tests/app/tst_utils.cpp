/*
 * Unit tests for the app's utility helpers: file-suffix and MIME checks, search-hit highlighting,
 * task and project status texts, blank-string checks, server date parsing, colours, image rotation
 * and pattern filling, Base64, domain titles and a dictionary keyed by 64-bit integers. Each test
 * reads the shared state that init sets, which is English text and the Shanghai time zone. A test
 * may change that state, and the next init resets it. Data-driven tests pair a `_data` slot that
 * builds rows with a slot of the same name that fetches and checks each row.
 */
#include "VLAppTestState.h"

#include "app/util/VLBase64.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLDateUtils.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLLogging.h"
#include "app/util/VLNumberKeyDictionary.h"
#include "app/util/VLStringUtils.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace VLUtils;
using Hits = QList<VLHighlightedText::Range>;

namespace {

// Sets TZ and calls tzset so that the C library rereads the zone in this process. Without tzset,
// local-time conversions could keep using the zone from before.
void useTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Builds a domain entry whose Domain field is JSON naming it in English and Simplified Chinese.
// The two-argument arg fills %1 and %2 in one pass, so a percent sign inside the English name is
// not substituted a second time.
VLDomain domain(qint64 code, qint32 level, const char *en, const char *zs)
{
    VLDomain entry;
    entry.Code = code;
    entry.LV = level;
    entry.Domain =
        QStringLiteral("{\"Name\":{\"en\":\"%1\",\"zs\":\"%2\"}}").arg(QString::fromUtf8(en), QString::fromUtf8(zs));
    return entry;
}

} // namespace

// Qt Test runs every private slot as a test. For a slot named X, a slot named X_data supplies the
// rows, and QFETCH reads each column by its name.
class TestUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A log line names the function and the line it comes from, also in a release build.
    void logLinePattern()
    {
        // Qt lets the QT_MESSAGE_PATTERN environment variable override a pattern set in code, so
        // the expected format cannot be checked while it is set.
        if (qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN"))
            QSKIP("QT_MESSAGE_PATTERN chooses the pattern here");
        VLLogging::installMessagePattern();
        // A QtMessageHandler is a plain function pointer, so the lambda must not capture anything.
        // It hands the formatted line out through this static instead.
        static QString line;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                line = qFormatLogMessage(type, context, message);
            });
        // Taken one line above the log call so that it names the line the message comes from.
        const int lineNumber = __LINE__ + 1;
        qCInfo(vlAppLog, "%ld-----", 1L);
        // The old handler is restored before checking, so a failing QVERIFY2 reports through the
        // normal output.
        qInstallMessageHandler(previous);
        // The function is named with its namespaces, whichever the test is compiled in.
        const QRegularExpression pattern(
            QStringLiteral("^(\\w+::)*TestUtilities::logLinePattern \\[Line %1\\] 1-----$").arg(lineNumber));
        // The captured line is the failure message, so a mismatch shows what was actually
        // produced.
        QVERIFY2(pattern.match(line).hasMatch(), qPrintable(line));
    }

    // Qt Test calls init before every test function. Tests that switch the language or zone
    // therefore don't leak into later ones.
    void init()
    {
        freshModel();
        setInterfaceLanguage(VLLanguagePresentation::English);
        useTimeZone("Asia/Shanghai");
    }

    // The rows show that only the last suffix counts and that matching is case-sensitive:
    // "report.DOCX" passes neither check. A name without a dot, or an empty name, is rejected by
    // both checks.
    void suffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("pdfRoute");
        QTest::newRow(".docx") << "/home/u/report.docx" << true << false;
        QTest::newRow("upper-case .DOCX") << "report.DOCX" << false << false;
        QTest::newRow(".doc goes the PDF route") << "old.doc" << false << true;
        QTest::newRow(".htm") << "page.htm" << true << false;
        QTest::newRow(".tiff") << "scan.tiff" << false << true;
        QTest::newRow("last suffix counts") << "a.docx.pdf" << false << true;
        QTest::newRow("no dot") << "docx" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void suffixes()
    {
        QFETCH(QString, name);
        QFETCH(bool, document);
        QFETCH(bool, pdfRoute);
        QCOMPARE(judgeDocFileSuffix(name), document);
        QCOMPARE(judgePDFFileSuffix(name), pdfRoute);
    }

    void suffixLists()
    {
        // The counts add up: 8 + 14 = 22. Index 8 holding ".pdf" puts it right after the eight
        // document suffixes.
        QCOMPARE(SupportDocSuffixArray().size(), 8);
        QCOMPARE(SupportPDFSuffixArray().size(), 14);
        const QStringList all = allSupportFileSuffix();
        QCOMPARE(all.size(), 22);
        QCOMPARE(all.first(), QStringLiteral(".docx"));
        QCOMPARE(all.at(8), QStringLiteral(".pdf"));
        QCOMPARE(all.last(), QStringLiteral(".ppt"));
    }

    // A path ending in a slash names a folder, and it yields an empty name, the same as an empty
    // path.
    void fileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "/a/b/c.txt"
                              << "c.txt";
        QTest::newRow("name alone") << "c.txt"
                                    << "c.txt";
        QTest::newRow("folder") << "/a/b/"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(getFileNameAndSuffix(path), name);
    }

    void mimeTypes()
    {
        QTemporaryDir folder;
        // Each file is created empty and closed when the QFile goes out of scope. Detection
        // therefore has no content to read and has to go by the name: an unknown suffix gives
        // application/octet-stream.
        const auto make = [&folder](const char *name) {
            QFile file(folder.filePath(QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
            return file.fileName();
        };
        QCOMPARE(getMIMETypeWithCAPIAtFilePath(make("a.pdf")), QStringLiteral("application/pdf"));
        QCOMPARE(getMIMETypeWithCAPIAtFilePath(make("a.qqqzzz")), QStringLiteral("application/octet-stream"));
        // A file that doesn't exist yields no value at all, rather than a fallback type.
        QVERIFY(!getMIMETypeWithCAPIAtFilePath(folder.filePath(QStringLiteral("missing.pdf"))));
    }

    // Each hit is {start, length} in the unmarked text. In "A and B", the B sits at index 6. A
    // stray close tag is dropped. An open tag with no close adds no hit. An inner open inside an
    // open hit doesn't restart it: the first close ends the hit at {0, 2}. An empty pair adds no
    // range.
    void highlighting_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Hits>("hits");
        QTest::newRow("no marks") << "plain text"
                                  << "plain text" << Hits{};
        QTest::newRow("two words") << "<em>A</em> and <em>B</em>"
                                   << "A and B" << Hits{{0, 1}, {6, 1}};
        QTest::newRow("inside words") << "x<em>word</em>y<em>two</em>"
                                      << "xwordytwo" << Hits{{1, 4}, {6, 3}};
        QTest::newRow("close before open") << "a</em>b<em>c</em>"
                                           << "abc" << Hits{{2, 1}};
        QTest::newRow("never closed") << "a<em>b"
                                      << "ab" << Hits{};
        QTest::newRow("nested") << "<em>a<em>b</em>c</em>"
                                << "abc" << Hits{{0, 2}};
        QTest::newRow("empty hit") << "<em></em>x"
                                   << "x" << Hits{};
        QTest::newRow("short tail") << "<em>a</em>b<em>c</em>"
                                    << "abc" << Hits{{0, 1}, {2, 1}};
        // Only em tags are removed. Other markup and entities stay as literal characters, so "<b>1
        // < 2</b> " is 13 characters and the five-character "&amp;" hit starts at 13.
        QTest::newRow("server markup stays text") << "<b>1 < 2</b> <em>&amp;</em>"
                                                  << "<b>1 < 2</b> &amp;" << Hits{{13, 5}};
    }
    void highlighting()
    {
        QFETCH(QString, marked);
        QFETCH(QString, text);
        QFETCH(Hits, hits);
        const VLHighlightedText result = highlightedFormatStringWithString(marked);
        QCOMPARE(result.text, text);
        QCOMPARE(result.hits, hits);
        // There is one format range per hit, and each range must paint its hit red.
        QCOMPARE(result.formatRanges().size(), hits.size());
        for (const auto &range : result.formatRanges())
            QCOMPARE(range.format.foreground().color(), QColor(Qt::red));
    }

    // The HTML form must escape the server's own tags, inside and outside a hit. Only the hit's
    // span is real markup.
    void highlightedHtmlEscapesTheServerText()
    {
        const QString html = toHighlightedFormatString(QStringLiteral("<b>x</b> <em><i>y</i></em>")).toHtml();
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(!html.contains(QStringLiteral("<i>")));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; ")));
        QVERIFY(html.contains(QStringLiteral("<span style=\"color: #c80000\">&lt;i&gt;y&lt;/i&gt;</span>")));
    }

    // The rows set out the mapping. 330 gives a finished task. 400 through 499 give a finished
    // project but a failed task, shown as -1002. 900 finishes both. All other listed codes,
    // including negative and non-numeric ones, stay Translating with -1001.
    void statuses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("task");
        QTest::addColumn<int>("shown");
        const QString finished = QStringLiteral("Finished");
        const QString translating = QStringLiteral("Translating");
        const QString failed = QStringLiteral("Failed");
        QTest::newRow("0") << "0" << translating << translating << -1001;
        QTest::newRow("329") << "329" << translating << translating << -1001;
        QTest::newRow("330") << "330" << translating << finished << 0;
        QTest::newRow("331") << "331" << translating << translating << -1001;
        QTest::newRow("399") << "399" << translating << translating << -1001;
        QTest::newRow("400") << "400" << finished << failed << -1002;
        QTest::newRow("450") << "450" << finished << failed << -1002;
        QTest::newRow("499") << "499" << finished << failed << -1002;
        QTest::newRow("500") << "500" << translating << translating << -1001;
        QTest::newRow("899") << "899" << translating << translating << -1001;
        QTest::newRow("900") << "900" << finished << finished << 0;
        QTest::newRow("negative") << "-450" << translating << translating << -1001;
        // The string form tolerates leading blanks and reads the leading digits of "450abc". The
        // 20-digit row lands with 900 as finished.
        QTest::newRow("leading blanks") << "  330" << translating << finished << 0;
        QTest::newRow("trailing text") << "450abc" << finished << failed << -1002;
        QTest::newRow("not a number") << "abc" << translating << translating << -1001;
        QTest::newRow("huge") << "99999999999999999999" << finished << finished << 0;
    }
    void statuses()
    {
        QFETCH(QString, code);
        QFETCH(QString, project);
        QFETCH(QString, task);
        QFETCH(int, shown);
        QCOMPARE(getStateWithProjectCode(code), project);
        QCOMPARE(getStateWithTaskCode(code), task);
        QCOMPARE(getShowStatusWithTaskCode(code), shown);
        // The integer overloads are checked only when toLongLong accepts the text. "450abc", "abc"
        // and the 20-digit value, which exceeds qint64, fail that parse and test only the string
        // overloads.
        bool number = false;
        const qint64 value = code.toLongLong(&number);
        if (number) {
            QCOMPARE(getStateWithProjectCode(value), project);
            QCOMPARE(getShowStatusWithTaskCode(value), shown);
        }
    }

    // The language is switched after init, so the same code 450 now gives the Chinese texts. The
    // task and project texts still differ: failed versus finished.
    void statusTextsFollowTheInterfaceLanguage()
    {
        setInterfaceLanguage(VLLanguagePresentation::SimplifiedChinese);
        QCOMPARE(getStateWithTaskCode(450), QStringLiteral("失败"));
        QCOMPARE(getStateWithProjectCode(450), QStringLiteral("已完成"));
    }

    // An empty string is not blank, but a missing value is. Tab, CR, LF, U+3000 and U+00A0 all
    // count as blank, while any visible character makes the text non-blank.
    void blanks_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("one space") << std::optional<QString>(QStringLiteral(" ")) << true;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("missing") << std::optional<QString>() << true;
        QTest::newRow("tab and line break") << std::optional<QString>(QStringLiteral("\t\r\n")) << true;
        QTest::newRow("ideographic space") << std::optional<QString>(QStringLiteral("\u3000")) << true;
        QTest::newRow("no-break space") << std::optional<QString>(QStringLiteral("\u00a0")) << true;
        QTest::newRow("words") << std::optional<QString>(QStringLiteral(" a ")) << false;
        QTest::newRow("blank then line break then word") << std::optional<QString>(QStringLiteral(" \nx")) << false;
    }
    void blanks()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, blank);
        QCOMPARE(isBlank(text), blank);
        // judgeStringIsNil returns the text, or an empty string when the value is missing.
        QCOMPARE(judgeStringIsNil(text), text.value_or(QString()));
    }

    // The second-precision parser takes either a 19-character local form, keeping its own digits,
    // or a 25-character form with a ±hh:mm offset. It rejects the Z form, the ±hhmm form,
    // impossible dates and a blank in place of T. Both parsers return an empty string when they
    // reject the input.
    void serverDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("toSecond");
        QTest::addColumn<QString>("toMillisecond");
        const QByteArray shanghai("Asia/Shanghai");
        const auto t = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
        QTest::newRow("absent") << shanghai << std::optional<QString>() << ""
                                << "";
        QTest::newRow("19, own digits") << shanghai << t("2018-05-04T23:07:09") << "2018-05-04"
                                        << "";
        // The instant 23:07:09 UTC is 07:07:09 the next day in Shanghai (+8), so the date rolls to
        // 05-05.
        QTest::newRow("25, local time of the instant") << shanghai << t("2018-05-04T23:07:09+00:00") << "2018-05-05"
                                                       << "";
        // 13:07:09 at -05:00 is 18:07:09 UTC, which is 02:07:09 the next day in Shanghai.
        QTest::newRow("25, west of UTC") << shanghai << t("2018-05-04T13:07:09-05:00") << "2018-05-05"
                                         << "";
        QTest::newRow("20 characters") << shanghai << t("2018-05-04T13:07:09Z") << ""
                                       << "";
        QTest::newRow("24 characters") << shanghai << t("2018-05-04T13:07:09+0800") << ""
                                       << "";
        QTest::newRow("not a date") << shanghai << t("2018-02-30T00:00:00") << ""
                                    << "";
        QTest::newRow("blank for T") << shanghai << t("2018-05-04 13:07:09") << ""
                                     << "";
        // 1900-01-01 is the earliest accepted date, with or without an offset. An offset that
        // would move a pre-1900 time forward doesn't rescue it.
        QTest::newRow("floor itself") << shanghai << t("1900-01-01T00:00:00") << "1900-01-01"
                                      << "";
        QTest::newRow("before 1900") << shanghai << t("1899-12-31T23:59:59") << ""
                                     << "";
        QTest::newRow("year 1") << shanghai << t("0001-01-01T00:00:00") << ""
                                << "";
        QTest::newRow("before 1900 with zone") << shanghai << t("1899-12-31T23:00:00-02:00") << ""
                                               << "";
        // The millisecond parser prints the date and time apart, separated by four spaces. Its Z
        // forms are shifted into local time: 13:07:09Z becomes 21:07:09 in Shanghai.
        QTest::newRow("milliseconds, own zone") << shanghai << t("2018-05-04T13:07:09.123+08:00") << ""
                                                << "2018-05-04    13:07:09";
        QTest::newRow("milliseconds, UTC") << shanghai << t("2018-05-04T13:07:09.123Z") << ""
                                           << "2018-05-04    21:07:09";
        // The server's forms: one to seven fraction digits, with or without a zone.
        QTest::newRow("milliseconds without zone: own digits") << shanghai << t("2018-05-04T13:07:09.123") << ""
                                                               << "2018-05-04    13:07:09";
        QTest::newRow("one fraction digit") << shanghai << t("2018-05-04T13:07:09.5Z") << ""
                                            << "2018-05-04    21:07:09";
        QTest::newRow("seven fraction digits, zone") << shanghai << t("2018-05-04T13:07:09.1234567+08:00") << ""
                                                     << "2018-05-04    13:07:09";
        // The fraction is dropped rather than rounded: .9999999 still prints 13:07:09.
        QTest::newRow("seven fraction digits, no zone") << shanghai << t("2018-05-04T13:07:09.9999999") << ""
                                                        << "2018-05-04    13:07:09";
        QTest::newRow("eight fraction digits") << shanghai << t("2018-05-04T13:07:09.12345678") << ""
                                               << "";
        QTest::newRow("a dot without digits") << shanghai << t("2018-05-04T13:07:09.Z") << ""
                                              << "";
        QTest::newRow("milliseconds before 1900") << shanghai << t("1899-12-31T23:59:59.999Z") << ""
                                                  << "";
        // In July, New York runs at UTC-4, so 12:00Z prints as 08:00. This shows that the offset
        // for the instant's own date is used.
        QTest::newRow("summer time") << QByteArray("America/New_York") << t("2021-07-01T12:00:00.000Z") << ""
                                     << "2021-07-01    08:00:00";
    }
    void serverDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, toSecond);
        QFETCH(QString, toMillisecond);
        // The zone is set per row, after init has already chosen Shanghai.
        useTimeZone(zone.constData());
        QCOMPARE(changeNSStringFromYearToSecondWithStr(text), toSecond);
        QCOMPARE(changeNSStringFromYearToMillisecondWithStr(text), toMillisecond);
    }

    void dateConversionParts()
    {
        useTimeZone("America/New_York");
        // The hour that the clock change skips still shows its own digits.
        QCOMPARE(changeNSStringWithStr(QStringLiteral("2021-03-14T02:30:00"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
                                       0, 19),
                 QStringLiteral("2021-03-14    02:30:00"));
        // With 40 in place of 19, the same call also prints an offset field, and it shows +0000
        // even in New York.
        QCOMPARE(changeNSStringWithStr(QStringLiteral("2021-03-14T02:30:00"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
                                       0, 40),
                 QStringLiteral("2021-03-14    02:30:00    +0000"));
        // A format that doesn't match the text yields an empty string.
        QCOMPARE(changeNSStringWithStr(QStringLiteral("2021-03-14T02:30:00"), QStringLiteral("dd.MM.yyyy"), 0, 10),
                 QString());

        const QDateTime instant(QDate(2018, 1, 1), QTime(12, 0), Qt::UTC);
        // The result is the local wall time relabelled as UTC. 12:00 UTC is 07:00 in New York in
        // January (UTC-5) and 20:00 in Shanghai (UTC+8).
        QCOMPARE(getNowDateFromDate(instant), QDateTime(QDate(2018, 1, 1), QTime(7, 0), Qt::UTC));
        useTimeZone("Asia/Shanghai");
        QCOMPARE(getNowDateFromDate(instant), QDateTime(QDate(2018, 1, 1), QTime(20, 0), Qt::UTC));
        QCOMPARE(changeNSDateWithDate(instant, QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2018-01-01 20:00"));
        // An invalid QDateTime formats to an empty string.
        QCOMPARE(changeNSDateWithDate(QDateTime(), QStringLiteral("yyyy")), QString());
    }

    void colours()
    {
        // Without an alpha byte, colorForHexRGB gives full opacity, matching the RGBA form ending
        // in FF.
        const QColor blue(0x00, 0x9D, 0xEC, 0xFF);
        QCOMPARE(colorForHexRGBA(0x009DECFF), blue);
        QCOMPARE(colorForHexRGB(0x009DEC), blue);
        QCOMPARE(colorForHexRGBA(0x11223344), QColor(0x11, 0x22, 0x33, 0x44));
        const QColor half = colorForHexRGB(0x112233, 0.5);
        QCOMPARE(half.rgb(), QColor(0x11, 0x22, 0x33).rgb());
        // Alpha is stored in 8 bits, so 0.5 comes back as about 127/255 or 128/255, hence the
        // tolerance.
        QVERIFY(qAbs(half.alphaF() - 0.5) < 0.01);
        // Bits above the colour are ignored.
        QCOMPARE(colorForHexRGB(Q_UINT64_C(0xFF00000000009DEC)), blue);
    }

    void rotation()
    {
        // The image is red on the left and blue on the right. After the turn, blue must be on top
        // and red below it. Loose bounds allow for the blending of the rotation.
        QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
        image.setPixelColor(0, 0, Qt::red);
        image.setPixelColor(1, 0, Qt::blue);
        // A quarter turn counter-clockwise lifts the right end to the top.
        const QImage turned = rotateImage(image, M_PI / 2);
        QCOMPARE(turned.size(), QSize(1, 2));
        QVERIFY(turned.pixelColor(0, 0).blue() > 200 && turned.pixelColor(0, 0).red() < 60);
        QVERIFY(turned.pixelColor(0, 1).red() > 200 && turned.pixelColor(0, 1).blue() < 60);
        QCOMPARE(rotateImage(image, 0).size(), QSize(2, 1));
        QImage square(10, 10, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::green);
        // A 10×10 square turned by 45° spans 10·√2 ≈ 14.14 pixels, and the expected 15 shows that
        // the size is rounded up.
        QCOMPARE(rotateImage(square, M_PI / 4).size(), QSize(15, 15));
        // A null image stays null whatever the angle.
        QVERIFY(rotateImage(QImage(), 1.0).isNull());
    }

    void patternImage()
    {
        // The pattern is solid red, so the checks don't depend on how it is tiled. They test only
        // where the path lets it through.
        QImage pattern(2, 2, QImage::Format_ARGB32_Premultiplied);
        pattern.fill(Qt::red);
        QPainterPath path;
        path.addRect(0, 0, 2, 2);
        path.addRect(3, 3, 10, 10); // reaches outside: clipped
        const QImage image = generateCacheImageWithPatternImage(pattern, path, QSizeF(4, 4));
        QCOMPARE(image.size(), QSize(4, 4));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red));
        // (2,2) lies in neither rectangle and must stay fully transparent. (3,3) lies in the
        // clipped second rectangle and is painted.
        QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::red));
    }

    void base64()
    {
        const QString text = QStringLiteral("Grüße, 你好!");
        // Encoding must equal Base64 of the UTF-8 bytes, so non-Latin text survives the round
        // trip.
        QCOMPARE(encodeToBase64String(text), QString::fromLatin1(text.toUtf8().toBase64()));
        QCOMPARE(decodeFromBase64String(encodeToBase64String(text)), text);
        QCOMPARE(decodeFromBase64String(QString()), QString());
        // Decoding yields no value for characters outside the Base64 alphabet, for valid Base64
        // followed by a non-Latin character, and for bytes that don't form valid UTF-8.
        QVERIFY(!decodeFromBase64String(QStringLiteral("@@@@")));
        QVERIFY(!decodeFromBase64String(QStringLiteral("aGVsbG8=\u4f60")));
        QVERIFY(!decodeFromBase64String(QString::fromLatin1(QByteArray("\xff\xfe\xfd").toBase64())));
        // 200 characters give output longer than the usual 76-character line, so this checks that
        // no line breaks are inserted.
        QVERIFY(!encodeToBase64String(QString(200, u'x')).contains(u'\n'));
    }

    void domainTitles()
    {
        VLMainDataModel *model = VLMainDataModel::shareModel();
        // The parent goes into the first-level list and the children into the second-level list.
        // The "Orphan" entry's code has no first-level entry supplied here.
        model->updateFDomainList({domain(Q_INT64_C(100040000000000), 1, "Law", "法律")});
        model->updatesDomainList({domain(Q_INT64_C(100040000100000), 2, "Contracts", "合同"),
                                  domain(Q_INT64_C(100090000100000), 2, "Orphan", "孤儿")});
        // A second-level code is titled "parent > child". A first-level code shows only its own
        // name. Both an orphan and an unknown code such as 42 fall back to "Other".
        QCOMPARE(titleForDomainCode(Q_INT64_C(100040000100000)), QStringLiteral("Law > Contracts"));
        QCOMPARE(titleForDomainCode(Q_INT64_C(100040000000000)), QStringLiteral("Law"));
        QCOMPARE(titleForDomainCode(Q_INT64_C(100090000100000)), QStringLiteral("Other"));
        QCOMPARE(titleForDomainCode(42), QStringLiteral("Other"));
        setInterfaceLanguage(VLLanguagePresentation::SimplifiedChinese);
        QCOMPARE(titleForDomainCode(Q_INT64_C(100040000100000)), QStringLiteral("法律 > 合同"));
        // With null arguments, titleForFirstDomain returns the fallback title in the current
        // language.
        QCOMPARE(titleForFirstDomain(nullptr, nullptr), QStringLiteral("其他"));
    }

    void integerKeys()
    {
        // Both the key beyond 32 bits and the negative key must be retrievable, and each must stay
        // distinct from the other keys.
        VLNumberKeyDictionary<QString> dictionary;
        dictionary.setObject(QStringLiteral("big"), Q_INT64_C(9000000000));
        dictionary.setObject(QStringLiteral("negative"), -1);
        QCOMPARE(dictionary.objectForInteger(Q_INT64_C(9000000000)), QStringLiteral("big"));
        QCOMPARE(dictionary.objectForInteger(-1), QStringLiteral("negative"));
        QVERIFY(!dictionary.objectForInteger(410065408)); // 9000000000 cut to 32 bits
        // The truncated key found nothing, and there are still exactly two entries, so the keys
        // are held at full 64-bit width.
        QCOMPARE(dictionary.count(), 2);
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every test slot in order.
QTEST_MAIN(TestUtilities)
#include "tst_utils.moc"
