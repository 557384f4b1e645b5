#pragma once

#include "KRBasicHTTPRequestObject.h"
#include "KRBasicHTTPResponseObject.h"
#include "KRSession.h"

#include <QNetworkReply>
#include <QSslError>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Describes a failed exchange; absent on success.
struct KRHTTPError
{
    QString domain;
    int code = 0;
    QString localizedDescription;

    static inline const QString urlErrorDomain = QStringLiteral("KRURLErrorDomain");
    static inline const QString decodingErrorDomain = QStringLiteral("KRDecodingErrorDomain");
    // The body could not be written (a file it is built from changed or went): nothing was sent.
    static inline const QString requestBodyErrorDomain = QStringLiteral("KRRequestBodyErrorDomain");
};

using KRError = std::optional<KRHTTPError>;

// A transport failure as the caller sees it: the error and the reply's service code.
struct KRTransportFailure
{
    KRHTTPError error;
    qint32 serviceCode = -1;
    KRTransportCause cause = KRTransportCause::None;
};

template <class Reply>
using KRCompletion = std::function<void(const Reply &reply, const KRError &error)>;

// Base of the managers, one per server controller. A manager holds no state: callers make
// one, send one request and drop it; what the exchange needs lives with the exchange.
//
// Every send:
// - may come from any thread (it is queued onto the main thread);
// - calls its completion at most once, on the main thread, never before the send returns;
// - never calls it for the two event codes (1202 passport expired, 1101 maintenance), which
//   go to the message center instead, nor for a transport failure of a request sent without
//   a completion;
// - settles its context exactly once.
class KRBasicHTTPManager
{
public:
    virtual ~KRBasicHTTPManager() = default;

    virtual double timeoutInterval() const;
    virtual QString host() const;
    virtual QString domain() const = 0;
    virtual qint32 undecodableReplyCode() const;
    virtual QStringList acceptableContentTypes() const;
    // Hooks applied to every request before it is read and to every reply before dispatch.
    virtual const KRBasicHTTPRequestObject &encodeParameters(const KRBasicHTTPRequestObject &request) const
    {
        return request;
    }
    virtual void decodeParameters(KRBasicHTTPResponseObject &) const {}

    virtual std::unique_ptr<KRBasicHTTPManager> clone() const = 0;

    void postWithRequest(const KRBasicHTTPRequestObject &request, KRCompletion<KRBasicHTTPResponseObject> completion,
                         KRRequestContext context = {}) const;

    // Last step of every exchange, on the main thread: raises the events or calls the completion.
    // Returns how the exchange settled.
    static KRSettle implementResponse(const KRBasicHTTPResponseObject &response, const KRError &error,
                                      const KRCompletion<KRBasicHTTPResponseObject> &completion);

    // What a failure of the network stack becomes: -1004 cannot connect, -1003 host not
    // found, -1001 timed out, -1 anything else, with its cause where a refused certificate
    // (`sslErrors`, as the reply reported them), a connection that could not be secured or a
    // proxy tells it. `requestSent`: the request had gone out. `errorString` is only compared,
    // never kept: it holds the URL.
    static KRTransportFailure transportFailure(QNetworkReply::NetworkError error, bool requestSent,
                                               const QList<QSslError> &sslErrors = {}, const QString &errorString = {});

    static constexpr const char *jsonContentType = "application/json; charset=utf-8";
    // Bodies larger than this are built on a worker thread, replies larger than this parsed on
    // one. A file's base64 text is encoded while the body is sent, never built whole.
    static constexpr qsizetype largeBodySize = 1024 * 1024;

protected:
    // The typed send behind every send method.
    template <class Reply>
    void post(const KRBasicHTTPRequestObject &request, KRCompletion<Reply> completion, KRRequestContext context) const
    {
        KRCompletion<KRBasicHTTPResponseObject> untyped;
        if (completion) {
            untyped = [completion = std::move(completion),
                       code = undecodableReplyCode()](const KRBasicHTTPResponseObject &reply, const KRError &error) {
                if (const auto *typed = dynamic_cast<const Reply *>(&reply)) {
                    completion(*typed, error);
                    return;
                }
                Reply empty;
                empty.ServiceCode = code;
                empty.ErrorResult = QString();
                completion(empty, error ? error : undecodableError());
            };
        }
        postWithRequest(request, std::move(untyped), std::move(context));
    }

public:
    static KRHTTPError undecodableError(const QString &detail = {});
};

// Declares a concrete manager: its controller path and clone.
#define VL_MANAGER(Class, Domain)                              \
public:                                                        \
    QString domain() const override                            \
    {                                                          \
        return QStringLiteral(Domain);                         \
    }                                                          \
    std::unique_ptr<KRBasicHTTPManager> clone() const override \
    {                                                          \
        return std::make_unique<Class>(*this);                 \
    }                                                          \
                                                               \
private:
