#pragma once

#include "VLSimReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct VLSimRequest;

// Reads the fields of a request, or of an object nested in it, the way the service checks them.
//
// The rule: a field is required unless the caller says Optional. A required field that is
// absent or null is refused with MissingField (NonEmpty also refuses a blank text or an empty
// list). A field that is there must hold its kind of value, and an integer must fit its range
// (32 bits unless the caller asks for Int64); otherwise WrongFieldType. A query carries only
// text, so there numbers and booleans are read from their text.
//
// The first failure is kept; every read after it gives nullopt. A reader answers nullopt for a
// field that is absent or refused, so callers check ok() before they act on what they read.
class VLSimFields
{
public:
    enum Need { Required, Optional, NonEmpty };
    enum Width { Int32, Int64 };

    explicit VLSimFields(const VLSimRequest &request);
    // `prefix` names the nested object in failure texts, e.g. "mMMemory.".
    explicit VLSimFields(QJsonObject object, bool fromQuery = false, QString prefix = {});

    bool ok() const { return !m_error.has_value(); }
    const VLSimReply &error() const { return *m_error; }

    std::optional<QString> text(const QString &key, Need need = Required);
    std::optional<qint64> integer(const QString &key, Need need = Required, Width width = Int32);
    std::optional<double> number(const QString &key, Need need = Required);
    // true/false, or the numbers 1/0 (and their text in a query).
    std::optional<bool> boolean(const QString &key, Need need = Required);
    std::optional<QJsonObject> object(const QString &key, Need need = Required);
    std::optional<QJsonArray> array(const QString &key, Need need = Required);
    std::optional<QStringList> texts(const QString &key, Need need = Required);
    // A list of 32-bit integers, as JSON numbers.
    std::optional<QList<qint32>> integers(const QString &key, Need need = Required);

    // Refusals for checks the caller makes itself; each is dropped when one was kept already.
    void missing(const QString &key);
    void wrongType(const QString &key);
    void fail(VLSimReply reply);

private:
    QJsonValue present(const QString &key, Need need);
    std::optional<qint64> toInteger(const QJsonValue &value, Width width) const;

    QJsonObject m_object;
    bool m_fromQuery = false;
    QString m_prefix;
    std::optional<VLSimReply> m_error;
};
