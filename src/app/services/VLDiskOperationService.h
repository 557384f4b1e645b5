#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class KRDecodedFile;

// The local results folder (Documents/Velora/download/<project>), saving downloaded results,
// and opening files and folders through the desktop.
//
// Names from the server or from files become one safe path component before they reach the
// disk. A save writes a temporary file beside the target and renames it over the final name,
// so an earlier file is never lost to a failed save. A failure returns no path and writes
// nothing; the caller shows the alert, and may ask why through `failure`. A new file gets
// the mode the user's umask gives, a replaced one keeps the earlier file's. The save
// operations keep no state and may run on any thread.
class VLDiskOperationService
{
public:
    // Why a save returned no path.
    enum class SaveFailure {
        None,
        UndecodableData, // the base64 text did not decode: the sender's fault, not the disk's
        Disk,            // the folder or the file could not be written
    };

    static VLDiskOperationService *sharedService();

    // The name as one path component: '/', NUL, control characters and DEL become '_';
    // leading dots and trailing blanks and dots go; "", "." and ".." (and what is left empty)
    // become "untitled", and a stem left empty "untitled" before its extension (".txt" gives
    // "untitled.txt"); at most 255 UTF-8 bytes, keeping the extension.
    static QString safePathComponent(const QString &name);

    // Documents/Velora.
    QString appLocalFileDirectory() const;
    // Documents/Velora/download.
    QString downloadFileDirectory() const;
    // The download folder of a project, named by its safe name.
    QString taskRestoreFileDirectoryWithProjectName(const QString &projectName) const;
    static QUrl homeDirectoryURL();
    static QUrl userDirectoryURL() { return homeDirectoryURL(); }
    // The home folder too: the download windows offer it as the first save folder.
    static QUrl desktopDirectoryURL() { return userDirectoryURL(); }

    // Writes the bytes as the safe form of `fileName` in `directory` (made as needed); the full
    // path of the written file, or nothing.
    std::optional<QString> saveTaskRestoreFileWithDirectory(const QString &directory, const QString &fileName,
                                                            const QByteArray &fileData,
                                                            SaveFailure *failure = nullptr) const;
    // The same from base64 text (standard alphabet, padded, no blanks or line breaks); nothing
    // is written when it does not decode.
    std::optional<QString> saveTaskRestoreFileWithDirectoryBase64(const QString &directory, const QString &fileName,
                                                                  const QByteArray &fileBase64String,
                                                                  SaveFailure *failure = nullptr) const;
    // The same rules, decoding and writing piece by piece: a large text never exists a second
    // time decoded in memory. The text is checked whole first, so nothing is written when it
    // does not decode. `stopped`, asked between pieces, abandons the save.
    std::optional<QString> saveTaskRestoreFileWithDirectoryBase64Streamed(const QString &directory,
                                                                          const QString &fileName,
                                                                          const QByteArray &fileBase64String,
                                                                          const std::function<bool()> &stopped = {},
                                                                          SaveFailure *failure = nullptr) const;
    // The same rules for a file the reply's base64 was decoded into as it arrived, beside its
    // final name: it is renamed over the target (or the failure says why not).
    std::optional<QString> saveTaskRestoreFileWithDirectoryDecoded(const QString &directory, const QString &fileName,
                                                                   KRDecodedFile &decoded,
                                                                   SaveFailure *failure = nullptr) const;
    // Base64 text decoded per piece by the streamed save; a multiple of 4.
    static constexpr qsizetype base64PieceSize = 4 * 1024 * 1024;
    std::optional<QString> saveTaskRestoreFileWithProjectName(const QString &projectName, const QString &fileName,
                                                              const QByteArray &fileData,
                                                              SaveFailure *failure = nullptr) const;
    std::optional<QString> saveTaskRestoreFileWithProjectNameBase64(const QString &projectName, const QString &fileName,
                                                                    const QByteArray &fileBase64String,
                                                                    SaveFailure *failure = nullptr) const;

    // Strict base64 as the save operations read it; absent when it does not decode.
    static std::optional<QByteArray> decodeStrictBase64(const QByteArray &base64);

    // Whether the desktop took the file or folder.
    bool openFileWithPath(const QString &path) const;
    bool openDirectoryWithPath(const QString &path) const;

private:
    VLDiskOperationService() = default;
};
