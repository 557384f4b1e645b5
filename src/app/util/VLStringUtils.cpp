/*
 * String helpers of the client: file suffix and MIME checks, turning server search text with
 * "<em>" marks into plain text plus hit ranges, domain titles, and localized labels for project
 * and task status codes. Each text status code goes through statusCodeFromText to its numeric
 * overload, so "404" and 404 map alike. Labels come from the global localization service and
 * domain names from the shared main data model; both are used without a null check, so they must
 * exist before any function that reads them is called.
 */
#include "VLStringUtils.h"

#include "api/records/VLReferenceRecords.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLPalette.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace VLUtils {

namespace {

bool endsWithAny(const QString &name, const QStringList &suffixes)
{
    for (const QString &suffix : suffixes) {
        // The comparison is case-sensitive, so "A.PDF" matches neither list.
        if (name.endsWith(suffix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

VLLocalizationService *global()
{
    return VLLocalizationService::globalLocalizationService();
}

const QLatin1StringView openMark("<em>");
const QLatin1StringView closeMark("</em>");

} // namespace

const QStringList &SupportDocSuffixArray()
{
    static const QStringList suffixes{QStringLiteral(".docx"), QStringLiteral(".xlsx"), QStringLiteral(".pptx"),
                                      QStringLiteral(".odt"),  QStringLiteral(".xml"),  QStringLiteral(".html"),
                                      QStringLiteral(".htm"),  QStringLiteral(".txt")};
    return suffixes;
}

const QStringList &SupportPDFSuffixArray()
{
    static const QStringList suffixes{QStringLiteral(".pdf"),  QStringLiteral(".caj"),  QStringLiteral(".png"),
                                      QStringLiteral(".bmp"),  QStringLiteral(".jp2"),  QStringLiteral(".jpg"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".jfif"), QStringLiteral(".tif"),
                                      QStringLiteral(".tiff"), QStringLiteral(".gif"),  QStringLiteral(".doc"),
                                      QStringLiteral(".xls"),  QStringLiteral(".ppt")};
    return suffixes;
}

QStringList allSupportFileSuffix()
{
    // Document suffixes first, then the PDF ones; the two lists share no entry, so nothing
    // repeats.
    return SupportDocSuffixArray() + SupportPDFSuffixArray();
}

bool judgeDocFileSuffix(const QString &name)
{
    return endsWithAny(name, SupportDocSuffixArray());
}

bool judgePDFFileSuffix(const QString &name)
{
    return endsWithAny(name, SupportPDFSuffixArray());
}

QString getFileNameAndSuffix(const QString &path)
{
    // Without a '/', lastIndexOf gives -1, so mid starts at 0 and the whole path comes back.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

std::optional<QString> getMIMETypeWithCAPIAtFilePath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    // Only the extension is read, never the content, so a renamed file reports the type of its new
    // extension.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

VLHighlightedText highlightedFormatStringWithString(const QString &text)
{
    VLHighlightedText result;
    result.text.reserve(text.size());
    // hitStart is where the open hit began in the output text, or -1 outside a hit. For
    // "a<em>bc</em>d" the text becomes "abcd" with one hit at 1, length 2.
    qsizetype hitStart = -1;
    qsizetype position = 0;
    while (position < text.size()) {
        const QStringView rest = QStringView(text).mid(position);
        if (rest.startsWith(openMark)) {
            // A second "<em>" inside a hit keeps the first start, so the hit runs from the outer
            // mark.
            if (hitStart < 0)
                hitStart = result.text.size();
            position += openMark.size();
        } else if (rest.startsWith(closeMark)) {
            // An empty pair such as "<em></em>" records nothing, and a "</em>" with no open hit is
            // only dropped.
            if (hitStart >= 0 && result.text.size() > hitStart)
                result.hits.append({hitStart, result.text.size() - hitStart});
            hitStart = -1;
            position += closeMark.size();
        } else {
            result.text.append(text.at(position));
            ++position;
        }
    }
    return result;
}

QString VLHighlightedText::toHtml() const
{
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    qsizetype position = 0;
    // Hits arrive in increasing, non-overlapping order as the parser appends them, so each gap is
    // the text from the end of the last hit to the start of this one.
    for (const Range &hit : hits) {
        // Each piece is escaped on its own, so a "<" in the server text shows literally and cannot
        // open a tag.
        html += text.mid(position, hit.location - position).toHtmlEscaped();
        // The palette's red, which reads 4.5:1 on the white cells; pure red does not.
        html += QStringLiteral("<span style=\"color: %1\">").arg(VLPalette::errorText().name())
            + text.mid(hit.location, hit.length).toHtmlEscaped() + QStringLiteral("</span>");
        position = hit.location + hit.length;
    }
    html += text.mid(position).toHtmlEscaped() + QStringLiteral("</span>");
    return html;
}

QList<QTextLayout::FormatRange> VLHighlightedText::formatRanges() const
{
    QTextCharFormat red;
    // Plain red here, not the palette colour that toHtml uses.
    red.setForeground(QColor(Qt::red));
    QList<QTextLayout::FormatRange> ranges;
    for (const Range &hit : hits)
        ranges.append({int(hit.location), int(hit.length), red});
    return ranges;
}

QString titleForFirstDomain(const VLDomain *first, const VLDomain *second)
{
    if (!first)
        return global()->localizedStringForKey(QStringLiteral("Other"));
    const VLMainDataModel *model = VLMainDataModel::shareModel();
    // A domain without a name gives an empty part, so only a second name shows as " > " followed
    // by that name.
    QString title = model->getNationalBoxName(*first).value_or(QString());
    if (second)
        title += QStringLiteral(" > ") + model->getNationalBoxName(*second).value_or(QString());
    return title;
}

QString titleForDomainCode(qint64 code)
{
    std::optional<VLDomain> first;
    std::optional<VLDomain> second;
    // The model fills whichever of first and second it finds; an unfilled first gives the "Other"
    // title.
    VLMainDataModel::shareModel()->getFirstAndSecondDomainWithCode(code, &first, &second);
    return titleForFirstDomain(first ? &*first : nullptr, second ? &*second : nullptr);
}

qint64 statusCodeFromText(const QString &code)
{
    // Leading blanks, an optional sign, then digits; anything after them is ignored, so "404 Not
    // Found" reads 404.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(code);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (ok)
        return value;
    // Digits that overflow qint64 saturate by sign instead of reading 0, so twenty nines give the
    // maximum and a minus in front gives the minimum.
    return match.captured(1).startsWith(u'-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

QString getStateWithProjectCode(qint64 code)
{
    // Codes from 900 up and from 400 to 499 count as finished; every other, including 0 for an
    // unreadable text, as translating.
    if (code >= 900 || (code >= 400 && code <= 499))
        return global()->localizedStringForKey(QStringLiteral("ProjectStateFinished"));
    return global()->localizedStringForKey(QStringLiteral("ProjectStateTranslating"));
}

QString getStateWithProjectCode(const QString &code)
{
    return getStateWithProjectCode(statusCodeFromText(code));
}

QString getStateWithTaskCode(qint64 code)
{
    switch (getShowStatusWithTaskCode(code)) {
    case 0: return global()->localizedStringForKey(QStringLiteral("TaskStateFinished"));
    case -1002: return global()->localizedStringForKey(QStringLiteral("TaskStateFalse"));
    default: return global()->localizedStringForKey(QStringLiteral("TaskStateTranslating"));
    }
}

QString getStateWithTaskCode(const QString &code)
{
    return getStateWithTaskCode(statusCodeFromText(code));
}

int getShowStatusWithTaskCode(qint64 code)
{
    // 330 is finished for tasks but not for projects, and 400 to 499 is failure here while a
    // project shows it as finished.
    if (code >= 900 || code == 330)
        return 0;
    if (code >= 400 && code <= 499)
        return -1002;
    return -1001;
}

int getShowStatusWithTaskCode(const QString &code)
{
    return getShowStatusWithTaskCode(statusCodeFromText(code));
}

QString judgeStringIsNil(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

bool isBlank(const std::optional<QString> &text)
{
    if (!text)
        return true;
    // \A and \z anchor the whole text, and Unicode properties let \s also match non-ASCII white
    // space such as the no-break space.
    static const QRegularExpression blank(QStringLiteral("\\A\\s+\\z"), QRegularExpression::UseUnicodePropertiesOption);
    return blank.match(*text).hasMatch();
}

} // namespace VLUtils
