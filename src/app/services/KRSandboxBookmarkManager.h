#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Remembers folders the user chose, one bookmark per folder path in the user defaults.
// Linux has no security-scoped bookmarks: a bookmark is the folder's canonical absolute path
// (UTF-8, as base64 text), and access means that the folder exists and can be read.
class KRSandboxBookmarkManager
{
public:
    static KRSandboxBookmarkManager *sharedManager();

    static QString className() { return QStringLiteral("KRSandboxBookmarkManager"); }

    // "<class>_bookmarkKey_<path>", the path percent-encoded so that it stays one key.
    QString keyForPath(const QString &path) const;
    // The stored text; none when there is none.
    std::optional<QString> bookmarkForPath(const QString &path) const;
    bool hadStartAccessingSecurityScopedResourceForPath(const QString &path) const;

    // Asks for a folder (open panel, folders only) and stores its bookmark under the chosen
    // path. The completion gets whether the user defaults were written; NO on cancel.
    void setupAccessingSecurityScopedResourceWithCompletion(const std::function<void(bool)> &completion);

    // The folder of the stored bookmark while it exists; none otherwise.
    std::optional<QUrl> allowedUrlForPath(const QString &path) const;
    // Whether the bookmarked folder exists and can be read.
    bool startAccessingSecurityScopedResourceForPath(const QString &path) const;
    // Whether a bookmark resolved; there is nothing to give back on Linux.
    bool stopAccessingSecurityScopedResourceForPath(const QString &path) const;
};
