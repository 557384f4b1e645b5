/*
 * Maps each storage type of a record field to a traits class with isSet, toJson, write and read,
 * plus largeSize for types that can carry large text. The field classes wrap a member pointer or
 * getter of record class R and route the JSONField virtuals to those traits after casting the
 * record to R. The json* factories build these fields as shared const objects keyed by a Latin-1
 * name. Optional storage means absent: toJson and write dereference it, so they expect isSet to
 * have been true.
 */
#pragma once

// Field kinds of the record layer: one traits class per storage type says how it is written,
// read and whether it is set. Included by JSONRecord.h; not meant to be included alone.

#include "JSONWriter.h"

// Enable lets the record specializations below be chosen through isJSONRecord; a type with no
// specialization has no definition and fails to compile as a field.
template <class T, class Enable = void>
struct JSONTraits;

// True for JSONRecord and every class derived from it; selects the nested-record traits.
template <class T>
inline constexpr bool isJSONRecord = std::is_base_of_v<JSONRecord, T>;

// Scalars are always set, so a zero, 0.0 or false is still written rather than left out.
template <class T>
struct JSONScalarTraits
{
    static bool isSet(const T &) { return true; }
};

template <>
struct JSONTraits<qint32> : JSONScalarTraits<qint32>
{
    static QJsonValue toJson(qint32 v) { return QJsonValue(v); }
    static void write(qint32 v, JSONWriter &w) { w.writeInteger(v); }
    // The view decides which kinds and ranges it accepts; scalar reads never fill the error, they
    // only return false.
    static bool read(const JSONValueView &j, qint32 &out, JSONReadError &) { return j.int32(out); }
};

template <>
struct JSONTraits<qint64> : JSONScalarTraits<qint64>
{
    static QJsonValue toJson(qint64 v) { return QJsonValue(v); }
    static void write(qint64 v, JSONWriter &w) { w.writeInteger(v); }
    static bool read(const JSONValueView &j, qint64 &out, JSONReadError &) { return j.int64(out); }
};

template <>
struct JSONTraits<double> : JSONScalarTraits<double>
{
    static QJsonValue toJson(double v) { return QJsonValue(v); }
    static void write(double v, JSONWriter &w) { w.writeDouble(v); }
    static bool read(const JSONValueView &j, double &out, JSONReadError &) { return j.real(out); }
};

template <>
struct JSONTraits<bool> : JSONScalarTraits<bool>
{
    static QJsonValue toJson(bool v) { return QJsonValue(v); }
    static void write(bool v, JSONWriter &w) { w.writeBool(v); }
    static bool read(const JSONValueView &j, bool &out, JSONReadError &) { return j.boolean(out); }
};

// Set exactly when the optional holds a value; the traits built on it dereference in toJson and
// write, so callers must check isSet first.
template <class T>
struct JSONOptionalTraits
{
    static bool isSet(const std::optional<T> &v) { return v.has_value(); }
};

template <>
struct JSONTraits<std::optional<QString>> : JSONOptionalTraits<QString>
{
    static QJsonValue toJson(const std::optional<QString> &v) { return QJsonValue(*v); }
    static void write(const std::optional<QString> &v, JSONWriter &w) { w.writeString(*v); }
    static bool read(const JSONValueView &j, std::optional<QString> &out, JSONReadError &)
    {
        QString s;
        if (!j.text(s))
            return false;
        out = std::move(s);
        return true;
    }
};

