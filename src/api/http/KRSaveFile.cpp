/*
 * Creates new temporary files under random names with O_EXCL, and writes a buffer to a descriptor
 * in full, retrying interrupted and partial writes.
 */
#include "KRSaveFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace KRSaveFile {

int createTemporary(const QString &folder, QString *path)
{
    // Up to 100 random names: a name that exists already means another try, and any other error
    // gives up at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".velora-save-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString candidate = QDir(folder).filePath(name);
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        // EINTR retries the same write; a zero-length or failed write returns false.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace KRSaveFile
