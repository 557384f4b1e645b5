/*
 * Adds the fields every request serializes beside its own: a passport, taken from the frozen copy
 * when one is held and otherwise read from the passport source at that moment, plus fixed app and
 * client ids. It also derives the reply's class name from the request's and keeps a list of
 * attachments, appended in order and removed by file name.
 */
#include "KRBasicHTTPRequestObject.h"

#include "KRPassportSource.h"

VL_SCHEMA(KRBasicHTTPRequestObject, nullptr, JSONRule::Optional,
          jsonComputed("Passport", &KRBasicHTTPRequestObject::passportField),
          jsonComputed("AppId", &KRBasicHTTPRequestObject::AppId),
          jsonComputed("ClientId", &KRBasicHTTPRequestObject::ClientId))

std::optional<QString> KRBasicHTTPRequestObject::Passport() const
{
    return KRPassportSource::passport();
}

std::optional<QString> KRBasicHTTPRequestObject::passportField() const
{
    // A frozen passport wins, so a change in the source afterwards does not reach this request.
    return m_frozenPassport ? *m_frozenPassport : Passport();
}

std::optional<QString> KRBasicHTTPRequestObject::AppId() const
{
    return QString::fromLatin1(fixedAppId);
}

std::optional<QString> KRBasicHTTPRequestObject::ClientId() const
{
    return QString::fromLatin1(fixedClientId);
}

QString KRBasicHTTPRequestObject::responseClassName() const
{
    QString name = className();
    // Every occurrence is replaced: "LoginRequest" gives "LoginResponse", but "RequestListRequest"
    // gives "ResponseListResponse".
    return name.replace(QStringLiteral("Request"), QStringLiteral("Response"));
}

void KRBasicHTTPRequestObject::addAttachment(const QByteArray &data, const QString &name, const QString &fileName,
                                             const QString &mimeType)
{
    m_attachments.append(KRHTTPAttachment{data, name, fileName, mimeType});
}

void KRBasicHTTPRequestObject::removeAttachmentWithFileName(const QString &fileName)
{
    // Drops every attachment with this file name; with none matching, the list is unchanged.
    m_attachments.removeIf([&](const KRHTTPAttachment &a) { return a.fileName == fileName; });
}
