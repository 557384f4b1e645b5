// qpdf's std::shared_ptr interface only, without its transition warning.
#define POINTERHOLDER_TRANSITION 4

#include "app/util/KRPdfUtils.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_RunLength.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <functional>
#include <iostream>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Bytes = std::optional<QByteArray>;

namespace {

const QByteArray xmp = "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><dc:title>Bericht "
                       "报告</dc:title></x:xmpmeta><?xpacket end=\"w\"?>";
const QString userPassword = u"пароль密码"_s;
const QString ownerPassword = u"owner-secret"_s;
// 124 bytes of UTF-8 and then more: cut at 125 bytes, on a character boundary, it is the
// first 124.
const QString longPasswordPrefix = u"a"_s + QString(41, u'密');
// The prefix is 1 + 41 × 3 = 124 UTF-8 bytes; the two extra characters make 130. Cut at 125, the
// 125th byte starts a 3-byte character, so only the prefix's 124 remain, and that is the password
// the file is encrypted with.
const QString longPassword = longPasswordPrefix + u"密密"_s;

// Writes data through the pipeline chain that encoder builds in front of a buffer sink and returns
// what reaches the sink. The encoder's stage is heap-allocated and deleted here, before the stack
// sink it points to goes out of scope.
std::string encoded(const QByteArray &data, const std::function<Pipeline *(Pipeline *)> &encoder)
{
    Pl_Buffer sink("encoded");
    Pipeline *pipeline = encoder(&sink);
    pipeline->write(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<size_t>(data.size()));
    // Finishing flushes the encoder's pending output, such as the deflate tail, into the sink;
    // without it the buffer would be incomplete.
    pipeline->finish();
    delete pipeline;
    std::shared_ptr<Buffer> buffer = sink.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

// How the metadata stream is stored: absent, unfiltered, deflated, run-length encoded, labelled
// with an image filter, or labelled Flate over bytes that are not deflated.
enum class Metadata { None, Raw, Flate, RunLength, Dct, BrokenFlate };
// Which passwords the written file gets: none, a user and an owner password, only an owner
// password, or the 124-byte prefix as user password.
enum class Encryption { None, UserPassword, OwnerOnly, LongUserPassword };

// A one-page document written by qpdf's writer, streams stored exactly as set.
QByteArray writtenPdf(Metadata metadata, Encryption encryption)
{
    QPDF pdf;
    // Starts from a document with a catalog and an empty page tree; one page is added below.
    pdf.emptyPDF();
    QPDFObjectHandle page =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>"));
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    page.replaceKey("/Parent", pages);
    // A fresh empty array receives the page, and /Count matches that one kid.
    pages.replaceKey("/Kids", QPDFObjectHandle::parse("[]"));
    pages.getKey("/Kids").appendItem(page);
    pages.replaceKey("/Count", QPDFObjectHandle::newInteger(1));

    if (metadata != Metadata::None) {
        QPDFObjectHandle stream = pdf.newStream();
        const std::string raw(xmp.constData(), static_cast<size_t>(xmp.size()));
        switch (metadata) {
        case Metadata::Raw:
            // Null filter and parameters store the XML bytes unfiltered.
            stream.replaceStreamData(raw, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            break;
        case Metadata::Flate:
            stream.replaceStreamData(encoded(xmp,
                                             [](Pipeline *next) {
                                                 return new Pl_Flate("flate", next, Pl_Flate::a_deflate);
                                             }),
                                     QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
            break;
        case Metadata::RunLength:
            stream.replaceStreamData(encoded(xmp,
                                             [](Pipeline *next) {
                                                 return new Pl_RunLength("rle", next, Pl_RunLength::a_encode);
                                             }),
                                     QPDFObjectHandle::newName("/RunLengthDecode"), QPDFObjectHandle::newNull());
            break;
        case Metadata::Dct:
            // The XML bytes stay raw, but they are labelled with an image filter, under which the
            // tests expect no metadata to be read.
            stream.replaceStreamData(raw, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
            break;
        case Metadata::BrokenFlate:
            // Declared as Flate but not deflated, so any decoding fails.
            stream.replaceStreamData(std::string("not deflated at all"), QPDFObjectHandle::newName("/FlateDecode"),
                                     QPDFObjectHandle::newNull());
            break;
        case Metadata::None: break;
        }
        // No "/Type /Metadata": qpdf's writer would decode such a stream fully and store it
        // raw. The catalog's key is what makes it the metadata.
        stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", stream);
    }

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // No compression and no decoding: each stream is written with exactly the data and filter set
    // above.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    // A fixed file ID, so the output does not vary between runs.
    writer.setStaticID(true);
    // R6 encryption; the final true also encrypts the metadata stream, so reading it needs the
    // right password. The UTF-8 temporaries live until the call returns.
    const auto encrypt = [&writer](const QString &user, const QString &owner) {
        writer.setR6EncryptionParameters(user.toUtf8().constData(), owner.toUtf8().constData(), true, true, true, true,
                                         true, true, qpdf_r3p_full, true);
    };
    switch (encryption) {
    case Encryption::None: break;
    case Encryption::UserPassword: encrypt(userPassword, ownerPassword); break;
    // An empty user password: the file is encrypted but opens without a password.
    case Encryption::OwnerOnly: encrypt(QString(), ownerPassword); break;
    // Encrypted with the prefix only; the tests open it with the longer string.
    case Encryption::LongUserPassword: encrypt(longPasswordPrefix, ownerPassword); break;
    }
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

// A small PDF written by hand, its cross-reference table computed, the metadata stored raw.
QByteArray handWrittenPdf(qsizetype startXrefShift = 0)
{
    QByteArray text = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        // The offset is taken before the object is appended, and the count after appending is its
        // number, so numbers start at 1. The first object lands at offset 9, after the 9-byte
        // header.
        offsets.append(text.size());
        text += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>");
    object("<< /Type /Pages /Kids [] /Count 0 >>");
    // /Length counts only the XML; the newline before "endstream" is the end-of-line marker and is
    // not counted.
    object("<< /Type /Metadata /Subtype /XML /Length " + QByteArray::number(xmp.size()) + " >>\nstream\n" + xmp
           + "\nendstream");
    const qsizetype xref = text.size();
    // One subsection from object 0: three objects plus the free head entry make 4 entries.
    text += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        text += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    text += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref + startXrefShift) + "\n%%EOF\n";
    return text;
}

QByteArray randomBytes(qsizetype size)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(19);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// Everything the process writes to its standard output and error, and every Qt message,
// while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        // Pending output is flushed before the redirect, so earlier output stays out of the
        // capture.
        m_file.open();
        flush();
        m_out = dup(STDOUT_FILENO);
        m_err = dup(STDERR_FILENO);
        // Redirects the descriptors themselves, which catches C stdio, iostreams and direct writes
        // by libraries alike.
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
        s_messages.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { s_messages.append(message); });
    }
    // Must run before the object is destroyed, because the destructor leaves the descriptors and
    // the handler redirected.
    QByteArray finish()
    {
        qInstallMessageHandler(m_previous);
        // Buffered output is flushed while the descriptors still point at the file, so it is not
        // lost on the way back.
        flush();
        dup2(m_out, STDOUT_FILENO);
        dup2(m_err, STDERR_FILENO);
        close(m_out);
        close(m_err);
        m_file.seek(0);
        // The file's bytes come first, then the Qt messages joined by newlines.
        return m_file.readAll() + s_messages.join(u'\n').toUtf8();
    }

private:
    static void flush()
    {
        std::cout.flush();
        std::cerr.flush();
        // A null argument flushes every open C output stream.
        std::fflush(nullptr);
    }

    QTemporaryFile m_file;
    int m_out = -1;
    int m_err = -1;
    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_messages;
};

} // namespace

class TestPdfUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Writes every fixture once into the temporary folder that all the tests read from.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        write(u"plain.pdf"_s, writtenPdf(Metadata::Raw, Encryption::None));
        write(u"user.pdf"_s, writtenPdf(Metadata::Raw, Encryption::UserPassword));
        write(u"owner-only.pdf"_s, writtenPdf(Metadata::Raw, Encryption::OwnerOnly));
        write(u"long-password.pdf"_s, writtenPdf(Metadata::Raw, Encryption::LongUserPassword));
        write(u"flate.pdf"_s, writtenPdf(Metadata::Flate, Encryption::None));
        write(u"runlength.pdf"_s, writtenPdf(Metadata::RunLength, Encryption::None));
        write(u"dct.pdf"_s, writtenPdf(Metadata::Dct, Encryption::None));
        write(u"broken-flate.pdf"_s, writtenPdf(Metadata::BrokenFlate, Encryption::None));
        write(u"no-metadata.pdf"_s, writtenPdf(Metadata::None, Encryption::None));
        write(u"hand-written.pdf"_s, handWrittenPdf());
        // Not a PDF at all, for the rows that must fail cleanly.
        write(u"notes.txt"_s, "Not a PDF at all.\n");
    }

    // opening_data reuses these rows. needsPassword is true only when a user password protects the
    // file and the given one does not open it; a missing or non-PDF file counts as not needing
    // one.
    void passwords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("needsPassword");
        QTest::addColumn<bool>("opens");
        QTest::newRow("missing file") << u"missing.pdf"_s << QString() << false << false;
        QTest::newRow("text file") << u"notes.txt"_s << QString() << false << false;
        QTest::newRow("plain PDF") << u"plain.pdf"_s << QString() << false << true;
        QTest::newRow("plain PDF, a password given") << u"plain.pdf"_s << u"whatever"_s << false << true;
        QTest::newRow("hand-written PDF") << u"hand-written.pdf"_s << QString() << false << true;
        // An owner password alone locks nothing; the empty user password opens the file.
        QTest::newRow("owner password only") << u"owner-only.pdf"_s << QString() << false << true;
        QTest::newRow("user password, none given") << u"user.pdf"_s << QString() << true << false;
        QTest::newRow("user password, a wrong one") << u"user.pdf"_s << u"wrong"_s << true << false;
        QTest::newRow("user password, the right one") << u"user.pdf"_s << userPassword << false << true;
        // The owner password opens the file as well.
        QTest::newRow("user password, the owner password") << u"user.pdf"_s << ownerPassword << false << true;
        QTest::newRow("long password, cut to 125 bytes") << u"long-password.pdf"_s << longPassword << false << true;
        QTest::newRow("long password, its prefix missing a character")
            << u"long-password.pdf"_s << longPasswordPrefix.chopped(1) << true << false;
    }
    void passwords()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(bool, needsPassword);
        QCOMPARE(KRPdfNeedsPassword(m_dir.filePath(file), password), needsPassword);
    }

    void opening_data() { passwords_data(); }
    void opening()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        // A null pointer means the file could not be opened.
        const std::unique_ptr<KRPdfDocument> document = KRPdfCreateDocumentWithPassword(m_dir.filePath(file), password);
        QCOMPARE(document != nullptr, opens);
    }

    void metadata_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        // fromFile is read through an opened document and fromData from the raw bytes. An empty
        // optional means that no metadata is returned.
        QTest::addColumn<Bytes>("fromFile");
        QTest::addColumn<Bytes>("fromData");
        QTest::newRow("stored raw") << u"plain.pdf"_s << QString() << Bytes(xmp) << Bytes(xmp);
        QTest::newRow("hand-written, raw") << u"hand-written.pdf"_s << QString() << Bytes(xmp) << Bytes(xmp);
        QTest::newRow("Flate-compressed") << u"flate.pdf"_s << QString() << Bytes(xmp) << Bytes(xmp);
        QTest::newRow("run-length encoded") << u"runlength.pdf"_s << QString() << Bytes(xmp) << Bytes(xmp);
        QTest::newRow("DCT-filtered") << u"dct.pdf"_s << QString() << Bytes() << Bytes();
        QTest::newRow("does not decode") << u"broken-flate.pdf"_s << QString() << Bytes() << Bytes();
        QTest::newRow("absent") << u"no-metadata.pdf"_s << QString() << Bytes() << Bytes();
        QTest::newRow("encrypted, owner password only") << u"owner-only.pdf"_s << QString() << Bytes(xmp) << Bytes(xmp);
        // The bytes alone are read with the empty password.
        QTest::newRow("encrypted, unlocked") << u"user.pdf"_s << userPassword << Bytes(xmp) << Bytes();
    }
    void metadata()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(Bytes, fromFile);
        QFETCH(Bytes, fromData);
        const std::unique_ptr<KRPdfDocument> document = KRPdfCreateDocumentWithPassword(m_dir.filePath(file), password);
        // Every row must open, so that both metadata reads are tested on a real document.
        QVERIFY(document);
        QCOMPARE(KRPdfCopyMetadata(document.get()), fromFile);
        QCOMPARE(KRPdfCopyMetadataFromData(read(file)), fromData);
    }

    void damagedInputIsQuiet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray plain = writtenPdf(Metadata::Raw, Encryption::None);
        // Half the file: the cross-reference table and the trailer are gone.
        QTest::newRow("truncated") << plain.left(plain.size() / 2);
        // 20 bytes are cut, removing the end marker and part of the startxref section.
        QTest::newRow("end marker cut off") << plain.chopped(20);
        QTest::newRow("cross-reference offset wrong") << handWrittenPdf(7);
        QTest::newRow("random bytes") << randomBytes(4096);
        QTest::newRow("random bytes after a header") << QByteArray("%PDF-1.7\n") + randomBytes(4096);
        // Zero bytes must fail as quietly as the rest.
        QTest::newRow("empty") << QByteArray();
    }
    void damagedInputIsQuiet()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(u"damaged.pdf"_s);
        // Overwrites the same file for each row.
        write(u"damaged.pdf"_s, bytes);

        // Only the three calls run under the capture; every check follows finish, so no early
        // return leaves the output redirected.
        ConsoleCapture console;
        const bool needsPassword = KRPdfNeedsPassword(path, u"password"_s);
        const bool opened = KRPdfCreateDocumentWithPassword(path, u"password"_s) != nullptr;
        const Bytes metadata = KRPdfCopyMetadataFromData(bytes);
        const QByteArray printed = console.finish();

        QVERIFY(!needsPassword);
        QVERIFY(!opened);
        QCOMPARE(metadata, Bytes());
        // Nothing printed to stdout or stderr, and no Qt message, while the three calls ran.
        QCOMPARE(printed, QByteArray());
    }

    // A null document gives an empty optional.
    void noDocumentHasNoMetadata() { QCOMPARE(KRPdfCopyMetadata(nullptr), Bytes()); }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        // A failed check marks the test as failed but returns only from this helper.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString &name)
    {
        QFile file(m_dir.filePath(name));
        // An unreadable file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPdfUtils)
#include "tst_pdfutils.moc"
