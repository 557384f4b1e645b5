#include "VLDictionaryPluginHost.h"

#include "app/ui/VLDictionaryViewPlugin.h"
#include "app/util/VLLogging.h"
#include "app/util/VLPluginPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSurfaceFormat>

#include <unistd.h>

// Exported by Qt Gui for the web engine and Qt Quick; only its private header declares it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The engine renders only when its GL contexts share with one context of the whole
// application. Qt makes that context at start-up when asked before QApplication exists, but
// then every start maps the GL driver (tens of MiB) for a view most runs never show: it is
// made here instead, the first time the engine is wanted, before any GL context exists.
void shareGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Kept for the life of the process, as the views that share it are. Set even when the
    // platform cannot make it (Qt does the same): the engine then renders in software.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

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
        shareGLContexts();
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
