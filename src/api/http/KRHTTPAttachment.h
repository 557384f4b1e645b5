#pragma once

#include <QByteArray>
#include <QString>

// One file part of a multipart POST.
struct KRHTTPAttachment
{
    QByteArray data;
    QString name;
    QString fileName;
    QString mimeType;
};
