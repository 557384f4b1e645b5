#include "KRBasicHTTPManager.h"

#include "KRHTTPLog.h"
#include "KRMemoryRelease.h"
#include "KRReplyBody.h"
#include "KRReplyRegistry.h"
#include "KRRequestBody.h"
#include "KRResultStream.h"
#include "VLConfiguration.h"
#include "api/http/VLMessageCenter.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent>

namespace {

constexpr qint32 passportExpiredCode = 1202;
constexpr qint32 maintenanceCode = 1101;

QNetworkAccessManager *network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        KRMemoryRelease::install();
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        // Its connection thread must stop while the application object still stands: as a mere
        // child the manager goes after it, and an event still on its way to that thread then
        // finds no application.
        qAddPostRoutine([] { delete manager; });
    }
    return manager;
}

bool isMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QString queryText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        if (const qint64 integer = value.toInteger(); QJsonValue(integer) == value)
            return QString::number(integer);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

// Keys and values are encoded one by one: a '+' left as it is would read as a blank.
QByteArray encodedQuery(const QJsonObject &parameters)
{
    QByteArrayList pairs;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        pairs.append(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(queryText(it.value())));
    return pairs.join('&');
}

struct PreparedRequest
{
    QUrl url;
    bool isGet = false;
    QByteArray body;
    // Where the base64 text of files goes into `body`, encoded as it is sent.
    QList<JSONFilePart> files;
    QJsonObject formFields;
    QList<KRHTTPAttachment> attachments;
    QByteArray boundary = "boundary_.oOo._" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // Why the body could not be written; nothing is sent then.
    QString failure;
};

