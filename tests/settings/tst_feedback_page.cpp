/*
 * Tests the feedback settings page against a simulated service: each test builds a fresh shown
 * page, drives it through its slots or real clicks, and checks the alerts raised through a
 * scripted modal host, what the page shows, and the parameters journaled for the upload call. One
 * simulator serves the whole run, and init signs in and then clears its scripts, journal and
 * stored feedback before every test, so counts and last-call lookups see only that test's calls.
 * Photo files are made in one temporary directory kept by the test object. Scripted file panels
 * record each open request and answer it from openAnswers; with no answer queued, the pick counts
 * as cancelled.
 */
#include "settings/VLFeedbackViewController.h"

#include "VLScriptedFilePanels.h"
#include "VLSettingsPageFixture.h"
#include "VLUserInput.h"

#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace VLSettingsPageFixture;

namespace {

// Created in initTestCase and reset in cleanupTestCase; being at namespace scope, it is reachable
// from the test slots and their helpers alike.
std::unique_ptr<VLSimFixture> simulator;

// Endpoint and method under which the upload call is journaled; count and last find the page's
// calls only if these match.
const QString feedback = QStringLiteral("api/Feeaback");
const QString upload = QStringLiteral("Upload");

// Adds typing into the two text fields and two checks of the photo area to the page fixture.
struct ShownPage : PageWindow<VLFeedbackViewController>
{
    void fill(const QString &title, const QString &content) const
    {
        get<QLineEdit>("titleText")->setText(title);
        get<QPlainTextEdit>("contentText")->setPlainText(content);
    }
    bool photoShown() const
    {
        // A photo counts as shown only when the page reports it ready and the widgets agree: add
        // label hidden, delete button visible.
        return page.isReadyPhoto() && !get<QLabel>("addLabel")->isVisible()
            && get<QAbstractButton>("deletePhotoButton")->isVisible();
    }
    bool noPhotoShown() const
    {
        // The empty state also requires the held bytes to be gone, so hiding the widgets alone
        // does not pass.
        return !page.isReadyPhoto() && page.imageData().isEmpty() && get<QLabel>("addLabel")->isVisible()
            && !get<QAbstractButton>("deletePhotoButton")->isVisible();
    }
};

// Cycles a to z, so letters(3) is "abc" and letters(28) ends in "ab"; with no blanks, every
// character counts toward the length bounds.
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'a' + i % 26));
    return text;
}

// A file of that size whose content is never written: reading it would cost nothing, so the
// size alone decides.
QString sparseFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Resizing the new empty file gives it the size with no data written; any failure ends the run
    // instead of letting a row test the wrong file.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write is treated like a failed open; WriteOnly truncates, so a name used again, such
    // as reply.png in each replies row, is rewritten.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray pngBytes()
{
    // A small one-colour PNG encoded in memory; tests compare the page's imageData against such
    // bytes, so the page must keep a file's bytes unchanged.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// m_dir lives as long as the test object, so files from earlier rows and tests remain beside later
// ones.
class tst_feedback_page : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        // Clearing after sign-in keeps the sign-in's own calls out of the journal the tests count.
        VLWidgetFixture::signIn(*simulator);
        simulator->sim().clearScripts();
        simulator->sim().clearJournal();
        simulator->store().memories.feedback.clear();
    }

    void lengths_data();
    void lengths();
    void panelOffersThePhotoSuffixes();
    void photos_data();
    void photos();
    void aPickedNonPictureIsRefused();
    void aRefusedPhotoKeepsTheOneBefore();
    void removePhoto();
    void sentFields_data();
    void sentFields();
    void replies_data();
    void replies();

private:
    QTemporaryDir m_dir;
};

