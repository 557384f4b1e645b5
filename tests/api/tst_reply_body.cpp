// The reply body's buffer: what is appended is what is taken, whatever the announced length
// said, while a thread of its own prepares the pages the appends go to.
#include "api/http/KRReplyBody.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstring>
#include <thread>

namespace {

QByteArray pattern(qint64 size)
{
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
        if (clock.elapsed() > 30000)
            return false;
        const qint64 wanted = std::min<qint64>(piece, data.size() - at);
        const qint64 got = body.append(wanted, [&](char *to, qint64 count) {
            std::memcpy(to, data.constData() + at, size_t(count));
            return count;
        });
        if (got == 0)
            std::this_thread::yield();
        at += got;
    }
    return true;
}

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
    void takesWhatWasAppended_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("piece");
        constexpr qint64 MiB = 1024 * 1024;
        QTest::newRow("unknown length") << qint64(0) << 3 * MiB + 5 << 256 * 1024LL;
        QTest::newRow("small, as announced") << 1000LL << 1000LL << 100LL;
        QTest::newRow("large, as announced") << 48 * MiB + 3 << 48 * MiB + 3 << 256 * 1024LL;
        QTest::newRow("large, shorter than announced") << 8 * MiB << 5 * MiB + 1 << 64 * 1024LL;
        // A compressed reply announces its compressed length.
        QTest::newRow("large, longer than announced") << 2 * MiB << 9 * MiB + 7 << 256 * 1024LL;
        QTest::newRow("small, longer than announced") << 10LL << 5000LL << 300LL;
        QTest::newRow("empty") << 0LL << 0LL << 1LL;
    }

    void takesWhatWasAppended()
    {
        QFETCH(qint64, announced);
        QFETCH(qint64, actual);
        QFETCH(qint64, piece);
        constexpr qint64 spare = 64;
        const QByteArray data = pattern(actual);
        KRReplyBody body;
        body.expect(announced, spare);
        QVERIFY(appendAll(body, data, piece));
        QCOMPARE(body.size(), actual);
        const QByteArray taken = takeWhenReady(body);
        QCOMPARE(taken.size(), data.size());
        QVERIFY(taken == data);
        QCOMPARE(taken.constData()[taken.size()], '\0');
        // The reader's padding follows the bytes, so it reads them where they are.
        if (actual > 0 && actual <= announced)
            QVERIFY(taken.capacity() - taken.size() >= spare);
        QCOMPARE(body.size(), 0);
    }

    // The body may go while its pages are still being prepared: the preparing thread keeps
    // what it writes to alive. Under AddressSanitizer a write after the free would show.
    void goesWhilePagesAreBeingPrepared()
    {
        for (int round = 0; round < 3; ++round) {
            auto body = std::make_unique<KRReplyBody>();
            body->expect(64LL * 1024 * 1024, 64);
            const QByteArray start = pattern(4096);
            body->append(start.size(), [&](char *to, qint64 count) {
                std::memcpy(to, start.constData(), size_t(count));
                return count;
            });
            if (round == 1) {
                body->clear();
                QVERIFY(appendAll(*body, start, 1000));
                QCOMPARE(takeWhenReady(*body), start);
            }
            body.reset();
        }
    }
};

QTEST_GUILESS_MAIN(TestReplyBody)
#include "tst_reply_body.moc"