QByteArray multipartBody(const PreparedRequest &prepared)
{
    const QByteArray &boundary = prepared.boundary;
    QByteArray body;
    const auto part = [&](const QByteArray &disposition, const QByteArray &contentType, const QByteArray &data) {
        body += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
        if (!contentType.isEmpty())
            body += "Content-Type: " + contentType + "\r\n";
        body += "\r\n" + data + "\r\n";
    };
    for (auto it = prepared.formFields.constBegin(); it != prepared.formFields.constEnd(); ++it)
        part(QStringLiteral("form-data; name=\"%1\"").arg(it.key()).toUtf8(), {}, queryText(it.value()).toUtf8());
    for (const KRHTTPAttachment &attachment : prepared.attachments) {
        part(QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                 .arg(attachment.name, attachment.fileName)
                 .toUtf8(),
             attachment.mimeType.toUtf8(), attachment.data);
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

struct DecodedReply
{
    std::unique_ptr<KRBasicHTTPResponseObject> reply;
    KRError error;
};

std::unique_ptr<KRBasicHTTPResponseObject> emptyReply(const QString &className)
{
    auto reply = KRReplyRegistry::shared().create(className);
    return reply ? std::move(reply) : std::make_unique<KRBasicHTTPResponseObject>();
}

// Runs on any thread: touches only its arguments and the (read-only) registry. Takes the body
// over, so that a long text of it is read without a copy.
DecodedReply decodeReply(QByteArray body, const QString &className, qint32 undecodableCode)
{
    DecodedReply decoded;
    decoded.reply = KRReplyRegistry::shared().create(className);
    QString problem;
    if (!decoded.reply) {
        problem = QStringLiteral("no reply class %1").arg(className);
    } else {
        JSONReadError readError;
        if (decoded.reply->fillFromJSONData(std::move(body), &readError))
            return decoded;
        problem = readError.toString();
    }
    decoded.reply = emptyReply(className);
    decoded.reply->ServiceCode = undecodableCode;
    decoded.reply->ErrorResult = QString();
    decoded.error = KRBasicHTTPManager::undecodableError(problem);
    return decoded;
}

bool isAcceptedContentType(const QVariant &header, const QStringList &accepted)
{
    const QString mediaType = header.toString().section(u';', 0, 0).trimmed();
    return std::any_of(accepted.begin(), accepted.end(),
                       [&](const QString &type) { return mediaType.compare(type, Qt::CaseInsensitive) == 0; });
}

// One exchange, from the send to the settle. Owns what the exchange needs, so the manager
// that started it may be gone.
class KRHTTPTransaction final : public QObject
{
public:
    KRHTTPTransaction(std::unique_ptr<KRBasicHTTPManager> manager, QString replyClassName,
                      KRCompletion<KRBasicHTTPResponseObject> completion, KRRequestContext context, KRSession *session)
        : QObject(network())
        , m_manager(std::move(manager))
        , m_replyClassName(std::move(replyClassName))
        , m_completion(std::move(completion))
        , m_settle(std::move(context.settle))
    {
        m_undecodableCode = m_manager->undecodableReplyCode();
        m_idle.setSingleShot(true);
        const double seconds = context.timeoutInterval.value_or(m_manager->timeoutInterval());
        m_idle.setInterval(std::max(1, static_cast<int>(seconds * 1000.0)));
        connect(&m_idle, &QTimer::timeout, this, [this] { giveUp(); });
        connect(session, &KRSession::ended, this, [this] { cancel(); });
        if (!context.resultDirectory.isEmpty()) {
            const auto probe = KRReplyRegistry::shared().create(m_replyClassName);
            if (probe && probe->takesDecodedResult()) {
                m_stream = std::make_unique<KRResultStream>(context.resultDirectory);
                markLarge();
            }
        }
        m_take.setSingleShot(true);
        connect(&m_take, &QTimer::timeout, this, [this] {
            takeBody();
            if (m_replyFinished && !m_take.isActive())
                finished();
        });
    }

    KRHTTPExchangeLog &log() { return m_log; }

    ~KRHTTPTransaction() override
    {
        if (m_large)
            KRMemoryRelease::soon();
    }

    // A body over the large size went or came: give the memory back once the exchange is gone.
    void markLarge()
    {
        m_large = true;
        if (!m_largeTransfer)
            m_largeTransfer.emplace();
    }

    void send(PreparedRequest prepared)
    {
        if (m_done)
            return;
        std::unique_ptr<KRRequestBody> device;
        if (prepared.failure.isEmpty()) {
            device = std::make_unique<KRRequestBody>(prepared.attachments.isEmpty() ? std::move(prepared.body)
                                                                                    : multipartBody(prepared),
                                                     std::move(prepared.files));
            if (!device->openBody(&prepared.failure))
                device.reset();
        }
        if (!device) {
            // Later, as every failure: the completion never runs inside the send.
            QTimer::singleShot(0, this, [this, failure = prepared.failure] {
                if (!m_done)
                    failurePath({{KRHTTPError::requestBodyErrorDomain, -1, failure}, -1});
            });
            return;
        }
        QNetworkRequest request(prepared.url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        // HTTP/2 has resend rules of its own; every request takes the one path shut below.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // A connection is reused only while it is fresh, well inside any server's keep-alive
        // time, so that a request seldom meets a connection the server is just closing: it
        // would fail rather than go out again.
        request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                             VLConfiguration::current().reusableConnectionSeconds);
        if (!prepared.attachments.isEmpty()) {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArray("multipart/form-data; boundary=\"" + prepared.boundary + '"'));
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(KRBasicHTTPManager::jsonContentType));
        }
        m_reply = prepared.isGet ? network()->sendCustomRequest(request, QByteArrayLiteral("GET"), device.get())
                                 : network()->post(request, device.get());
        device.release()->setParent(m_reply);
        // The decoding thread sets the pace: what it has not taken yet waits in the socket.
        if (m_stream)
            m_reply->setReadBufferSize(streamBufferSize);
        connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_requestSent = true; });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { takeBody(); });
        connect(m_reply, &QNetworkReply::uploadProgress, this, [this] { m_idle.start(); });
        connect(m_reply, &QNetworkReply::downloadProgress, this, [this] { m_idle.start(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { replyFinished(); });
        // Kept to name why the handshake failed; the errors are never ignored.
        connect(m_reply, &QNetworkReply::sslErrors, this,
                [this](const QList<QSslError> &errors) { m_sslErrors = errors; });
        m_idle.start();
    }

    void cancel()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        settle(KRSettle::Cancelled);
        deleteLater();
    }

