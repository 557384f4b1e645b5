/*
 * Converts text to and from base64 over its UTF-8 bytes, so a decoded value is the original text
 * and not a Latin-1 reading of it.
 */
#include "VLBase64.h"

#include <QByteArray>
#include <QStringDecoder>

namespace VLUtils {

QString encodeToBase64String(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> decodeFromBase64String(const QString &base64)
{
    const QByteArray latin1 = base64.toLatin1();
    // A character outside Latin-1 would come back altered from toLatin1, so such input is refused
    // instead of being decoded from the wrong bytes.
    if (QString::fromLatin1(latin1) != base64)
        return std::nullopt;
    const auto bytes = QByteArray::fromBase64Encoding(latin1, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    // hasError then catches invalid or cut-off UTF-8, which would otherwise come back as
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace VLUtils
