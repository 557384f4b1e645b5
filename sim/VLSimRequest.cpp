/*
 * Reads a routed request's headers and turns an URL query into a JSON object of text fields.
 * Splitting, '+' handling and percent-decoding follow form encoding, and each key keeps its first
 * value.
 */
#include "VLSimRequest.h"

namespace {

QString formDecode(QByteArrayView part)
{
    // '+' becomes a blank before percent-decoding, so an encoded plus survives: "a+b%2B" decodes
    // to "a b+".
    QByteArray bytes = part.toByteArray();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

QByteArray VLSimRequest::header(QByteArrayView name) const
{
    // The first header whose name matches, ignoring case, wins; an absent header gives an empty
    // array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject VLSimRequest::decodeForm(QByteArrayView query)
{
    QJsonObject fields;
    qsizetype start = 0;
    // The loop runs while start <= size so that the last pair, which has no '&' after it, is still
    // read.
    while (start <= query.size()) {
        qsizetype end = query.indexOf('&', start);
        if (end < 0)
            end = query.size();
        const QByteArrayView pair = query.sliced(start, end - start);
        // Empty pairs from "a=1&&b=2" or a trailing '&' are skipped; a pair without '=' gives the
        // key an empty value.
        if (!pair.isEmpty()) {
            const qsizetype eq = pair.indexOf('=');
            const QString key = formDecode(eq < 0 ? pair : pair.first(eq));
            const QString value = eq < 0 ? QString() : formDecode(pair.sliced(eq + 1));
            // With "x=1&x=2", x stays "1".
            if (!fields.contains(key))
                fields.insert(key, value);
        }
        start = end + 1;
    }
    return fields;
}