// Large text: kept as UTF-8 bytes so a document's base64 never exists as UTF-16.
template <>
struct JSONTraits<std::optional<QByteArray>> : JSONOptionalTraits<QByteArray>
{
    // toJson converts the bytes to a QString for the small paths; write passes the bytes on as
    // UTF-8, so the large path needs no conversion.
    static QJsonValue toJson(const std::optional<QByteArray> &v) { return QJsonValue(QString::fromUtf8(*v)); }
    static void write(const std::optional<QByteArray> &v, JSONWriter &w) { w.writeUtf8String(*v); }
    static bool read(const JSONValueView &j, std::optional<QByteArray> &out, JSONReadError &)
    {
        QByteArray bytes;
        if (!j.utf8(bytes))
            return false;
        out = std::move(bytes);
        return true;
    }
    // Size in bytes of the held text, 0 when absent, so a record can total its large text before
    // writing.
    static qsizetype largeSize(const std::optional<QByteArray> &v) { return v ? v->size() : 0; }
};

template <>
struct JSONTraits<std::optional<JSONBytes>> : JSONOptionalTraits<JSONBytes>
{
    static QJsonValue toJson(const std::optional<JSONBytes> &v)
    {
        // Raw bytes go out as base64 text, e.g. the bytes ABC as QUJD.
        return QJsonValue(QString::fromLatin1(v->data.toBase64()));
    }
    static void write(const std::optional<JSONBytes> &v, JSONWriter &w) { w.writeUtf8String(v->data.toBase64()); }
    static bool read(const JSONValueView &j, std::optional<JSONBytes> &out, JSONReadError &)
    {
        QByteArray data;
        if (!j.bytes(data))
            return false;
        out = JSONBytes{std::move(data)};
        return true;
    }
};

template <>
struct JSONTraits<std::optional<QJsonObject>> : JSONOptionalTraits<QJsonObject>
{
    static QJsonValue toJson(const std::optional<QJsonObject> &v) { return QJsonValue(*v); }
    static void write(const std::optional<QJsonObject> &v, JSONWriter &w) { w.writeValue(QJsonValue(*v)); }
    static bool read(const JSONValueView &j, std::optional<QJsonObject> &out, JSONReadError &)
    {
        // Only an object is accepted; it is converted whole to a QJsonObject with no check of its
        // fields.
        if (j.kind() != JSONValueView::Kind::Object)
            return false;
        out = j.toJsonValue().toObject();
        return true;
    }
};

template <>
struct JSONTraits<std::optional<QJsonArray>> : JSONOptionalTraits<QJsonArray>
{
    static QJsonValue toJson(const std::optional<QJsonArray> &v) { return QJsonValue(*v); }
    static void write(const std::optional<QJsonArray> &v, JSONWriter &w) { w.writeValue(QJsonValue(*v)); }
    static bool read(const JSONValueView &j, std::optional<QJsonArray> &out, JSONReadError &)
    {
        if (j.kind() != JSONValueView::Kind::Array)
            return false;
        out = j.toJsonValue().toArray();
        return true;
    }
};

// Plain lists of one scalar type.
template <class E>
struct JSONPlainListTraits : JSONOptionalTraits<QList<E>>
{
    using List = std::conditional_t<std::is_same_v<E, QString>, QStringList, QList<E>>;
    // Each element is converted by its own type's traits, so a QStringList goes out as an array of
    // strings.
    static QJsonValue toJson(const std::optional<List> &v)
    {
        QJsonArray array;
        for (const E &e : *v)
            array.append(JSONTraits<E>::toJson(e));
        return array;
    }
    static void write(const std::optional<List> &v, JSONWriter &w)
    {
        w.beginArray();
        for (const E &e : *v) {
            w.nextElement();
            JSONTraits<E>::write(e, w);
        }
        w.endArray();
    }
    // Element by element: a null element is absent and an element of another kind is skipped,
    // so one odd element does not cost the whole reply.
    static bool read(const JSONValueView &j, std::optional<List> &out, JSONReadError &error)
    {
        // Fails only when the value itself is not an array. Example for a qint32 list: [1, null,
        // "x", 3] reads as [1, 3].
        std::vector<JSONValueView> elements;
        if (!j.elements(elements))
            return false;
        List list;
        list.reserve(static_cast<qsizetype>(elements.size()));
        for (const JSONValueView &element : elements) {
            E e{};
            if (element.isNull() || !JSONTraits<E>::read(element, e, error))
                continue;
            list.append(std::move(e));
        }
        out = std::move(list);
        return true;
    }
};

