#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

class JSONRecord;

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

    void beginArray();
    void nextElement();
    void endArray();

    QByteArray take() { return std::move(m_out); }

private:
    void writeKey(const QString &key);
    QByteArray m_out;
    bool m_first = true;
};