private:
    // Nothing moved for the time-out. The connection goes first: an abort that reported through
    // the reply's finished signal would tell the caller (and open its alert) inside the abort,
    // and the network thread would only hear of it once that alert had closed, leaving the
    // server free to answer and act meanwhile.
    void giveUp()
    {
        if (m_done || !m_reply)
            return;
        m_timedOut = true;
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        m_body.clear();
        failurePath(KRBasicHTTPManager::transportFailure(QNetworkReply::TimeoutError, true));
    }

    // The body is moved out of the reply as it arrives, into one buffer sized by the announced
    // length: the reply's own buffer never holds it all, and no copy of it is made at the end.
    // A piece at a time, the rest after the events that wait (or once the buffer's pages are
    // ready), so that a large body never holds the windows up.
    void takeBody()
    {
        if (!m_reply)
            return;
        qint64 available = std::min(m_reply->bytesAvailable(), bodyPieceSize);
        if (m_stream) {
            if (available > 0 && m_stream->backlog() < streamBufferSize && !m_bodyTooLarge) {
                // Its own array each time: a piece of Result text is handed on as it is.
                QByteArray piece(qsizetype(available), Qt::Uninitialized);
                piece.truncate(qsizetype(std::max<qint64>(m_reply->read(piece.data(), available), 0)));
                m_stream->feed(piece);
                m_bodyTooLarge = m_stream->envelopeSize() > JSONRecord::maximumBodySize();
            } else if (available > 0 && m_bodyTooLarge) {
                m_reply->skip(available);
            }
            if (m_reply->bytesAvailable() > 0)
                queueTake();
            return;
        }
        if (available > 0 && (m_bodyTooLarge || m_body.size() + available > JSONRecord::maximumBodySize())) {
            // Read and dropped: the reply is undecodable, as the reader would find it.
            m_bodyTooLarge = true;
            m_body.clear();
            m_reply->skip(available);
        } else if (available > 0) {
            if (!m_bodyExpected) {
                m_bodyExpected = true;
                bool known = false;
                const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
                m_body.expect(known && announced <= JSONRecord::maximumBodySize() ? announced : 0,
                              JSONRecord::paddingSize());
            }
            m_body.append(available, [this](char *to, qint64 count) { return m_reply->read(to, count); });
        }
        if (m_reply->bytesAvailable() > 0 || (m_replyFinished && !m_body.isReady()))
            queueTake();
    }

    // A timer, not a posted call: posted calls run before Qt's timers, so a body taken by
    // posted calls one after the other would hold every timer of the windows back until it
    // had all been taken.
    void queueTake()
    {
        if (m_take.isActive())
            return;
        // Waiting for the buffer's pages or the decoding thread: look again in a moment rather
        // than spin.
        const bool waiting = m_stream ? m_stream->backlog() >= streamBufferSize : m_body.room(1) <= 0;
        m_take.start(waiting ? 1 : 0);
    }

    void replyFinished()
    {
        // The reply has its whole body; what is left of it is taken before the reply is read.
        m_idle.stop();
        m_replyFinished = true;
        if (m_reply && (m_timedOut || m_reply->error() != QNetworkReply::NoError)) {
            // A failure: no body is read, and nothing of it stays on disk.
            m_body.clear();
            m_stream.reset();
        }
        takeBody();
        if (!m_take.isActive())
            finished();
    }

    void finished()
    {
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        if (!reply)
            return;
        reply->deleteLater();
        m_idle.stop();
        if (m_done)
            return;

        const QNetworkReply::NetworkError networkError = reply->error();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_log.setHTTPStatus(status);
        if (m_timedOut)
            return failurePath(KRBasicHTTPManager::transportFailure(QNetworkReply::TimeoutError, true));
        if (status != 0 && (status < 200 || status > 299))
            return failurePath({{KRHTTPError::urlErrorDomain, -1011,
                                 QStringLiteral("The server answered with HTTP status %1.").arg(status)},
                                -1});
        if (networkError != QNetworkReply::NoError)
            return failurePath(
                KRBasicHTTPManager::transportFailure(networkError, m_requestSent, m_sslErrors, reply->errorString()));

        m_contentType = reply->header(QNetworkRequest::ContentTypeHeader);
        if (m_stream) {
            // The reply is read once its file is complete.
            const std::shared_ptr<KRDecodedFile> file = m_stream->file();
            if (!file)
                return readBody(m_stream->takeEnvelope());
            file->finish(this, [this] {
                if (!m_done)
                    readBody(m_stream->takeEnvelope());
            });
            return;
        }
        readBody(m_body.take());
    }

    void readBody(QByteArray body)
    {
        if (!isAcceptedContentType(m_contentType, m_manager->acceptableContentTypes())
            && (!body.isEmpty() || m_bodyTooLarge || (m_stream && m_stream->file())))
            return failurePath({{KRHTTPError::urlErrorDomain, -1016,
                                 QStringLiteral("The server answered with an unacceptable content type.")},
                                -1});
        if (m_bodyTooLarge) {
            markLarge();
            DecodedReply decoded;
            decoded.reply = emptyReply(m_replyClassName);
            decoded.reply->ServiceCode = m_undecodableCode;
            decoded.error = KRBasicHTTPManager::undecodableError(QStringLiteral("not JSON: the body is too large"));
            return dispatchDecoded(std::move(decoded));
        }
        successPath(std::move(body));
    }

    void successPath(QByteArray body)
    {
        JSONRecord::reservePadding(body);
        if (body.size() <= KRBasicHTTPManager::largeBodySize) {
            DecodedReply decoded = decodeReply(std::move(body), m_replyClassName, m_undecodableCode);
            return dispatchDecoded(std::move(decoded));
        }
        markLarge();
        auto *watcher = new QFutureWatcher<std::shared_ptr<DecodedReply>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            if (!m_done)
                dispatchDecoded(std::move(*watcher->result()));
        });
        watcher->setFuture(
            QtConcurrent::run([body = std::move(body), name = m_replyClassName, code = m_undecodableCode]() mutable {
                return std::make_shared<DecodedReply>(decodeReply(std::exchange(body, QByteArray()), name, code));
            }));
    }

    void dispatchDecoded(DecodedReply decoded)
    {
        // Only a reply that decoded keeps its file; else the file goes with the stream.
        if (m_stream && m_stream->file() && !decoded.error)
            decoded.reply->setDecodedResult(m_stream->file());
        m_stream.reset();
        m_manager->decodeParameters(*decoded.reply);
        if (!decoded.reply->ErrorResult)
            decoded.reply->ErrorResult = QString();
        dispatch(*decoded.reply, decoded.error);
    }

    void failurePath(const KRTransportFailure &failure)
    {
        m_stream.reset();
        const KRHTTPError &error = failure.error;
        if (!m_completion) {
            m_log.setServiceCode(failure.serviceCode);
            m_done = true;
            settle(KRSettle::Completed);
            deleteLater();
            return;
        }
        auto reply = emptyReply(m_replyClassName);
        m_manager->decodeParameters(*reply);
        reply->ServiceCode = failure.serviceCode;
        reply->transportCause = failure.cause;
        // Empty, so the alerts show the service code's own text and never the transport's.
        reply->ErrorResult = QString();
        dispatch(*reply, error);
    }

    void dispatch(const KRBasicHTTPResponseObject &reply, const KRError &error)
    {
        m_done = true;
        m_log.setServiceCode(reply.ServiceCode);
        const bool isEvent = reply.ServiceCode == passportExpiredCode || reply.ServiceCode == maintenanceCode;
        // A chain waiting on this request ends before the event's alert opens its nested loop.
        if (isEvent)
            settle(KRSettle::EndedByEvent);
        KRBasicHTTPManager::implementResponse(reply, error, m_completion);
        if (!isEvent)
            settle(KRSettle::Completed);
        deleteLater();
    }

    void settle(KRSettle outcome)
    {
        m_log.finish(outcome);
        if (auto settle = std::exchange(m_settle, nullptr))
            settle(outcome);
    }

    std::unique_ptr<KRBasicHTTPManager> m_manager;
    QString m_replyClassName;
    KRCompletion<KRBasicHTTPResponseObject> m_completion;
    std::function<void(KRSettle)> m_settle;
    QPointer<QNetworkReply> m_reply;
    KRReplyBody m_body;
    std::unique_ptr<KRResultStream> m_stream;
    QVariant m_contentType;
    QTimer m_take;
    QTimer m_idle;
    KRHTTPExchangeLog m_log;
    qint32 m_undecodableCode = -1;
    bool m_timedOut = false;
    bool m_requestSent = false;
    QList<QSslError> m_sslErrors;
    bool m_done = false;
    bool m_large = false;
    std::optional<KRMemoryRelease::LargeTransfer> m_largeTransfer;
    bool m_bodyTooLarge = false;
    bool m_bodyExpected = false;
    bool m_replyFinished = false;
    static constexpr qint64 bodyPieceSize = 256 * 1024;
    static constexpr qint64 streamBufferSize = 2 * 1024 * 1024;
};

