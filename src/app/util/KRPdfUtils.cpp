// qpdf's std::shared_ptr interface only, without its transition warning.
#define POINTERHOLDER_TRANSITION 4

#include "KRPdfUtils.h"

#include <QFile>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

struct KRPdfDocumentAccess
{
    static std::unique_ptr<KRPdfDocument> make(QByteArray bytes, std::shared_ptr<QPDF> pdf)
    {
        return std::unique_ptr<KRPdfDocument>(new KRPdfDocument(std::move(bytes), std::move(pdf)));
    }
    static QPDF &pdf(const KRPdfDocument &document) { return *document.m_pdf; }
};

KRPdfDocument::KRPdfDocument(QByteArray bytes, std::shared_ptr<QPDF> pdf)
    : m_bytes(std::move(bytes)), m_pdf(std::move(pdf))
{
}

KRPdfDocument::~KRPdfDocument() = default;

bool KRPdfDocument::isEncrypted() const
{
    return m_pdf->isEncrypted();
}

namespace {

enum class OpenOutcome { Opened, Locked, Failed };

struct OpenResult
{
    OpenOutcome outcome = OpenOutcome::Failed;
    std::shared_ptr<QPDF> pdf;
};

// A logger that says nothing: qpdf's default one writes warnings to standard error.
std::shared_ptr<QPDFLogger> silentLogger()
{
    static const std::shared_ptr<QPDFLogger> logger = [] {
        auto created = QPDFLogger::create();
        created->setInfo(created->discard());
        created->setWarn(created->discard());
        created->setError(created->discard());
        return created;
    }();
    return logger;
}

// Parses the bytes, which must outlive the result. Damage is not repaired: a file that needs
// reconstruction counts as one that does not open.
OpenResult open(const QByteArray &bytes, const std::string &password)
{
    OpenResult result;
    try {
        auto pdf = QPDF::create();
        pdf->setLogger(silentLogger());
        pdf->setSuppressWarnings(true);
        pdf->setAttemptRecovery(false);
        pdf->processMemoryFile("document", bytes.constData(), static_cast<size_t>(bytes.size()), password.c_str());
        // The catalog is what every caller reads; a file whose trailer names none is broken.
        if (!pdf->getRoot().isDictionary())
            return result;
        result.outcome = OpenOutcome::Opened;
        result.pdf = std::move(pdf);
    } catch (const QPDFExc &error) {
        if (error.getErrorCode() == qpdf_e_password)
            result.outcome = OpenOutcome::Locked;
    } catch (...) {
    }
    return result;
}

std::optional<QByteArray> readFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The password as the parser takes it: UTF-8, at most the maximum length, never half a
// character.
std::string passwordBytes(const QString &password)
{
    QByteArray utf8 = password.toUtf8();
    qsizetype length = qMin(utf8.size(), KRPdfUtils::maxPasswordLength);
    if (length < utf8.size()) {
        while (length > 0 && (static_cast<unsigned char>(utf8.at(length)) & 0xC0) == 0x80)
            --length;
    }
    // The parser takes a C string.
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0 && nul < length)
        length = nul;
    return std::string(utf8.constData(), static_cast<size_t>(length));
}

std::optional<QByteArray> metadataOf(QPDF &pdf)
{
    try {
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        if (!metadata.isStream())
            return std::nullopt;
        std::string data;
        Pl_String sink("metadata", nullptr, data);
        bool filtered = false;
        const bool succeeded = metadata.pipeStreamData(&sink, &filtered, 0, qpdf_dl_specialized, true);
        // Not filtered means a filter outside the lossless set (an image encoding): its raw
        // bytes are no metadata text.
        if (!succeeded || !filtered)
            return std::nullopt;
        return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<KRPdfDocument> KRPdfCreateDocumentWithPassword(const QString &filePath, const QString &password)
{
    std::optional<QByteArray> bytes = readFile(filePath);
    if (!bytes)
        return nullptr;
    OpenResult opened = open(*bytes, std::string());
    if (opened.outcome == OpenOutcome::Locked) {
        const std::string given = passwordBytes(password);
        if (!given.empty())
            opened = open(*bytes, given);
    }
    if (opened.outcome != OpenOutcome::Opened)
        return nullptr;
    return KRPdfDocumentAccess::make(std::move(*bytes), std::move(opened.pdf));
}

bool KRPdfNeedsPassword(const QString &filePath, const QString &password)
{
    const std::optional<QByteArray> bytes = readFile(filePath);
    if (!bytes || open(*bytes, std::string()).outcome != OpenOutcome::Locked)
        return false;
    const std::string given = passwordBytes(password);
    if (given.empty())
        return true;
    return open(*bytes, given).outcome == OpenOutcome::Locked;
}

std::optional<QByteArray> KRPdfCopyMetadata(const KRPdfDocument *document)
{
    if (!document)
        return std::nullopt;
    return metadataOf(KRPdfDocumentAccess::pdf(*document));
}

std::optional<QByteArray> KRPdfCopyMetadataFromData(const QByteArray &bytes)
{
    const OpenResult opened = open(bytes, std::string());
    if (opened.outcome != OpenOutcome::Opened)
        return std::nullopt;
    return metadataOf(*opened.pdf);
}
