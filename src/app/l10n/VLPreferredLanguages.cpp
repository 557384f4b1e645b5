/*
 * Turns POSIX locale names into language tags and orders the environment's preferred languages,
 * keeping one entry per tag.
 */
#include "VLPreferredLanguages.h"

#include <QtGlobal>

namespace VLPreferredLanguages {

QString tagForLocaleName(const QString &name)
{
    QString locale = name.trimmed();
    // Drop the code set and the modifier: "zh_CN.UTF-8@pinyin" -> "zh_CN".
    locale.truncate(std::min(locale.indexOf(u'.') < 0 ? locale.size() : locale.indexOf(u'.'),
                             locale.indexOf(u'@') < 0 ? locale.size() : locale.indexOf(u'@')));
    locale.replace(u'_', u'-');
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return QString();

    const QStringList parts = locale.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    const QString languageCode = parts.first().toLower();
    // Any later part naming the Traditional script or the TW, HK or MO region gives zh-Hant.
    // Everything else, including "zh" alone, gives zh-Hans and drops the region: "zh_SG" becomes
    // "zh-Hans".
    if (languageCode == u"zh") {
        for (const QString &part : parts.mid(1)) {
            const QString upper = part.toUpper();
            if (upper == u"HANT" || upper == u"TW" || upper == u"HK" || upper == u"MO")
                return QStringLiteral("zh-Hant");
        }
        return QStringLiteral("zh-Hans");
    }
    QString tag = languageCode;
    for (const QString &part : parts.mid(1)) {
        tag += u'-';
        // Four-letter parts are taken as scripts and title-cased, the others upper-cased:
        // "sr_latn_rs" becomes "sr-Latn-RS".
        if (part.size() == 4)
            tag += part.left(1).toUpper() + part.mid(1).toLower(); // script
        else
            tag += part.toUpper(); // region
    }
    return tag;
}

QStringList fromLocaleVariables(const QString &language, const QString &lcAll, const QString &lcMessages,
                                const QString &lang)
{
    QString messagesLocale = lcAll;
    if (messagesLocale.isEmpty())
        messagesLocale = lcMessages;
    if (messagesLocale.isEmpty())
        messagesLocale = lang;

    QStringList names;
    // As in the C library, the LANGUAGE list counts only when the locale is not "C".
    if (!language.isEmpty() && !tagForLocaleName(messagesLocale).isEmpty())
        names = language.split(u':', Qt::SkipEmptyParts);
    // The messages locale always comes last, after the LANGUAGE entries; e.g. LANGUAGE "de:fr"
    // with LANG "en_US.UTF-8" gives ["de", "fr", "en-US"], and LANG "C" gives an empty list.
    names.append(messagesLocale);

    QStringList tags;
    for (const QString &name : std::as_const(names)) {
        const QString tag = tagForLocaleName(name);
        // Names mapping to the same tag keep only the first, so LANGUAGE "zh_CN" with LANG "zh_SG"
        // yields one "zh-Hans"; names giving no tag are skipped.
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    return tags;
}

QStringList appleLanguages()
{
    return fromLocaleVariables(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                               qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

} // namespace VLPreferredLanguages
