/*
 * Reads request fields into typed optionals and keeps the first refusal as the error reply. Each
 * reader first calls present. present turns an absent or null field into Undefined and reports
 * MissingField unless the field is Optional. Once an error is kept, present answers Undefined for
 * every later read. The reader then checks the value's kind and, for integers, its range through
 * toInteger. In a query every value is text, so numbers and booleans are parsed from it. Callers
 * read the fields they need, then check ok() once.
 */
#include "VLSimFields.h"

#include "VLSimCodes.h"
#include "VLSimRequest.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// isGet() decides whether params are read as query text or as typed JSON values.
VLSimFields::VLSimFields(const VLSimRequest &request) : VLSimFields(request.params, request.isGet()) {}

VLSimFields::VLSimFields(QJsonObject object, bool fromQuery, QString prefix)
    : m_object(std::move(object)), m_fromQuery(fromQuery), m_prefix(std::move(prefix))
{
}

void VLSimFields::missing(const QString &key)
{
    fail(VLSimReply::fail(VLSimCode::MissingField, u"The field %1 is required."_s.arg(m_prefix + key)));
}

void VLSimFields::wrongType(const QString &key)
{
    fail(VLSimReply::fail(VLSimCode::WrongFieldType, u"The field %1 has the wrong type."_s.arg(m_prefix + key)));
}

void VLSimFields::fail(VLSimReply reply)
{
    // Only the first refusal is kept, so the reply names the first bad field and later refusals
    // are dropped.
    if (!m_error)
        m_error = std::move(reply);
}

QJsonValue VLSimFields::present(const QString &key, Need need)
{
    // After a refusal every read answers Undefined without reporting again, so every reader
    // returns nullopt.
    if (m_error)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    // A null field counts as absent. For {"Name": null}, Required gives MissingField, while
    // Optional gives nullopt with no error.
    if (value.isUndefined() || value.isNull()) {
        if (need != Optional)
            missing(key);
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

std::optional<qint64> VLSimFields::toInteger(const QJsonValue &value, Width width) const
{
    std::optional<qint64> result;
    // Query text must parse whole as an integer: "42" gives 42, while "4.2" or "12abc" fail and
    // the caller reports WrongFieldType.
    if (m_fromQuery && value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().toLongLong(&ok);
        if (ok)
            result = parsed;
    } else if (value.isDouble()) {
        // toInteger falls back to its argument when the number is not integral or beyond 64 bits.
        const qint64 a = value.toInteger(0);
        // The two fallbacks agree only for an integral value in range. For 3.0 both give 3, so it
        // is kept. For 3.5 they give 0 and 1, so it is refused, and so is 1e30.
        if (a == value.toInteger(1))
            result = a;
    }
    // 3000000000 fits in qint64 but is refused here unless the caller asked for Int64.
    if (result && width == Int32
        && (*result < std::numeric_limits<qint32>::min() || *result > std::numeric_limits<qint32>::max()))
        result.reset();
    return result;
}

std::optional<QString> VLSimFields::text(const QString &key, Need need)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        wrongType(key);
        return std::nullopt;
    }
    // A blank text such as "   " is refused with MissingField rather than WrongFieldType. A text
    // that passes is returned untrimmed.
    if (need == NonEmpty && value.toString().trimmed().isEmpty()) {
        missing(key);
        return std::nullopt;
    }
    return value.toString();
}

std::optional<qint64> VLSimFields::integer(const QString &key, Need need, Width width)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    const std::optional<qint64> result = toInteger(value, width);
    if (!result)
        wrongType(key);
    return result;
}

std::optional<double> VLSimFields::number(const QString &key, Need need)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    if (m_fromQuery && value.isString()) {
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        if (ok && std::isfinite(parsed))
            return parsed;
    }
    wrongType(key);
    return std::nullopt;
}

std::optional<bool> VLSimFields::boolean(const QString &key, Need need)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    if (value.isBool())
        return value.toBool();
    // The JSON numbers 1 and 0 count as booleans; 2 or 0.5 are refused as the wrong type.
    if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
        return value.toDouble() == 1;
    if (m_fromQuery && value.isString()) {
        const QString s = value.toString();
        // In a query, "1" and "TRUE" read as true, while "yes" is refused.
        if (s == "1"_L1 || s.compare("true"_L1, Qt::CaseInsensitive) == 0)
            return true;
        if (s == "0"_L1 || s.compare("false"_L1, Qt::CaseInsensitive) == 0)
            return false;
    }
    wrongType(key);
    return std::nullopt;
}

std::optional<QJsonObject> VLSimFields::object(const QString &key, Need need)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject()) {
        wrongType(key);
        return std::nullopt;
    }
    return value.toObject();
}

std::optional<QJsonArray> VLSimFields::array(const QString &key, Need need)
{
    const QJsonValue value = present(key, need);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray()) {
        wrongType(key);
        return std::nullopt;
    }
    if (need == NonEmpty && value.toArray().isEmpty()) {
        missing(key);
        return std::nullopt;
    }
    return value.toArray();
}

std::optional<QStringList> VLSimFields::texts(const QString &key, Need need)
{
    const std::optional<QJsonArray> list = array(key, need);
    if (!list)
        return std::nullopt;
    QStringList result;
    // One non-text element refuses the whole list, and the failure text names only the key, not
    // the element's index.
    for (const QJsonValue &element : *list) {
        if (!element.isString()) {
            wrongType(key);
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

std::optional<QList<qint32>> VLSimFields::integers(const QString &key, Need need)
{
    const std::optional<QJsonArray> list = array(key, need);
    if (!list)
        return std::nullopt;
    QList<qint32> result;
    for (const QJsonValue &element : *list) {
        // Elements are accepted only as JSON numbers, even when the request is a query, so "5" in
        // a list is refused. Each element must also fit 32 bits.
        const std::optional<qint64> n = element.isDouble() ? toInteger(element, Int32) : std::nullopt;
        if (!n) {
            wrongType(key);
            return std::nullopt;
        }
        result.append(qint32(*n));
    }
    return result;
}