// Element traits for plain string lists (a QString, not an optional one).
template <>
struct JSONTraits<QString>
{
    // Without isSet it cannot back a field of its own; it serves as the element traits of the
    // string lists.
    static QJsonValue toJson(const QString &v) { return QJsonValue(v); }
    static void write(const QString &v, JSONWriter &w) { w.writeString(v); }
    static bool read(const JSONValueView &j, QString &out, JSONReadError &) { return j.text(out); }
};

// The list specializations add nothing: each inherits the plain-list behaviour for its element
// type.
template <>
struct JSONTraits<std::optional<QStringList>> : JSONPlainListTraits<QString>
{
};
template <>
struct JSONTraits<std::optional<QList<qint32>>> : JSONPlainListTraits<qint32>
{
};
template <>
struct JSONTraits<std::optional<QList<qint64>>> : JSONPlainListTraits<qint64>
{
};

// A nested record is read only from an object and filled by the record itself; when fillFromValue
// fails, false is returned with whatever path and reason it put in error.
template <class R>
struct JSONTraits<std::optional<R>, std::enable_if_t<isJSONRecord<R>>> : JSONOptionalTraits<R>
{
    static QJsonValue toJson(const std::optional<R> &v) { return v->toDictionary(); }
    static void write(const std::optional<R> &v, JSONWriter &w) { w.writeRecord(*v); }
    static bool read(const JSONValueView &j, std::optional<R> &out, JSONReadError &error)
    {
        if (j.kind() != JSONValueView::Kind::Object)
            return false;
        R record;
        if (!record.fillFromValue(j, &error))
            return false;
        out = std::move(record);
        return true;
    }
    // Delegates to the nested record, so large text inside it counts toward the outer total.
    static qsizetype largeSize(const std::optional<R> &v) { return v ? v->largeTextSize() : 0; }
};

template <class R>
struct JSONTraits<std::optional<QList<R>>, std::enable_if_t<isJSONRecord<R>>> : JSONOptionalTraits<QList<R>>
{
    static QJsonValue toJson(const std::optional<QList<R>> &v)
    {
        QJsonArray array;
        for (const R &r : *v)
            array.append(r.toDictionary());
        return array;
    }
    static void write(const std::optional<QList<R>> &v, JSONWriter &w)
    {
        w.beginArray();
        for (const R &r : *v) {
            w.nextElement();
            w.writeRecord(r);
        }
        w.endArray();
    }
    // Unlike plain lists, one bad element fails the whole list, and the error path is prefixed
    // with its index: a failure at Name in the third element reads [2].Name.
    static bool read(const JSONValueView &j, std::optional<QList<R>> &out, JSONReadError &error)
    {
        std::vector<JSONValueView> elements;
        if (!j.elements(elements))
            return false;
        QList<R> list;
        list.reserve(static_cast<qsizetype>(elements.size()));
        qsizetype i = 0;
        for (const JSONValueView &element : elements) {
            R record;
            if (element.kind() != JSONValueView::Kind::Object) {
                // A non-object element sets both path and reason, since no inner read ran to set
                // them.
                error.path = QStringLiteral("[%1]").arg(i);
                error.reason = QStringLiteral("not an object");
                return false;
            }
            if (!record.fillFromValue(element, &error)) {
                // The index goes in front of the inner path, joined by a dot only when the inner
                // path is not empty, so a failure of element 2 with no inner path reads [2].
                error.path = QStringLiteral("[%1]").arg(i)
                    + (error.path.isEmpty() ? QString() : QStringLiteral(".") + error.path);
                return false;
            }
            list.append(std::move(record));
            // Advanced only after success, so i always matches the element being read.
            ++i;
        }
        out = std::move(list);
        return true;
    }
    // Sum of every record's large text, 0 for an absent list.
    static qsizetype largeSize(const std::optional<QList<R>> &v)
    {
        qsizetype size = 0;
        if (v)
            for (const R &r : *v)
                size += r.largeTextSize();
        return size;
    }
};

