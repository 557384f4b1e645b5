/*
 * Builds the bodies the simulator sends back: the service envelope with ServiceCode and
 * ErrorResult, any other JSON object, or raw bytes with their own content type. Only the JSON
 * paths record a ServiceCode for the journal.
 */
#include "VLSimReply.h"

#include <QJsonDocument>

VLSimReply VLSimReply::ok(const QJsonObject &fields)
{
    // The caller's fields go in after the envelope keys, so a field named ServiceCode or
    // ErrorResult replaces the default 0 or "".
    QJsonObject object{{QStringLiteral("ServiceCode"), 0}, {QStringLiteral("ErrorResult"), QString()}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        object.insert(it.key(), it.value());
    return json(object);
}

VLSimReply VLSimReply::fail(int serviceCode, const QString &errorText)
{
    return json({{QStringLiteral("ServiceCode"), serviceCode}, {QStringLiteral("ErrorResult"), errorText}});
}

VLSimReply VLSimReply::json(const QJsonObject &object, int status)
{
    VLSimReply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Any JSON number counts as a code, so {"ServiceCode":1202} records 1202; a string or a
    // missing key leaves the code unset.
    const QJsonValue code = object.value(QStringLiteral("ServiceCode"));
    if (code.isDouble())
        reply.serviceCode = code.toInt();
    return reply;
}

// Content type and body are taken as given and serviceCode stays unset, so the journal shows no
// code even when the bytes hold an envelope.
VLSimReply VLSimReply::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    VLSimReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}
