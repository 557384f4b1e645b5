// The reading side of the record layer, on simdjson's DOM parser: the whole body is validated
// (structure, UTF-8, depth) before any field is read, so a body is either read whole or refused.
#include "JSONRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <simdjson.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

// Long strings of a large body (the base64 of a document) are not handed to the parser, which
// would copy each of them into its own string buffer and size its tables by the whole body.
// They are cut out into a skeleton of the body, each replaced by a placeholder string, and read
// from the body's bytes when a field asks for them.
struct JSONReadContext
{
    const char *body = nullptr;
    struct Span
    {
        qsizetype begin = 0; // first byte after the opening quote
        qsizetype end = 0;   // the closing quote
        bool escaped = false;
        // Length once unescaped where it stands (an owned body is unescaped only once).
        mutable qsizetype unescapedLength = -1;
    };
    std::vector<Span> spans;
    // Set when the reader owns the body: a long text is then handed out as a view into the
    // body's own buffer (sharing it), not as a copy. writable is body, writable.
    QByteArray *owner = nullptr;
    char *writable = nullptr;
    // "\0" and 16 random hex digits, then 8 hex digits of the span's index.
    std::string marker;
};

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

constexpr qsizetype skeletonBodySize = 1024 * 1024;
constexpr qsizetype longStringSize = 64 * 1024;
// A parser kept per thread for the small replies that make most of the traffic; larger bodies
// get one of their own, freed with them, so nothing large stays resident once a body is read.
constexpr size_t keptParserCapacity = 512 * 1024;
constexpr qsizetype maximumBodySize = std::numeric_limits<qint32>::max() - qsizetype(simdjson::SIMDJSON_PADDING);
constexpr size_t markerSize = 1 + 16;
constexpr size_t placeholderSize = markerSize + 8;

static_assert(sizeof(element) <= 16 && std::is_trivially_copyable_v<element>);

bool fail(JSONReadError *error, QString path, QString reason)
{
    if (error) {
        error->path = std::move(path);
        error->reason = std::move(reason);
    }
    return false;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool readHex4(const char *p, const char *end, quint32 &out)
{
    if (end - p < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = hexValue(p[i]);
        if (v < 0)
            return false;
        out = out * 16 + quint32(v);
    }
    return true;
}

qsizetype encodeUtf8(char *out, quint32 cp)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// The content of a JSON string (between its quotes), by the parser's rules: no raw control
// characters, known escapes only, surrogates in pairs. Hands the unescaped UTF-8 to put in
// pieces; never more than it has read, so put may write behind the reading position. The bytes
// were checked as UTF-8 before.
template <typename Put>
bool unescapeWith(const char *p, const char *end, Put &&put)
{
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20)
            return false;
        if (c != '\\') {
            const char *run = p;
            while (p < end && static_cast<unsigned char>(*p) >= 0x20 && *p != '\\')
                ++p;
            put(run, p - run);
            continue;
        }
        if (++p == end)
            return false;
        char simple = 0;
        switch (*p) {
        case '"': simple = '"'; break;
        case '\\': simple = '\\'; break;
        case '/': simple = '/'; break;
        case 'b': simple = '\b'; break;
        case 'f': simple = '\f'; break;
        case 'n': simple = '\n'; break;
        case 'r': simple = '\r'; break;
        case 't': simple = '\t'; break;
        case 'u': {
            quint32 cp = 0;
            if (!readHex4(p + 1, end, cp))
                return false;
            p += 5;
            if (cp >= 0xD800 && cp < 0xDC00) {
                quint32 low = 0;
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !readHex4(p + 2, end, low) || low < 0xDC00
                    || low > 0xDFFF)
                    return false;
                p += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return false;
            }
            char utf8[4];
            put(utf8, encodeUtf8(utf8, cp));
            continue;
        }
        default: return false;
        }
        put(&simple, 1);
        ++p;
    }
    return true;
}

bool unescape(const char *p, const char *end, QByteArray *out)
{
    if (!out)
        return unescapeWith(p, end, [](const char *, qsizetype) {});
    return unescapeWith(p, end, [out](const char *data, qsizetype n) { out->append(data, n); });
}

