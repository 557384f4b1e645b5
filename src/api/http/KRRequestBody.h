#pragma once

#include "JSONRecord.h"

#include <QFile>
#include <QIODevice>

#include <memory>
#include <vector>

// The body of one request, handed to the network stack once: a JSON text, and the files whose
// base64 text goes into it at their places, encoded a piece at a time while Qt sends the body,
// so that no document's text is ever held whole. Its size is known before the first byte.
//
// Qt's HTTP channel sends a request again when its connection closes before the reply has
// begun (a reused connection the server dropped, or one it dropped after doing the work),
// rewinding the body first; a body that refuses the rewind turns that resend into the failure
// the drop is. GETs carry one too (it goes out as "Content-Length: 0"), as the channel rewinds
// only a request that has a body.
//
// A file that is not the size it was judged at fails the body: before anything is sent when
// that shows at open(), else the transfer.
class KRRequestBody final : public QIODevice
{
public:
    explicit KRRequestBody(QByteArray text, QList<JSONFilePart> files = {});
    ~KRRequestBody() override;

    // Opens the files; false, with the reason, when one cannot be read as judged.
    bool openBody(QString *failure);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }
    bool reset() override { return false; }
    bool atEnd() const override { return m_offset >= m_size; }
    qint64 bytesAvailable() const override { return m_size - m_offset; }

    // Bytes of a file read and encoded at a time; a multiple of 3, so the pieces join up.
    static constexpr qint64 filePieceSize = 48 * 1024;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Part;
    bool fill();

    QByteArray m_text;
    std::vector<std::unique_ptr<Part>> m_parts;
    qint64 m_size = 0;
    qint64 m_offset = 0;
    // Where the next bytes come from: the text up to the next file, then that file.
    qsizetype m_textAt = 0;
    size_t m_part = 0;
    QByteArray m_encoded;
    qsizetype m_encodedAt = 0;
    QByteArray m_raw;
};
