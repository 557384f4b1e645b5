#include "VLDateUtils.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace VLUtils {

namespace {

struct ServerDate
{
    QDate date;
    QTime time;
    std::optional<int> offsetSeconds; // absent: no zone in the text
};

std::optional<ServerDate> readServerDate(const QString &text, const QString &dateFormat)
{
    bool withZone = false;
    bool withMilliseconds = false;
    if (dateFormat == u"yyyy-MM-dd'T'HH:mm:ss") {
    } else if (dateFormat == u"yyyy-MM-dd'T'HH:mm:ssZ") {
        withZone = true;
    } else if (dateFormat == u"yyyy-MM-dd'T'HH:mm:ss.SSSZ") {
        withZone = true;
        withMilliseconds = true;
    } else {
        return std::nullopt;
    }

    // The server writes one to seven fraction digits, and leaves the zone out of some dates: the
    // form with milliseconds takes them all.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,7}))?(Z|[+-]\\d{2}:?\\d{2})?\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (withMilliseconds) {
        if (!match.hasCaptured(7))
            return std::nullopt;
        withZone = match.hasCaptured(8);
    } else if (match.hasCaptured(7) || match.hasCaptured(8) != withZone)
        return std::nullopt;

    ServerDate result;
    result.date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The first three fraction digits are the milliseconds (".5" is 500).
    const int milliseconds = match.hasCaptured(7) ? (match.captured(7) + QStringLiteral("00")).left(3).toInt() : 0;
    result.time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
    if (!result.date.isValid() || !result.time.isValid())
        return std::nullopt;
    if (withZone) {
        const QString zone = match.captured(8);
        if (zone == u"Z") {
            result.offsetSeconds = 0;
        } else {
            const QString digits = QString(zone.mid(1)).remove(u':');
            const int hours = digits.left(2).toInt();
            const int minutes = digits.mid(2).toInt();
            if (hours > 23 || minutes > 59)
                return std::nullopt;
            result.offsetSeconds = (zone.startsWith(u'-') ? -1 : 1) * (hours * 3600 + minutes * 60);
        }
    }
    return result;
}

} // namespace

QString changeNSStringWithStr(const QString &text, const QString &dateFormat, qsizetype location, qsizetype length)
{
    const std::optional<ServerDate> read = readServerDate(text, dateFormat);
    if (!read)
        return QString();
    // The floor compares the text's own digits, also where a zone makes its instant earlier.
    if (QDateTime(read->date, read->time, Qt::UTC) < QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC))
        return QString();

    QDateTime shown;
    if (read->offsetSeconds) {
        const QDateTime instant(read->date, read->time, Qt::OffsetFromUTC, *read->offsetSeconds);
        shown = getNowDateFromDate(instant);
    } else {
        // Read in local time and moved by the local offset, as UTC this gives the text's own
        // digits back; taken directly it also survives the hour a clock change skips.
        shown = QDateTime(read->date, read->time, Qt::UTC);
    }
    if (!shown.isValid())
        return QString();
    const QString written =
        QLocale::c().toString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    return written.mid(location, length).replace(u' ', QStringLiteral("    "));
}

QString changeNSStringFromYearToSecondWithStr(const std::optional<QString> &text)
{
    if (!text)
        return QString();
    if (text->size() == 19)
        return changeNSStringWithStr(*text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), 0, 10);
    if (text->size() == 25)
        return changeNSStringWithStr(*text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ssZ"), 0, 10);
    return QString();
}

QString changeNSStringFromYearToMillisecondWithStr(const std::optional<QString> &text)
{
    if (!text)
        return QString();
    return changeNSStringWithStr(*text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"), 0, 19);
}

QDateTime getNowDateFromDate(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    const QDateTime utc = date.toUTC();
    return utc.addSecs(utc.toLocalTime().offsetFromUtc());
}

QString changeNSDateWithDate(const QDateTime &date, const QString &dateFormat)
{
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date.toLocalTime(), dateFormat);
}

} // namespace VLUtils
