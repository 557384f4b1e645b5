#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

struct JSONReadContext;

// One value of a parsed reply, as the record layer's fields read it. A view into the parser's
// document: valid only while the reading of one body lasts. The parser stays out of this header
// so that record classes do not compile it.
class JSONValueView
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }

    // Each returns false when the value cannot be read into the type.
    // A text field also takes a number; a number field also takes a numeric text.
    bool text(QString &out) const;
    bool int32(qint32 &out) const;
    bool int64(qint64 &out) const;
    bool real(double &out) const;
    // JSON true/false, or the numbers 1/0.
    bool boolean(bool &out) const;
    // A string's UTF-8 bytes as they are, never as UTF-16.
    bool utf8(QByteArray &out) const;
    // A string of strict base64, decoded.
    bool bytes(QByteArray &out) const;
    // Elements of an array (false for any other kind).
    bool elements(std::vector<JSONValueView> &out) const;
    // Whole subtrees, for the fields that keep plain JSON (dictionaries, untyped lists).
    QJsonValue toJsonValue() const;
    QString kindName() const;

private:
    friend struct JSONValueAccess;
    alignas(8) unsigned char m_element[16] = {};
    const JSONReadContext *m_context = nullptr;
};
