/*
 * Turns untrusted names into one path component and saves bytes under it by writing a temporary
 * file in the target folder and renaming it over the final name. Every save goes through
 * saveTarget(), which creates and canonicalizes the folder, builds the target from
 * safePathComponent() and records the mode of a non-link entry being replaced. writeReplacing()
 * then fills the temporary through a ContentWriter, syncs it, closes it and renames it. The base64
 * variants differ only in how the content is produced: decoded whole, decoded in fixed pieces into
 * one buffer, or already decoded into a file beside the target that only needs the rename. Each
 * public save reports why it failed through failedWith().
 */
#include "VLDiskOperationService.h"

#include "VLDesktop.h"

#include "api/http/KRDecodedFile.h"
#include "api/http/KRSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Limit on one path component, counted in UTF-8 bytes rather than characters; safePathComponent()
// cuts names down to it.
constexpr qsizetype maxComponentBytes = 255;

// Qt's Other_Control category is the Unicode Cc class, so this one test covers NUL, the C0 and C1
// ranges and DEL.
bool isUnsafeCharacter(QChar c)
{
    return c == u'/' || c.category() == QChar::Other_Control;
}

// The longest prefix of `text` that fits `bytes` UTF-8 bytes, never splitting a character.
QString cutToBytes(const QString &text, qsizetype bytes)
{
    // Walks one code point at a time, and a surrogate pair counts as one 4-byte unit, so a cut
    // never leaves half a pair. Example: "aé" with 2 bytes keeps "a", because é costs 2 and 1 + 2
    // exceeds 2.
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
    // Only dots go from the front, so leading blanks stay; from the back both dots and blanks go.
    // Example: "..a. " gives "a", while " a" stays " a".
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == u'.')
        ++start;
    qsizetype end = name.size();
    while (end > start && (name.at(end - 1) == u'.' || name.at(end - 1).isSpace()))
        --end;
    return name.mid(start, end - start);
}

// Leading dots go from the stem only: ".txt" or "...zip" must not become a file named by its
// extension alone. Only a dot at `extensionFrom` or later starts an extension (a dot before a
// folder separator, as in "../x", does not).
QString stripEndsKeepingExtension(const QString &name, qsizetype extensionFrom)
{
    // Trailing dots and blanks go first, so the extension is looked for in what is kept: "a.b."
    // ends as "a.b".
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1).isSpace()))
        --end;
    const QString kept = name.left(end);
    const qsizetype dot = kept.lastIndexOf(u'.');
    // A dot in the folder part of the original name is not an extension. For "../x" (cleaned to
    // ".._x", extensionFrom 3) the dot at index 1 is too early, so the whole name gives "_x"
    // rather than "untitled._x".
    if (dot < extensionFrom)
        return stripEnds(kept);
    qsizetype start = 0;
    while (start < dot && kept.at(start) == u'.')
        ++start;
    const QString stem = kept.mid(start, dot - start);
    // ".txt" and "...zip" reach here with an empty stem and give "untitled.txt" and
    // "untitled.zip"; the extension is kept with its dot.
    return (stem.isEmpty() ? QStringLiteral("untitled") : stem) + kept.mid(dot);
}

// Writes the new file's bytes into the open temporary file; false when it could not.
using ContentWriter = std::function<bool(int fd)>;

// Where a save of `fileName` in `directory` lands, and the mode it keeps from a file it
// replaces (none for a new file or a link).
struct SaveTarget
{
    // Canonical path of the folder, with links resolved; the target is built from it, and the
    // temporary is created in it.
    QString folder;
    QString target;
    // Permission bits (masked with 0777) of the non-link entry being replaced; absent for a new
    // name or a link, and then no chmod is done.
    std::optional<mode_t> keptMode;
};

std::optional<SaveTarget> saveTarget(const QString &directory, const QString &fileName)
{
    // mkpath succeeds for a folder that already exists. canonicalFilePath() is empty for a path
    // that does not exist, which the next check catches.
    if (!QDir().mkpath(directory))
        return std::nullopt;
    SaveTarget save;
    save.folder = QFileInfo(directory).canonicalFilePath();
    if (save.folder.isEmpty())
        return std::nullopt;
    save.target = QDir(save.folder).filePath(VLDiskOperationService::safePathComponent(fileName));
    // The component holds no '/', so only a link already standing at the name could lead out.
    if (QFileInfo(save.target).absolutePath() != save.folder)
        return std::nullopt;
    struct stat earlier
    {};
    // lstat() looks at the name itself and not at a link's target, so a link at the name is
    // replaced rather than written through. A folder at the name fails the save instead of being
    // renamed over.
    const bool replaces = ::lstat(QFile::encodeName(save.target).constData(), &earlier) == 0;
    if (replaces && S_ISDIR(earlier.st_mode))
        return std::nullopt;
    if (replaces && !S_ISLNK(earlier.st_mode))
        save.keptMode = earlier.st_mode & 0777;
    return save;
}

