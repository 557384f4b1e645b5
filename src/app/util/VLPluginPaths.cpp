/*
 * Finds the plugin folder from the executable's folder; cleanPath folds any ".." steps in the
 * compiled-in relative path.
 */
#include "VLPluginPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace VLUtils {

QString installedPluginDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(VELORA_PLUGIN_DIR_FROM_BIN));
}

} // namespace VLUtils
