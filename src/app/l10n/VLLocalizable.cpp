/*
 * Resolves a localizable object's texts and images through its class table, then the global table,
 * with the key itself as the last text fallback.
 */
#include "VLLocalizable.h"

#include "api/records/VLReferenceRecords.h"

VLLocalizationService *VLLocalizable::localizationService() const
{
    return VLLocalizationService::serviceForResourceName(resourceNameForClass(localizationClassName()));
}

QString VLLocalizable::localizedStringForKey(const QString &key) const
{
    QString text = localizationService()->localizedStringForKey(key);
    // An empty answer means the key is missing or the class table failed to load, so the global
    // table is asked next.
    if (text.isEmpty())
        text = globalLocalizationService()->localizedStringForKey(key);
    return text.isEmpty() ? key : text;
}

QIcon VLLocalizable::localizedImageForKey(const QString &key) const
{
    const QIcon image = localizationService()->localizedImageForKey(key);
    // Images have no key fallback: a key found in neither table yields a null icon.
    return image.isNull() ? globalLocalizationService()->localizedImageForKey(key) : image;
}

QString VLLocalizable::languageLocalizedNameForLanguage(const VLLanguage &language)
{
    if (!language.ENName)
        return QString();
    return globalLocalizationService()->localizedStringForKey(*language.ENName);
}