std::optional<QString> writeReplacing(const QString &directory, const QString &fileName, const ContentWriter &content)
{
    const std::optional<SaveTarget> save = saveTarget(directory, fileName);
    if (!save)
        return std::nullopt;
    const QString &target = save->target;
    QString temporary;
    // The temporary is made in the canonical folder, so rename() moves it onto the target within
    // one directory.
    const int fd = KRSaveFile::createTemporary(save->folder, &temporary);
    if (fd < 0)
        return std::nullopt;
    // A replaced file keeps its mode; set before any data is in the file.
    bool written = !save->keptMode || ::fchmod(fd, *save->keptMode) == 0;
    written = written && content(fd) && ::fsync(fd) == 0;
    // close() is evaluated first, so the descriptor is closed even when an earlier step has
    // already failed.
    written = ::close(fd) == 0 && written;
    // rename() replaces the final name in one step, and replaces a link rather than following it.
    if (!written || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        return std::nullopt;
    }
    return target;
}

std::optional<QString> writeReplacing(const QString &directory, const QString &fileName, const QByteArray &data)
{
    // `data` is captured by reference; the writer runs inside this call, while `data` is still
    // alive.
    return writeReplacing(directory, fileName,
                          [&data](int fd) { return KRSaveFile::writeAll(fd, data.constData(), data.size()); });
}

// Whole quads of the standard alphabet, padding only at the very end: the rule of
// decodeStrictBase64, checked without decoding.
bool isStrictBase64(const QByteArray &text)
{
    // Example: "QUI=" has size 4 and padding 1, so only "QUI" is checked; "Q=I=" fails because its
    // '=' at index 1 is not in the alphabet. Empty text passes.
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return false;
    const qsizetype padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    for (qsizetype i = 0; i < size - padding; ++i) {
        const unsigned char c = bytes[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && c != '+' && c != '/')
            return false;
    }
    return true;
}

// Returns the empty result, so a caller can record the reason and return in one statement; a null
// `failure` only skips the record.
std::optional<QString> failedWith(VLDiskOperationService::SaveFailure reason,
                                  VLDiskOperationService::SaveFailure *failure)
{
    if (failure)
        *failure = reason;
    return std::nullopt;
}

} // namespace

VLDiskOperationService *VLDiskOperationService::sharedService()
{
    // Function-local static: it is built once, on the first call, and C++ makes that first
    // initialization thread-safe.
    static VLDiskOperationService service;
    return &service;
}

QString VLDiskOperationService::safePathComponent(const QString &name)
{
    // Every replacement swaps one QChar for one QChar, so indices in `cleaned` still match `name`.
    // This lets the '/' position in `name` serve as extensionFrom below, after '/' has become '_'.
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
    // extensionFrom is the index after the last '/' of the original name, or 0 when there is none.
    cleaned = stripEndsKeepingExtension(cleaned, name.lastIndexOf(u'/') + 1);
    // Over the limit, the stem is cut and the extension kept when the extension takes under 127
    // bytes. Example: 300 'a' plus ".txt" keeps 251 'a' and ".txt", 255 bytes in all. A longer
    // extension is cut together with the rest.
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
    // The project name is made into one component, so it cannot climb out of the download folder
    // or add folder levels.
    return QDir(downloadFileDirectory()).filePath(safePathComponent(projectName));
}

QUrl VLDiskOperationService::homeDirectoryURL()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

