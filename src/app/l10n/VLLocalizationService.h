#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QMutex>
#include <QString>

// One text table of the application: ":/l10n/<resourceName>.json", holding
// {"localizedStrings": {key: [text]}, "localizedImages": {key: [image name]}}, where each array
// holds one value for every language, or the English value then the Simplified Chinese one.
//
// The file is read on the first lookup and kept; a missing or unreadable file answers "" and is
// tried again on the next lookup. Lookups may come from any thread.
class VLLocalizationService
{
public:
    enum ContentType : qint32 { Strings = 0, Images = 1 };

    // Nothing is read yet.
    explicit VLLocalizationService(QString resourceName);

    // The table "Localization", shared by the whole client.
    static VLLocalizationService *globalLocalizationService();
    // The shared service of one resource name, made on first use and kept for the process.
    static VLLocalizationService *serviceForResourceName(const QString &resourceName);

    QString resourceName() const { return m_resourceName; }
    QJsonObject localizationDictionary() const;
    QJsonObject stringLocalizationDictionary() const;
    QJsonObject imageLocalizationDictionary() const;

    // type 1 looks in the images, anything else in the texts. "" when the key has no value.
    QString contentForKey(const QString &key, qint32 type) const;
    QString localizedStringForKey(const QString &key) const { return contentForKey(key, Strings); }
    // Null when the key has no image name or the name names no image.
    QIcon localizedImageForKey(const QString &key) const;

    // Where the tables live; the class tables are "<Class>_Localization".
    static QString resourcePath(const QString &resourceName);

private:
    bool ensureLoaded() const;

    const QString m_resourceName;
    mutable QMutex m_mutex;
    mutable bool m_loaded = false;
    mutable QJsonObject m_root;
    mutable QJsonObject m_strings;
    mutable QJsonObject m_images;
};
