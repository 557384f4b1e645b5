#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the simulator sends back for one request.
struct VLSimReply
{
    int status = 200;
    QByteArray contentType = jsonContentType();
    QByteArray body;
    // The envelope's ServiceCode, for the journal; unset for bodies that are no envelope.
    std::optional<int> serviceCode;

    static QByteArray jsonContentType() { return QByteArrayLiteral("application/json; charset=utf-8"); }

    // {"ServiceCode":0,"ErrorResult":""} plus the fields.
    static VLSimReply ok(const QJsonObject &fields = {});
    static VLSimReply fail(int serviceCode, const QString &errorText);
    // Any JSON object as the body; ServiceCode is read from it when present.
    static VLSimReply json(const QJsonObject &object, int status = 200);
    static VLSimReply raw(int status, const QByteArray &contentType, const QByteArray &body);
};
