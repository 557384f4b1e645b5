#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "JSONValueView.h"

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

class JSONRecord;
class JSONWriter;

// The JSON form of every wire record, request, reply and settings record is driven by one
// table of fields per class (its schema); no class writes JSON by hand.
//
// Storage types and their JSON forms:
//   std::optional<QString>      text (unset = left out)
//   std::optional<QByteArray>   large text, held as UTF-8 bytes (base64 documents)
//   qint32 / qint64 / double    numbers, always written
//   bool                        boolean, always written
//   std::optional<R>            nested record (R derives from JSONRecord)
//   std::optional<QList<R>>     list of records
//   std::optional<QJsonArray>, std::optional<QStringList>, std::optional<QList<qint32>>,
//   std::optional<QList<qint64>>  plain lists
//   std::optional<QJsonObject>  dictionary
//   std::optional<JSONBytes>    bytes, written as base64 text
//   jsonBase64File(...)         large base64 text, or the file it is written from
struct JSONBytes
{
    QByteArray data;
    friend bool operator==(const JSONBytes &, const JSONBytes &) = default;
};

// A file whose base64 text is written into the body as it is built, in pieces, so that the
// text never exists beside the body. `size` is the size the file was judged at: a file of any
// other size when it is read fails the body rather than sending what it has become.
struct JSONFileSource
{
    QString path;
    qint64 size = 0;
};

// Where a file's base64 text belongs in a body written without it: at `offset` of the text.
struct JSONFilePart
{
    qsizetype offset = 0;
    JSONFileSource file;
};

enum class JSONRule { Optional, Required };

// Why a record could not be read; empty when it could.
struct JSONReadError
{
    QString path;
    QString reason;
    QString toString() const { return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason; }
};

class JSONField
{
public:
    explicit JSONField(QString key) : m_key(std::move(key)), m_latin1Key(m_key.toLatin1()) {}
    virtual ~JSONField() = default;

    const QString &key() const { return m_key; }
    // Keys are ASCII; looking them up as Latin-1 skips a UTF-16 comparison per key.
    QLatin1StringView latin1Key() const { return QLatin1StringView(m_latin1Key); }
    std::string_view utf8Key() const { return {m_latin1Key.constData(), static_cast<size_t>(m_latin1Key.size())}; }

    virtual bool isSet(const JSONRecord &record) const = 0;
    // Only called when isSet().
    virtual QJsonValue toJson(const JSONRecord &record) const = 0;
    virtual void write(const JSONRecord &record, JSONWriter &writer) const;
    // Returns false (with the reason) when the value cannot be read into the field.
    virtual bool read(JSONRecord &record, const JSONValueView &value, JSONReadError &error) const = 0;
    // Computed fields are written but not read, and never required.
    virtual bool isReadable() const { return true; }
    // Large text counts towards the size that decides where a body is built.
    virtual qsizetype largeSize(const JSONRecord &) const { return 0; }
    // A field written from a file: its body is never built on the main thread.
    virtual bool readsFile(const JSONRecord &) const { return false; }

private:
    QString m_key;
    QByteArray m_latin1Key;
};

class JSONSchema
{
public:
    using FieldList = std::vector<std::shared_ptr<const JSONField>>;

    // A derived class's fields replace base fields of the same key.
    JSONSchema(const JSONSchema *base, JSONRule rule, FieldList fields);

    JSONRule rule() const { return m_rule; }
    // In key order, which is also the order QJsonObject keeps.
    const FieldList &fields() const { return m_sorted; }
    const JSONField *field(QStringView key) const;
    // Position in fields() of the field with this key, or -1.
    qsizetype indexOf(std::string_view key) const;

private:
    JSONRule m_rule;
    FieldList m_sorted;
};

class JSONRecord
{
public:
    virtual ~JSONRecord() = default;

    virtual const JSONSchema &schema() const = 0;
    virtual QString className() const = 0;

    QJsonObject toDictionary() const;
    // Empty, with the reason in `failure`, when a field's file could not be read as judged.
    QByteArray toJSONData(QString *failure = nullptr) const;
    QString toJSONString() const { return QString::fromUtf8(toJSONData()); }
    // The body without the base64 text of the fields written from files; `files` says where
    // each belongs (KRRequestBody sends them).
    QByteArray toJSONData(QList<JSONFilePart> &files) const;
    qsizetype largeTextSize() const;
    bool readsFiles() const;

    // Reading rules: unknown keys ignored, null reads as absent, a required field missing or a
    // value of the wrong kind at any depth fails the whole record.
    // Invalid UTF-8, a truncated body, nesting deeper than 1024 levels and bodies of 2 GiB or more
    // are undecodable. The parser reads SIMDJSON_PADDING bytes past the end: a body whose buffer
    // has that much spare capacity (see reservePadding) is read where it is, any other is copied once.
    bool fillFromJSONData(const QByteArray &data, JSONReadError *error = nullptr);
    // The same, taking the body over: long texts of a large body are then views into its buffer
    // (kept alive by them), not copies of it.
    bool fillFromJSONData(QByteArray &&data, JSONReadError *error = nullptr);
    bool fillFromDictionary(const QJsonObject &object, JSONReadError *error = nullptr);
    bool fillFromValue(const JSONValueView &object, JSONReadError *error = nullptr);

    // Grows a body's buffer (in place where the allocator can) so that it is read without a copy.
    static void reservePadding(QByteArray &body);
    // The bytes the parser reads past a body's end, and the largest body it reads at all.
    static qsizetype paddingSize();
    static qsizetype maximumBodySize();

    // Settings records keep themselves as base64 text of their field dictionary.
    QString toBase64String() const;
    bool fillFromBase64String(const QString &text, JSONReadError *error = nullptr);

    template <class R>
    static std::optional<R> initWithBase64String(const QString &text, JSONReadError *error = nullptr)
    {
        R record;
        if (!record.fillFromBase64String(text, error))
            return std::nullopt;
        return record;
    }

    template <class R>
    static std::optional<R> fromJSONData(const QByteArray &data, JSONReadError *error = nullptr)
    {
        R record;
        if (!record.fillFromJSONData(data, error))
            return std::nullopt;
        return record;
    }

protected:
    JSONRecord() = default;
    JSONRecord(const JSONRecord &) = default;
    JSONRecord &operator=(const JSONRecord &) = default;

private:
    bool fillFromBody(const QByteArray &data, QByteArray *owner, JSONReadError *error);
};

// Declares the schema and class name of a record class.
#define VL_RECORD(Class)                      \
public:                                       \
    static const JSONSchema &staticSchema();  \
    const JSONSchema &schema() const override \
    {                                         \
        return staticSchema();                \
    }                                         \
    static QString staticClassName()          \
    {                                         \
        return QStringLiteral(#Class);        \
    }                                         \
    QString className() const override        \
    {                                         \
        return staticClassName();             \
    }                                         \
                                              \
private:

// In the record's source file: VL_SCHEMA(VLLanguage, JSONRecord, JSONRule::Optional,
//     jsonField("Id", &VLLanguage::Id), ...)
// Pass `nullptr` as the base for a class that derives directly from JSONRecord.
#define VL_SCHEMA(Class, BaseSchema, Rule, ...)                                               \
    const JSONSchema &Class::staticSchema()                                                   \
    {                                                                                         \
        static const JSONSchema schema(BaseSchema, Rule, JSONSchema::FieldList{__VA_ARGS__}); \
        return schema;                                                                        \
    }

#include "JSONField.h"
