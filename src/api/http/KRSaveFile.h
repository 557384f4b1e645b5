#pragma once

#include <QString>

// The temporary files a save writes before it renames them over their target: the disk service
// and the downloads decoded as they arrive make them alike, so that both leave the same names.
namespace KRSaveFile {

// Opens a new file ".velora-save-<random>" in `folder` for writing. The kernel gives it 0666 less
// the umask, as any program's new file, where a mkstemp file would be 0600 whatever the user
// chose. -1 when it could not.
int createTemporary(const QString &folder, QString *path);

// Writes all of it, through interrupted and partial writes.
bool writeAll(int fd, const char *data, qsizetype size);

} // namespace KRSaveFile
