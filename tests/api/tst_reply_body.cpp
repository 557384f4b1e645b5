// The reply body's buffer: what is appended is what is taken, whatever the announced length
// said, while a thread of its own prepares the pages the appends go to. And the streamed
// reader: a reply's Result decoded into a file as the body arrives, in pieces of any size.
#include "api/http/KRReplyBody.h"
#include "api/http/KRResultStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QElapsedTimer>
#include <QTest>

#include <cstring>
#include <thread>

namespace {

// Fills size bytes with lowercase letters: byte i is 'a' + (i * 7 + i / 4096) % 26, so byte 0 is
// 'a' and byte 1 is 'h'. The i / 4096 term moves the sequence on every 4096 bytes (by 21 letters,
// since 7 * 4096 + 1 leaves 21 modulo 26), so equal offsets in neighbouring 4096-byte blocks hold
// different letters, and a block taken from the wrong place fails the comparison.
QByteArray pattern(qint64 size)
{
    // Uninitialized is enough here because the loop writes every byte.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[qsizetype(i)] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

// Appends `data` in pieces as fast as the prepared pages allow; false if it stalls.
bool appendAll(KRReplyBody &body, const QByteArray &data, qint64 piece)
{
    QElapsedTimer clock;
    clock.start();
    qint64 at = 0;
    while (at < data.size()) {
        // Thirty seconds without all the data taken ends the loop with false, so a body that never
        // prepares a page fails the QVERIFY instead of hanging the run.
        if (clock.elapsed() > 30000)
            return false;
        const qint64 wanted = std::min<qint64>(piece, data.size() - at);
        // The callback is told where to write and how many bytes fit now, which may be fewer than
        // wanted; it copies from the current offset and reports all of them taken, so at moves on
        // by whatever append returns.
        const qint64 got = body.append(wanted, [&](char *to, qint64 count) {
            std::memcpy(to, data.constData() + at, size_t(count));
            return count;
        });
        // Zero means no prepared page had room yet; yielding lets the preparing thread get on
        // before the next try.
        if (got == 0)
            std::this_thread::yield();
        at += got;
    }
    return true;
}

// Waits up to thirty seconds for the body to report ready; on timeout it returns an empty array,
// which the caller's size comparison catches for any non-empty row.
QByteArray takeWhenReady(KRReplyBody &body)
{
    QElapsedTimer clock;
    clock.start();
    while (!body.isReady() && clock.elapsed() < 30000)
        std::this_thread::yield();
    return body.isReady() ? body.take() : QByteArray();
}

} // namespace

class TestReplyBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the length announced to expect(), the bytes actually appended and the piece
    // size appendAll uses; an announced length of zero stands for an unknown one.
    void takesWhatWasAppended_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("piece");
        constexpr qint64 MiB = 1024 * 1024;
        QTest::newRow("unknown length") << qint64(0) << 3 * MiB + 5 << 256 * 1024LL;
        QTest::newRow("small, as announced") << 1000LL << 1000LL << 100LL;
        // 48 MiB is exactly 192 pieces of 256 KiB, so the extra 3 bytes arrive as a final 3-byte
        // append.
        QTest::newRow("large, as announced") << 48 * MiB + 3 << 48 * MiB + 3 << 256 * 1024LL;
        QTest::newRow("large, shorter than announced") << 8 * MiB << 5 * MiB + 1 << 64 * 1024LL;
        // A compressed reply announces its compressed length.
        QTest::newRow("large, longer than announced") << 2 * MiB << 9 * MiB + 7 << 256 * 1024LL;
        QTest::newRow("small, longer than announced") << 10LL << 5000LL << 300LL;
        // No bytes at all: appendAll returns at once, and take must still give an empty,
        // null-terminated array.
        QTest::newRow("empty") << 0LL << 0LL << 1LL;
    }

    void takesWhatWasAppended()
    {
        QFETCH(qint64, announced);
        QFETCH(qint64, actual);
        QFETCH(qint64, piece);
        // Room the body is asked to keep free after the data; the capacity check below looks for
        // it.
        constexpr qint64 spare = 64;
        const QByteArray data = pattern(actual);
        KRReplyBody body;
        body.expect(announced, spare);
        QVERIFY(appendAll(body, data, piece));
        QCOMPARE(body.size(), actual);
        const QByteArray taken = takeWhenReady(body);
        QCOMPARE(taken.size(), data.size());
        QVERIFY(taken == data);
        // Reading one past size() is allowed for a QByteArray's data; this checks the taken buffer
        // has the terminating null there.
        QCOMPARE(taken.constData()[taken.size()], '\0');
        // The reader's padding follows the bytes, so it reads them where they are.
        if (actual > 0 && actual <= announced)
            QVERIFY(taken.capacity() - taken.size() >= spare);
        // Taking hands the bytes over and leaves the body at size zero.
        QCOMPARE(body.size(), 0);
    }

    // The body may go while its pages are still being prepared: the preparing thread keeps
    // what it writes to alive. Under AddressSanitizer a write after the free would show.
    void goesWhilePagesAreBeingPrepared()
    {
        // Rounds 0 and 2 destroy the body straight after its first append; round 1 first clears it
        // and fills it again.
        for (int round = 0; round < 3; ++round) {
            auto body = std::make_unique<KRReplyBody>();
            // A 64 MiB announcement leaves the preparing thread plenty still to do when the body
            // is destroyed moments later.
            body->expect(64LL * 1024 * 1024, 64);
            const QByteArray start = pattern(4096);
            // The count taken is not checked: the body is discarded either way, and round 1 clears
            // it before using it.
            body->append(start.size(), [&](char *to, qint64 count) {
                std::memcpy(to, start.constData(), size_t(count));
                return count;
            });
            if (round == 1) {
                body->clear();
                // After clear(), the 4096 bytes go in as pieces of 1000, 1000, 1000, 1000 and 96,
                // and exactly those bytes must come back.
                QVERIFY(appendAll(*body, start, 1000));
                QCOMPARE(takeWhenReady(*body), start);
            }
            // Destroying the body here, while pages may still be in preparation, is the moment
            // this test is about.
            body.reset();
        }
    }

    // The body split at every size the network might choose; the envelope keeps every other
    // byte, with null where the Result text was.
    void streamsTheResultIntoAFile_data()
    {
        // Each row gives the raw reply body, the envelope expected back, the bytes the file should
        // hold, and the outcome as an int, where -1 means no file is made at all.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<QByteArray>("decoded");
        QTest::addColumn<int>("outcome");
        // 3000 letters plus five raw bytes make 3005 bytes; two bytes are left over after whole
        // groups of three, so the base64 is 4008 characters ending in one '='.
        const QByteArray data = pattern(3000) + QByteArray("\xff\xfe\xfd\x00\x01", 5);
        const QByteArray b64 = data.toBase64();
        const int decoded = int(KRDecodedFile::Outcome::Decoded);
        const int undecodable = int(KRDecodedFile::Outcome::Undecodable);
        QTest::newRow("envelope around it")
            << "{\"ServiceCode\":0,\"ErrorResult\":\"\",\"Result\":\"" + b64 + "\",\"Name\":\"a.zip\"}"
            << QByteArray("{\"ServiceCode\":0,\"ErrorResult\":\"\",\"Result\":null,\"Name\":\"a.zip\"}") << data
            << decoded;
        // Only the top-level Result is taken: the one in the nested object, the escaped text
        // inside another string and the array entries stay, and the blanks around the top-level
        // colon are kept in the envelope.
        QTest::newRow("blanks, nested Result, quotes and escapes in other strings")
            << " { \"X\" : {\"Result\":\"QUJD\"}, \"E\":\"\\\",\\\"Result\\\":\\\\\", "
               "\"L\":[\"Result\",{\"Result\":1}] ,"
               "\n\"Result\" :\t\""
                + b64 + "\" }"
            << QByteArray(" { \"X\" : {\"Result\":\"QUJD\"}, \"E\":\"\\\",\\\"Result\\\":\\\\\", "
                          "\"L\":[\"Result\",{\"Result\":1}] ,"
                          "\n\"Result\" :\tnull }")
            << data << decoded;
        // Any '/' in the base64 becomes the JSON escape \/, which must decode as a plain '/'.
        QByteArray escaped = b64;
        escaped.replace("/", "\\/");
        QTest::newRow("escaped slashes") << "{\"Result\":\"" + escaped + "\"}" << QByteArray("{\"Result\":null}")
                                         << data << decoded;
        QTest::newRow("padding of two") << QByteArray("{\"Result\":\"QUJDRA==\"}") << QByteArray("{\"Result\":null}")
                                        << QByteArray("ABCD") << decoded;
        QTest::newRow("empty") << QByteArray("{\"Result\":\"\"}") << QByteArray("{\"Result\":null}") << QByteArray()
                               << decoded;
        // Outcome -1: keys that only resemble Result leave the body as it was, and no file is
        // made.
        QTest::newRow("similar keys stay")
            << QByteArray("{\"Results\":\"QUJD\",\"Resul\":\"QUJD\"}")
            << QByteArray("{\"Results\":\"QUJD\",\"Resul\":\"QUJD\"}") << QByteArray() << -1;
        QTest::newRow("not a string") << QByteArray("{\"Result\":null,\"A\":1}")
                                      << QByteArray("{\"Result\":null,\"A\":1}") << QByteArray() << -1;
        QTest::newRow("not an object") << QByteArray("[\"Result\",\"QUJD\"]") << QByteArray("[\"Result\",\"QUJD\"]")
                                       << QByteArray() << -1;
        // Each bad row still has its Result replaced by null in the envelope, but the file's
        // outcome is Undecodable.
        const auto bad = [&](const char *name, const QByteArray &text) {
            QTest::newRow(name) << "{\"Result\":\"" + text + "\",\"A\":2}" << QByteArray("{\"Result\":null,\"A\":2}")
                                << QByteArray() << undecodable;
        };
        // 4007 characters, one short of a whole group of four.
        bad("cut short", b64.left(b64.size() - 1));
        bad("a letter outside the alphabet", b64.left(400) + '!' + b64.mid(401));
        bad("padding in the middle", "QQ==" + b64);
        bad("three padding signs", "Q===");
        bad("another escape", "QUJ\\u0044");
        // A JSON-escaped line break after 76 characters, which makes the text undecodable rather
        // than being skipped.
        bad("a line break", b64.left(76) + "\\n" + b64.mid(76));
    }

    void streamsTheResultIntoAFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, envelope);
        QFETCH(QByteArray, decoded);
        QFETCH(int, outcome);
        // Pieces of 1, 3 and 7 bytes cut quotes, escapes, keys and base64 groups at every
        // position; 4096 hands most bodies over in one or two pieces.
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), qsizetype(4096)}) {
            QTemporaryDir folder;
            // Only a path is built here; the subdirectory, with a space in its name, does not
            // exist until something creates it.
            const QString directory = folder.filePath(QStringLiteral("made/on demand"));
            KRResultStream stream(directory);
            // Every other piece as an array of its own, which is handed on whole when it is
            // all Result text.
            for (qsizetype at = 0; at < body.size(); at += piece) {
                // Even-numbered pieces go in as pointer and length, odd ones as a separate
                // QByteArray from mid(), so both feed overloads meet every kind of boundary.
                if (at / piece % 2 == 0)
                    stream.feed(body.constData() + at, std::min(piece, body.size() - at));
                else
                    stream.feed(body.mid(at, piece));
            }
            QCOMPARE(stream.takeEnvelope(), envelope);
            const std::shared_ptr<KRDecodedFile> file = stream.file();
            // No Result string was found, so there is no file to finish or inspect.
            if (outcome < 0) {
                QVERIFY(!file);
                continue;
            }
            QVERIFY(file);
            QObject context;
            bool done = false;
            // finish() reports back through the callback tied to context; QTRY_VERIFY spins the
            // event loop until it has run or the timeout passes.
            file->finish(&context, [&] { done = true; });
            QTRY_VERIFY(done);
            QCOMPARE(int(file->outcome()), outcome);
            // Only the row with an empty Result string contains that exact text, so it is the only
            // row expecting isEmpty().
            QCOMPARE(file->isEmpty(), body.contains("\"Result\":\"\""));
            // Hidden files are listed too, so a hidden temporary file left behind is still caught.
            const QStringList left = QDir(directory).entryList(QDir::Files | QDir::Hidden);
            // A failed decode and an empty result must both leave no file in the directory and no
            // path on the file.
            if (outcome != int(KRDecodedFile::Outcome::Decoded) || decoded.isEmpty()) {
                QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
                QVERIFY(file->path().isEmpty());
                continue;
            }
            QFile written(file->path());
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), decoded);
            QCOMPARE(file->size(), decoded.size());
        }
    }

    // The temporary file goes with its last holder unless a save took it, also while the
    // decoding thread is still at work.
    void decodedFileGoesWithItsHolder()
    {
        QTemporaryDir folder;
        // 3 MiB is a multiple of three, so its base64 has no padding and copies of it can be
        // appended one after another as one valid stream.
        const QByteArray b64 = pattern(3 * 1024 * 1024).toBase64();
        QString kept;
        // Without release the last holder's reset removes the file; with release it must survive,
        // and the comparison with release checks both ways.
        for (const bool release : {false, true}) {
            auto file = std::make_shared<KRDecodedFile>(folder.path());
            // The first 1024 characters are 256 whole groups of four, a valid prefix that decodes
            // to 768 bytes.
            file->append(b64.left(1024));
            QObject context;
            bool done = false;
            file->finish(&context, [&] { done = true; });
            QTRY_VERIFY(done);
            QVERIFY(QFile::exists(file->path()));
            kept = file->path();
            if (release)
                file->release();
            file.reset();
            QCOMPARE(QFile::exists(kept), release);
        }
        // Removes the released file so the directory can be checked empty at the end.
        QFile::remove(kept);
        auto busy = std::make_shared<KRDecodedFile>(folder.path());
        // Eight copies, 32 MiB of base64, keep the decoding thread busy when the only holder is
        // reset without finish().
        for (int i = 0; i < 8; ++i)
            busy->append(b64);
        busy.reset();
        QTRY_VERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

// Runs under a QCoreApplication; these tests use no widgets.
QTEST_GUILESS_MAIN(TestReplyBody)
#include "tst_reply_body.moc"
