#pragma once

#include "api/records/VLReferenceRecords.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the translation workflow sends to and reads from its two server flows: the file check
// ("FileVerify") and the translation flow ("TranslateRestore" / "PDFTranslateRestore").
namespace VLTranslationFlows {

inline const QString fileVerifyFlowName = QStringLiteral("FileVerify");
inline const QString translateFlowName = QStringLiteral("TranslateRestore");
inline const QString pdfTranslateFlowName = QStringLiteral("PDFTranslateRestore");

// The error text the file check reports for an empty file.
inline const QString emptyFileError = QStringLiteral("11199");

// What one file-check result says, in the order of its entries.
struct FileVerifyFindings
{
    QStringList emptyFileNames;
    QStringList mismatchNames;
    // The error text of the last failing entry; absent when none had one.
    std::optional<QString> lastError;
};

// Reads the "VerificationOuts" of a flow result. A file id this run did not upload is named
// by the id itself. Unreadable text yields no findings.
FileVerifyFindings fileVerifyFindings(const QJsonObject &flowResults, const QHash<QString, QString> &fileNames);

// The language's CultureCode split at "|", empty parts dropped.
QStringList regionList(const VLLanguage &language);

// The per-task parameter lists, as compact JSON arrays (task i goes with file i; the caller
// makes sure there are at least as many files as tasks).
QString converterParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source);
QString parserParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source);
QString restoreParams(const QStringList &files, const QStringList &tasks, const VLLanguage &source,
                      const VLLanguage &target, qint64 restoreMode);
QString taskParams(const QStringList &files, const QStringList &tasks, const VLLanguage &target);
// ["<first id>"], or [] when there is no memory.
QString usedMemoryIds(const QStringList &memoryList);

// Names carry the calendar year: "yyyyMMdd_<count>" for the project, "yyyyMMddMy_document<count>"
// for the flow.
QString projectName(const QDate &date, qint64 projectCount);
QString flowProjectName(const QDate &date, qint64 projectCount);
// At least four digits: 5 gives "0005".
QString projectNumber(qint64 projectCount);

} // namespace VLTranslationFlows
