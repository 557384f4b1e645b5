#include "VLDictionaryPluginHost.h"

#include "app/ui/VLDictionaryViewPlugin.h"
#include "app/util/VLLogging.h"
#include "app/util/VLPluginPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <unistd.h>

VLDictionaryPluginHost::Environment VLDictionaryPluginHost::Environment::ofProcess()
{
    Environment environment;
    environment.runsAsRoot = ::geteuid() == 0;
    environment.chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    environment.sandboxDisabled = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    environment.folders.append(QCoreApplication::applicationDirPath());
    const QString installed = VLUtils::installedPluginDirectory();
    if (!environment.folders.contains(installed))
        environment.folders.append(installed);
    return environment;
}

VLDictionaryPluginHost::VLDictionaryPluginHost(Environment environment) : m_environment(std::move(environment)) {}

VLDictionaryPluginHost::~VLDictionaryPluginHost() = default;

bool VLDictionaryPluginHost::engineMayStart(const Environment &environment)
{
    if (!environment.runsAsRoot || environment.sandboxDisabled)
        return true;
    const QList<QByteArray> flags = environment.chromiumFlags.simplified().split(' ');
    return flags.contains(QByteArrayLiteral("--no-sandbox"));
}

QString VLDictionaryPluginHost::pluginFileName()
{
    return QStringLiteral(VELORA_DICTIONARY_PLUGIN_FILE);
}

std::unique_ptr<VLDictionaryView> VLDictionaryPluginHost::createDictionaryView()
{
    if (!m_tried) {
        m_tried = true;
        load();
        if (!m_plugin)
            qCWarning(vlAppLog).noquote() << "The dictionary view is unavailable:" << m_reason;
    }
    return m_plugin ? m_plugin->createDictionaryView() : nullptr;
}

void VLDictionaryPluginHost::load()
{
    if (!engineMayStart(m_environment)) {
        m_reason = QStringLiteral("running as root, where the web engine's sandbox cannot start");
        return;
    }
    QStringList failures;
    for (const QString &folder : std::as_const(m_environment.folders)) {
        const QString path = QDir(folder).filePath(pluginFileName());
        if (!QFileInfo(path).isFile())
            continue;
        auto loader = std::make_unique<QPluginLoader>(path);
        if (auto *plugin = qobject_cast<VLDictionaryViewPlugin *>(loader->instance())) {
            m_loader = std::move(loader);
            m_plugin = plugin;
            return;
        }
        if (loader->isLoaded()) {
            failures.append(path + QStringLiteral(": not a dictionary plugin"));
            loader->unload();
        } else {
            failures.append(loader->errorString());
        }
    }
    m_reason = failures.isEmpty()
        ? QStringLiteral("no %1 in %2").arg(pluginFileName(), m_environment.folders.join(QStringLiteral(", ")))
        : failures.join(QStringLiteral("; "));
}

void VLDictionaryPluginHost::registerDictionaryView()
{
    VLDictionaryViewHost::registerFactory([] {
        static VLDictionaryPluginHost host(Environment::ofProcess());
        return host.createDictionaryView();
    });
}
