#pragma once

#include "api/http/JSONRecord.h"

#include <QList>
#include <QVariant>

// How languages are shown: the interface language and the language icons belong to the
// application layer, which installs its own; the API layer only asks.
class VLLanguagePresentation
{
public:
    enum SystemLanguage : qint64 { SimplifiedChinese = 1, English = 2 };

    virtual ~VLLanguagePresentation() = default;
    // 1 Simplified Chinese, 2 English.
    virtual qint64 systemLanguage() const = 0;
    // The image named after the language code (a QIcon or QPixmap in the application), or a
    // null QVariant when there is none.
    virtual QVariant iconForCode(const QString &code) const = 0;

    // Not owned; null goes back to the default (English interface, no icons).
    static void install(const VLLanguagePresentation *presentation);
    static const VLLanguagePresentation &current();
};

// One language of the service.
class VLLanguage : public JSONRecord
{
    VL_RECORD(VLLanguage)
public:
    qint64 Id = 0;
    std::optional<QString> Code;
    std::optional<QString> CultureCode;
    std::optional<QString> Name;
    std::optional<QString> NativeName;
    std::optional<QString> ENName;
    qint32 No = 0;
    qint32 Sort = 0;
    qint32 IsShow = 0;
    qint32 IsDefault = 0;
    std::optional<QString> Passport;

    // Same object, or another language with the same Code (case-sensitive); a language
    // without Code equals nothing but itself.
    bool isEqual(const JSONRecord &other) const;
    friend bool operator==(const VLLanguage &a, const VLLanguage &b) { return a.isEqual(b); }

    // Name in the Chinese interface, ENName otherwise; "" when that one is unset.
    QString localName() const;
    QVariant icon() const;

    static const VLLanguage &nullLanguage();
};

// One subject domain. Codes have 15 digits; the parent and child rules work on them.
class VLDomain : public JSONRecord
{
    VL_RECORD(VLDomain)
public:
    // JSON text: {"Name":{"en":…,"zs":…}}.
    std::optional<QString> Domain;
    qint64 Code = 0;
    std::optional<QString> Id;
    qint32 LV = 0;

    // The second-level domains of a first-level one, filled by the domain choosers. Not a
    // JSON field: never written, never read.
    QList<VLDomain> subDomainList;

    // Same object, or another domain with the same Code.
    bool isEqual(const JSONRecord &other) const;
    friend bool operator==(const VLDomain &a, const VLDomain &b) { return a.isEqual(b); }
};

class VLContentType : public JSONRecord
{
    VL_RECORD(VLContentType)
public:
    std::optional<QString> Id;
    std::optional<QString> ContentType;
};

// One entry of the application dictionary.
class VLSysAppDictionary : public JSONRecord
{
    VL_RECORD(VLSysAppDictionary)
public:
    std::optional<QString> Id;
    std::optional<QString> AppId;
    std::optional<QString> DicKey;
    std::optional<QString> DicValue;
    qint32 Type = 0;
    qint32 State = 0;
};
