# Precompiled Qt and standard headers: most of a source's compile time is spent reading them.
# Only headers from outside the project go in, so the layer rule (an include across the layers
# fails the build) holds as before; VELORA_PCH=OFF builds without them, which also shows a
# source that forgot to include one of them.
option(VELORA_PCH "Precompile the Qt and standard headers" ON)

set(VELORA_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant>)
set(VELORA_PCH_NETWORK <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)
set(VELORA_PCH_WIDGETS
  <QApplication> <QComboBox> <QEvent> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit>
  <QPainter> <QPushButton> <QTableWidget> <QVBoxLayout> <QWidget>)
set(VELORA_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# velora_precompile(target header-list...): the target's own precompiled header, private to it.
function(velora_precompile target)
  if(VELORA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# velora_reuse_precompiled(target from): the precompiled header of another target. GCC takes it
# only when both compile with the same flags and the macros it reads are defined alike; a
# refused one is a warning (-Winvalid-pch), so the warnings-as-errors build stops on it.
function(velora_reuse_precompiled target from)
  if(VELORA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# velora_precompiled_target(name HEADERS ... LIBS ... [OPTIONS ...]): a target that only makes a
# precompiled header, for others to reuse. GCC refuses a header made with a macro its user lacks,
# and each shared library defines its own export macro: a target of its own defines none, and
# its users may define more than it does.
function(velora_precompiled_target name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  if(NOT VELORA_PCH)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header of ${name}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
