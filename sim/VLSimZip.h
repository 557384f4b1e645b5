#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct VLSimZipEntry
{
    QString name;
    QByteArray data;
};

// How entry names go into an archive: flat (every '/' becomes '_'), or as folders whose
// components are each made safe (office documents, which tests build, need their folders).
enum class VLSimZipNames { Flat, Folders };

// A zip archive of the entries, stored as given; empty when libzip fails.
QByteArray vlSimZip(const QList<VLSimZipEntry> &entries, VLSimZipNames names = VLSimZipNames::Flat);
// The entries of a zip archive; nullopt when it is not one.
std::optional<QList<VLSimZipEntry>> vlSimUnzip(const QByteArray &archive);

// A name from outside as a flat archive entry: no '/' or '\\', no "..", no control characters.
QString vlSimSafeEntryName(const QString &name);
