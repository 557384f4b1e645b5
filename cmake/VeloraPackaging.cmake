# Install folders and the Debian package. The package holds exactly what the install rules
# install (`cpack` runs them into a staging folder): a new target or file joins it by its own
# install() rule, and nothing is listed here by hand. The simulator, the tests and the
# benchmarks have no install rules and so stay out.
include(GNUInstallDirs)

# Plugins (CMake MODULE libraries) are installed here, relative to the prefix: the multiarch
# library folder, whatever prefix the build was configured with, so that the package always
# has them under /usr/lib/<triplet>/velora/plugins. A plugin installs itself with
#   install(TARGETS <plugin> LIBRARY DESTINATION ${VELORA_PLUGIN_INSTALL_DIR})
# and the executable finds the folder from its own (VLUtils::installedPluginDirectory()).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(velora_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(velora_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
set(VELORA_PLUGIN_INSTALL_DIR ${velora_libdir}/velora/plugins CACHE STRING
  "Folder of velora's plugins, relative to the install prefix")
# The same folder as seen from the executable's folder, for the program to find it.
file(RELATIVE_PATH VELORA_PLUGIN_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${VELORA_PLUGIN_INSTALL_DIR})

set(VELORA_PACKAGE_MAINTAINER "Velora developers <velora-dev@kestro.example>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora)
set(CPACK_PACKAGE_VENDOR Kestro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELORA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Velora document-translation service")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velora translates documents through an online service. After signing in,\n"
  "drop up to five documents on a small round widget that floats on the\n"
  "desktop: the client checks and uploads them, shows the translation's\n"
  "progress around the widget and saves the translated archive under\n"
  "Documents/Velora/download.\n"
  "\n"
  "Remembering the password needs a secret service in the desktop session,\n"
  "such as gnome-keyring or KWallet.")
# Only the packaged files' paths, never the build machine's prefix: nothing under /usr/local.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, with the versions their symbols need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the keychain library opens libsecret to reach the secret
# service. The xcb platform plugin and the SVG icon engine ship in libqt6gui6 and libqt6svg6,
# which the binaries link anyway. Folders and web pages open through xdg-open: without it
# "Open the translated documents folder" and the account pages do nothing visible.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0, xdg-utils")
# A secret service keeps the remembered password (any org.freedesktop.secrets provider, or
# KWallet); CJK fonts show the Chinese interface; Qt's Wayland platform runs the client in a
# Wayland session without an X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gnome-keyring | kwalletmanager, fonts-noto-cjk | fonts-wqy-microhei, qt6-wayland")

include(CPack)