// Each row pairs a title and content with the one alert a submit must raise.
void tst_feedback_page::lengths_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("alert");
    const QString title = QStringLiteral("Crash on save");
    const QString content = QStringLiteral("The page closes when I save.");
    // Nine letters and nine spaces make eighteen characters, yet are refused: plain spaces are not
    // counted, so content needs ten other characters.
    QTest::newRow("nine letters with blanks") << title << "a b c d e f g h i "
                                              << "ContentError";
    QTest::newRow("ten letters") << title << letters(10) << "ThxFeedback";
    // 270 characters pass because the 20 spaces are not counted; the 250 letters meet the upper
    // bound exactly, and 251 fail.
    QTest::newRow("250 letters and 20 blanks") << title << letters(250) + QString(20, u' ') << "ThxFeedback";
    QTest::newRow("251 letters") << title << letters(251) << "ContentError";
    // A tab, a no-break space and a line break each count as the tenth character, unlike the plain
    // space.
    QTest::newRow("a tab counts") << title << letters(9) + u'\t' << "ThxFeedback";
    QTest::newRow("a no-break space counts") << title << letters(9) + QChar(0x00A0) << "ThxFeedback";
    QTest::newRow("a line break counts") << title << letters(5) + u'\n' + letters(4) << "ThxFeedback";
    // Both fields are short, yet the one alert is about content, so content is checked before the
    // title.
    QTest::newRow("content is checked first") << ""
                                              << "short"
                                              << "ContentError";
    // Titles need four to fifteen counted characters, plain spaces again left out.
    QTest::newRow("title of four letters with blanks") << " a b c d " << content << "ThxFeedback";
    QTest::newRow("title of three") << "a b c" << content << "HeaderError";
    QTest::newRow("title of fifteen") << letters(15) << content << "ThxFeedback";
    QTest::newRow("title of sixteen") << letters(16) << content << "HeaderError";
    // Two emoji are four UTF-16 units and pass as four, so the title is measured in units, not in
    // signs.
    QTest::newRow("UTF-16 units: two signs of four units") << QString::fromUtf8("😀😀") << content << "ThxFeedback";
}

void tst_feedback_page::lengths()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, alert);
    VLScriptedModalHost modal;
    ShownPage shown;
    shown.fill(title, content);
    shown.submit(modal);
    // Exactly one alert per submit: a refusal raises no thanks, and a thanks comes with no error.
    QCOMPARE(alertKeys(modal), QStringList{alert});
    if (alert != u"ThxFeedback") {
        // settle lets queued work run before checking that no upload was journaled and the typed
        // title is still there.
        settle();
        QCOMPARE(simulator->sim().count(feedback, upload), 0);
        QCOMPARE(shown.get<QLineEdit>("titleText")->text(), title);
        return;
    }
    const QJsonObject sent = simulator->sim().last(feedback, upload)->params;
    // Sent as typed, blanks and all.
    QCOMPARE(sent.value(u"Title"), QJsonValue(title));
    QCOMPARE(sent.value(u"Detail"), QJsonValue(content));
}

void tst_feedback_page::panelOffersThePhotoSuffixes()
{
    VLScriptedFilePanels panels;
    ShownPage shown;
    shown.page.addPhotoButtonAction();
    QCOMPARE(panels.openRequests.size(), 1);
    const VLOpenPanelRequest &request = panels.openRequests.constFirst();
    // Thirty entries holding all fifteen suffixes below in both lower and upper case means the
    // list holds nothing else.
    QCOMPARE(request.allowedSuffixes.size(), 30);
    for (const char *suffix : {"jpg", "png", "bmp", "jif", "pcx", "jp2", "jpc", "djvu", "jpeg", "jfif", "tif", "tiff",
                               "gif", "djv", "jb2"}) {
        QVERIFY(request.allowedSuffixes.contains(QLatin1String(suffix)));
        QVERIFY(request.allowedSuffixes.contains(QString::fromLatin1(suffix).toUpper()));
    }
    QVERIFY(request.canChooseFiles);
    QVERIFY(!request.canChooseDirectories);
    QVERIFY(!request.allowsMultipleSelection);
    // Cancelled: nothing changes.
    QVERIFY(shown.noPhotoShown());
}

void tst_feedback_page::photos_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("alert");
    // An empty alert means the pick is accepted; a file of exactly maxPhotoSize bytes is taken and
    // one byte more is refused with PhotoSize.
    QTest::newRow("2,097,152 bytes") << "limit"
                                     << "";
    QTest::newRow("2,097,153 bytes") << "over"
                                     << "PhotoSize";
    // Bytes no image reader accepts, under an allowed suffix, are still taken as they are:
    // acceptance does not depend on decoding.
    QTest::newRow("a picture Qt cannot show") << "undecodable"
                                              << "";
    // A folder, a pipe and a missing path all carry a picture suffix, yet none can be read as a
    // file, and each gets PhotoUnreadable.
    QTest::newRow("a folder") << "folder"
                              << "PhotoUnreadable";
    QTest::newRow("a pipe") << "fifo"
                            << "PhotoUnreadable";
    QTest::newRow("gone") << "missing"
                          << "PhotoUnreadable";
    // A name typed into the panel is not held by its filter.
    QTest::newRow("a typed text file") << "text"
                                       << "PhotoUnsupported";
    // The link's own name ends in .png, but it leads to a text file and is refused, so the name
    // the link carries is not enough.
    QTest::newRow("a picture link to a text file") << "link"
                                                   << "PhotoUnsupported";
    QTest::newRow("a suffix in capitals") << "capitals"
                                          << "";
}

