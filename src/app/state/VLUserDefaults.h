#pragma once

#include <QSettings>
#include <QUrl>

// The application's user defaults: native format, organisation "Kestro", application "Velora".
// Open one where it is needed; instances share their data within the process.
class VLUserDefaults : public QSettings
{
public:
    VLUserDefaults() : QSettings(QSettings::NativeFormat, QSettings::UserScope, organization(), application()) {}

    static QString organization() { return QStringLiteral("Kestro"); }
    static QString application() { return QStringLiteral("Velora"); }

    // A part of a key made from outside text (a login name): percent-encoded, so that no
    // character of it ('/', '\\', '%', …) can add a group or meet another name's key.
    static QString keyPart(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
};