// True when the traits offer largeSize for T; the field classes report 0 for every other type.
template <class Traits, class T>
concept HasLargeSize = requires(const T &v)
{
    Traits::largeSize(v);
};

// A field stored in a data member of the record class (or of one of its bases).
template <class R, class T>
class JSONMemberField final : public JSONField
{
public:
    // The record passed to every accessor must really be an R or derived from it, since each one
    // casts with static_cast and no runtime check.
    JSONMemberField(QString key, T R::*member) : JSONField(std::move(key)), m_member(member) {}

    bool isSet(const JSONRecord &record) const override { return Traits::isSet(get(record)); }
    QJsonValue toJson(const JSONRecord &record) const override { return Traits::toJson(get(record)); }
    void write(const JSONRecord &record, JSONWriter &writer) const override { Traits::write(get(record), writer); }
    bool read(JSONRecord &record, const JSONValueView &value, JSONReadError &error) const override
    {
        return Traits::read(value, static_cast<R &>(record).*m_member, error);
    }
    qsizetype largeSize(const JSONRecord &record) const override
    {
        if constexpr (HasLargeSize<Traits, T>)
            return Traits::largeSize(get(record));
        else
            return 0;
    }

private:
    using Traits = JSONTraits<T>;
    const T &get(const JSONRecord &record) const { return static_cast<const R &>(record).*m_member; }
    T R::*m_member;
};

// A field whose written value comes from a getter (the computed passport, the fixed client
// identifiers). Not read.
template <class R, class T>
class JSONComputedField final : public JSONField
{
public:
    // The getter's result is held by value with const and reference removed, so a getter returning
    // const QString & is copied before use.
    JSONComputedField(QString key, T (R::*getter)() const) : JSONField(std::move(key)), m_getter(getter) {}

    bool isSet(const JSONRecord &record) const override { return Traits::isSet(get(record)); }
    QJsonValue toJson(const JSONRecord &record) const override { return Traits::toJson(get(record)); }
    void write(const JSONRecord &record, JSONWriter &writer) const override { Traits::write(get(record), writer); }
    // Reading succeeds and stores nothing; isReadable reports the field as not readable.
    bool read(JSONRecord &, const JSONValueView &, JSONReadError &) const override { return true; }
    bool isReadable() const override { return false; }

private:
    using Traits = JSONTraits<std::remove_cvref_t<T>>;
    std::remove_cvref_t<T> get(const JSONRecord &record) const { return (static_cast<const R &>(record).*m_getter)(); }
    T (R::*m_getter)() const;
};

// A field read into its own storage but written from a getter (a name field that always
// reads as another one).
template <class R, class T>
class JSONAliasedField final : public JSONField
{
public:
    // The member holds what was read, but isSet, toJson and write all go through the getter, so an
    // empty getter result leaves the key out even when the member was read.
    JSONAliasedField(QString key, T R::*member, std::optional<QString> (R::*getter)() const)
        : JSONField(std::move(key)), m_member(member), m_getter(getter)
    {
    }

    bool isSet(const JSONRecord &record) const override { return get(record).has_value(); }
    QJsonValue toJson(const JSONRecord &record) const override { return QJsonValue(*get(record)); }
    void write(const JSONRecord &record, JSONWriter &writer) const override { writer.writeString(*get(record)); }
    bool read(JSONRecord &record, const JSONValueView &value, JSONReadError &error) const override
    {
        return JSONTraits<T>::read(value, static_cast<R &>(record).*m_member, error);
    }

private:
    std::optional<QString> get(const JSONRecord &record) const { return (static_cast<const R &>(record).*m_getter)(); }
    T R::*m_member;
    std::optional<QString> (R::*m_getter)() const;
};

