/*
 * Tests a bookmark manager that remembers one user-chosen folder in the settings store as base64
 * of its canonical path, under a key built from the path asked about. Each test drives the folder
 * setup through setUpWith, which queues scripted open-panel answers and reads the completion's
 * value. The tests then check the exact stored keys, the resolved URL and start/stop access. The
 * data-driven tests write raw text under a path's key to show which stored values resolve.
 */
#include "VLAppTestState.h"
#include "VLScriptedFilePanels.h"

#include "app/services/KRSandboxBookmarkManager.h"
#include "app/state/VLUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the setup with the panel answering `answer` (cancel when empty); its completion's value.
std::optional<bool> setUpWith(const QStringList &answer, VLScriptedFilePanels &panels)
{
    if (!answer.isEmpty())
        panels.openAnswers.append(answer);
    // The result stays empty unless the completion runs before setup returns, and an empty result
    // fails every comparison with true or false, so the tests require the completion to run
    // synchronously.
    std::optional<bool> result;
    KRSandboxBookmarkManager::sharedManager()->setupAccessingSecurityScopedResourceWithCompletion(
        [&result](bool ok) { result = ok; });
    return result;
}

QString base64Of(const QString &text)
{
    // Encodes the UTF-8 bytes, the form the tests expect to be stored; for example "/tmp" becomes
    // "L3RtcA==".
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QStringList storedKeys()
{
    // Lists every key in the store, so exact comparisons fail if any key is left over or
    // unexpected.
    return VLUserDefaults().allKeys();
}

} // namespace

