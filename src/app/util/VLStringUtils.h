#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <optional>

class VLDomain;

namespace VLUtils {

// Suffixes of the documents the client accepts, compared case-sensitively.
const QStringList &SupportDocSuffixArray();
// Suffixes that go the PDF route.
const QStringList &SupportPDFSuffixArray();
QStringList allSupportFileSuffix();
bool judgeDocFileSuffix(const QString &name);
bool judgePDFFileSuffix(const QString &name);

// The part after the last '/': "" for a path ending in '/', the whole text without one.
QString getFileNameAndSuffix(const QString &path);
// The MIME type of an existing file's extension ("application/octet-stream" when unknown);
// absent when the file does not exist.
std::optional<QString> getMIMETypeWithCAPIAtFilePath(const QString &path);

// A search result whose hits the server marked with "<em>" and "</em>": the text without the
// marks, and where the hits lie in it.
struct VLHighlightedText
{
    struct Range
    {
        qsizetype location = 0;
        qsizetype length = 0;
        friend bool operator==(const Range &, const Range &) = default;
    };

    QString text;
    QList<Range> hits;

    // Rich text for a label: the server's text escaped, the hits red.
    QString toHtml() const;
    // The red of the hits, for a QTextLayout or an item delegate.
    QList<QTextLayout::FormatRange> formatRanges() const;
};

// Every mark is removed. A hit runs from an "<em>" to the next "</em>"; a mark that pairs
// with nothing (a stray "</em>", an "<em>" inside a hit, an "<em>" never closed) colours
// nothing.
VLHighlightedText highlightedFormatStringWithString(const QString &text);
inline VLHighlightedText toHighlightedFormatString(const QString &text)
{
    return highlightedFormatStringWithString(text);
}

// The global "Other" without a first domain; else its name, and " > " and the second's name
// when there is one.
QString titleForFirstDomain(const VLDomain *first, const VLDomain *second);
QString titleForDomainCode(qint64 code);

// A status code given as a number, or as a numeric text read as its integer value (leading
// blanks and a sign allowed, reading stops at the first other character, no digits is 0).
qint64 statusCodeFromText(const QString &code);
QString getStateWithProjectCode(qint64 code);
QString getStateWithProjectCode(const QString &code);
QString getStateWithTaskCode(qint64 code);
QString getStateWithTaskCode(const QString &code);
// 0 finished, -1002 failed, -1001 translating.
int getShowStatusWithTaskCode(qint64 code);
int getShowStatusWithTaskCode(const QString &code);

QString judgeStringIsNil(const std::optional<QString> &text);
// One or more white-space characters and nothing else; "" is not blank, a missing text is.
bool isBlank(const std::optional<QString> &text);

} // namespace VLUtils
