/*
 * Implements the text tables: a process-wide registry hands out one service per resource name.
 * Each service reads its JSON resource lazily under its own mutex and answers texts and image
 * names for the current interface language.
 */
#include "VLLocalizationService.h"

#include "app/state/VLMainDataModel.h"
#include "app/util/VLImageUtils.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

VLLocalizationService::VLLocalizationService(QString resourceName) : m_resourceName(std::move(resourceName)) {}

VLLocalizationService *VLLocalizationService::globalLocalizationService()
{
    static VLLocalizationService service(QStringLiteral("Localization"));
    return &service;
}

VLLocalizationService *VLLocalizationService::serviceForResourceName(const QString &resourceName)
{
    // "Localization" goes to the global static, so both entry points share one instance and one
    // cache.
    if (resourceName == u"Localization")
        return globalLocalizationService();
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<VLLocalizationService>> services;
    const QMutexLocker locker(&mutex);
    // Values are shared_ptr so the returned address stays valid when the hash grows and rehashes;
    // entries are never removed.
    auto &service = services[resourceName];
    if (!service)
        service = std::make_shared<VLLocalizationService>(resourceName);
    return service.get();
}

QString VLLocalizationService::resourcePath(const QString &resourceName)
{
    return QStringLiteral(":/l10n/") + resourceName + QStringLiteral(".json");
}

bool VLLocalizationService::ensureLoaded() const
{
    // Called with m_mutex held.
    if (m_loaded)
        return true;
    QFile file(resourcePath(m_resourceName));
    // Failures return before m_loaded is set, so the next lookup tries the file again.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    m_root = document.object();
    m_strings = m_root.value(u"localizedStrings").toObject();
    m_images = m_root.value(u"localizedImages").toObject();
    m_loaded = true;
    return true;
}

QJsonObject VLLocalizationService::localizationDictionary() const
{
    const QMutexLocker locker(&m_mutex);
    ensureLoaded();
    return m_root;
}

QJsonObject VLLocalizationService::stringLocalizationDictionary() const
{
    const QMutexLocker locker(&m_mutex);
    ensureLoaded();
    return m_strings;
}

QJsonObject VLLocalizationService::imageLocalizationDictionary() const
{
    const QMutexLocker locker(&m_mutex);
    ensureLoaded();
    return m_images;
}

QString VLLocalizationService::contentForKey(const QString &key, qint32 type) const
{
    QJsonArray values;
    {
        const QMutexLocker locker(&m_mutex);
        if (!ensureLoaded())
            return QString();
        // Only the array copy happens under the lock. A missing key or non-array value gives an
        // empty array, hence "" below.
        values = (type == Images ? m_images : m_strings).value(key).toArray();
    }
    if (values.isEmpty())
        return QString();
    // A one-element array serves every language. Otherwise index 1 is used under Simplified
    // Chinese and index 0 for any other language, e.g. ["Open", …] gives "Open" in English.
    if (values.size() == 1)
        return values.at(0).toString();
    // Read at every lookup, so a switch of the interface language applies to the next text.
    const qint64 language = VLMainDataModel::shareModel()->systemLanguage();
    return values.at(language == VLLanguagePresentation::SimplifiedChinese ? 1 : 0).toString();
}

QIcon VLLocalizationService::localizedImageForKey(const QString &key) const
{
    const QString name = contentForKey(key, Images);
    // An empty name short-circuits to a null icon without asking for an image.
    return name.isEmpty() ? QIcon() : VLUtils::imageNamed(name);
}
