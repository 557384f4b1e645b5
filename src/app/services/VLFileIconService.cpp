/*
 * Maps a file name to an icon through a table read once from a JSON resource and keyed by the text
 * after the last dot. Non-string values are skipped, and an unknown key or an image that will not
 * load falls back to "File".
 */
#include "VLFileIconService.h"

#include "app/util/VLImageUtils.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

VLFileIconService *VLFileIconService::sharedService()
{
    static VLFileIconService service(QStringLiteral("FileIconComparison"));
    return &service;
}

VLFileIconService::VLFileIconService(const QString &resourceName)
{
    QFile file(QStringLiteral(":/images/") + resourceName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value().isString())
            m_fileIconDictionary.insert(it.key(), it.value().toString());
    }
}

QString VLFileIconService::lookupKeyForFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Example: "a.tar.gz" gives "gz", "README" gives itself, and "name." gives an empty key.
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

QString VLFileIconService::iconNameForFileName(const QString &fileName) const
{
    const QString name = m_fileIconDictionary.value(lookupKeyForFileName(fileName));
    return name.isEmpty() ? defaultIconName() : name;
}

QIcon VLFileIconService::iconWithFileName(const QString &fileName) const
{
    const QIcon icon = VLUtils::imageNamed(iconNameForFileName(fileName));
    // A table entry whose image cannot be loaded also falls back to the default image.
    return icon.isNull() ? VLUtils::imageNamed(defaultIconName()) : icon;
}
