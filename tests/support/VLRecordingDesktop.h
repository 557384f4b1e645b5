#pragma once

// The desktop of tests: records what would have been opened, and answers as told. Installed
// while it lives. Header-only.

#include "app/services/VLDesktop.h"

#include <QList>
#include <QStringList>

class VLRecordingDesktop final : public VLDesktop
{
public:
    VLRecordingDesktop() { VLDesktop::setCurrent(this); }
    ~VLRecordingDesktop() override { VLDesktop::setCurrent(nullptr); }
    VLRecordingDesktop(const VLRecordingDesktop &) = delete;
    VLRecordingDesktop &operator=(const VLRecordingDesktop &) = delete;

    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return accepts;
    }
    bool openFile(const QString &path) override
    {
        files.append(path);
        return accepts;
    }
    bool openDirectory(const QString &path) override
    {
        directories.append(path);
        return accepts;
    }

    // The last address as it would reach the browser.
    QString lastUrlText() const { return urls.isEmpty() ? QString() : urls.constLast().toString(QUrl::FullyEncoded); }

    bool accepts = true;
    QList<QUrl> urls;
    QStringList files;
    QStringList directories;
};