// Each private slot is one test case, and init runs before each of them.
class TestBookmarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        freshModel();
        // The temporary directory is shared by all test cases, so entries made by earlier tests
        // remain and each test uses its own names.
        QVERIFY(m_root.isValid());
    }

    void chosenFolderIsStoredAndResolves()
    {
        KRSandboxBookmarkManager *manager = KRSandboxBookmarkManager::sharedManager();
        const QString folder = m_root.filePath(u"chosen"_s);
        QVERIFY(QDir().mkpath(folder));
        // The panel may hand back a link; the bookmark holds where it leads.
        const QString link = m_root.filePath(u"link"_s);
        QVERIFY(QFile::link(folder, link));

        VLScriptedFilePanels panels;
        // Two answers are queued, but the panel is opened only once, so the second answer is never
        // used.
        QCOMPARE(setUpWith({link, m_root.path()}, panels), true);

        QCOMPARE(panels.openRequests.size(), 1);
        const VLOpenPanelRequest &request = panels.openRequests.first();
        // The request asks for exactly one directory, allows new folders and sets no starting
        // directory.
        QVERIFY(!request.canChooseFiles);
        QVERIFY(request.canChooseDirectories);
        QVERIFY(request.canCreateDirectories);
        QVERIFY(!request.allowsMultipleSelection);
        QVERIFY(request.directory.isEmpty());

        // canonicalFilePath resolves the link and any links in the temporary root, so it gives the
        // link's target.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // The key comes from the link path the caller used, even though the value names the
        // target.
        QCOMPARE(storedKeys(), QStringList{manager->keyForPath(link)});
        QCOMPARE(manager->bookmarkForPath(link), base64Of(canonical));
        QCOMPARE(manager->allowedUrlForPath(link), QUrl::fromLocalFile(canonical));
        QVERIFY(manager->startAccessingSecurityScopedResourceForPath(link));
        QVERIFY(manager->stopAccessingSecurityScopedResourceForPath(link));
        // Only the first chosen folder counts.
        QCOMPARE(manager->bookmarkForPath(m_root.path()), std::nullopt);
    }

    void refusedChoiceStoresNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << QString();
        QTest::newRow("a folder that is gone") << u"gone"_s;
        QTest::newRow("a file") << u"file.txt"_s;
    }
    void refusedChoiceStoresNothing()
    {
        QFETCH(QString, answer);
        QFile file(m_root.filePath(u"file.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        VLScriptedFilePanels panels;
        // An empty answer becomes an empty list, so no answer is queued and the panel cancels.
        // "gone" is never created, and file.txt is a file rather than a folder.
        QCOMPARE(setUpWith(answer.isEmpty() ? QStringList() : QStringList{m_root.filePath(answer)}, panels), false);
        QCOMPARE(panels.openRequests.size(), 1);
        QCOMPARE(storedKeys(), QStringList());
    }

    void outsideCharactersStayInOneKey()
    {
        KRSandboxBookmarkManager *manager = KRSandboxBookmarkManager::sharedManager();
        // The name holds '=', a literal "%2F", spaces, non-Latin characters and a nested '/', none
        // of which may leak into the key.
        const QString folder = m_root.filePath(u"a=b%2F c/文件 é"_s);
        QVERIFY(QDir().mkpath(folder));
        // A neighbour whose key a raw path could split into or run into.
        VLUserDefaults().setValue(u"KRSandboxBookmarkManager_bookmarkKey_"_s, u"keep"_s);

        VLScriptedFilePanels panels;
        QCOMPARE(setUpWith({folder}, panels), true);

        const QString key = manager->keyForPath(folder);
        QVERIFY(key.startsWith(u"KRSandboxBookmarkManager_bookmarkKey_"_s));
        QVERIFY(!key.contains(u'/'));
        // 13 is the length of "_bookmarkKey_", so this compares everything after the marker with
        // keyPart's encoding.
        QCOMPARE(VLUserDefaults::keyPart(folder), key.mid(key.indexOf(u"_bookmarkKey_"_s) + 13));
        QStringList keys = storedKeys();
        keys.sort();
        // Exactly two keys exist, so the new key neither overwrote nor merged with the neighbour
        // that has an empty suffix.
        QCOMPARE(keys, QStringList({u"KRSandboxBookmarkManager_bookmarkKey_"_s, key}));
        QCOMPARE(VLUserDefaults().value(u"KRSandboxBookmarkManager_bookmarkKey_"_s), u"keep"_s);
        QCOMPARE(manager->allowedUrlForPath(folder), QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath()));
        // Appending "/.." names an existing directory, yet it gets no URL.
        QCOMPARE(manager->allowedUrlForPath(folder + u"/.."_s), std::nullopt);
    }

    void removedFolderNoLongerResolves()
    {
        KRSandboxBookmarkManager *manager = KRSandboxBookmarkManager::sharedManager();
        const QString folder = m_root.filePath(u"removed"_s);
        QVERIFY(QDir().mkpath(folder));
        VLScriptedFilePanels panels;
        QCOMPARE(setUpWith({folder}, panels), true);

        QVERIFY(QDir(folder).removeRecursively());
        // The stored entry survives the removal, but resolving it and starting or stopping access
        // now fail.
        QVERIFY(manager->hadStartAccessingSecurityScopedResourceForPath(folder));
        QCOMPARE(manager->allowedUrlForPath(folder), std::nullopt);
        QVERIFY(!manager->startAccessingSecurityScopedResourceForPath(folder));
        QVERIFY(!manager->stopAccessingSecurityScopedResourceForPath(folder));
    }

    void storedTextDecides_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("hadStart");
        QTest::addColumn<bool>("resolves");
        const QString folder = m_root.path();
        // Any non-empty stored text counts as "had start", but it resolves only if it is strict
        // base64 of an absolute, valid UTF-8 path without NUL that names an existing folder.
        QTest::newRow("nothing stored") << QVariant() << false << false;
        QTest::newRow("empty text") << QVariant(QString()) << false << false;
        QTest::newRow("the folder") << QVariant(base64Of(folder)) << true << true;
        QTest::newRow("not base64") << QVariant(u"@@not base64@@"_s) << true << false;
        // Inserting a line break at index 4 makes otherwise valid base64 fail to decode strictly.
        QTest::newRow("base64 with a line break") << QVariant(base64Of(folder).insert(4, u'\n')) << true << false;
        QTest::newRow("a relative path") << QVariant(base64Of(u"tmp"_s)) << true << false;
        QTest::newRow("not UTF-8") << QVariant(QString::fromLatin1(QByteArray("/tmp\xff").toBase64())) << true << false;
        QTest::newRow("a NUL inside") << QVariant(QString::fromLatin1((folder.toUtf8() + '\0' + "x").toBase64()))
                                      << true << false;
    }
    void storedTextDecides()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, hadStart);
        QFETCH(bool, resolves);
        KRSandboxBookmarkManager *manager = KRSandboxBookmarkManager::sharedManager();
        // Only the key built from this path is used, and the stored value alone decides the
        // outcome.
        const QString path = u"/some/path"_s;
        if (stored.isValid())
            VLUserDefaults().setValue(manager->keyForPath(path), stored);

        QCOMPARE(manager->hadStartAccessingSecurityScopedResourceForPath(path), hadStart);
        QCOMPARE(manager->allowedUrlForPath(path).has_value(), resolves);
        QCOMPARE(manager->startAccessingSecurityScopedResourceForPath(path), resolves);
        QCOMPARE(manager->stopAccessingSecurityScopedResourceForPath(path), resolves);
        // A path with no stored key never counts as started, whatever is stored for other paths.
        QVERIFY(!manager->hadStartAccessingSecurityScopedResourceForPath(u"/other/path"_s));
    }

    // The closest to a real run without a window: the settings file on disk.
    void choiceReachesTheSettingsFile()
    {
        // The folder is created under the real home, and its '%' tests escaping in the file on
        // disk.
        const QString folder = QDir::home().filePath(u"Documents/Velora%/out"_s);
        QVERIFY(QDir().mkpath(folder));
        VLScriptedFilePanels panels;
        QCOMPARE(setUpWith({folder}, panels), true);

        // The file is read as written by the settings store, one "key=value" per line.
        QFile settings(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + u"/Kestro/Velora.conf"_s);
        QVERIFY2(settings.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(settings.fileName()));
        const QString text = QString::fromUtf8(settings.readAll());
        // The settings file escapes '%' once more.
        const QString fileKey = KRSandboxBookmarkManager::sharedManager()->keyForPath(folder).replace(u'%', u"%25"_s);
        const QString value = base64Of(QFileInfo(folder).canonicalFilePath());
        // The settings file quotes a value that holds '='.
        const QStringList lines = text.split(u'\n');
        // Either spelling is accepted, because base64 padding may put '=' in the value.
        QVERIFY2(lines.contains(fileKey + u'=' + value) || lines.contains(fileKey + u"=\""_s + value + u'"'),
                 qPrintable(text));

        KRSandboxBookmarkManager *manager = KRSandboxBookmarkManager::sharedManager();
        // The value read back from disk still resolves to the canonical folder.
        QCOMPARE(manager->allowedUrlForPath(folder), QUrl::fromLocalFile(QFileInfo(folder).canonicalFilePath()));
        QVERIFY(manager->startAccessingSecurityScopedResourceForPath(folder));
    }

private:
    // Created once with the test object and removed when the object is destroyed.
    QTemporaryDir m_root;
};

// Generates main, which runs every private slot in declaration order.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
