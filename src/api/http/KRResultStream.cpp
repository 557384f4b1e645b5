/*
 * Scans a JSON reply byte by byte to find the top-level "Result" string, sends its text to a
 * KRDecodedFile and copies everything else into the envelope. feed dispatches on the mode. Start
 * skips leading blanks, then picks Object for '{' and Whole for anything else. Object runs
 * feedEnvelope, a small state machine that tracks depth, strings, escapes and whether the current
 * key spells Result. Result runs feedResult, which passes runs of string text to the file in bulk
 * until the closing quote sets the mode back to Object. State carries across calls, so a key, an
 * escape or a value may be split between pieces.
 */
#include "KRResultStream.h"

#include <cstring>

namespace {

constexpr char resultKey[] = "Result";
// Length without the terminating NUL: 6.
constexpr qsizetype resultKeyLength = sizeof(resultKey) - 1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void KRResultStream::feed(const char *data, qsizetype size, const QByteArray *whole)
{
    qsizetype at = 0;
    while (at < size) {
        if (m_mode == Mode::Whole) {
            // Whole keeps the rest of the bytes as they are, unparsed.
            m_envelope.append(data + at, size - at);
            return;
        }
        if (m_mode == Mode::Result) {
            at += feedResult(data + at, size - at, whole);
            continue;
        }
        feedEnvelope(data[at++]);
    }
}

void KRResultStream::feedEnvelope(char c)
{
    if (m_mode == Mode::Start) {
        if (isBlank(c)) {
            m_envelope.append(c);
            return;
        }
        // The first non-blank byte decides: only an object is scanned for a Result.
        m_mode = c == '{' ? Mode::Object : Mode::Whole;
    }
    if (m_inString) {
        m_envelope.append(c);
        if (m_escaped) {
            m_escaped = false;
            m_keyMatches = false; // an escaped key is never the plain one
        } else if (c == '\\') {
            m_escaped = true;
        } else if (c == '"') {
            m_inString = false;
            if (m_inKey) {
                m_inKey = false;
                // A key counts only if every character matched and it is exactly six long, so
                // "Res" and "ResultX" do not; only the first Result key is taken.
                m_colonNext = m_keyMatches && m_keyLength == resultKeyLength && !m_resultSeen;
            }
        } else if (m_inKey) {
            m_keyMatches = m_keyMatches && m_keyLength < resultKeyLength && c == resultKey[m_keyLength];
            ++m_keyLength;
        }
        return;
    }
    if (m_valueNext) {
        if (isBlank(c)) {
            m_envelope.append(c);
            return;
        }
        m_valueNext = false;
        // Only a string value is diverted; any other value falls through and is kept in the
        // envelope like any byte.
        if (c == '"') {
            // The envelope reads as if there were no Result; the file stands for it.
            m_envelope.append("null");
            m_resultSeen = true;
            m_mode = Mode::Result;
            m_file = std::make_shared<KRDecodedFile>(m_directory);
            return;
        }
    }
    if (m_colonNext) {
        if (isBlank(c)) {
            m_envelope.append(c);
            return;
        }
        m_colonNext = false;
        if (c == ':') {
            m_envelope.append(c);
            m_valueNext = true;
            return;
        }
    }
    m_envelope.append(c);
    switch (c) {
    case '"':
        m_inString = true;
        // Keys are tracked only at depth 1 and only right after '{' or ',' there, so a string
        // value or a nested key is never taken for the key.
        if (m_depth == 1 && m_keyNext) {
            m_keyNext = false;
            m_inKey = true;
            m_keyMatches = true;
            m_keyLength = 0;
        }
        break;
    // Braces and commas inside strings return earlier, so only structural ones change depth; a
    // nested '{' clears the key flag.
    case '{': m_keyNext = ++m_depth == 1; break;
    case '[': ++m_depth; break;
    case '}':
    case ']': --m_depth; break;
    case ',': m_keyNext = m_depth == 1; break;
    default: break;
    }
}

// The Result's text up to its closing quote; returns how much of `data` it took.
qsizetype KRResultStream::feedResult(const char *data, qsizetype size, const QByteArray *whole)
{
    qsizetype at = 0;
    // The byte after a backslash, which may have ended the previous piece; feed calls only with at
    // least one byte, so data[0] exists.
    if (m_escaped) {
        m_escaped = false;
        // A JSON writer may escape '/'; any other escape has no place in base64.
        if (data[0] == '/')
            m_file->append(QByteArray(1, '/'));
        else
            m_file->markUndecodable();
        at = 1;
    }
    const auto *quote = static_cast<const char *>(std::memchr(data + at, '"', size_t(size - at)));
    const qsizetype end = quote ? quote - data : size;
    // The backslash search stops at the first quote, but a backslash before it stops the run,
    // since that quote may be the escaped one.
    const auto *backslash = static_cast<const char *>(std::memchr(data + at, '\\', size_t(end - at)));
    const qsizetype stop = backslash ? backslash - data : end;
    if (stop > at) {
        // The caller's QByteArray is passed on as it is only when this run covers all of it from
        // its first byte, e.g. a piece with no quote or backslash.
        const bool all = whole && data == whole->constData() && at == 0 && stop == whole->size();
        m_file->append(all ? *whole : QByteArray(data + at, stop - at));
    }
    if (backslash) {
        m_escaped = true;
        return stop + 1;
    }
    if (quote) {
        m_mode = Mode::Object;
        return stop + 1;
    }
    return size;
}
