#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A reply's base64 `Result`, decoded into a temporary file in the folder the request named
// while the reply is still arriving, so that neither the text nor the decoded bytes are ever
// held whole. The decoding and the writing run on a thread of their own; the event loop only
// hands them pieces. The temporary file is removed with the last handle unless a save took it
// (release()), and at once when the text turns out not to be strict base64.
class KRDecodedFile
{
public:
    enum class Outcome {
        Decoded,
        Undecodable, // not strict base64 (standard alphabet, padded, nothing else)
        NotWritten,  // the folder or the file could not be written
    };

    explicit KRDecodedFile(QString directory);
    ~KRDecodedFile();
    KRDecodedFile(const KRDecodedFile &) = delete;
    KRDecodedFile &operator=(const KRDecodedFile &) = delete;

    // Writer side, one thread. Base64 text as it arrives, in pieces of any size.
    void append(QByteArray base64);
    // A part of the text that cannot be base64 (a JSON escape other than "\/").
    void markUndecodable();
    // Bytes handed over and not yet written: the caller holds back while this is large.
    qint64 backlog() const;
    // No more text: once the file is complete (or given up), `done` runs on `context`'s thread,
    // unless `context` is gone by then.
    void finish(QObject *context, std::function<void()> done);

    // Reader side, after `done`.
    QString directory() const { return m_directory; }
    // No text came at all (an empty `Result`).
    bool isEmpty() const;
    Outcome outcome() const;
    // The temporary file; empty unless the outcome is Decoded.
    QString path() const;
    qint64 size() const;
    // The file is someone else's now: it is no longer removed with this object.
    void release();

private:
    struct State;
    QString m_directory;
    std::shared_ptr<State> m_state;
};
