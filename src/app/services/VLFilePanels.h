#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// What an open panel offers. Suffixes are given without the dot ("tmx"); none allows every file.
struct VLOpenPanelRequest
{
    QString title;
    QString directory;
    QStringList allowedSuffixes;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool canCreateDirectories = true;
};

struct VLSavePanelRequest
{
    QString title;
    QString directory;
    QString fileName;
    QStringList allowedSuffixes;
};

// The open and save panels. The real one is used unless a test installs its own.
class VLFilePanels
{
public:
    virtual ~VLFilePanels() = default;

    // The chosen paths; none when the user cancelled.
    virtual QStringList runOpenPanel(const VLOpenPanelRequest &request) = 0;
    // An open panel that leaves every window usable while it is up; `completion` gets the
    // chosen paths (none when cancelled) later, from the event loop, unless `context` is gone
    // by then. The default runs runOpenPanel() from the event loop.
    virtual void beginOpenPanel(const VLOpenPanelRequest &request, QObject *context,
                                std::function<void(const QStringList &)> completion);
    // The chosen path; absent when the user cancelled.
    virtual std::optional<QString> runSavePanel(const VLSavePanelRequest &request) = 0;

    static VLFilePanels *current();
    // Not owned; nullptr goes back to the system's.
    static void setCurrent(VLFilePanels *panels);
};