void tst_feedback_page::photos()
{
    QFETCH(QString, kind);
    QFETCH(QString, alert);
    VLScriptedModalHost modal;
    VLScriptedFilePanels panels;
    QString path;
    // The folder, pipe and link branches assign path inside their check, so the setup call and its
    // result stay in one statement.
    if (kind == u"limit")
        path = sparseFile(m_dir, QStringLiteral("limit.png"), VLFeedbackViewController::maxPhotoSize);
    else if (kind == u"over")
        path = sparseFile(m_dir, QStringLiteral("over.png"), VLFeedbackViewController::maxPhotoSize + 1);
    else if (kind == u"undecodable")
        path = writtenFile(m_dir, QStringLiteral("scan.djvu"), QByteArrayLiteral("AT&TFORM not really a picture"));
    else if (kind == u"folder")
        QVERIFY(QDir(m_dir.path()).mkpath(path = m_dir.filePath(QStringLiteral("folder.png"))));
    else if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path = m_dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    else if (kind == u"text")
        path = writtenFile(m_dir, QStringLiteral("notes.txt"), QByteArrayLiteral("not a picture"));
    else if (kind == u"link")
        QVERIFY(QFile::link(writtenFile(m_dir, QStringLiteral("linked.txt"), QByteArrayLiteral("text")),
                            path = m_dir.filePath(QStringLiteral("linked.png"))));
    else if (kind == u"capitals")
        path = writtenFile(m_dir, QStringLiteral("SHOT.PNG"), pngBytes());
    else
        path = m_dir.filePath(QStringLiteral("missing.png"));
    // Queued before the page exists, so the one open request made by the add action gets this
    // path.
    panels.openAnswers.append(QStringList{path});

    ShownPage shown;
    shown.page.addPhotoButtonAction();
    QCOMPARE(alertKeys(modal), alert.isEmpty() ? QStringList() : QStringList{alert});
    if (!alert.isEmpty()) {
        QVERIFY(shown.noPhotoShown());
        return;
    }
    QVERIFY(shown.photoShown());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An accepted photo is held as the file's exact bytes, and the add button carries an icon.
    QCOMPARE(shown.page.imageData(), file.readAll());
    QVERIFY(!shown.get<QAbstractButton>("addPhotoButton")->icon().isNull());
}

// The person clicks the add button and types a text file's name into the panel: it is refused
// with its alert, and the picture attached before stays.
void tst_feedback_page::aPickedNonPictureIsRefused()
{
    VLScriptedModalHost modal;
    VLScriptedFilePanels panels;
    const QByteArray picture = pngBytes();
    panels.openAnswers.append(QStringList{writtenFile(m_dir, QStringLiteral("first.png"), picture)});
    panels.openAnswers.append(
        QStringList{writtenFile(m_dir, QStringLiteral("typed.txt"), QByteArrayLiteral("plain words"))});
    ShownPage shown;
    // Real clicks need the window on screen; vlWaitUntil polls because a pick may finish after the
    // click returns.
    QVERIFY(VLUserInput::showWindow(shown.view));
    auto *add = shown.get<QAbstractButton>("addPhotoButton");
    VLUserInput::click(add);
    QVERIFY(vlWaitUntil([&] { return shown.photoShown(); }));
    VLUserInput::click(add);
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 1; }));
    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("PhotoUnsupported")});
    QVERIFY(shown.photoShown());
    QCOMPARE(shown.page.imageData(), picture);
}

void tst_feedback_page::aRefusedPhotoKeepsTheOneBefore()
{
    VLScriptedModalHost modal;
    ShownPage shown;
    const QByteArray picture = pngBytes();
    // Attaching by path skips the panel; a 64 MiB sparse file and then the directory itself are
    // each refused, in that order, and the first photo survives both.
    shown.page.attachPhotoAtPath(writtenFile(m_dir, QStringLiteral("kept.png"), picture));
    shown.page.attachPhotoAtPath(sparseFile(m_dir, QStringLiteral("huge.jpg"), 64 * 1024 * 1024));
    shown.page.attachPhotoAtPath(m_dir.path());
    QCOMPARE(alertKeys(modal), (QStringList{QStringLiteral("PhotoSize"), QStringLiteral("PhotoUnreadable")}));
    QVERIFY(shown.photoShown());
    QCOMPARE(shown.page.imageData(), picture);

    // A second photo replaces the first.
    const QByteArray other = pngBytes() + "tail";
    shown.page.attachPhotoAtPath(writtenFile(m_dir, QStringLiteral("other.png"), other));
    QCOMPARE(shown.page.imageData(), other);
}