// Unescapes [begin, end) where it stands; the new length, or -1 when it is not a valid string.
qsizetype unescapeInPlace(char *begin, const char *end)
{
    char *written = begin;
    const bool ok = unescapeWith(begin, end, [&written](const char *data, qsizetype n) {
        std::memmove(written, data, size_t(n));
        written += n;
    });
    return ok ? written - begin : -1;
}

// Finds the long value strings of a body and builds the skeleton without them. Returns false
// when a long string is not a valid JSON string (the body is then undecodable); leaves the
// skeleton empty when there is nothing to cut out. Bytes outside strings are copied as they
// are, so a body that is not JSON stays one the parser refuses.
bool cutLongStrings(const char *body, qsizetype size, JSONReadContext &context, std::string &skeleton)
{
    const char *const begin = body;
    const char *const end = body + size;
    const char *p = begin;
    const char *copied = begin;
    while (p < end) {
        const char *open = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
        if (!open)
            break;
        const char *close = nullptr;
        bool escaped = false;
        for (const char *s = open + 1; s < end;) {
            const char *quote = static_cast<const char *>(std::memchr(s, '"', size_t(end - s)));
            if (!quote)
                break;
            qsizetype backslashes = 0;
            for (const char *b = quote - 1; b > open && *b == '\\'; --b)
                ++backslashes;
            escaped = escaped || backslashes > 0 || std::memchr(s, '\\', size_t(quote - s)) != nullptr;
            if (backslashes % 2 == 0) {
                close = quote;
                break;
            }
            s = quote + 1;
        }
        if (!close)
            break; // unterminated: the parser refuses it
        const qsizetype length = close - open - 1;
        if (length >= longStringSize) {
            const char *after = close + 1;
            while (after < end && (*after == ' ' || *after == '\t' || *after == '\n' || *after == '\r'))
                ++after;
            const bool isKey = after < end && *after == ':';
            if (!isKey) {
                if (!simdjson::validate_utf8(open + 1, size_t(length)) || !unescape(open + 1, close, nullptr))
                    return false;
                if (skeleton.empty())
                    skeleton.reserve(1024);
                skeleton.append(copied, size_t(open - copied));
                char index[9];
                std::snprintf(index, sizeof index, "%08zx", context.spans.size());
                skeleton.append("\"\\u0000");
                skeleton.append(context.marker, 1, std::string::npos);
                skeleton.append(index, 8);
                skeleton.push_back('"');
                context.spans.push_back({open + 1 - begin, close - begin, escaped});
                copied = close + 1;
            }
        }
        p = close + 1;
    }
    if (!context.spans.empty())
        skeleton.append(copied, size_t(end - copied));
    return true;
}

} // namespace