PreparedRequest prepare(const KRBasicHTTPRequestObject &request, const QString &baseUrl)
{
    PreparedRequest prepared;
    prepared.attachments = request.attachments();
    if (!prepared.attachments.isEmpty()) {
        prepared.formFields = request.toDictionary();
        prepared.url = QUrl(baseUrl, QUrl::TolerantMode);
    } else if (request.isGetMethod()) {
        prepared.isGet = true;
        const QByteArray base = QUrl(baseUrl, QUrl::TolerantMode).toEncoded();
        const QByteArray query = encodedQuery(request.toDictionary());
        prepared.url = QUrl::fromEncoded(query.isEmpty() ? base : base + (base.contains('?') ? '&' : '?') + query,
                                         QUrl::TolerantMode);
    } else {
        prepared.url = QUrl(baseUrl, QUrl::TolerantMode);
        if (request.readsFiles())
            prepared.body = request.toJSONData(prepared.files);
        else
            prepared.body = request.toJSONData(&prepared.failure);
    }
    return prepared;
}

} // namespace

namespace {

// The certificate's fault: that nobody vouches for it comes first, then its dates, then its
// host. A handshake that failed without one (no protocol or cipher in common, a server that
// offers only TLS 1.0) could not be secured.
KRTransportCause certificateCause(const QList<QSslError> &errors)
{
    bool expired = false;
    bool otherHost = false;
    for (const QSslError &error : errors) {
        switch (error.error()) {
        case QSslError::NoError: break;
        case QSslError::CertificateExpired:
        case QSslError::CertificateNotYetValid: expired = true; break;
        case QSslError::HostNameMismatch: otherHost = true; break;
        default: return KRTransportCause::CertificateUntrusted;
        }
    }
    if (expired)
        return KRTransportCause::CertificateExpired;
    return otherHost ? KRTransportCause::CertificateForOtherHost : KRTransportCause::NotSecured;
}

} // namespace

