#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class VLSimulator;

// "api/Project", "api/File", "api/Flow", "api/Progress" and "api/Import" on the main host.
void registerProjectRoutes(VLSimulator &simulator);

struct VLSimZipEntry
{
    QString name;
    QByteArray data;
};

// A zip archive of the entries, stored as given; empty when libzip fails.
QByteArray vlSimZip(const QList<VLSimZipEntry> &entries);
// The entries of a zip archive; nullopt when it is not one.
std::optional<QList<VLSimZipEntry>> vlSimUnzip(const QByteArray &archive);

// A name from outside as a flat archive entry: no '/' or '\\', no "..", no control characters.
QString vlSimSafeEntryName(const QString &name);

// What the translation flows make of a document: text documents get every non-blank line
// prefixed with "[code] " (after the source line, when restoreMode is not 0: bilingual);
// other documents, and text that is not UTF-8, come back as they went.
QByteArray vlSimTranslatedDocument(const QString &fileName, const QByteArray &content, const QString &targetCode,
                                   int restoreMode);