struct JSONValueAccess
{
    static element get(const JSONValueView &view)
    {
        element e;
        std::memcpy(static_cast<void *>(&e), view.m_element, sizeof e);
        return e;
    }
    static JSONValueView make(const element &e, const JSONReadContext *context)
    {
        JSONValueView view;
        std::memcpy(view.m_element, static_cast<const void *>(&e), sizeof e);
        view.m_context = context;
        return view;
    }
    // The cut-out span a placeholder stands for, or null.
    static const JSONReadContext::Span *span(const JSONValueView &view, std::string_view text)
    {
        const JSONReadContext *context = view.m_context;
        if (!context || context->spans.empty() || text.size() != placeholderSize
            || text.substr(0, markerSize) != context->marker)
            return nullptr;
        size_t index = 0;
        for (char c : text.substr(markerSize)) {
            const int v = hexValue(c);
            if (v < 0)
                return nullptr;
            index = index * 16 + size_t(v);
        }
        return index < context->spans.size() ? &context->spans[index] : nullptr;
    }
    // A string value's UTF-8 bytes, from the parser or from the body.
    static bool stringBytes(const JSONValueView &view, QByteArray &out)
    {
        std::string_view text;
        if (get(view).get_string().get(text))
            return false;
        if (const auto *s = span(view, text)) {
            if (const JSONReadContext *context = view.m_context; context->owner)
                return ownedStringBytes(*context, *s, out);
            const char *b = view.m_context->body + s->begin;
            const char *e = view.m_context->body + s->end;
            if (!s->escaped) {
                out = QByteArray(b, e - b);
                return true;
            }
            QByteArray unescaped;
            unescaped.reserve(e - b);
            if (!unescape(b, e, &unescaped))
                return false;
            out = std::move(unescaped);
            return true;
        }
        out = QByteArray(text.data(), qsizetype(text.size()));
        return true;
    }
    // A long text of an owned body: a view sharing the body's buffer, ended by a terminator
    // written over the closing quote (or behind the unescaped text), as every QByteArray has.
    static bool ownedStringBytes(const JSONReadContext &context, const JSONReadContext::Span &s, QByteArray &out)
    {
        char *b = context.writable + s.begin;
        qsizetype length = s.end - s.begin;
        if (s.escaped) {
            if (s.unescapedLength < 0)
                s.unescapedLength = unescapeInPlace(b, context.writable + s.end);
            length = s.unescapedLength;
            if (length < 0)
                return false;
        }
        b[length] = '\0';
        QByteArray::DataPointer view = context.owner->data_ptr(); // shares the buffer
        view.ptr = b;
        view.size = length;
        out = QByteArray(std::move(view));
        return true;
    }
    static bool stringText(const JSONValueView &view, QString &out)
    {
        std::string_view text;
        if (get(view).get_string().get(text))
            return false;
        if (span(view, text)) {
            QByteArray bytes;
            if (!stringBytes(view, bytes))
                return false;
            out = QString::fromUtf8(bytes);
            return true;
        }
        out = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return true;
    }
    static const JSONReadContext *context(const JSONValueView &view) { return view.m_context; }
};

namespace {

bool integralDouble(double d, qint64 &out)
{
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

QJsonValue toJson(const element &e, const JSONReadContext *context)
{
    switch (e.type()) {
    case element_type::ARRAY: {
        QJsonArray array;
        const simdjson::dom::array elements = e.get_array().value_unsafe();
        for (element child : elements)
            array.append(toJson(child, context));
        return array;
    }
    case element_type::OBJECT: {
        QJsonObject object;
        const simdjson::dom::object fields = e.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair field : fields)
            object.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())),
                          toJson(field.value, context));
        return object;
    }
    case element_type::INT64: return QJsonValue(qint64(e.get_int64().value_unsafe()));
    case element_type::UINT64: return QJsonValue(double(e.get_uint64().value_unsafe()));
    case element_type::DOUBLE: return QJsonValue(e.get_double().value_unsafe());
    case element_type::STRING: {
        QString text;
        JSONValueAccess::stringText(JSONValueAccess::make(e, context), text);
        return text;
    }
    case element_type::BOOL: return QJsonValue(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE: break;
    }
    return QJsonValue(QJsonValue::Null);
}

simdjson::dom::parser &keptParser()
{
    thread_local simdjson::dom::parser parser(keptParserCapacity);
    return parser;
}

} // namespace

JSONValueView::Kind JSONValueView::kind() const
{
    switch (JSONValueAccess::get(*this).type()) {
    case element_type::ARRAY: return Kind::Array;
    case element_type::OBJECT: return Kind::Object;
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return Kind::Number;
    case element_type::STRING: return Kind::String;
    case element_type::BOOL: return Kind::Bool;
    case element_type::NULL_VALUE: break;
    }
    return Kind::Null;
}

bool JSONValueView::text(QString &out) const
{
    const element e = JSONValueAccess::get(*this);
    switch (e.type()) {
    case element_type::STRING: return JSONValueAccess::stringText(*this, out);
    case element_type::INT64: out = QString::number(qint64(e.get_int64().value_unsafe())); return true;
    case element_type::UINT64:
        out = QString::number(double(e.get_uint64().value_unsafe()), 'g', QLocale::FloatingPointShortest);
        return true;
    case element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        qint64 integer = 0;
        out = integralDouble(d, integer) ? QString::number(integer)
                                         : QString::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    default: return false;
    }
}