KRTransportFailure KRBasicHTTPManager::transportFailure(QNetworkReply::NetworkError error, bool requestSent,
                                                        const QList<QSslError> &sslErrors, const QString &errorString)
{
    const auto failure = [](int code, const char *text, KRTransportCause cause = KRTransportCause::None) {
        return KRTransportFailure{{KRHTTPError::urlErrorDomain, code, QString::fromLatin1(text)},
                                  code == -1004 || code == -1003 || code == -1001 ? code : -1,
                                  cause};
    };
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return failure(-1004, "Could not connect to the server.");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return failure(-1003, "A server with the specified hostname could not be found.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return failure(-1001, "The request timed out.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return failure(-1004, "Could not connect to the server.");
    case QNetworkReply::UnknownNetworkError:
        // A proxy that answers the tunnel with 403 has no error of its own either: only its text
        // (Qt's, in Qt's own translation) tells it.
        if (errorString == QCoreApplication::translate("QHttpSocketEngine", "Proxy denied connection"))
            return failure(-1, "The proxy refused the connection.", KRTransportCause::ProxyRefused);
        // Qt gives an unreachable host or network no error of its own; failing before the
        // request went out, it is one (or a socket that could not be opened at all).
        if (!requestSent)
            return failure(-1004, "Could not connect to the server.");
        return failure(-1, "The network connection failed.");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: return failure(-1005, "The network connection was lost.");
    case QNetworkReply::SslHandshakeFailedError:
        return failure(-1200, "A secure connection to the server could not be made.", certificateCause(sslErrors));
    case QNetworkReply::ProxyConnectionRefusedError:
        return failure(-1, "The proxy refused the connection.", KRTransportCause::ProxyRefused);
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return failure(-1, "The proxy requires authentication.", KRTransportCause::ProxyNeedsPassword);
    default: return failure(-1, "The network connection failed.");
    }
}

