#pragma once

#include <QStringList>

// The user's preferred languages, most preferred first, as language tags ("en-US", "de").
// Read from the locale variables: LANGUAGE (a ':'-separated list; ignored under the C locale,
// as the C library does) first, then the locale that decides messages (LC_ALL, else
// LC_MESSAGES, else LANG). Chinese locales are reported as
// "zh-Hans" (zh_CN, zh_SG, plain zh, zh_Hans…) or "zh-Hant" (zh_TW, zh_HK, zh_MO, zh_Hant…),
// so that the interface-language rule recognises them. "C" and "POSIX" name no language.
namespace VLPreferredLanguages {

QStringList appleLanguages();

QStringList fromLocaleVariables(const QString &language, const QString &lcAll, const QString &lcMessages,
                                const QString &lang);

// One locale name ("zh_CN.UTF-8", "pt_BR@euro", "zh-Hant-TW") as a tag; "" for none.
QString tagForLocaleName(const QString &name);

} // namespace VLPreferredLanguages
