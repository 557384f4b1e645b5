#pragma once

#include <QString>
#include <QUrl>

// Hands addresses, files and folders to the desktop. The real one is used unless a test
// installs its own.
class VLDesktop
{
public:
    virtual ~VLDesktop() = default;

    // Each returns whether the desktop took the request.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool openFile(const QString &path) = 0;
    virtual bool openDirectory(const QString &path) = 0;

    // The installed desktop, else the system's.
    static VLDesktop *current();
    // Not owned; nullptr goes back to the system's.
    static void setCurrent(VLDesktop *desktop);
};
