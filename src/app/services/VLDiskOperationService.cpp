#include "VLDiskOperationService.h"

#include "VLDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qsizetype maxComponentBytes = 255;

bool isUnsafeCharacter(QChar c)
{
    return c == u'/' || c.category() == QChar::Other_Control;
}

// The longest prefix of `text` that fits `bytes` UTF-8 bytes, never splitting a character.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const qsizetype size = text.mid(i, length).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        i += length;
    }
    return text.left(i);
}

QString stripEnds(QString name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == u'.')
        ++start;
    qsizetype end = name.size();
    while (end > start && (name.at(end - 1) == u'.' || name.at(end - 1).isSpace()))
        --end;
    return name.mid(start, end - start);
}

std::optional<QString> writeReplacing(const QString &directory, const QString &fileName, const QByteArray &data)
{
    if (!QDir().mkpath(directory))
        return std::nullopt;
    const QString folder = QFileInfo(directory).canonicalFilePath();
    if (folder.isEmpty())
        return std::nullopt;
    const QString target = QDir(folder).filePath(VLDiskOperationService::safePathComponent(fileName));
    // The component holds no '/', so only a link already standing at the name could lead out.
    if (QFileInfo(target).absolutePath() != folder)
        return std::nullopt;
    const QFileInfo existing(target);
    if (existing.isDir())
        return std::nullopt;

    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".velora-save-XXXXXX")));
    temporary.setAutoRemove(true);
    if (!temporary.open())
        return std::nullopt;
    if (temporary.write(data) != data.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return std::nullopt;
    const QFileDevice::Permissions permissions = existing.exists() && !existing.isSymLink()
        ? existing.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    temporary.setPermissions(permissions);
    temporary.close();
    // rename() replaces the final name in one step, and replaces a link rather than following it.
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return std::nullopt;
    temporary.setAutoRemove(false);
    return target;
}

} // namespace

VLDiskOperationService *VLDiskOperationService::sharedService()
{
    static VLDiskOperationService service;
    return &service;
}

QString VLDiskOperationService::safePathComponent(const QString &name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name)
        cleaned.append(isUnsafeCharacter(c) ? QChar(u'_') : c);
    // A lone surrogate cannot be written as UTF-8: it goes too.
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        const QChar c = cleaned.at(i);
        const bool pairedHigh = c.isHighSurrogate() && i + 1 < cleaned.size() && cleaned.at(i + 1).isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && cleaned.at(i - 1).isHighSurrogate();
        if (c.isSurrogate() && !pairedHigh && !pairedLow)
            cleaned[i] = u'_';
    }
    cleaned = stripEnds(cleaned);
    if (cleaned.toUtf8().size() > maxComponentBytes) {
        const qsizetype dot = cleaned.lastIndexOf(u'.');
        const QString extension = dot > 0 ? cleaned.mid(dot) : QString();
        const qsizetype extensionBytes = extension.toUtf8().size();
        if (!extension.isEmpty() && extensionBytes < maxComponentBytes / 2)
            cleaned = stripEnds(cutToBytes(cleaned.left(dot), maxComponentBytes - extensionBytes)) + extension;
        else
            cleaned = stripEnds(cutToBytes(cleaned, maxComponentBytes));
    }
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u"..")
        return QStringLiteral("untitled");
    return cleaned;
}

QString VLDiskOperationService::appLocalFileDirectory() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Velora"));
}

QString VLDiskOperationService::downloadFileDirectory() const
{
    return QDir(appLocalFileDirectory()).filePath(QStringLiteral("download"));
}

QString VLDiskOperationService::taskRestoreFileDirectoryWithProjectName(const QString &projectName) const
{
    return QDir(downloadFileDirectory()).filePath(safePathComponent(projectName));
}

QUrl VLDiskOperationService::homeDirectoryURL()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

std::optional<QByteArray> VLDiskOperationService::decodeStrictBase64(const QByteArray &base64)
{
    if (base64.size() % 4 != 0)
        return std::nullopt;
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectory(const QString &directory,
                                                                               const QString &fileName,
                                                                               const QByteArray &fileData) const
{
    if (directory.isEmpty())
        return std::nullopt;
    return writeReplacing(directory, fileName, fileData);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectoryBase64(
    const QString &directory, const QString &fileName, const QByteArray &fileBase64String) const
{
    const std::optional<QByteArray> data = decodeStrictBase64(fileBase64String);
    if (!data)
        return std::nullopt;
    return saveTaskRestoreFileWithDirectory(directory, fileName, *data);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithProjectName(const QString &projectName,
                                                                                 const QString &fileName,
                                                                                 const QByteArray &fileData) const
{
    return saveTaskRestoreFileWithDirectory(taskRestoreFileDirectoryWithProjectName(projectName), fileName, fileData);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithProjectNameBase64(
    const QString &projectName, const QString &fileName, const QByteArray &fileBase64String) const
{
    const std::optional<QByteArray> data = decodeStrictBase64(fileBase64String);
    if (!data)
        return std::nullopt;
    return saveTaskRestoreFileWithProjectName(projectName, fileName, *data);
}

bool VLDiskOperationService::openFileWithPath(const QString &path) const
{
    return VLDesktop::current()->openFile(path);
}

bool VLDiskOperationService::openDirectoryWithPath(const QString &path) const
{
    return VLDesktop::current()->openDirectory(path);
}
