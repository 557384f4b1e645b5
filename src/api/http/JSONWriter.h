#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

class JSONRecord;
struct JSONFilePart;

// Writes compact JSON straight into one byte buffer, byte for byte as QJsonDocument::Compact
// would, without building a QJsonObject first: a 20 MiB base64 text is copied once, into the
// body, and never exists as UTF-16.
class JSONWriter
{
public:
    explicit JSONWriter(qsizetype reserve = 0);

    void writeRecord(const JSONRecord &record);
    void writeString(QStringView text);
    void writeUtf8String(const QByteArray &utf8);
    void writeInteger(qint64 value);
    void writeDouble(double value);
    void writeBool(bool value);
    void writeValue(const QJsonValue &value);
    // The file's bytes as one base64 text, read and encoded a piece at a time. Fails the writer
    // when the file cannot be read or is not `size` bytes long.
    void writeFileAsBase64(const QString &path, qint64 size);
    // From here on a file's text is left out: an empty string is written, and `files` is told
    // where the text belongs.
    void deferFiles(QList<JSONFilePart> *files) { m_deferred = files; }

    void beginArray();
    void nextElement();
    void endArray();

    // Empty once the writer has failed: a body missing a part must not go out.
    QByteArray take() { return m_failure.isEmpty() ? std::move(m_out) : QByteArray(); }
    const QString &failure() const { return m_failure; }

private:
    // An object whose members `members` writes, each through writeKey.
    template <typename Members>
    void writeObject(Members members)
    {
        m_out.append('{');
        const bool outerFirst = std::exchange(m_first, true);
        members();
        m_out.append('}');
        m_first = outerFirst;
    }
    void writeKey(const QString &key);
    void fail(const QString &reason);
    QByteArray m_out;
    QString m_failure;
    bool m_first = true;
    QList<JSONFilePart> *m_deferred = nullptr;
};
