#include "JSONRecord.h"

#include "JSONWriter.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <limits>

namespace {

// Marks our archive so that base64 of arbitrary bytes is never read as a record.
constexpr quint64 archiveTag = 55799; // CBOR self-describe tag

bool fail(JSONReadError *error, QString path, QString reason)
{
    if (error) {
        error->path = std::move(path);
        error->reason = std::move(reason);
    }
    return false;
}

} // namespace

void JSONField::write(const JSONRecord &record, JSONWriter &writer) const
{
    writer.writeValue(toJson(record));
}

JSONSchema::JSONSchema(const JSONSchema *base, JSONRule rule, FieldList fields) : m_rule(rule)
{
    if (base) {
        for (const auto &inherited : base->fields()) {
            const bool redeclared = std::any_of(fields.begin(), fields.end(),
                                                [&](const auto &f) { return f->key() == inherited->key(); });
            if (!redeclared)
                m_sorted.push_back(inherited);
        }
    }
    m_sorted.insert(m_sorted.end(), fields.begin(), fields.end());
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto &a, const auto &b) { return a->key() < b->key(); });
}

const JSONField *JSONSchema::field(QStringView key) const
{
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                                     [](const auto &f, QStringView k) { return QStringView(f->key()) < k; });
    return it != m_sorted.end() && (*it)->key() == key ? it->get() : nullptr;
}

QJsonObject JSONRecord::toDictionary() const
{
    QJsonObject object;
    for (const auto &field : schema().fields()) {
        if (field->isSet(*this))
            object.insert(field->key(), field->toJson(*this));
    }
    return object;
}

QByteArray JSONRecord::toJSONData() const
{
    JSONWriter writer(largeTextSize() + 256);
    writer.writeRecord(*this);
    return writer.take();
}

qsizetype JSONRecord::largeTextSize() const
{
    qsizetype size = 0;
    for (const auto &field : schema().fields())
        size += field->largeSize(*this);
    return size;
}

bool JSONRecord::fillFromDictionary(const QJsonObject &object, JSONReadError *error)
{
    const JSONSchema &s = schema();
    const bool required = s.rule() == JSONRule::Required;
    for (const auto &field : s.fields()) {
        if (!field->isReadable())
            continue;
        const auto it = object.constFind(field->latin1Key());
        if (it == object.constEnd() || (*it).isNull() || (*it).isUndefined()) {
            if (required)
                return fail(error, field->key(), QStringLiteral("required field missing"));
            continue;
        }
        JSONReadError inner;
        if (!field->read(*this, *it, inner)) {
            const QString path = inner.path.isEmpty() ? field->key()
                                 : inner.path.startsWith(u'[') ? field->key() + inner.path
                                                               : field->key() + u'.' + inner.path;
            return fail(error, path,
                        inner.reason.isEmpty() ? QStringLiteral("cannot read %1").arg(JSONValueRead::kindName(*it))
                                               : inner.reason);
        }
    }
    return true;
}

bool JSONRecord::fillFromJSONData(const QByteArray &data, JSONReadError *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, {}, QStringLiteral("not JSON: ") + parseError.errorString());
    if (!document.isObject())
        return fail(error, {}, QStringLiteral("top level is not an object"));
    return fillFromDictionary(document.object(), error);
}

QString JSONRecord::toBase64String() const
{
    const QCborValue archive(QCborKnownTags(archiveTag), QCborMap::fromJsonObject(toDictionary()));
    return QString::fromLatin1(archive.toCbor().toBase64());
}

bool JSONRecord::fillFromBase64String(const QString &text, JSONReadError *error)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty() || text.size() % 4 != 0)
        return fail(error, {}, QStringLiteral("not base64"));
    QCborParserError cborError;
    const QCborValue archive = QCborValue::fromCbor(*decoded, &cborError);
    if (cborError.error != QCborError::NoError || !archive.isTag()
        || archive.tag() != QCborTag(archiveTag) || !archive.taggedValue().isMap())
        return fail(error, {}, QStringLiteral("not an archive of a record"));
    return fillFromDictionary(archive.taggedValue().toMap().toJsonObject(), error);
}

namespace JSONValueRead {

bool text(QJsonValueConstRef value, QString &out)
{
    if (value.isString()) {
        out = value.toString();
        return true;
    }
    if (value.isDouble()) {
        const QJsonValue integer(value.toInteger());
        out = value == integer ? QString::number(value.toInteger())
                               : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    }
    return false;
}

bool int64(QJsonValueConstRef value, qint64 &out)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            out = parsed;
        return ok;
    }
    if (!value.isDouble())
        return false;
    // toInteger gives its default for a fraction or a value outside qint64: try two defaults.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return false;
    out = a;
    return true;
}

bool int32(QJsonValueConstRef value, qint32 &out)
{
    qint64 wide = 0;
    if (!int64(value, wide) || wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max())
        return false;
    out = static_cast<qint32>(wide);
    return true;
}

bool real(QJsonValueConstRef value, double &out)
{
    if (value.isDouble()) {
        out = value.toDouble();
        return true;
    }
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok)
            out = parsed;
        return ok;
    }
    return false;
}

bool boolean(QJsonValueConstRef value, bool &out)
{
    if (value.isBool()) {
        out = value.toBool();
        return true;
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d != 0 && d != 1)
            return false;
        out = d == 1;
        return true;
    }
    return false;
}

bool bytes(QJsonValueConstRef value, QByteArray &out)
{
    if (!value.isString())
        return false;
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    out = std::move(*decoded);
    return true;
}

QString kindName(QJsonValueConstRef value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

} // namespace JSONValueRead
