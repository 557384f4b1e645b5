#pragma once

#include <QString>

#include <optional>

namespace VLUtils {

// The UTF-8 bytes of the text as standard base64, without line breaks.
QString encodeToBase64String(const QString &text);
// Base64 text back to UTF-8 text; absent when it is not base64 or not UTF-8.
std::optional<QString> decodeFromBase64String(const QString &base64);

} // namespace VLUtils
