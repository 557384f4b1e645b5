#pragma once

#include "VLLocalizationService.h"

class VLLanguage;

// The text and image lookups of every window, window controller, view controller and view:
// the class's own table "<Class>_Localization" first, then the global table, and for texts
// finally the key itself.
//
// A class names its table with VL_LOCALIZED(Class) in its declaration. Every class that
// derives from a localizable class declares it again, so that it reads its own table and not
// its base's (the name is explicit; metaObject() would give the base's name for a class
// without Q_OBJECT).
//
// Write a lookup with a literal key in one form, localizedStringForKey(QStringLiteral(…)) or
// localizedImageForKey(QStringLiteral(…)) with the key in double quotes, on any object or
// service: the key-coverage test finds the calls by that form and checks that each key has an
// English and a Chinese value in the table named after the source file (one class per file,
// VLFoo.cpp -> VLFoo_Localization.json) or in the global table.
class VLLocalizable
{
public:
    virtual ~VLLocalizable() = default;

    virtual QString localizationClassName() const = 0;

    VLLocalizationService *localizationService() const;
    QString localizedStringForKey(const QString &key) const;
    QIcon localizedImageForKey(const QString &key) const;

    static VLLocalizationService *globalLocalizationService()
    {
        return VLLocalizationService::globalLocalizationService();
    }
    // The global text whose key is the language's ENName; "" when there is none.
    static QString languageLocalizedNameForLanguage(const VLLanguage &language);

    static QString resourceNameForClass(const QString &className)
    {
        return className + QStringLiteral("_Localization");
    }
};

#define VL_LOCALIZED(Class)                        \
public:                                            \
    static QString staticLocalizationClassName()   \
    {                                              \
        return QStringLiteral(#Class);             \
    }                                              \
    QString localizationClassName() const override \
    {                                              \
        return staticLocalizationClassName();      \
    }                                              \
                                                   \
private:
