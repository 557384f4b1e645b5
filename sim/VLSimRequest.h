#pragma once

#include "VLSimTypes.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct VLSimAccount;
struct VLSimReply;

// One request as the handlers see it: routed, its fields decoded, its passport resolved.
struct VLSimRequest
{
    VLSimHost host = VLSimHost::Main;
    QString method; // "GET", "POST", …
    QString controller; // "api/User"; percent-decoded, so "api/ ContentType" has its blank
    QString action;     // the path's last segment
    QByteArray rawPath; // path and query exactly as received
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The JSON body object of a POST, or the decoded query of a GET (values all text).
    QJsonObject params;
    QString passport;
    VLSimAccount *account = nullptr; // whose current passport `passport` is, if anyone's

    bool isGet() const { return method == QLatin1String("GET"); }
    QByteArray header(QByteArrayView name) const; // case-insensitive; the first one

    // Typed readers. Each gives nullopt when the key is absent, null or of the wrong type.
    // A GET carries only text, so there the number and boolean readers parse text.
    bool has(const QString &key) const;
    std::optional<QString> text(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QJsonObject> object(const QString &key) const;
    std::optional<QJsonArray> array(const QString &key) const;

    // The failure a handler answers when a reader above gave nullopt: MissingField when the
    // key is absent or null, WrongFieldType otherwise.
    VLSimReply badField(const QString &key) const;

    // Decodes a query as a form server does: split on '&' and '=', '+' is a blank, then
    // percent-decoding. The first of repeated keys wins.
    static QJsonObject decodeForm(QByteArrayView query);
};