double KRBasicHTTPManager::timeoutInterval() const
{
    return VLConfiguration::current().timeoutInterval;
}

QString KRBasicHTTPManager::host() const
{
    return VLConfiguration::current().mainHost;
}

qint32 KRBasicHTTPManager::undecodableReplyCode() const
{
    return VLConfiguration::current().undecodableReplyCode;
}

QStringList KRBasicHTTPManager::acceptableContentTypes() const
{
    return {QStringLiteral("application/json"), QStringLiteral("text/html"), QStringLiteral("text/plain"),
            QStringLiteral("application/x-www-form-urlencoded")};
}

KRHTTPError KRBasicHTTPManager::undecodableError(const QString &detail)
{
    return KRHTTPError{KRHTTPError::decodingErrorDomain, -1,
                       detail.isEmpty() ? QStringLiteral("The reply cannot be decoded.")
                                        : QStringLiteral("The reply cannot be decoded: %1").arg(detail)};
}

void KRBasicHTTPManager::postWithRequest(const KRBasicHTTPRequestObject &request,
                                         KRCompletion<KRBasicHTTPResponseObject> completion,
                                         KRRequestContext context) const
{
    if (!isMainThread()) {
        std::shared_ptr<KRBasicHTTPRequestObject> copy = request.clone();
        std::shared_ptr<KRBasicHTTPManager> manager = clone();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [copy, manager, completion = std::move(completion), context = std::move(context)]() mutable {
                manager->postWithRequest(*copy, std::move(completion), std::move(context));
            },
            Qt::QueuedConnection);
        return;
    }

    KRSession *session = context.session ? context.session.data() : KRSession::current();
    if (session->isEnded()) {
        // Nothing is sent for a session that is over; the owner still hears of it, later.
        if (context.settle)
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [settle = std::move(context.settle)] { settle(KRSettle::Cancelled); });
        return;
    }

    KRReplyRegistry::shared(); // built on the main thread before any worker reads it
    const KRBasicHTTPRequestObject &encoded = encodeParameters(request);
    const QString baseUrl = host() + u'/' + domain() + u'/' + encoded.action();
    auto *transaction =
        new KRHTTPTransaction(clone(), encoded.responseClassName(), std::move(completion), std::move(context), session);
    transaction->log().start(domain(), encoded.action());

    // A file's text is encoded while the body is sent, never built here.
    const bool buildElsewhere = !encoded.isGetMethod() && encoded.attachments().isEmpty() && !encoded.readsFiles()
        && encoded.largeTextSize() > largeBodySize;
    if (encoded.readsFiles())
        transaction->markLarge();
    if (!buildElsewhere) {
        transaction->send(prepare(encoded, baseUrl));
        return;
    }
    transaction->markLarge();
    std::shared_ptr<KRBasicHTTPRequestObject> copy = encoded.clone();
    copy->freezePassport();
    QPointer<KRHTTPTransaction> guard(transaction);
    auto *watcher = new QFutureWatcher<std::shared_ptr<PreparedRequest>>(transaction);
    QObject::connect(watcher, &QFutureWatcherBase::finished, transaction, [guard, watcher] {
        watcher->deleteLater();
        if (guard)
            guard->send(std::move(*watcher->result()));
    });
    watcher->setFuture(
        QtConcurrent::run([copy, baseUrl] { return std::make_shared<PreparedRequest>(prepare(*copy, baseUrl)); }));
}

KRSettle KRBasicHTTPManager::implementResponse(const KRBasicHTTPResponseObject &response, const KRError &error,
                                               const KRCompletion<KRBasicHTTPResponseObject> &completion)
{
    switch (response.ServiceCode) {
    case passportExpiredCode: VLMessageCenter::sharedCenter()->passportIsExpired(); return KRSettle::EndedByEvent;
    case maintenanceCode: VLMessageCenter::sharedCenter()->serverIsUnderMaintenance(); return KRSettle::EndedByEvent;
    default:
        if (completion)
            completion(response, error);
        return KRSettle::Completed;
    }
}
