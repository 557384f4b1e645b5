#include "VLSimRequest.h"

#include "VLSimCodes.h"
#include "VLSimReply.h"

#include <cmath>

namespace {

QString formDecode(QByteArrayView part)
{
    QByteArray bytes = part.toByteArray();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

QByteArray VLSimRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool VLSimRequest::has(const QString &key) const
{
    const QJsonValue value = params.value(key);
    return !value.isUndefined() && !value.isNull();
}

std::optional<QString> VLSimRequest::text(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> VLSimRequest::integer(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (isGet()) {
        if (!value.isString())
            return std::nullopt;
        bool ok = false;
        const qint64 parsed = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    // toInteger falls back to its argument when the number is not integral or too large.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    return a == b ? std::optional<qint64>(a) : std::nullopt;
}

std::optional<double> VLSimRequest::number(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (isGet()) {
        if (!value.isString())
            return std::nullopt;
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        return ok && std::isfinite(parsed) ? std::optional<double>(parsed) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<bool> VLSimRequest::boolean(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == 0 || d == 1)
            return d == 1;
        return std::nullopt;
    }
    if (isGet() && value.isString()) {
        const QString s = value.toString();
        if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

std::optional<QJsonObject> VLSimRequest::object(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonArray> VLSimRequest::array(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

VLSimReply VLSimRequest::badField(const QString &key) const
{
    if (!has(key))
        return VLSimReply::fail(VLSimCode::MissingField, QStringLiteral("The field %1 is required.").arg(key));
    return VLSimReply::fail(VLSimCode::WrongFieldType, QStringLiteral("The field %1 has the wrong type.").arg(key));
}

QJsonObject VLSimRequest::decodeForm(QByteArrayView query)
{
    QJsonObject fields;
    qsizetype start = 0;
    while (start <= query.size()) {
        qsizetype end = query.indexOf('&', start);
        if (end < 0)
            end = query.size();
        const QByteArrayView pair = query.sliced(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype eq = pair.indexOf('=');
            const QString key = formDecode(eq < 0 ? pair : pair.first(eq));
            const QString value = eq < 0 ? QString() : formDecode(pair.sliced(eq + 1));
            if (!fields.contains(key))
                fields.insert(key, value);
        }
        start = end + 1;
    }
    return fields;
}
