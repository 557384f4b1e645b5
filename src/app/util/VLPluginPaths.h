#pragma once

#include <QString>

namespace VLUtils {

// The folder the application's plugins are installed in, found from the executable's own
// folder (so an installed tree can move as a whole). Needs the application object.
QString installedPluginDirectory();

} // namespace VLUtils
