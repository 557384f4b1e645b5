#pragma once

#include "KRDecodedFile.h"

#include <QByteArray>

#include <memory>

// Splits a reply's JSON as it arrives: the text of the top-level "Result", when it is a string,
// goes to a KRDecodedFile in the given folder; everything else is the envelope, kept with null
// in the Result's place, and read as any reply once the body is in. A body that is not an
// object passes through whole.
class KRResultStream
{
public:
    explicit KRResultStream(QString directory) : m_directory(std::move(directory)) {}

    void feed(const char *data, qsizetype size) { feed(data, size, nullptr); }
    // A piece that is all Result text goes to the file as it is, without a copy.
    void feed(const QByteArray &piece) { feed(piece.constData(), piece.size(), &piece); }
    qsizetype envelopeSize() const { return m_envelope.size(); }
    QByteArray takeEnvelope() { return std::exchange(m_envelope, QByteArray()); }
    // Null until a Result text begins.
    const std::shared_ptr<KRDecodedFile> &file() const { return m_file; }
    qint64 backlog() const { return m_file ? m_file->backlog() : 0; }

private:
    void feed(const char *data, qsizetype size, const QByteArray *whole);
    void feedEnvelope(char c);
    qsizetype feedResult(const char *data, qsizetype size, const QByteArray *whole);

    enum class Mode { Start, Object, Result, Whole };
    QString m_directory;
    QByteArray m_envelope;
    std::shared_ptr<KRDecodedFile> m_file;
    Mode m_mode = Mode::Start;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_keyNext = false;
    bool m_inKey = false;
    bool m_keyMatches = false;
    qsizetype m_keyLength = 0;
    bool m_colonNext = false;
    bool m_valueNext = false;
    bool m_resultSeen = false;
};
