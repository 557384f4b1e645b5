/*
 * Parses "code->message" lines from a device into the Chinese table and answers lookups by code in
 * the interface language. loadData() empties the table, reads the device in pieces of at most
 * maxPieceLength bytes, logs each piece and stores only what parseLine() accepts.
 */
#include "VLErrorCodeTranslator.h"

#include "app/state/VLMainDataModel.h"
#include "app/util/VLLogging.h"

#include <QFile>

#include <limits>

namespace {

// White space as the C library's "C" locale counts it.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

VLErrorCodeTranslator *VLErrorCodeTranslator::sharedService()
{
    // The table is loaded inside the initializer, so the first caller already gets a filled table
    // and loading happens once.
    static VLErrorCodeTranslator service = [] {
        VLErrorCodeTranslator created;
        created.loadData();
        return created;
    }();
    return &service;
}

void VLErrorCodeTranslator::loadData(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dictionaryChinese = {};
        return;
    }
    loadData(file);
}

void VLErrorCodeTranslator::loadData(QIODevice &device)
{
    m_dictionaryChinese = {};
    // One byte more than maxPieceLength leaves room for readLine's terminating NUL. A longer line
    // arrives as several pieces, and each is parsed on its own.
    char buffer[maxPieceLength + 1];
    for (;;) {
        const qint64 length = device.readLine(buffer, sizeof buffer);
        if (length <= 0)
            break;
        const QByteArrayView piece(buffer, length);
        qCInfo(vlAppLog).noquote() << QString::fromUtf8(piece).chopped(piece.endsWith('\n') ? 1 : 0);
        if (const auto entry = parseLine(piece))
            m_dictionaryChinese.setObject(entry->second, entry->first);
    }
}

std::optional<QString> VLErrorCodeTranslator::errorMsgWithCode(qint64 code) const
{
    // Language 1 selects the Chinese table; any other value reads the English table, which
    // loadData() does not fill.
    const bool chinese = VLMainDataModel::shareModel()->systemLanguage() == 1;
    return (chinese ? m_dictionaryChinese : m_dictionaryEnglish).objectForInteger(code);
}

std::optional<std::pair<qint64, QString>> VLErrorCodeTranslator::parseLine(QByteArrayView piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    while (p < end && isSpace(*p))
        ++p;

    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !isDigit(*p))
        return std::nullopt;
    // Accumulated as a negative number, which reaches the one value more that a signed
    // 64-bit integer has below zero.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; p < end && isDigit(*p); ++p) {
        const int digit = *p - '0';
        // Refuses before value * 10 - digit would go below the lowest value. Example with digit 9:
        // the bound is -922337203685477579, so a value of -922337203685477580 is refused, since
        // the result would be one below the lowest.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 has no positive 64-bit form, so unsigned input that reaches the
        // lowest value fails, while "-9223372036854775808" passes.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }

    // The arrow must follow the digits directly: "12->x" matches, but "12 -> x" does not.
    if (end - p < 2 || p[0] != '-' || p[1] != '>')
        return std::nullopt;
    p += 2;
    while (p < end && isSpace(*p))
        ++p;
    const char *const messageStart = p;
    while (p < end && !isSpace(*p))
        ++p;
    if (p == messageStart)
        return std::nullopt;
    return std::make_pair(value, QString::fromUtf8(messageStart, p - messageStart));
}
