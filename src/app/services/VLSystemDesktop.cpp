/*
 * Opens addresses, files and folders on the session's desktop. Local paths go through Qt's desktop
 * services, and only after they are found on disk. Any other address is handed to xdg-open as a
 * detached process whose output is thrown away.
 */
#include "VLSystemDesktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool openLocal(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

bool VLSystemDesktop::openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.isLocalFile())
        return openLocal(url.toLocalFile());
    // Without xdg-open on the PATH, a web address fails here and Qt's own opener is never tried.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({url.toString(QUrl::FullyEncoded)});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The result only tells whether the opener process started, not whether a browser showed the
    // page.
    return process.startDetached();
}

bool VLSystemDesktop::openFile(const QString &path)
{
    return QFileInfo(path).isFile() && openLocal(path);
}

bool VLSystemDesktop::openDirectory(const QString &path)
{
    return QFileInfo(path).isDir() && openLocal(path);
}
