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
# only when both compile with the same flags and macros; Qt Test defines the source and build
# folders per folder, so test programs share one per folder.
function(velora_reuse_precompiled target from)
  if(VELORA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
