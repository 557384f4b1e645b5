/*
 * Turns file-check results into findings and builds the JSON parameter strings and names that the
 * translation flows take. Each parameter builder walks the task list and pairs task i with file i,
 * then serialises the array in compact form. The name helpers combine a date with the project
 * counter.
 */
#include "VLTranslationFlows.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace VLTranslationFlows {

namespace {

QString compact(const QJsonArray &array)
{
    // Compact JSON has no spaces or line breaks, so the whole list fits in one flow dictionary
    // value.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString code(const VLLanguage &language)
{
    // A language without a code contributes an empty string to the parameters.
    return language.Code.value_or(QString());
}

// The result document: text holding JSON, or (from a service that sends it unwrapped) the
// object itself.
QJsonObject resultDocument(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    // Text that is not a JSON object, or a value that is not text at all, parses to an empty
    // object; that object has no "VerificationOuts" and so yields no findings.
    return QJsonDocument::fromJson(value.toString().toUtf8()).object();
}

std::optional<QString> errorText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // A numeric error such as 11199 becomes the text "11199", so it compares equal to
    // emptyFileError.
    if (value.isDouble())
        return QString::number(value.toInteger());
    return std::nullopt;
}

} // namespace

FileVerifyFindings fileVerifyFindings(const QJsonObject &flowResults, const QHash<QString, QString> &fileNames)
{
    FileVerifyFindings findings;
    // No flow results at all: the findings stay empty and lastError stays absent.
    if (flowResults.isEmpty())
        return findings;
    // Without a "FileVerify" entry, the first entry in the object's key order is used.
    const QJsonValue chosen =
        flowResults.contains(fileVerifyFlowName) ? flowResults.value(fileVerifyFlowName) : *flowResults.constBegin();
    const QJsonArray outs = resultDocument(chosen).value(u"VerificationOuts").toArray();
    for (const QJsonValue &element : outs) {
        const QJsonObject out = element.toObject();
        const QJsonValue result = out.value(u"Result");
        // Only a JSON true passes. A missing Result, false, or the text "true" all count as
        // failing entries.
        if (result.isBool() && result.toBool())
            continue;
        // Read through errorText(), so a FileId sent as a number or as text finds the same name.
        const QString fileId = errorText(out.value(u"FileId")).value_or(QString());
        // A file id missing from the upload's dictionary falls back to the id itself as its name.
        const QString name = fileNames.value(fileId, fileId);
        const QJsonValue error = out.value(u"Error");
        // A failing entry with a null Error counts as a language mismatch and sets lastError to an
        // empty, present text.
        if (error.isNull()) {
            findings.mismatchNames.append(name);
            findings.lastError = QString();
        } else if (error.isUndefined()) {
            // A failing entry with no Error key clears lastError back to absent. Since each
            // failing entry overwrites lastError, only the last one decides it: for example, an
            // "11199" entry followed by a null one leaves an empty text.
            findings.lastError.reset();
        } else {
            findings.lastError = errorText(error).value_or(QString());
            // Only the exact text "11199" adds the name to the empty files; any other error text
            // is left for lastError alone.
            if (findings.lastError == emptyFileError)
                findings.emptyFileNames.append(name);
        }
    }
    return findings;
}

QStringList regionList(const VLLanguage &language)
{
    return language.CultureCode.value_or(QString()).split(u'|', Qt::SkipEmptyParts);
}

QString converterParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source)
{
    QJsonArray list;
    // The loop is bounded by the task count, and files.value(i) gives an empty id when there are
    // fewer files than tasks.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        list.append(QJsonObject{{u"FileID"_s, files.value(i)},
                                {u"TaskID"_s, tasks.at(i)},
                                {u"PDF_Languages"_s, code(source)},
                                {u"PDF_OutputFormat"_s, 3},
                                {u"PDF_Profile"_s, 1},
                                {u"Account"_s, QString()},
                                {u"Password"_s, QString()}});
    return compact(list);
}

QString parserParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source)
{
    QJsonArray list;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        list.append(QJsonObject{{u"FileID"_s, files.value(i)},
                                {u"TaskID"_s, tasks.at(i)},
                                {u"SrcLang"_s, code(source)},
                                {u"IsIgnoreStyle"_s, true}});
    return compact(list);
}

QString restoreParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source,
                      const VLLanguage &target, qint64 restoreMode)
{
    QJsonArray list;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        list.append(QJsonObject{{u"FileID"_s, files.value(i)},
                                {u"TaskID"_s, tasks.at(i)},
                                {u"SrcLang"_s, code(source)},
                                {u"TgtLang"_s, code(target)},
                                {u"RestoreMode"_s, restoreMode},
                                {u"IsIgnoreStyle"_s, true}});
    return compact(list);
}

QString taskParams(const QStringList &files, const QStringList &tasks, const VLLanguage &target)
{
    // The region list is the same for every task, so it is built once outside the loop.
    const QJsonArray regions = QJsonArray::fromStringList(regionList(target));
    QJsonArray list;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        list.append(QJsonObject{{u"OriginalFile"_s, files.value(i)},
                                {u"SubProjectId"_s, u"1"_s},
                                {u"TaskId"_s, tasks.at(i)},
                                {u"TgtLangCode"_s, code(target)},
                                {u"TgtLangNo"_s, target.No},
                                {u"TgtRegion"_s, regions}});
    return compact(list);
}

QString usedMemoryIds(const QStringList &memoryList)
{
    // Only the first memory id is passed on: ["a","b"] gives ["a"], and an empty list gives [].
    return compact(memoryList.isEmpty() ? QJsonArray() : QJsonArray{memoryList.constFirst()});
}

QString projectName(const QDate &date, qint64 projectCount)
{
    // With a counter of 12 the name is the date's eight digits followed by "_12".
    return date.toString(u"yyyyMMdd") + u'_' + QString::number(projectCount);
}

QString flowProjectName(const QDate &date, qint64 projectCount)
{
    // No separator comes before "My_document", so the date digits run straight into it.
    return date.toString(u"yyyyMMdd") + u"My_document"_s + QString::number(projectCount);
}

QString projectNumber(qint64 projectCount)
{
    // Field width 4, base 10, padded with '0': 5 gives "0005", and 12345 stays "12345" because
    // arg() pads but does not cut.
    return QStringLiteral("%1").arg(projectCount, 4, 10, QLatin1Char('0'));
}

} // namespace VLTranslationFlows
