#pragma once

#include "VLSimTypes.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

struct VLSimAccount;

// One request as the handlers see it: routed, its fields decoded, its passport resolved.
struct VLSimRequest
{
    VLSimHost host = VLSimHost::Main;
    QString method;     // "GET", "POST", …
    QString controller; // "api/User"; percent-decoded, so "api/ ContentType" has its blank
    QString action;     // the path's last segment
    QByteArray rawPath; // path and query exactly as received
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The JSON body object of a POST, or the decoded query of a GET (values all text);
    // handlers read it through VLSimFields.
    QJsonObject params;
    QString passport;
    VLSimAccount *account = nullptr; // whose current passport `passport` is, if anyone's

    bool isGet() const { return method == QLatin1String("GET"); }
    QByteArray header(QByteArrayView name) const; // case-insensitive; the first one

    // Decodes a query as a form server does: split on '&' and '=', '+' is a blank, then
    // percent-decoding. The first of repeated keys wins.
    static QJsonObject decodeForm(QByteArrayView query);
};
