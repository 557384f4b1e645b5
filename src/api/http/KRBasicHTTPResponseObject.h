#pragma once

#include "JSONRecord.h"

#include <memory>

class KRDecodedFile;

// Why the client refused a connection, where it can tell (a reply whose ServiceCode is -1):
// the certificate or the proxy, in the client's own words. Never from the server.
enum class KRTransportCause {
    None,
    CertificateUntrusted,
    CertificateExpired,
    CertificateForOtherHost,
    NotSecured,
    ProxyRefused,
    ProxyNeedsPassword,
};

// The reply envelope every reply extends.
class KRBasicHTTPResponseObject : public JSONRecord
{
    VL_RECORD(KRBasicHTTPResponseObject)
public:
    qint32 ServiceCode = 0;
    std::optional<QString> ErrorResult;
    std::optional<QString> Result;
    // Not part of the reply's JSON: set by the transport, never read from a body.
    KRTransportCause transportCause = KRTransportCause::None;

    bool isSuccess() const { return ServiceCode == 0; }
    // The client gave up waiting and closed the connection: whether the server acted on the
    // request is not known, so a page that asked for a change shows what the server now holds.
    bool gaveUp() const { return ServiceCode == timedOutCode; }
    static constexpr qint32 timedOutCode = -1001;
    QString errorText() const { return ErrorResult.value_or(QString()); }

    // A reply class whose base64 Result a request may have decoded into a file as it arrived
    // (KRRequestContext::resultDirectory) takes that file here instead of the text.
    virtual bool takesDecodedResult() const { return false; }
    virtual void setDecodedResult(std::shared_ptr<KRDecodedFile>) {}
};
