/*
 * Checks that the localization tables and the code agree. The main slot scans every .cpp and .h
 * under the source tree for lookups written with a literal key. memberDefinitions and classAt find
 * the class whose member definition encloses each call. The key is looked up in that class's
 * table, else in the table named after the file, then in the global one, and problemWith judges
 * the value it finds. Other slots require fixed codes in the global and login window tables and
 * check the shape of every JSON table in the resources.
 */
#include "VLAppTestState.h"

#include "app/l10n/VLLocalizationService.h"
#include "app/util/VLImageUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

// Every key that the code looks up with a literal has an English and a Chinese text (or
// image) in a table it can reach. The calls are found by their one written form,
//   localizedStringForKey(QStringLiteral("Key")) / localizedImageForKey(QStringLiteral("Key"))
// (see VLLocalizable.h); the table searched first is the one of the class whose member
// function holds the call (a class's members may live in more than one file), else the one
// named after the source file.
namespace {

// Where each member function definition of the file starts, and its class.
QList<std::pair<qsizetype, QString>> memberDefinitions(const QString &source)
{
    // Matches only definitions that start at column 0: an optional return type ending in
    // whitespace and any * or & marks, then Class::name( or Class::~name(, capturing the class.
    // "QString VLFoo::title(" and "VLFoo::~VLFoo(" both capture "VLFoo". Indented lines, such as
    // calls inside bodies, cannot match because both branches must begin with a word character.
    static const QRegularExpression definition(QStringLiteral("^(?:[A-Za-z_][\\w:<>,*& ]*?\\s[*&]*)?(\\w+)::~?\\w+\\("),
                                               QRegularExpression::MultilineOption);
    QList<std::pair<qsizetype, QString>> starts;
    for (auto match = definition.globalMatch(source); match.hasNext();) {
        const QRegularExpressionMatch hit = match.next();
        // globalMatch scans forward, so the offsets come out ascending, which classAt relies on to
        // stop early.
        starts.append({hit.capturedStart(), hit.captured(1)});
    }
    return starts;
}

// Returns the class of the last definition starting at or before position, or an empty string
// before them all: with definitions at 10 for A and 200 for B, position 150 gives A, 450 gives B
// and 5 gives "".
QString classAt(const QList<std::pair<qsizetype, QString>> &definitions, qsizetype position)
{
    QString owner;
    for (const auto &[start, className] : definitions) {
        if (start > position)
            break;
        owner = className;
    }
    return owner;
}

// present tells a resource that could not be opened from one that was read, so an absent class
// table can give way to the file table.
struct Table
{
    QJsonObject strings;
    QJsonObject images;
    bool present = false;
};

Table readTable(const QString &resourceName)
{
    QFile file(VLLocalizationService::resourcePath(resourceName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse gives an empty object, so the table counts as present but holds no
    // entries; everyTableIsWellFormed is what reports such text.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    return {root.value(u"localizedStrings").toObject(), root.value(u"localizedImages").toObject(), true};
}

// The problem with a value, "" when it holds an English and a Chinese entry.
QString problemWith(const QJsonValue &value, bool image)
{
    // A value that is not an array becomes an empty array, so a missing key and a plain string
    // both fail the size check.
    const QJsonArray values = value.toArray();
    if (values.size() != 2)
        return QStringLiteral("needs an English and a Chinese value");
    for (const QJsonValue &entry : values) {
        if (!entry.isString() || entry.toString().trimmed().isEmpty())
            return QStringLiteral("has an empty value");
        if (image && !VLUtils::hasImageNamed(entry.toString()))
            return QStringLiteral("names no image: ") + entry.toString();
    }
    return QString();
}

} // namespace

class TestLocalizationKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { freshModel(); }

    void everyKeyUsedInTheCodeHasBothTexts()
    {
        // Group 1 is String or Image, group 2 the literal's content with escapes kept as written;
        // keys passed through a variable or built at run time are not seen by this scan.
        static const QRegularExpression call(QStringLiteral(
            "localized(String|Image)ForKey\\(\\s*QStringLiteral\\(\\s*\"((?:[^\"\\\\]|\\\\.)+)\"\\s*\\)"));
        const Table global = readTable(QStringLiteral("Localization"));
        QVERIFY(global.present);
        QStringList failures;
        int found = 0;
        QDirIterator files(QStringLiteral(VELORA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            // A header and a source with the same base name share a table:
            // VLLoginWindowController.cpp and .h both map to VLLoginWindowController_Localization.
            const Table fileTable = readTable(QFileInfo(path).completeBaseName() + QStringLiteral("_Localization"));
            const QList<std::pair<qsizetype, QString>> definitions = memberDefinitions(source);
            for (auto match = call.globalMatch(source); match.hasNext();) {
                const QRegularExpressionMatch hit = match.next();
                const QString owner = classAt(definitions, hit.capturedStart());
                const Table classTable = owner.isEmpty() ? Table() : readTable(owner + QStringLiteral("_Localization"));
                // An owner without a table of its own falls back to the file table; when that is
                // absent too, its empty sections leave the decision to the global table.
                const Table &own = classTable.present ? classTable : fileTable;
                const bool image = hit.captured(1) == u"Image";
                const QString key = hit.captured(2);
                ++found;
                const QJsonValue ownValue = (image ? own.images : own.strings).value(key);
                const QJsonValue value =
                    ownValue.isUndefined() ? (image ? global.images : global.strings).value(key) : ownValue;
                const QString problem =
                    value.isUndefined() ? QStringLiteral("is in no table") : problemWith(value, image);
                if (!problem.isEmpty())
                    failures.append(QFileInfo(path).fileName() + QStringLiteral(": \"") + key + QStringLiteral("\" ")
                                    + problem);
            }
        }
        // Without this, a change in how lookups are written would make the pattern find nothing
        // and the test pass with no checks at all.
        QVERIFY2(found > 0, "the pattern found no lookups at all");
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void serviceCodesShownHaveBothTexts()
    {
        const Table global = readTable(QStringLiteral("Localization"));
        // The global table's presence is not asserted here; if it were absent, each code would
        // read as undefined and fail with the "needs an English and a Chinese value" message.
        for (const char *code : {"-1004", "-1003", "-1001", "-1", "1202", "1101", "7100"}) {
            const QString problem = problemWith(global.strings.value(QLatin1String(code)), false);
            QVERIFY2(problem.isEmpty(), qPrintable(QLatin1String(code) + u' ' + problem));
        }
    }

    // The login window says what each code a login can be answered with means, in its own words.
    void loginCodesHaveTheLoginWindowsTexts()
    {
        const Table login = readTable(QStringLiteral("VLLoginWindowController_Localization"));
        QVERIFY(login.present);
        // These codes must be in the login window's own table; the global table is not used as a
        // fallback here.
        for (const char *code : {"-1004", "-1003", "-1001", "-1", "4001", "4002", "4003", "4004", "4005", "4101"}) {
            const QString problem = problemWith(login.strings.value(QLatin1String(code)), false);
            QVERIFY2(problem.isEmpty(), qPrintable(QLatin1String(code) + u' ' + problem));
        }
    }

    void everyTableIsWellFormed()
    {
        QDirIterator tables(QStringLiteral(":/l10n"), {QStringLiteral("*.json")}, QDir::Files);
        int count = 0;
        while (tables.hasNext()) {
            const QString path = tables.next();
            ++count;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(path + u' ' + error.errorString()));
            const QJsonObject root = document.object();
            // Both sections must be objects even when empty, since readTable takes each with
            // toObject.
            QVERIFY2(root.value(u"localizedStrings").isObject() && root.value(u"localizedImages").isObject(),
                     qPrintable(path));
            for (const char *section : {"localizedStrings", "localizedImages"}) {
                const QJsonObject entries = root.value(QLatin1String(section)).toObject();
                for (auto it = entries.begin(); it != entries.end(); ++it) {
                    const QJsonArray values = it.value().toArray();
                    // Looser than problemWith: one or two strings pass and blank ones are allowed,
                    // while a non-array or an empty array fails.
                    bool strings = it.value().isArray() && !values.isEmpty() && values.size() <= 2;
                    for (const QJsonValue &value : values)
                        strings = strings && value.isString();
                    QVERIFY2(strings, qPrintable(path + u' ' + it.key() + QStringLiteral(": one or two texts")));
                }
            }
        }
        QVERIFY(count > 0);
    }
};

QTEST_MAIN(TestLocalizationKeys)
#include "tst_l10n_keys.moc"
