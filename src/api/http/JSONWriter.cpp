/*
 * Appends compact JSON to one growing byte buffer, m_out. A record is written field by field in
 * schema order through writeKey and each field's write, and plain QJsonValue trees go through
 * writeValue. m_first says whether the next key or element needs a comma: writeObject saves and
 * restores it around a nested object, beginArray resets it and endArray leaves it false. After
 * fail() the buffer is emptied and take() returns nothing while failure() keeps the first reason.
 * In deferred mode a file becomes an empty string whose offset is handed to the caller.
 */
#include "JSONWriter.h"

#include "JSONRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Escapes UTF-8 text as QJsonDocument does: quote, backslash and control characters.
void appendEscapedUtf8(QByteArray &out, const char *data, qsizetype size)
{
    out.append('"');
    const char *runStart = data;
    const char *end = data + size;
    for (const char *p = data; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes of 0x80 and above pass through, so multi-byte UTF-8 is copied untouched; only
        // quote, backslash and control bytes end the current run.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // The run of plain bytes before this one goes out in a single append.
        out.append(runStart, p - runStart);
        runStart = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xf]};
            out.append(escape, sizeof escape);
        }
        }
    }
    // Flushes the trailing run, which is the whole text when nothing needed escaping.
    out.append(runStart, end - runStart);
    out.append('"');
}

} // namespace

JSONWriter::JSONWriter(qsizetype reserve)
{
    if (reserve > 0)
        m_out.reserve(reserve);
}

void JSONWriter::writeKey(const QString &key)
{
    // No comma before the first key of an object; writeObject sets m_first afresh for each object.
    if (!m_first)
        m_out.append(',');
    m_first = false;
    writeString(key);
    m_out.append(':');
}

void JSONWriter::writeRecord(const JSONRecord &record)
{
    writeObject([&] {
        for (const auto &field : record.schema().fields()) {
            // Unset fields are left out entirely, as toDictionary does.
            if (!field->isSet(record))
                continue;
            writeKey(field->key());
            field->write(record, *this);
        }
    });
}

void JSONWriter::writeString(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    appendEscapedUtf8(m_out, utf8.constData(), utf8.size());
}

void JSONWriter::writeUtf8String(const QByteArray &utf8)
{
    appendEscapedUtf8(m_out, utf8.constData(), utf8.size());
}

void JSONWriter::writeInteger(qint64 value)
{
    m_out.append(QByteArray::number(value));
}

void JSONWriter::writeDouble(double value)
{
    // JSON has no form for infinity or NaN, so they are written as null.
    if (!std::isfinite(value)) {
        m_out.append("null");
        return;
    }
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest text of a large whole number can be its digits padded with zeros
    // ("-9223372036854776000"), which lies outside the 64-bit integers and which no reader then
    // takes: such a number is written with an exponent, which reads back as the same double.
    if (std::fabs(value) >= 0x1p53 && !text.contains('e') && !text.contains('.'))
        text = QByteArray::number(value, 'e', QLocale::FloatingPointShortest);
    m_out.append(text);
}

void JSONWriter::writeBool(bool value)
{
    m_out.append(value ? "true" : "false");
}

void JSONWriter::writeValue(const QJsonValue &value)
{
    switch (value.type()) {
    // Nested values by the rules below, so that a dictionary's numbers read back as they were.
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        writeObject([&] {
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                writeKey(it.key());
                writeValue(it.value());
            }
        });
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        beginArray();
        for (const QJsonValue &element : array) {
            nextElement();
            writeValue(element);
        }
        endArray();
        break;
    }
    case QJsonValue::String: writeString(value.toString()); break;
    case QJsonValue::Bool: writeBool(value.toBool()); break;
    case QJsonValue::Double:
        // A double holding a whole number, such as 3.0, is written as 3. For 2.5, toInteger gives
        // 0, which differs, so it goes to writeDouble.
        if (const qint64 i = value.toInteger(); QJsonValue(i) == value)
            writeInteger(i);
        else
            writeDouble(value.toDouble());
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined: m_out.append("null"); break;
    }
}

void JSONWriter::fail(const QString &reason)
{
    // Only the first reason is kept; later failures only empty the buffer again.
    if (m_failure.isEmpty())
        m_failure = reason;
    // Later writes may still append, but take() returns empty once a reason is set.
    m_out = QByteArray(); // the large body's memory goes back at once
}

void JSONWriter::writeFileAsBase64(const QString &path, qint64 size)
{
    const auto changed = [&] {
        fail(QStringLiteral("The file %1 changed or could not be read while the request was written.").arg(path));
    };
    if (m_deferred) {
        // The recorded offset lies just past the opening quote: after a 5-byte `{"a":` the quote
        // makes the size 6, so offset 6 falls between the two quotes.
        m_out.append('"');
        m_deferred->append(JSONFilePart{m_out.size(), JSONFileSource{path, size}});
        m_out.append('"');
        return;
    }
    QFile file(path);
    // A negative size is handled like a file that changed.
    if (size < 0 || !file.open(QIODevice::ReadOnly))
        return changed();
    constexpr qint64 piece = 3 * 1024 * 1024; // a multiple of 3: the pieces' base64 joins up
    // Reserves the full base64 length plus the two quotes: 10 bytes give (12/3)*4 = 16 characters.
    m_out.reserve(m_out.size() + qsizetype((size + 2) / 3 * 4) + 2);
    m_out.append('"');
    QByteArray buffer(qsizetype(piece), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        qint64 filled = 0;
        // Fills the whole piece unless the file ends: a short read in the middle would put base64
        // padding inside the text.
        while (filled < piece) {
            const qint64 got = file.read(buffer.data() + filled, piece - filled);
            if (got < 0)
                return changed();
            if (got == 0)
                break;
            filled += got;
        }
        total += filled;
        // Stops as soon as the file proves longer than judged, before encoding more of it.
        if (total > size)
            return changed();
        m_out.append(QByteArray::fromRawData(buffer.constData(), qsizetype(filled)).toBase64());
        // A short piece is the last one; a file whose size is an exact multiple of the piece ends
        // with one more, empty read.
        if (filled < piece)
            break;
    }
    // Catches a file that shrank after it was judged.
    if (total != size)
        return changed();
    m_out.append('"');
}

void JSONWriter::beginArray()
{
    m_out.append('[');
    // Unlike writeObject, the enclosing m_first is not saved here.
    m_first = true;
}

void JSONWriter::nextElement()
{
    if (!m_first)
        m_out.append(',');
    m_first = false;
}

void JSONWriter::endArray()
{
    m_out.append(']');
    // The array is itself a value just written, so a following sibling element gets a comma.
    m_first = false;
}
