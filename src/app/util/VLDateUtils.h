#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace VLUtils {

// The server's date texts for display. A text without a zone is shown with its own digits, a
// text with a zone as the local time of that instant; a text dated before
// 1900-01-01T00:00:00 (by its own digits) shows as "".

// 19 characters "yyyy-MM-dd'T'HH:mm:ss" or 25 "yyyy-MM-dd'T'HH:mm:ssZ" (zone "+08:00"): the
// date alone, "2018-05-04". Any other length, or absent, gives "".
QString changeNSStringFromYearToSecondWithStr(const std::optional<QString> &text);
// "yyyy-MM-dd'T'HH:mm:ss.SSSZ" with one to seven fraction digits, the zone optional (a text
// without one shows its own digits): date, four blanks, time: "2018-05-04    13:07:09".
QString changeNSStringFromYearToMillisecondWithStr(const std::optional<QString> &text);

// The common conversion: read the text with one of the three server formats above (any other
// format reads nothing), write it as "yyyy-MM-dd HH:mm:ss +0000" in display time, cut out
// [location, location + length) and widen each blank in it to four.
QString changeNSStringWithStr(const QString &text, const QString &dateFormat, qsizetype location, qsizetype length);

// The instant moved forward by the local time zone's offset from UTC at that instant (back for
// negative offsets), in UTC.
QDateTime getNowDateFromDate(const QDateTime &date);
// The date written in the local time zone with a Qt date format; "" for an invalid date.
QString changeNSDateWithDate(const QDateTime &date, const QString &dateFormat);

} // namespace VLUtils
