#pragma once

#include "app/ui/VLDictionaryView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QPluginLoader;
class VLDictionaryViewPlugin;

// Makes the real dictionary views. The web engine lives in a plugin, loaded at the first call
// and then kept, so that a process that never shows the sites never maps the engine. Where the
// engine cannot start the views are null; the application never switches the engine's sandbox
// off itself.
class VLDictionaryPluginHost
{
public:
    struct Environment
    {
        bool runsAsRoot = false;
        // QTWEBENGINE_CHROMIUM_FLAGS, and whether QTWEBENGINE_DISABLE_SANDBOX is set.
        QByteArray chromiumFlags;
        bool sandboxDisabled = false;
        // Searched in this order for the plugin file.
        QStringList folders;

        // This process: its user and environment, then the executable's folder (a build tree)
        // and the installed plugin folder. Needs the application object.
        static Environment ofProcess();
    };

    explicit VLDictionaryPluginHost(Environment environment);
    ~VLDictionaryPluginHost();
    VLDictionaryPluginHost(const VLDictionaryPluginHost &) = delete;
    VLDictionaryPluginHost &operator=(const VLDictionaryPluginHost &) = delete;

    // A new view; null where the engine cannot start. The first call decides, for good.
    std::unique_ptr<VLDictionaryView> createDictionaryView();
    // Why there are no views; empty before the first call and while views can be made.
    QString unavailableReason() const { return m_reason; }

    // Chromium run as root with its sandbox on aborts the whole process.
    static bool engineMayStart(const Environment &environment);
    static QString pluginFileName();

    // Makes a host of this process the factory of VLDictionaryViewHost (main() does it once).
    static void registerDictionaryView();

private:
    void load();

    Environment m_environment;
    bool m_tried = false;
    QString m_reason;
    // Never unloaded (the library stays when its loader goes): views made by the plugin may
    // outlive the host.
    std::unique_ptr<QPluginLoader> m_loader;
    VLDictionaryViewPlugin *m_plugin = nullptr;
};