bool JSONValueView::int64(qint64 &out) const
{
    const element e = JSONValueAccess::get(*this);
    switch (e.type()) {
    case element_type::STRING: {
        QString text;
        if (!JSONValueAccess::stringText(*this, text))
            return false;
        bool ok = false;
        const qint64 parsed = text.trimmed().toLongLong(&ok);
        if (ok)
            out = parsed;
        return ok;
    }
    case element_type::INT64: out = e.get_int64().value_unsafe(); return true;
    case element_type::DOUBLE: return integralDouble(e.get_double().value_unsafe(), out);
    default: return false; // UINT64 lies above qint64
    }
}

bool JSONValueView::int32(qint32 &out) const
{
    qint64 wide = 0;
    if (!int64(wide) || wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max())
        return false;
    out = static_cast<qint32>(wide);
    return true;
}

bool JSONValueView::real(double &out) const
{
    const element e = JSONValueAccess::get(*this);
    switch (e.type()) {
    case element_type::INT64: out = double(e.get_int64().value_unsafe()); return true;
    case element_type::UINT64: out = double(e.get_uint64().value_unsafe()); return true;
    case element_type::DOUBLE: out = e.get_double().value_unsafe(); return true;
    case element_type::STRING: {
        QString text;
        if (!JSONValueAccess::stringText(*this, text))
            return false;
        bool ok = false;
        const double parsed = text.trimmed().toDouble(&ok);
        if (ok)
            out = parsed;
        return ok;
    }
    default: return false;
    }
}

bool JSONValueView::boolean(bool &out) const
{
    const element e = JSONValueAccess::get(*this);
    if (e.type() == element_type::BOOL) {
        out = e.get_bool().value_unsafe();
        return true;
    }
    if (kind() != Kind::Number)
        return false;
    double d = 0;
    real(d);
    if (d != 0 && d != 1)
        return false;
    out = d == 1;
    return true;
}

bool JSONValueView::utf8(QByteArray &out) const
{
    return JSONValueAccess::stringBytes(*this, out);
}

bool JSONValueView::bytes(QByteArray &out) const
{
    QByteArray text;
    if (!JSONValueAccess::stringBytes(*this, text))
        return false;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    out = std::move(*decoded);
    return true;
}

bool JSONValueView::elements(std::vector<JSONValueView> &out) const
{
    simdjson::dom::array array;
    if (JSONValueAccess::get(*this).get_array().get(array))
        return false;
    out.clear();
    out.reserve(array.size());
    for (element child : array)
        out.push_back(JSONValueAccess::make(child, m_context));
    return true;
}

QJsonValue JSONValueView::toJsonValue() const
{
    return toJson(JSONValueAccess::get(*this), m_context);
}

QString JSONValueView::kindName() const
{
    switch (kind()) {
    case Kind::Bool: return QStringLiteral("a boolean");
    case Kind::Number: return QStringLiteral("a number");
    case Kind::String: return QStringLiteral("a text");
    case Kind::Array: return QStringLiteral("a list");
    case Kind::Object: return QStringLiteral("an object");
    case Kind::Null: break;
    }
    return QStringLiteral("null");
}

bool JSONRecord::fillFromValue(const JSONValueView &value, JSONReadError *error)
{
    simdjson::dom::object object;
    if (JSONValueAccess::get(value).get_object().get(object))
        return fail(error, {}, QStringLiteral("not an object"));
    const JSONSchema &s = schema();
    const auto &fields = s.fields();
    // The last of duplicate keys holds, as in QJsonObject.
    QVarLengthArray<element, 32> found(qsizetype(fields.size()));
    QVarLengthArray<bool, 32> present(qsizetype(fields.size()), false);
    // Writers mostly send the keys in one order, often the schema's own (sorted, as QJsonObject
    // writes them): the field after the last one found is tried before a search.
    qsizetype next = 0;
    for (simdjson::dom::key_value_pair field : object) {
        const qsizetype i = next < qsizetype(fields.size()) && fields[size_t(next)]->utf8Key() == field.key
            ? next
            : s.indexOf(field.key);
        if (i >= 0) {
            found[i] = field.value;
            present[i] = true;
            next = i + 1;
        }
    }
    const bool required = s.rule() == JSONRule::Required;
    const JSONReadContext *context = JSONValueAccess::context(value);
    for (size_t i = 0; i < fields.size(); ++i) {
        const JSONField &field = *fields[i];
        if (!field.isReadable())
            continue;
        if (!present[qsizetype(i)] || found[qsizetype(i)].is_null()) {
            if (required)
                return fail(error, field.key(), QStringLiteral("required field missing"));
            continue;
        }
        const JSONValueView view = JSONValueAccess::make(found[qsizetype(i)], context);
        JSONReadError inner;
        if (!field.read(*this, view, inner)) {
            const QString path = inner.path.isEmpty() ? field.key()
                : inner.path.startsWith(u'[')         ? field.key() + inner.path
                                                      : field.key() + u'.' + inner.path;
            return fail(error, path,
                        inner.reason.isEmpty() ? QStringLiteral("cannot read %1").arg(view.kindName()) : inner.reason);
        }
    }
    return true;
}

