/*
 * Stores and resolves per-path folder bookmarks in the user defaults. Setup asks for a folder
 * through the current file panels and saves its canonical path as base64 text, under a key built
 * from the chosen path. The lookups decode that text back to a local folder URL, checking that it
 * is still an absolute, existing directory.
 */
#include "KRSandboxBookmarkManager.h"

#include "app/services/VLFilePanels.h"
#include "app/state/VLUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

KRSandboxBookmarkManager *KRSandboxBookmarkManager::sharedManager()
{
    static KRSandboxBookmarkManager manager;
    return &manager;
}

QString KRSandboxBookmarkManager::keyForPath(const QString &path) const
{
    return QStringLiteral("%1_bookmarkKey_%2").arg(className(), VLUserDefaults::keyPart(path));
}

std::optional<QString> KRSandboxBookmarkManager::bookmarkForPath(const QString &path) const
{
    const QVariant value = VLUserDefaults().value(keyForPath(path));
    // An invalid variant means the key was never stored; a stored empty string comes back as ""
    // and counts as no access below.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool KRSandboxBookmarkManager::hadStartAccessingSecurityScopedResourceForPath(const QString &path) const
{
    const std::optional<QString> text = bookmarkForPath(path);
    return text && !text->isEmpty();
}

void KRSandboxBookmarkManager::setupAccessingSecurityScopedResourceWithCompletion(
    const std::function<void(bool)> &completion)
{
    VLOpenPanelRequest request;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = true;
    const QStringList chosen = VLFilePanels::current()->runOpenPanel(request);
    if (chosen.isEmpty()) {
        completion(false);
        return;
    }
    const QString path = chosen.first();
    const QFileInfo folder(path);
    // canonicalFilePath is empty for a folder that no longer exists, and base64 of nothing is
    // empty, so that case reports false without writing.
    const QString canonical = folder.isDir() ? folder.canonicalFilePath() : QString();
    // E.g. "/home/a" is stored as "L2hvbWUvYQ==".
    const QString text = QString::fromLatin1(canonical.toUtf8().toBase64());
    if (text.isEmpty()) {
        completion(false);
        return;
    }
    VLUserDefaults defaults;
    // The key uses the path as chosen, not its canonical form, so lookups must pass that same
    // path.
    defaults.setValue(keyForPath(path), text);
    defaults.sync();
    // sync() flushes before status() is read, so a failed write reports false.
    completion(defaults.status() == QSettings::NoError);
}

std::optional<QUrl> KRSandboxBookmarkManager::allowedUrlForPath(const QString &path) const
{
    const std::optional<QString> text = bookmarkForPath(path);
    if (!text || text->isEmpty())
        return std::nullopt;
    // Strict base64 decoding and a stateless UTF-8 decoder reject malformed text instead of
    // yielding a partial path.
    const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString folder = utf8(*decoded);
    if (utf8.hasError() || folder.contains(QChar(0)) || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        return std::nullopt;
    return QUrl::fromLocalFile(folder);
}

bool KRSandboxBookmarkManager::startAccessingSecurityScopedResourceForPath(const QString &path) const
{
    const std::optional<QUrl> url = allowedUrlForPath(path);
    return url && QFileInfo(url->toLocalFile()).isReadable();
}

bool KRSandboxBookmarkManager::stopAccessingSecurityScopedResourceForPath(const QString &path) const
{
    return allowedUrlForPath(path).has_value();
}
