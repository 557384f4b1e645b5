#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

// The icon of a file by its extension, from the table "FileIconComparison" (extension, case
// kept, to image name). Anything without an entry gets the image "File".
class VLFileIconService
{
public:
    static VLFileIconService *sharedService();
    // Reads ":/images/<resourceName>.json"; a missing or broken table is empty.
    explicit VLFileIconService(const QString &resourceName);

    static QString defaultIconName() { return QStringLiteral("File"); }

    // What a name is looked up by: the text after its last dot, case kept; a name without a
    // dot whole.
    static QString lookupKeyForFileName(const QString &fileName);
    QString iconNameForFileName(const QString &fileName) const;
    QIcon iconWithFileName(const QString &fileName) const;

    const QHash<QString, QString> &fileIconDictionary() const { return m_fileIconDictionary; }

private:
    QHash<QString, QString> m_fileIconDictionary;
};