std::optional<QByteArray> VLDiskOperationService::decodeStrictBase64(const QByteArray &base64)
{
    // Length is checked before decoding: the text must come in whole quads of four characters.
    if (base64.size() % 4 != 0)
        return std::nullopt;
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes a character outside the alphabet fail the decode instead
    // of being skipped.
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectory(const QString &directory,
                                                                                const QString &fileName,
                                                                                const QByteArray &fileData,
                                                                                SaveFailure *failure) const
{
    // Reset first, so a caller sees None after a success.
    if (failure)
        *failure = SaveFailure::None;
    // An empty directory fails as Disk without any disk access.
    std::optional<QString> path = directory.isEmpty() ? std::nullopt : writeReplacing(directory, fileName, fileData);
    return path ? path : failedWith(SaveFailure::Disk, failure);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectoryBase64(
    const QString &directory, const QString &fileName, const QByteArray &fileBase64String, SaveFailure *failure) const
{
    // The whole text is decoded in memory before any disk work, so a bad text is reported as
    // UndecodableData and nothing is written.
    const std::optional<QByteArray> data = decodeStrictBase64(fileBase64String);
    if (!data)
        return failedWith(SaveFailure::UndecodableData, failure);
    return saveTaskRestoreFileWithDirectory(directory, fileName, *data, failure);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectoryBase64Streamed(
    const QString &directory, const QString &fileName, const QByteArray &fileBase64String,
    const std::function<bool()> &stopped, SaveFailure *failure) const
{
    if (failure)
        *failure = SaveFailure::None;
    // Checked whole before anything touches the disk.
    if (!isStrictBase64(fileBase64String))
        return failedWith(SaveFailure::UndecodableData, failure);
    const qsizetype size = fileBase64String.size();
    std::optional<QString> path = directory.isEmpty() ? std::nullopt : writeReplacing(directory, fileName, [&](int fd) {
        // Every piece is decoded in place in one buffer: fresh pages for each piece would cost
        // more than the decoding, and unmapping them interrupts every thread of the process.
        QByteArray piece;
        // Pieces are base64PieceSize (4 MiB, a multiple of 4), so each piece decodes on its own
        // and padding can only fall in the last one. Example: 10 MiB of text gives pieces of 4, 4
        // and 2 MiB.
        for (qsizetype offset = 0; offset < size; offset += base64PieceSize) {
            // A stop returns false, which makes writeReplacing() delete the temporary; the caller
            // then sees a Disk failure.
            if (stopped && stopped())
                return false;
            const qsizetype length = std::min(base64PieceSize, size - offset);
            piece.resize(length);
            std::memcpy(piece.data(), fileBase64String.constData() + offset, size_t(length));
            QByteArray::FromBase64Result decoded =
                QByteArray::fromBase64Encoding(std::move(piece),
                                               QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded || !KRSaveFile::writeAll(fd, decoded.decoded.constData(), decoded.decoded.size()))
                return false;
            // The decoded buffer becomes the buffer for the next piece, so one allocation serves
            // the whole loop.
            piece = std::move(decoded.decoded);
        }
        // Asked once more after the last piece, so a stop that comes during the final write still
        // abandons the save.
        return !(stopped && stopped());
    });
    return path ? path : failedWith(SaveFailure::Disk, failure);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithDirectoryDecoded(const QString &directory,
                                                                                       const QString &fileName,
                                                                                       KRDecodedFile &decoded,
                                                                                       SaveFailure *failure) const
{
    if (failure)
        *failure = SaveFailure::None;
    // Undecodable data is reported as the sender's fault. An outcome other than Decoded, an empty
    // temporary path or an empty directory falls through to Disk.
    if (decoded.outcome() == KRDecodedFile::Outcome::Undecodable)
        return failedWith(SaveFailure::UndecodableData, failure);
    const QString temporary = decoded.path();
    const std::optional<SaveTarget> save =
        decoded.outcome() == KRDecodedFile::Outcome::Decoded && !temporary.isEmpty() && !directory.isEmpty()
        ? saveTarget(directory, fileName)
        : std::nullopt;
    // The file was decoded beside its final name: only a rename is left.
    if (!save || QFileInfo(temporary).absolutePath() != save->folder
        || (save->keptMode && ::chmod(QFile::encodeName(temporary).constData(), *save->keptMode) != 0)
        || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(save->target).constData()) != 0)
        return failedWith(SaveFailure::Disk, failure);
    // Reached only after the rename succeeded; no failure path calls release().
    decoded.release();
    return save->target;
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithProjectName(const QString &projectName,
                                                                                  const QString &fileName,
                                                                                  const QByteArray &fileData,
                                                                                  SaveFailure *failure) const
{
    // Project variants only derive the folder; the name, failure and write rules are those of the
    // directory variants.
    return saveTaskRestoreFileWithDirectory(taskRestoreFileDirectoryWithProjectName(projectName), fileName, fileData,
                                            failure);
}

std::optional<QString> VLDiskOperationService::saveTaskRestoreFileWithProjectNameBase64(
    const QString &projectName, const QString &fileName, const QByteArray &fileBase64String, SaveFailure *failure) const
{
    const std::optional<QByteArray> data = decodeStrictBase64(fileBase64String);
    if (!data)
        return failedWith(SaveFailure::UndecodableData, failure);
    return saveTaskRestoreFileWithProjectName(projectName, fileName, *data, failure);
}

bool VLDiskOperationService::openFileWithPath(const QString &path) const
{
    // Goes through VLDesktop::current(), so a desktop installed by a test receives the request.
    return VLDesktop::current()->openFile(path);
}

bool VLDiskOperationService::openDirectoryWithPath(const QString &path) const
{
    return VLDesktop::current()->openDirectory(path);
}
