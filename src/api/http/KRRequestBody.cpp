/*
 * Streams one request body as a QIODevice: the JSON text is copied out up to each file's offset,
 * then that file is read in pieces and base64-encoded into the stream, then the text goes on. The
 * constructor works out the final size from the text length and each file's encoded length.
 * openBody opens and checks every file before the device itself opens. readData then pulls bytes
 * through fill one piece at a time and moves m_part on once a file is fully sent.
 */
#include "KRRequestBody.h"

#include <cstring>

struct KRRequestBody::Part
{
    JSONFilePart where;
    QFile file;
    qint64 read = 0;
};

namespace {

qint64 base64Size(qint64 size)
{
    // Encoded length with padding, rounded up to whole groups of 3: a 10-byte file gives (10 + 2)
    // / 3 * 4 = 16 characters.
    return (size + 2) / 3 * 4;
}

} // namespace

KRRequestBody::KRRequestBody(QByteArray text, QList<JSONFilePart> files) : m_text(std::move(text))
{
    m_size = m_text.size();
    for (JSONFilePart &where : files) {
        auto part = std::make_unique<Part>();
        // The size comes from the size each file was judged at, not from the disk, so openBody
        // refuses a file whose size on disk differs.
        m_size += base64Size(where.file.size);
        part->where = std::move(where);
        m_parts.push_back(std::move(part));
    }
}

KRRequestBody::~KRRequestBody() = default;

bool KRRequestBody::openBody(QString *failure)
{
    for (const auto &part : m_parts) {
        part->file.setFileName(part->where.file.path);
        // A negative judged size, a failed open or a size other than the judged one fails the
        // whole body before any byte goes out.
        if (part->where.file.size < 0 || !part->file.open(QIODevice::ReadOnly)
            || part->file.size() != part->where.file.size) {
            if (failure)
                *failure = QStringLiteral("The file %1 changed or could not be read before the request was sent.")
                               .arg(part->where.file.path);
            return false;
        }
    }
    // Unbuffered, so each read reaches readData directly instead of QIODevice reading ahead into
    // its own buffer.
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 KRRequestBody::readData(char *data, qint64 maxSize)
{
    qint64 copied = 0;
    while (copied < maxSize && m_offset < m_size) {
        // Text runs up to the current file's offset in m_text, or to the end of the text once
        // every file is sent.
        const qsizetype textEnd = m_part < m_parts.size() ? m_parts[m_part]->where.offset : m_text.size();
        if (m_textAt < textEnd) {
            const qint64 count = std::min<qint64>(maxSize - copied, textEnd - m_textAt);
            std::memcpy(data + copied, m_text.constData() + m_textAt, size_t(count));
            m_textAt += qsizetype(count);
            copied += count;
            m_offset += count;
            continue;
        }
        // A new piece is read only when the last one is fully copied out; a short read means the
        // file changed, and the transfer fails.
        if (m_encodedAt >= m_encoded.size() && !fill()) {
            setErrorString(
                QStringLiteral("The file %1 changed while the request was sent.").arg(m_parts[m_part]->where.file.path));
            return -1;
        }
        const qint64 count = std::min<qint64>(maxSize - copied, m_encoded.size() - m_encodedAt);
        std::memcpy(data + copied, m_encoded.constData() + m_encodedAt, size_t(count));
        m_encodedAt += qsizetype(count);
        copied += count;
        m_offset += count;
        Part &part = *m_parts[m_part];
        // A file is done when its judged size has been read and its last encoded piece copied out.
        if (m_encodedAt >= m_encoded.size() && part.read == part.where.file.size) {
            // Nothing may follow what was judged: a file that grew is not what was checked.
            char extra = 0;
            if (part.file.read(&extra, 1) != 0) {
                setErrorString(
                    QStringLiteral("The file %1 changed while the request was sent.").arg(part.where.file.path));
                return -1;
            }
            part.file.close();
            ++m_part;
        }
    }
    return copied;
}

// The next piece of the current file, encoded; false when the file does not give it.
bool KRRequestBody::fill()
{
    Part &part = *m_parts[m_part];
    // Pieces are filePieceSize bytes, so only the last one may end in '=' padding; a 100000-byte
    // file reads as 49152, 49152, then 1696.
    const qint64 wanted = std::min(filePieceSize, part.where.file.size - part.read);
    m_raw.resize(qsizetype(wanted));
    qint64 filled = 0;
    while (filled < wanted) {
        const qint64 got = part.file.read(m_raw.data() + filled, wanted - filled);
        // Zero or an error before the wanted count means the file ended early or failed; the
        // caller reports it as changed.
        if (got <= 0)
            return false;
        filled += got;
    }
    part.read += filled;
    m_encoded = m_raw.toBase64();
    m_encodedAt = 0;
    return true;
}
