#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QPDF;

// An opened, unlocked PDF document. The caller owns it.
class KRPdfDocument
{
public:
    ~KRPdfDocument();
    KRPdfDocument(const KRPdfDocument &) = delete;
    KRPdfDocument &operator=(const KRPdfDocument &) = delete;

    bool isEncrypted() const;

private:
    friend struct KRPdfDocumentAccess;
    KRPdfDocument(QByteArray bytes, std::shared_ptr<QPDF> pdf);

    // The parser reads objects lazily from these bytes: they live as long as it does.
    QByteArray m_bytes;
    std::shared_ptr<QPDF> m_pdf;
};

// The PDF inspection of the client. None of them throws or writes to the console: a damaged,
// missing or non-PDF file is one that does not open.
namespace KRPdfUtils {
// Passwords longer than this many bytes of UTF-8 are cut, on a character boundary.
inline constexpr qsizetype maxPasswordLength = 125;
} // namespace KRPdfUtils

// The document at a path. An encrypted one is tried with the empty password first, then with
// the given one (user or owner password). None when it does not open or stays locked.
std::unique_ptr<KRPdfDocument> KRPdfCreateDocumentWithPassword(const QString &filePath, const QString &password);
// NO for a file that does not open, is not encrypted or opens with the empty password; else
// whether the given password fails to unlock it (YES when none is given).
bool KRPdfNeedsPassword(const QString &filePath, const QString &password);
// The catalog's "Metadata" stream, decoded through lossless filters only; none for an image
// encoding, a stream that does not decode, or no stream.
std::optional<QByteArray> KRPdfCopyMetadata(const KRPdfDocument *document);
std::optional<QByteArray> KRPdfCopyMetadataFromData(const QByteArray &bytes);