bool JSONRecord::fillFromJSONData(const QByteArray &data, JSONReadError *error)
{
    return fillFromBody(data, nullptr, error);
}

bool JSONRecord::fillFromJSONData(QByteArray &&data, JSONReadError *error)
{
    QByteArray body = std::move(data);
    return fillFromBody(body, body.isDetached() ? &body : nullptr, error);
}

bool JSONRecord::fillFromBody(const QByteArray &data, QByteArray *owner, JSONReadError *error)
{
    // Nothing the parser or a field does may throw past the record layer.
    try {
        if (data.size() > ::maximumBodySize)
            return fail(error, {}, QStringLiteral("not JSON: the body is too large"));
        const char *body = data.constData();
        qsizetype size = data.size();
        // A byte-order mark is allowed, as it always was.
        if (size >= 3 && std::memcmp(body, "\xEF\xBB\xBF", 3) == 0) {
            body += 3;
            size -= 3;
        }

        JSONReadContext context;
        std::string skeleton;
        if (size > skeletonBodySize) {
            context.body = body;
            if (owner) {
                context.owner = owner;
                context.writable = owner->data() + (body - data.constData());
            }
            const quint64 nonce = QRandomGenerator::system()->generate64();
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(nonce));
            context.marker = std::string(1, '\0') + std::string(hex, 16);
            if (!cutLongStrings(body, size, context, skeleton))
                return fail(error, {}, QStringLiteral("not JSON: a string is not valid"));
        }

        const char *input = body;
        size_t length = size_t(size);
        simdjson::padded_string copy;
        if (!skeleton.empty()) {
            copy = simdjson::padded_string(skeleton);
            std::string().swap(skeleton);
            input = copy.data();
            length = copy.size();
        } else if (data.capacity() - data.size() < qsizetype(simdjson::SIMDJSON_PADDING)) {
            copy = simdjson::padded_string(body, length);
            input = copy.data();
        }

        std::optional<simdjson::dom::parser> ownParser;
        simdjson::dom::parser *parser = &keptParser();
        if (length > keptParserCapacity) {
            ownParser.emplace();
            parser = &*ownParser;
        }
        element root;
        const simdjson::error_code parsed =
            parser->parse(reinterpret_cast<const uint8_t *>(input), length, false).get(root);
        if (parsed != simdjson::SUCCESS)
            return fail(error, {}, QStringLiteral("not JSON: ") + QString::fromLatin1(simdjson::error_message(parsed)));
        if (root.type() != element_type::OBJECT)
            return fail(error, {}, QStringLiteral("top level is not an object"));
        return fillFromValue(JSONValueAccess::make(root, context.spans.empty() ? nullptr : &context), error);
    } catch (const std::exception &e) {
        return fail(error, {}, QStringLiteral("cannot be read: ") + QString::fromLatin1(e.what()));
    } catch (...) {
        return fail(error, {}, QStringLiteral("cannot be read"));
    }
}

bool JSONRecord::fillFromDictionary(const QJsonObject &object, JSONReadError *error)
{
    // Written by the record layer's own writer: QJsonDocument writes a large whole double as
    // digits that no reader takes back.
    JSONWriter writer;
    writer.writeValue(object);
    return fillFromJSONData(writer.take(), error);
}

qsizetype JSONRecord::paddingSize()
{
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

qsizetype JSONRecord::maximumBodySize()
{
    return ::maximumBodySize;
}

void JSONRecord::reservePadding(QByteArray &body)
{
    if (body.size() <= ::maximumBodySize)
        body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}
