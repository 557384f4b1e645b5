/*
 * Turns records into and out of their wire and archive forms by walking the fields of each
 * record's schema. A schema merges a base schema's fields with its own and keeps them sorted by
 * key, so lookups are binary searches and writing follows key order. JSON bodies are built by
 * JSONWriter, either whole or with file text left out. The base64 archive wraps the field
 * dictionary in a tagged CBOR map and is read back through fillFromDictionary.
 */
#include "JSONRecord.h"

#include "JSONWriter.h"

#include <QCborMap>
#include <QCborValue>

#include <algorithm>
#include <limits>

namespace {

// Marks our archive so that base64 of arbitrary bytes is never read as a record.
constexpr quint64 archiveTag = 55799; // CBOR self-describe tag

// Returns false so that a reader can report and fail in one statement; a null `error` only drops
// the reason.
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
    // The fallback for fields without a direct writer: the value is built as a QJsonValue and
    // passed to writeValue, which keeps whole numbers as integers. Called only for set fields.
    writer.writeValue(toJson(record));
}

JSONSchema::JSONSchema(const JSONSchema *base, JSONRule rule, FieldList fields) : m_rule(rule)
{
    if (base) {
        for (const auto &inherited : base->fields()) {
            // A base field is dropped when the derived list has one with the same key, so the
            // derived field wins wherever it sits in the list.
            const bool redeclared =
                std::any_of(fields.begin(), fields.end(), [&](const auto &f) { return f->key() == inherited->key(); });
            if (!redeclared)
                m_sorted.push_back(inherited);
        }
    }
    m_sorted.insert(m_sorted.end(), fields.begin(), fields.end());
    // Sorted by QString order, while indexOf searches by bytes: the two orders agree only because
    // keys are ASCII, and both binary searches rely on that.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto &a, const auto &b) { return a->key() < b->key(); });
}

qsizetype JSONSchema::indexOf(std::string_view key) const
{
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                                     [](const auto &f, std::string_view k) { return f->utf8Key() < k; });
    // lower_bound gives the first field not below `key`; it counts only when its key is equal,
    // else the result is -1.
    return it != m_sorted.end() && (*it)->utf8Key() == key ? it - m_sorted.begin() : -1;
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
    // Unset fields are left out, so an unset optional reads back as absent rather than null.
    for (const auto &field : schema().fields()) {
        if (field->isSet(*this))
            object.insert(field->key(), field->toJson(*this));
    }
    return object;
}

QByteArray JSONRecord::toJSONData(QString *failure) const
{
    // Reserving the large text plus some room lets a body with long base64 documents grow without
    // reallocating. take() is empty when writing failed.
    JSONWriter writer(largeTextSize() + 256);
    writer.writeRecord(*this);
    if (failure)
        *failure = writer.failure();
    return writer.take();
}

QByteArray JSONRecord::toJSONData(QList<JSONFilePart> &files) const
{
    JSONWriter writer(256);
    writer.deferFiles(&files);
    writer.writeRecord(*this);
    return writer.take();
}

bool JSONRecord::readsFiles() const
{
    const auto &fields = schema().fields();
    return std::any_of(fields.begin(), fields.end(), [this](const auto &field) { return field->readsFile(*this); });
}

qsizetype JSONRecord::largeTextSize() const
{
    qsizetype size = 0;
    for (const auto &field : schema().fields())
        size += field->largeSize(*this);
    return size;
}

QString JSONRecord::toBase64String() const
{
    const QCborValue archive(QCborKnownTags(archiveTag), QCborMap::fromJsonObject(toDictionary()));
    return QString::fromLatin1(archive.toCbor().toBase64());
}

bool JSONRecord::fillFromBase64String(const QString &text, JSONReadError *error)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text and lengths that are not a multiple of four are refused as well, whatever the
    // decoder makes of them.
    if (!decoded || text.isEmpty() || text.size() % 4 != 0)
        return fail(error, {}, QStringLiteral("not base64"));
    QCborParserError cborError;
    const QCborValue archive = QCborValue::fromCbor(*decoded, &cborError);
    // Valid CBOR without the archive tag, or with anything but a map inside it, is refused.
    if (cborError.error != QCborError::NoError || !archive.isTag() || archive.tag() != QCborTag(archiveTag)
        || !archive.taggedValue().isMap())
        return fail(error, {}, QStringLiteral("not an archive of a record"));
    return fillFromDictionary(archive.taggedValue().toMap().toJsonObject(), error);
}