// Large base64 text that may come from a file instead: written from the file when its source
// is set (a 100 MiB document then never exists as base64 beside its body), else from the text;
// always read into the text.
template <class R>
class JSONBase64FileField final : public JSONField
{
public:
    // text and file are separate members of R; the file, when set, wins on every write path.
    JSONBase64FileField(QString key, std::optional<QByteArray> R::*text, std::optional<JSONFileSource> R::*file)
        : JSONField(std::move(key)), m_text(text), m_file(file)
    {
    }

    // Set when either source is present, so a record with only a file still writes the key.
    bool isSet(const JSONRecord &record) const override { return file(record) || text(record); }
    QJsonValue toJson(const JSONRecord &record) const override
    {
        // Without a file this is the plain text conversion.
        if (!file(record))
            return TextTraits::toJson(text(record));
        // Only a form or a query takes this path, never a large body.
        JSONWriter writer;
        // The writer produces a quoted JSON string; dropping the first and last byte leaves the
        // bare base64, e.g. the quoted QUJD becomes QUJD.
        write(record, writer);
        const QByteArray quoted = writer.take();
        return QJsonValue(QString::fromLatin1(quoted.mid(1, quoted.size() - 2)));
    }
    void write(const JSONRecord &record, JSONWriter &writer) const override
    {
        if (const auto &source = file(record))
            writer.writeFileAsBase64(source->path, source->size);
        else
            TextTraits::write(text(record), writer);
    }
    bool read(JSONRecord &record, const JSONValueView &value, JSONReadError &error) const override
    {
        // Reading never touches the file member: incoming text always lands in the text member.
        return TextTraits::read(value, static_cast<R &>(record).*m_text, error);
    }
    qsizetype largeSize(const JSONRecord &record) const override
    {
        // Predicted base64 length without reading the file: 100 bytes give (100 + 2) / 3 * 4 =
        // 136.
        if (const auto &source = file(record))
            return qsizetype((source->size + 2) / 3 * 4);
        return TextTraits::largeSize(text(record));
    }
    // True only when writing will stream from disk rather than from memory.
    bool readsFile(const JSONRecord &record) const override { return file(record).has_value(); }

private:
    using TextTraits = JSONTraits<std::optional<QByteArray>>;
    const std::optional<QByteArray> &text(const JSONRecord &record) const
    {
        return static_cast<const R &>(record).*m_text;
    }
    const std::optional<JSONFileSource> &file(const JSONRecord &record) const
    {
        return static_cast<const R &>(record).*m_file;
    }
    std::optional<QByteArray> R::*m_text;
    std::optional<JSONFileSource> R::*m_file;
};

// Each factory deduces R and T from the member pointer or getter, so a call needs only the key and
// the pointer.
template <class R>
std::shared_ptr<const JSONField> jsonBase64File(const char *key, std::optional<QByteArray> R::*text,
                                                std::optional<JSONFileSource> R::*file)
{
    return std::make_shared<JSONBase64FileField<R>>(QString::fromLatin1(key), text, file);
}

template <class R, class T>
std::shared_ptr<const JSONField> jsonField(const char *key, T R::*member)
{
    return std::make_shared<JSONMemberField<R, T>>(QString::fromLatin1(key), member);
}

template <class R, class T>
std::shared_ptr<const JSONField> jsonComputed(const char *key, T (R::*getter)() const)
{
    return std::make_shared<JSONComputedField<R, T>>(QString::fromLatin1(key), getter);
}

// The getter must return std::optional<QString> whatever T is; T only decides how reading works.
template <class R, class T>
std::shared_ptr<const JSONField> jsonAliased(const char *key, T R::*member, std::optional<QString> (R::*getter)() const)
{
    return std::make_shared<JSONAliasedField<R, T>>(QString::fromLatin1(key), member, getter);
}