void tst_feedback_page::removePhoto()
{
    ShownPage shown;
    // Deleting with nothing attached must leave the empty state as it was.
    shown.page.deletePhotoButtonAction();
    QVERIFY(shown.noPhotoShown());
    shown.page.attachPhotoAtPath(writtenFile(m_dir, QStringLiteral("remove.png"), pngBytes()));
    QVERIFY(shown.photoShown());
    // This delete goes through a mouse click, so the button's connection is covered as well as the
    // slot.
    QTest::mouseClick(shown.get<QAbstractButton>("deletePhotoButton"), Qt::LeftButton);
    QVERIFY(shown.noPhotoShown());
}

void tst_feedback_page::sentFields_data()
{
    // typeText is what the Type field must carry for each combo index; it differs from the shown
    // item text, as item 1 reads Feature.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<QString>("typeText");
    QTest::newRow("first type, no photo") << 0 << false << QString::fromUtf8("意见反馈");
    QTest::newRow("second type, a photo") << 1 << true << QString::fromUtf8("功能反馈");
}

void tst_feedback_page::sentFields()
{
    QFETCH(int, type);
    QFETCH(bool, withPhoto);
    VLScriptedModalHost modal;
    ShownPage shown;
    auto *types = shown.get<QComboBox>("typeComboBox");
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(types->itemText(1), QStringLiteral("Feature"));
    QVERIFY(!types->isEditable());
    types->setCurrentIndex(type);
    const QByteArray picture = pngBytes();
    if (withPhoto)
        shown.page.attachPhotoAtPath(writtenFile(m_dir, QStringLiteral("sent.png"), picture));
    shown.fill(QStringLiteral("Crash on save"), QStringLiteral("The page closes when I save."));
    shown.submit(modal);

    const QJsonObject sent = simulator->sim().last(feedback, upload)->params;
    // QTEST reads typeText from the current row, so each row checks its own Type.
    QTEST(sent.value(u"Type").toString(), "typeText");
    QCOMPARE(sent.value(u"account"), QJsonValue(demoAccount(*simulator).Account));
    QCOMPARE(sent.value(u"CreateDate"), QJsonValue(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    // Data appears only with a photo attached and then holds its bytes in Base64.
    QCOMPARE(sent.contains(u"Data"), withPhoto);
    if (withPhoto)
        QCOMPARE(sent.value(u"Data").toString().toLatin1(), picture.toBase64());
}

void tst_feedback_page::replies_data()
{
    // An empty reply leaves the simulator unscripted, and its default answer is taken as thanks.
    QTest::addColumn<std::optional<VLSimReply>>("reply");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("thanks") << std::optional<VLSimReply>() << "ThxFeedback" << true;
    // A reply with Code 0, or with no Code at all, ends in FeedbackFail.
    QTest::newRow("Code 0") << std::optional<VLSimReply>(
        VLSimReply::ok({{QStringLiteral("Code"), QStringLiteral("0")}}))
                            << "FeedbackFail" << false;
    QTest::newRow("no Code") << std::optional<VLSimReply>(VLSimReply::ok()) << "FeedbackFail" << false;
    // A service failure is alerted under its numeric code as the key.
    QTest::newRow("a service failure") << std::optional<VLSimReply>(VLSimReply::fail(1600, QStringLiteral("no")))
                                       << "1600" << false;
}

void tst_feedback_page::replies()
{
    QFETCH(std::optional<VLSimReply>, reply);
    QFETCH(bool, cleared);
    VLScriptedModalHost modal;
    if (reply)
        simulator->sim().script(feedback, upload, *reply);
    ShownPage shown;
    shown.get<QComboBox>("typeComboBox")->setCurrentIndex(1);
    shown.page.attachPhotoAtPath(writtenFile(m_dir, QStringLiteral("reply.png"), pngBytes()));
    shown.fill(QStringLiteral("Crash on save"), QStringLiteral("The page closes when I save."));
    shown.submit(modal);

    // Only the last alert is compared, so any alerts raised before it do not affect the row.
    QTEST(modal.lastAlert().request.scriptKey(), "alert");
    // Whatever the outcome, no overlay may still cover the view once the reply is handled.
    QVERIFY(!overlayCovers(shown.view));
    // Thanks clears title, content and photo; every failing row keeps all three.
    QCOMPARE(shown.get<QLineEdit>("titleText")->text().isEmpty(), cleared);
    QCOMPARE(shown.get<QPlainTextEdit>("contentText")->toPlainText().isEmpty(), cleared);
    QCOMPARE(cleared ? shown.noPhotoShown() : shown.photoShown(), true);
    // The chosen type stays.
    QCOMPARE(shown.get<QComboBox>("typeComboBox")->currentIndex(), 1);
}

// Builds the test runner's main function around one tst_feedback_page object.
QTEST_MAIN(tst_feedback_page)

#include "tst_feedback_page.moc"
