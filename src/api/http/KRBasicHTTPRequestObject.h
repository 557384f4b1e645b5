#pragma once

#include "JSONRecord.h"
#include "KRHTTPAttachment.h"

#include <memory>

// Base of every request: the fields every call carries and what the send needs to know.
class KRBasicHTTPRequestObject : public JSONRecord
{
    VL_RECORD(KRBasicHTTPRequestObject)
public:
    // Read anew every time: the signed-in user's passport, "" when nobody is signed in.
    virtual std::optional<QString> Passport() const;
    std::optional<QString> AppId() const;
    std::optional<QString> ClientId() const;
    // Setting the identifiers has no effect on what is read or sent.
    void setAppId(const QString &) {}
    void setClientId(const QString &) {}

    virtual QString action() const { return {}; }
    virtual bool isGetMethod() const { return false; }
    // Own class name with every "Request" replaced by "Response".
    QString responseClassName() const;

    const QList<KRHTTPAttachment> &attachments() const { return m_attachments; }
    void addAttachment(const QByteArray &data, const QString &name, const QString &fileName, const QString &mimeType);
    void removeAttachmentWithFileName(const QString &fileName);

    virtual std::unique_ptr<KRBasicHTTPRequestObject> clone() const = 0;

    // A body built on a worker thread must not ask the model for the passport there.
    void freezePassport() { m_frozenPassport = Passport(); }

    static constexpr const char *fixedAppId = "100002";
    static constexpr const char *fixedClientId = "1000004";

private:
    std::optional<QString> passportField() const;
    QList<KRHTTPAttachment> m_attachments;
    std::optional<std::optional<QString>> m_frozenPassport;
};

// Declares a concrete request class: its schema, name, action, method and clone.
#define VL_REQUEST(Class, Action, IsGet)                             \
    VL_RECORD(Class)                                                 \
public:                                                              \
    QString action() const override                                  \
    {                                                                \
        return QStringLiteral(Action);                               \
    }                                                                \
    bool isGetMethod() const override                                \
    {                                                                \
        return IsGet;                                                \
    }                                                                \
    std::unique_ptr<KRBasicHTTPRequestObject> clone() const override \
    {                                                                \
        return std::make_unique<Class>(*this);                       \
    }                                                                \
                                                                     \
private:
