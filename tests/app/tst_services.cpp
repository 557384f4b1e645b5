/*
 * Tests the application's services: the modeless open panel, the web addresses opened for each
 * page and language, saving restored files to disk, opening files through the desktop, and icon
 * lookup by file name. The services are process-wide singletons from sharedService. init therefore
 * runs before every test: it takes a model from freshModel, sets the configured web and help sites
 * and signs a user in, and the expected URLs are built from those values. Where something is
 * opened, a VLRecordingDesktop lives for the test, and the test reads its urls, files and
 * directories lists instead of a real desktop. The disk tests work in temporary folders and check
 * that the target folder ends up holding exactly the expected names and bytes.
 */
#include "VLAppTestState.h"
#include "VLRecordingDesktop.h"

#include "api/http/VLConfiguration.h"
#include "app/services/VLDiskOperationService.h"
#include "app/services/VLFileIconService.h"
#include "app/services/VLSystemFilePanels.h"
#include "app/services/VLWebSiteService.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLStringUtils.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sys/stat.h>
#include <unistd.h>

using WebPage = void (VLWebSiteService::*)() const;

namespace {

// Set into the configuration by init; every expected URL in webPages_data starts with one of these
// two.
const QString site = QStringLiteral("https://www.example.test");
const QString helpSite = QStringLiteral("https://help.example.test");
// Its base64 text "Pz8/Pz8+Pw==" holds '/', '+' and '='.
const QString passport = QString(5, u'?') + QStringLiteral(">?");

QStringList entriesOf(const QString &folder)
{
    // Counts hidden and system entries too and sorts by name, so a leftover temporary file or
    // folder would show up in the comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat info
    {};
    // Keeps the permission, setuid, setgid and sticky bits only; a path that cannot be stat'ed
    // gives 0.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Sets the process umask for one scope.
class UmaskScope
{
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing file yields a marker that no test expects, so it never passes as empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The modeless open panel: nothing is blocked while it is up, and its answer comes once.
    void modelessOpenPanel()
    {
        VLSystemFilePanels panels;
        QObject context;
        QList<QStringList> answers;
        // Returns at once; the callback gets the chosen paths, or an empty list when the panel is
        // cancelled.
        panels.beginOpenPanel(VLOpenPanelRequest{}, &context,
                              [&answers](const QStringList &paths) { answers.append(paths); });
        // Looks among top-level widgets for a shown QFileDialog, because the service gives no
        // handle to its panel.
        const auto visibleDialog = []() -> QFileDialog * {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<QFileDialog *>(window); found && found->isVisible())
                    return found;
            }
            return nullptr;
        };
        // The dialog may only appear once the event loop runs, so the check is retried.
        QTRY_VERIFY(visibleDialog());
        QFileDialog *dialog = visibleDialog();
        QCOMPARE(dialog->windowModality(), Qt::NonModal);
        // Nothing else is blocked while the panel is up.
        QVERIFY(!QApplication::activeModalWidget());
        dialog->reject();
        // The answer can arrive through the event loop; it must come exactly once and be empty
        // after a rejection.
        QTRY_COMPARE(answers.size(), 1);
        QVERIFY(answers.constFirst().isEmpty());
    }

    void init()
    {
        // Runs before every test function, so each starts from the same model, sites and signed-in
        // user.
        VLMainDataModel *model = freshModel();
        VLConfiguration::current().webSite = site;
        VLConfiguration::current().helpSite = helpSite;
        VLUserInfo user;
        user.Account = QStringLiteral("alice");
        user.passport = passport;
        model->setCurrentUser(user);
    }

    void webPages_data()
    {
        QTest::addColumn<WebPage>("page");
        QTest::addColumn<qint64>("language");
        QTest::addColumn<QString>("url");
        // Shared start of every sign-on address: the account and passport of the user set in init.
        // Only the language mark and the page path follow it.
        const QString sso = site + QStringLiteral("/account/sso?account=alice&passport=Pz8/Pz8+Pw==&language=");
        const struct
        {
            const char *name;
            WebPage page;
            const char *path;
        } signOnPages[] = {
            {"buy order", &VLWebSiteService::openWebSiteForBuyOrder, "/order/buy"},
            {"order list", &VLWebSiteService::openWebSiteForOrderList, "/order/list"},
            {"account", &VLWebSiteService::openWebSiteForAccountInfo, "/user/index"},
            {"e-mail setting", &VLWebSiteService::openWebSiteForEmailSetting, "/user/mailing"},
            {"password", &VLWebSiteService::openWebSiteForModifyPassword, "/user/editpwd"},
            {"feedback", &VLWebSiteService::openWebSiteForOpinionFeedback, "/feedback/contactus"},
            {"telephone", &VLWebSiteService::openWebSiteForChangeTelephone, "/User/UpdatePhone"},
            {"e-mail", &VLWebSiteService::openWebSiteForChangeEmail, "/User/UpdateEmail"},
        };
        // Each page is listed once per language, e.g. the row "buy order en" expects the prefix
        // followed by "en-us&url=/order/buy".
        for (const qint64 language : {VLLanguagePresentation::English, VLLanguagePresentation::SimplifiedChinese}) {
            const bool zh = language == VLLanguagePresentation::SimplifiedChinese;
            const QString mark = zh ? QStringLiteral("zh-cn") : QStringLiteral("en-us");
            const char *tag = zh ? " zh" : " en";
            for (const auto &row : signOnPages)
                QTest::addRow("%s%s", row.name, tag)
                    << row.page << language << sso + mark + QStringLiteral("&url=") + QLatin1String(row.path);
            // The doubled '&' is part of the expected address as it stands.
            QTest::addRow("register%s", tag) << WebPage(&VLWebSiteService::openWebSiteForRegisterAccount) << language
                                             << site + QStringLiteral("/account/regist?client=1&&CultureName=") + mark;
            QTest::addRow("forgotten password%s", tag)
                << WebPage(&VLWebSiteService::openWebSiteForForgetPassword) << language
                << site + QStringLiteral("/account/findpwd?client=1&&CultureName=") + mark;
            QTest::addRow("maintenance%s", tag) << WebPage(&VLWebSiteService::openWebSiteForSystemMaintenance)
                                                << language << site + QStringLiteral("/home/culture?") + mark;
            QTest::addRow("memory sample%s", tag)
                << WebPage(&VLWebSiteService::openWebSiteForCheckMemoryExample) << language
                << site + QStringLiteral("/tmx/")
                    + (zh ? QStringLiteral("%E5%8F%A5%E5%AF%B9%E5%AF%BC%E5%85%A5%E6%A0%B7%E4%BE%8B.zip")
                          : QStringLiteral("sampleofcorpusimport.zip"));
            QTest::addRow("help center%s", tag) << WebPage(&VLWebSiteService::openWebSiteForHelpCenter) << language
                                                << helpSite
                    + (zh ? QStringLiteral("/lnxgweb/index.php/%E6%A6%82%E8%BF%B0")
                          : QStringLiteral("/lnxgweb/en/index.php/Overview"));
        }
    }
    void webPages()
    {
        QFETCH(WebPage, page);
        QFETCH(qint64, language);
        QFETCH(QString, url);
        // The chosen language decides which mark and which path variant the service puts in the
        // address.
        setInterfaceLanguage(language);
        VLRecordingDesktop desktop;
        (VLWebSiteService::sharedService()->*page)();
        // Each page opens exactly one address.
        QCOMPARE(desktop.urls.size(), 1);
        // As the browser gets it: nothing escaped that the site reads as it stands.
        QCOMPARE(desktop.lastUrlText(), url);
    }

    void signOnAddressIsBuiltUnescaped()
    {
        setInterfaceLanguage(VLLanguagePresentation::English);
        // The same address as the buy-order row, built directly without opening it.
        QCOMPARE(VLWebSiteService::sharedService()->buildUrlWithAction(QStringLiteral("/order/buy")),
                 site
                     + QStringLiteral(
                         "/account/sso?account=alice&passport=Pz8/Pz8+Pw==&language=en-us&url=/order/buy"));
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://download.example.test/velora-2.0.deb" << true;
        QTest::newRow("http") << "http://download.example.test/velora.deb" << true;
        // Scheme matching ignores case.
        QTest::newRow("upper-case scheme") << "HTTPS://download.example.test/v.deb" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "velora-helper://run?cmd=rm" << false;
        QTest::newRow("no scheme") << "download.example.test/v.deb" << false;
        QTest::newRow("empty") << "" << false;
        // A web scheme with an empty host is still rejected.
        QTest::newRow("http without host") << "http:///path" << false;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        VLRecordingDesktop desktop;
        VLMainDataModel::shareModel()->setUpdateLink(link);
        VLWebSiteService::sharedService()->openWebSiteForUpdateDownload();
        QCOMPARE(desktop.urls.size(), opened ? 1 : 0);
        // QUrl keeps schemes in lower case, so "HTTPS" is compared as "https".
        if (opened)
            QCOMPARE(desktop.urls.constFirst().scheme(), link.section(u':', 0, 0).toLower());
    }

    void hostileNames_data()
    {
        // The expected names follow these rules: '/' and control characters become '_', leading
        // dots go, trailing blanks and dots go, and an empty stem becomes "untitled".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::newRow("empty") << ""
                               << "untitled";
        QTest::newRow("dot") << "."
                             << "untitled";
        QTest::newRow("dot dot") << ".."
                                 << "untitled";
        QTest::newRow("dots only") << "..."
                                   << "untitled";
        QTest::newRow("slash") << "a/b"
                               << "a_b";
        QTest::newRow("folders") << "a/b/c.zip"
                                 << "a_b_c.zip";
        // The slash becomes '_' and the leading dots are dropped, which leaves "_x".
        QTest::newRow("climbing out") << "../x"
                                      << "_x";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "_etc_passwd";
        QTest::newRow("leading dot") << ".hidden.zip"
                                     << "hidden.zip";
        // An empty stem never leaves the extension as the whole name.
        QTest::newRow("extension only") << ".txt"
                                        << "untitled.txt";
        // The last dot splits off "zip"; the stem ".." is only dots, so it becomes "untitled".
        QTest::newRow("dot dot and extension") << "...zip"
                                               << "untitled.zip";
        // After the slashes are replaced, ".._.._.txt" loses its leading dots and the rest stays.
        QTest::newRow("climbing folders, extension left") << "../../.txt"
                                                          << "_.._.txt";
        QTest::newRow("dots inside the stem stay") << "a..zip"
                                                   << "a..zip";
        QTest::newRow("trailing blanks and dots") << "report. . "
                                                  << "report";
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b.txt") << "a_b.txt";
        QTest::newRow("control characters")
            << QStringLiteral("tab\there\nnew") + QChar(0x7f) + QChar(0x85) << "tab_here_new__";
        QTest::newRow("non-ASCII") << "项目报告 – Ünïcode.docx"
                                   << "项目报告 – Ünïcode.docx";
        // Cut to 255 UTF-8 bytes with the extension kept: 296 + 4 = 300 characters become 251 + 4.
        QTest::newRow("300 characters") << QString(296, u'a') + QStringLiteral(".zip")
                                        << QString(251, u'a') + QStringLiteral(".zip");
        // 3 bytes a character: 83 of them and ".docx" fit 255 bytes.
        QTest::newRow("300 non-ASCII characters") << QString(295, QChar(0x6587)) + QStringLiteral(".docx")
                                                  << QString(83, QChar(0x6587)) + QStringLiteral(".docx");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Each of these characters is 4 UTF-8 bytes and two UTF-16 units: 63 × 4 = 252 fit, and 64
        // would make 256.
        QTest::newRow("cut between surrogates never") << smile.repeated(80) << smile.repeated(63);
        QTest::newRow("long extension only")
            << QStringLiteral("x.") + QString(300, u'e') << QStringLiteral("x.") + QString(253, u'e');
    }
    void hostileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The target folder does not exist yet; the save must create it.
        const QString folder = root.filePath(QStringLiteral("target"));
        const QByteArray data("restored bytes");
        const std::optional<QString> path =
            VLDiskOperationService::sharedService()->saveTaskRestoreFileWithDirectory(folder, name, data);
        QVERIFY(path);
        QCOMPARE(*path, QDir(folder).filePath(saved));
        // Every expected name fits the usual 255-byte limit for one name.
        QVERIFY(saved.toUtf8().size() <= 255);
        QCOMPARE(entriesOf(folder), QStringList{saved});
        QCOMPARE(contentOf(*path), data);
        // Nothing may land outside the target folder, whatever the name climbs or starts with.
        QCOMPARE(entriesOf(root.path()), QStringList{QStringLiteral("target")});
    }

    void projectFolderIsMadeUnderDocuments()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The check below depends on documents living in the test's own home directory.
        QVERIFY2(documents.startsWith(QDir::homePath()), "tests run with their own home");
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        QCOMPARE(disk->downloadFileDirectory(), documents + QStringLiteral("/Velora/download"));
        // Emptied first, so the download folder holds only what this save creates.
        QDir(disk->appLocalFileDirectory()).removeRecursively();

        const std::optional<QString> path =
            disk->saveTaskRestoreFileWithProjectName(QStringLiteral("../Report 2024"),
                                                     QStringLiteral("Report 2024.zip"), "PK");
        QVERIFY(path);
        QCOMPARE(*path, documents + QStringLiteral("/Velora/download/_Report 2024/Report 2024.zip"));
        QCOMPARE(entriesOf(disk->downloadFileDirectory()), QStringList{QStringLiteral("_Report 2024")});
    }

    void savingTwiceKeepsTheSecondFile()
    {
        QTemporaryDir folder;
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        QVERIFY(
            disk->saveTaskRestoreFileWithDirectory(folder.path(), QStringLiteral("r.zip"), "first, longer content"));
        const std::optional<QString> path =
            disk->saveTaskRestoreFileWithDirectory(folder.path(), QStringLiteral("r.zip"), "second");
        QVERIFY(path);
        QCOMPARE(contentOf(*path), QByteArray("second"));
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("r.zip")});
    }

    void aLinkAtTheNameIsReplacedNotFollowed()
    {
        QTemporaryDir root;
        const QString outside = root.filePath(QStringLiteral("outside.txt"));
        QVERIFY(QFile(outside).open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("target"))));
        // A symbolic link at the target name that points to a file outside the folder.
        QVERIFY(QFile::link(outside, root.filePath(QStringLiteral("target/r.zip"))));
        const std::optional<QString> path =
            VLDiskOperationService::sharedService()->saveTaskRestoreFileWithDirectory(root.filePath(
                                                                                          QStringLiteral("target")),
                                                                                      QStringLiteral("r.zip"),
                                                                                      "archive");
        QVERIFY(path);
        // The link itself is replaced by a regular file, and the file it pointed to stays empty.
        QVERIFY(!QFileInfo(*path).isSymLink());
        QCOMPARE(contentOf(*path), QByteArray("archive"));
        QCOMPARE(contentOf(outside), QByteArray());
    }

    void failedSavesReportFailureAndKeepTheEarlierFile()
    {
        QTemporaryDir root;
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        const QString folder = root.filePath(QStringLiteral("target"));
        QVERIFY(disk->saveTaskRestoreFileWithDirectory(folder, QStringLiteral("r.zip"), "earlier"));

        // The name is taken by a folder: the rename at the end fails.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("busy.zip")));
        // After the fail, only r.zip and the busy.zip folder may remain, with no temporary file
        // beside them.
        QVERIFY(!disk->saveTaskRestoreFileWithDirectory(folder, QStringLiteral("busy.zip"), "new"));
        // A folder that cannot be made: a file stands in its way.
        QVERIFY(!disk->saveTaskRestoreFileWithDirectory(root.filePath(QStringLiteral("target/r.zip/sub")),
                                                        QStringLiteral("x.zip"), "new"));
        // A folder nobody may write in, not even root.
        if (QFileInfo(QStringLiteral("/proc")).isDir())
            QVERIFY(!disk->saveTaskRestoreFileWithDirectory(QStringLiteral("/proc"), QStringLiteral("x.zip"), "new"));
        // Root ignores mode bits, so the read-only folder case runs only for other users.
        if (::geteuid() != 0) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QVERIFY(!disk->saveTaskRestoreFileWithDirectory(folder, QStringLiteral("r.zip"), "replacement"));
            // Write permission is given back so that the temporary folder can be removed.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QCOMPARE(entriesOf(folder), (QStringList{QStringLiteral("busy.zip"), QStringLiteral("r.zip")}));
        // None of the failed attempts touched the file saved first.
        QCOMPARE(contentOf(QDir(folder).filePath(QStringLiteral("r.zip"))), QByteArray("earlier"));
    }

    // Confidential documents: a new file is as private as the user's umask makes every new
    // file, and a replaced one keeps the mode the user gave the earlier file.
    void savedFilesKeepTheUsersModes_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("earlierMode"); // -1: no earlier file
        QTest::addColumn<int>("mode");
        // New files get 0666 masked by the umask, e.g. 0666 & ~077 = 0600 and 0666 & ~027 = 0640.
        QTest::newRow("new, umask 077") << 077 << -1 << 0600;
        QTest::newRow("new, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new, umask 027") << 027 << -1 << 0640;
        // A replaced file keeps its earlier mode whatever the umask, e.g. 0664 stays under umask
        // 077.
        QTest::newRow("replaced 0600, umask 022") << 022 << 0600 << 0600;
        QTest::newRow("replaced 0664, umask 077") << 077 << 0664 << 0664;
    }
    void savedFilesKeepTheUsersModes()
    {
        QFETCH(int, umask);
        QFETCH(int, earlierMode);
        QFETCH(int, mode);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("r.zip"));
        // The earlier file is made before the umask changes, and chmod sets its mode exactly.
        if (earlierMode >= 0) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.close();
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(earlierMode)), 0);
        }
        // Lasts to the end of the test, covering both saves below.
        UmaskScope scope{mode_t(umask)};
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        // The base64 save that follows replaces this file, so in the "new" rows the second save
        // must keep the mode the first one got.
        QCOMPARE(disk->saveTaskRestoreFileWithDirectory(folder.path(), QStringLiteral("r.zip"), "archive"), path);
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(disk->saveTaskRestoreFileWithDirectoryBase64(folder.path(), QStringLiteral("r.zip"), "UEsDBA=="),
                 path);
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("r.zip")});
    }

    // The caller says what went wrong: the sender's data, or the disk.
    void failedSavesSayWhy()
    {
        using Failure = VLDiskOperationService::SaveFailure;
        QTemporaryDir root;
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        // Starts as Disk, so a reported None proves that the call wrote it.
        Failure failure = Failure::Disk;
        QVERIFY(
            disk->saveTaskRestoreFileWithDirectoryBase64(root.path(), QStringLiteral("a.zip"), "UEsDBA==", &failure));
        QCOMPARE(failure, Failure::None);

        QVERIFY(!disk->saveTaskRestoreFileWithDirectoryBase64(root.path(), QStringLiteral("b.zip"),
                                                              "UEsD\nBA==", &failure));
        QCOMPARE(failure, Failure::UndecodableData);
        QVERIFY(!disk->saveTaskRestoreFileWithProjectNameBase64(QStringLiteral("p"), QStringLiteral("b.zip"), "!!",
                                                                &failure));
        QCOMPARE(failure, Failure::UndecodableData);

        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("busy.zip")));
        QVERIFY(!disk->saveTaskRestoreFileWithDirectoryBase64(root.path(), QStringLiteral("busy.zip"),
                                                              "UEsDBA==", &failure));
        QCOMPARE(failure, Failure::Disk);
        // The folder cannot be made because a file already has that name.
        QVERIFY(!disk->saveTaskRestoreFileWithDirectory(root.filePath(QStringLiteral("a.zip/sub")), QStringLiteral("x"),
                                                        "data", &failure));
        QCOMPARE(failure, Failure::Disk);
        // Neither failed name was created.
        QCOMPARE(entriesOf(root.path()), (QStringList{QStringLiteral("a.zip"), QStringLiteral("busy.zip")}));
    }

    void base64IsDecodedStrictly_data()
    {
        QTest::addColumn<QByteArray>("base64");
        QTest::addColumn<bool>("saved");
        QTest::newRow("padded") << QByteArray("UEsDBA==") << true;
        // An empty text decodes to an empty file and is saved.
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("line break") << QByteArray("UEsD\nBA==") << false;
        QTest::newRow("blank") << QByteArray("UEsD BA==") << false;
        QTest::newRow("url alphabet") << QByteArray("UEs_BA==") << false;
        QTest::newRow("unpadded") << QByteArray("UEsDBA") << false;
        QTest::newRow("not base64") << QByteArray("<html>!!") << false;
        QTest::newRow("padding inside") << QByteArray("UE==BA==") << false;
        // Longer than one piece of the streamed save, spoilt only in its last piece.
        const QByteArray large = QByteArray(9 * 1024 * 1024, 'x').toBase64();
        QTest::newRow("several pieces") << large << true;
        QTest::newRow("several pieces, bad end") << QByteArray(large).replace(large.size() - 8, 1, "*") << false;
    }
    void base64IsDecodedStrictly()
    {
        QFETCH(QByteArray, base64);
        QFETCH(bool, saved);
        // The whole text at once and piece by piece: the same rule.
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        // Each way gets its own temporary root, so the failure check sees only what that way left.
        for (const bool streamed : {false, true}) {
            QTemporaryDir root;
            const QString folder = root.filePath(QStringLiteral("target"));
            const std::optional<QString> path = streamed
                ? disk->saveTaskRestoreFileWithDirectoryBase64Streamed(folder, QStringLiteral("r.zip"), base64)
                : disk->saveTaskRestoreFileWithDirectoryBase64(folder, QStringLiteral("r.zip"), base64);
            QCOMPARE(path.has_value(), saved);
            if (saved)
                QCOMPARE(contentOf(*path), QByteArray::fromBase64(base64));
            else
                QCOMPARE(entriesOf(root.path()), QStringList{}); // not even the folder
        }
    }

    void aStoppedStreamedSaveLeavesTheEarlierFile()
    {
        QTemporaryDir root;
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        QVERIFY(disk->saveTaskRestoreFileWithDirectory(root.path(), QStringLiteral("r.zip"), "earlier"));
        const QByteArray large = QByteArray(9 * 1024 * 1024, 'x').toBase64();
        int asked = 0;
        QVERIFY(!disk->saveTaskRestoreFileWithDirectoryBase64Streamed(root.path(), QStringLiteral("r.zip"), large,
                                                                      [&asked] { return ++asked > 1; }));
        // The stopped save leaves no partial or temporary file behind.
        QCOMPARE(entriesOf(root.path()), QStringList{QStringLiteral("r.zip")});
        QCOMPARE(contentOf(root.filePath(QStringLiteral("r.zip"))), QByteArray("earlier"));
    }

    void savesRunOffTheMainThread()
    {
        QTemporaryDir folder;
        QList<QFuture<std::optional<QString>>> saves;
        for (int i = 0; i < 8; ++i)
            saves.append(QtConcurrent::run([&folder, i] {
                return VLDiskOperationService::sharedService()
                    ->saveTaskRestoreFileWithDirectory(folder.path(), QStringLiteral("same.zip"),
                                                       QByteArray(1000, char('a' + i)));
            }));
        for (QFuture<std::optional<QString>> &save : saves)
            QVERIFY(save.result());
        // One whole file of one of the writers, no torn mix and no leftovers.
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("same.zip")});
        const QByteArray content = contentOf(folder.filePath(QStringLiteral("same.zip")));
        QCOMPARE(content.size(), 1000);
        // Every byte equals the first one, so the file came whole from a single writer.
        QCOMPARE(content.count(content.at(0)), 1000);
    }

    void filesAndFoldersOpenThroughTheDesktop()
    {
        VLRecordingDesktop desktop;
        desktop.accepts = false;
        VLDiskOperationService *disk = VLDiskOperationService::sharedService();
        // A refused open is reported as false, yet the recorded files list below still holds the
        // path.
        QVERIFY(!disk->openFileWithPath(QStringLiteral("/tmp/r.zip")));
        desktop.accepts = true;
        QVERIFY(disk->openDirectoryWithPath(disk->downloadFileDirectory()));
        QCOMPARE(desktop.files, QStringList{QStringLiteral("/tmp/r.zip")});
        QCOMPARE(desktop.directories, QStringList{disk->downloadFileDirectory()});
        // The desktop folder is given as the home folder, as a file URL.
        QCOMPARE(VLDiskOperationService::desktopDirectoryURL(), QUrl::fromLocalFile(QDir::homePath()));
    }

    void iconLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::newRow("docx") << "Report.docx"
                              << "docx"
                              << "FileWord";
        QTest::newRow("case is kept") << "Report.DOCX"
                                      << "DOCX"
                                      << "File";
        QTest::newRow("last extension") << "archive.tar.gz"
                                        << "gz"
                                        << "File";
        QTest::newRow("no dot") << "README"
                                << "README"
                                << "File";
        // An empty name and a trailing dot both give an empty key.
        QTest::newRow("empty") << ""
                               << ""
                               << "File";
        QTest::newRow("trailing dot") << "name."
                                      << ""
                                      << "File";
        QTest::newRow("zip") << "Project.zip"
                             << "zip"
                             << "FileZip";
    }
    void iconLookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QCOMPARE(VLFileIconService::lookupKeyForFileName(name), key);
        QCOMPARE(VLFileIconService::sharedService()->iconNameForFileName(name), icon);
        // Even the default icon must load as a real image.
        QVERIFY(!VLFileIconService::sharedService()->iconWithFileName(name).isNull());
    }

    void everyAcceptedExtensionHasItsOwnIcon()
    {
        const VLFileIconService *icons = VLFileIconService::sharedService();
        QStringList suffixes = VLUtils::allSupportFileSuffix();
        // These two are added here because they are not part of the supported suffix list.
        suffixes << QStringLiteral(".tmx") << QStringLiteral(".zip");
        for (const QString &suffix : std::as_const(suffixes)) {
            const QString name = icons->iconNameForFileName(QStringLiteral("file") + suffix);
            // Each suffix must map to its own icon, not the default, and that image must exist.
            QVERIFY2(name != VLFileIconService::defaultIconName(), qPrintable(suffix));
            QVERIFY2(VLUtils::hasImageNamed(name), qPrintable(name));
        }
        // Every icon name the table yields must also have an image.
        for (const QString &name : icons->fileIconDictionary())
            QVERIFY2(VLUtils::hasImageNamed(name), qPrintable(name));
        QVERIFY(VLUtils::hasImageNamed(VLFileIconService::defaultIconName()));
    }

    void missingIconTableGivesTheDefaultIcon()
    {
        // A table name that does not exist gives an empty dictionary, so every name falls back to
        // the default.
        const VLFileIconService icons(QStringLiteral("NoSuchTable"));
        QVERIFY(icons.fileIconDictionary().isEmpty());
        QCOMPARE(icons.iconNameForFileName(QStringLiteral("a.docx")), QStringLiteral("File"));
        QVERIFY(!icons.iconWithFileName(QStringLiteral("a.docx")).isNull());
    }
};

// QTEST_MAIN and not the GUI-less one, since the panel test shows a QFileDialog.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
