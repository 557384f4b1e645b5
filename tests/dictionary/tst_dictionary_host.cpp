// The dictionary plugin host's choices, with a plugin that has no web engine in it, and the
// view's navigation rule. Nothing here may map the web engine.

#include "app/ui/VLDictionaryPluginHost.h"

#include "VLDictionaryUrlPolicy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {

// Reads the process's own memory map; when the file cannot be opened the result is empty, so
// isMapped and the final check both find nothing.
QByteArray memoryMap()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

bool isMapped(const QString &path)
{
    // A byte substring search, with the path encoded as file names are, so it finds the path
    // inside any line of the map.
    return memoryMap().contains(QFile::encodeName(path));
}

// A folder of its own for each case, so that whether its copy of the plugin was loaded shows
// in the memory map whatever other cases loaded.
struct PluginFolder
{
    // The temporary folder and anything copied into it go away when the PluginFolder is destroyed.
    QTemporaryDir folder;
    QString path() const { return folder.path(); }
    // Uses the host's own plugin file name, so the host looks for exactly this file in this
    // folder.
    QString plugin() const { return folder.filePath(VLDictionaryPluginHost::pluginFileName()); }
    // QFile::copy does not overwrite, and addJunk writes to the same name, so a folder holds the
    // plugin, the junk file or neither.
    bool addPlugin() const { return QFile::copy(QStringLiteral(VELORA_FAKE_DICTIONARY_PLUGIN), plugin()); }
    bool addJunk() const
    {
        QFile file(plugin());
        // True only when the file opened and at least one byte was written.
        return file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0;
    }
};

} // namespace

class TestDictionaryHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesWhetherTheEngineMayStart_data();
    void choosesWhetherTheEngineMayStart();
    void keepsTheFirstDecision();
    void navigatesOnlyToSafeAddresses_data();
    void navigatesOnlyToSafeAddresses();
    void cleanupTestCase();
};

void TestDictionaryHost::choosesWhetherTheEngineMayStart_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("sandboxDisabled");
    // In the first folder, the second: "" nothing, "p" the plugin, "j" a file that is no library.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("view");
    QTest::addColumn<QString>("reason");

    // The reason column is a piece of text that unavailableReason must contain; empty means the
    // reason must stay empty even after the attempt.
    QTest::newRow("no plugin anywhere") << false << QByteArray() << false << ""
                                        << "" << false << "libvelora_dictionary";
    QTest::newRow("a file that is no plugin") << false << QByteArray() << false << "j"
                                              << "" << false << "libvelora_dictionary";
    QTest::newRow("beside the executable") << false << QByteArray() << false << "p"
                                           << "" << true << "";
    QTest::newRow("installed only") << false << QByteArray() << false << ""
                                    << "p" << true << "";
    QTest::newRow("a broken one, then a good one") << false << QByteArray() << false << "j"
                                                   << "p" << true << "";
    // As root, the engine is refused unless --no-sandbox is given as a whole flag or the sandbox
    // variable is set; other flags and look-alikes such as --no-sandboxing do not count.
    QTest::newRow("root, sandbox on") << true << QByteArray() << false << "p"
                                      << "" << false << "as root";
    QTest::newRow("root, other flags only") << true << QByteArray("--disable-gpu") << false << "p"
                                            << "" << false << "as root";
    QTest::newRow("root, a look-alike flag") << true << QByteArray("--no-sandboxing") << false << "p"
                                             << "" << false << "as root";
    // Surrounding and doubled spaces show the flag is picked out among space-separated words.
    QTest::newRow("root, --no-sandbox among flags")
        << true << QByteArray(" --disable-gpu  --no-sandbox ") << false << "p"
        << "" << true << "";
    QTest::newRow("root, sandbox variable set") << true << QByteArray() << true << "p"
                                                << "" << true << "";
    // Root with the sandbox off passes the root check, so the refusal here names the missing
    // plugin instead.
    QTest::newRow("root, sandbox off, no plugin") << true << QByteArray("--no-sandbox") << false << ""
                                                  << "" << false << "libvelora_dictionary";
}

void TestDictionaryHost::choosesWhetherTheEngineMayStart()
{
    QFETCH(bool, root);
    QFETCH(QByteArray, flags);
    QFETCH(bool, sandboxDisabled);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, view);
    QFETCH(QString, reason);

    // The first folder is searched before the second; the broken-then-good row shows that a file
    // that fails to load there does not stop the search.
    PluginFolder folders[2];
    const QString contents[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(folders[i].folder.isValid());
        if (contents[i] == u"p")
            QVERIFY(folders[i].addPlugin());
        else if (contents[i] == u"j")
            QVERIFY(folders[i].addJunk());
    }

    VLDictionaryPluginHost::Environment environment;
    environment.runsAsRoot = root;
    environment.chromiumFlags = flags;
    environment.sandboxDisabled = sandboxDisabled;
    environment.folders = {folders[0].path(), folders[1].path()};
    VLDictionaryPluginHost host(environment);

    // No reason before the first request: the host decides only when a view is first asked for.
    QCOMPARE(host.unavailableReason(), QString());
    const std::unique_ptr<VLDictionaryView> made = host.createDictionaryView();
    QCOMPARE(bool(made), view);
    if (made)
        QVERIFY(made->widget());
    if (reason.isEmpty())
        QCOMPARE(host.unavailableReason(), QString());
    else
        QVERIFY2(host.unavailableReason().contains(reason), qPrintable(host.unavailableReason()));
    // Refused for root: the plugin was not even loaded.
    if (root && !view)
        QVERIFY(!isMapped(folders[0].plugin()));
}

void TestDictionaryHost::keepsTheFirstDecision()
{
    {
        PluginFolder folder;
        QVERIFY(folder.addPlugin());
        // Fields in order: runs as root, engine flags, sandbox disabled, plugin folders.
        VLDictionaryPluginHost host({false, {}, false, {folder.path()}});
        const std::unique_ptr<VLDictionaryView> first = host.createDictionaryView();
        QVERIFY(first);
        // Loaded once and kept: later views need no file any more.
        QVERIFY(QFile::remove(folder.plugin()));
        const std::unique_ptr<VLDictionaryView> second = host.createDictionaryView();
        QVERIFY(second);
        QVERIFY(second->widget() && second->widget() != first->widget());
    }
    {
        PluginFolder folder;
        VLDictionaryPluginHost host({false, {}, false, {folder.path()}});
        // No plugin at the first request, so the host records a refusal.
        QVERIFY(!host.createDictionaryView());
        // A plugin that turns up later is not looked for again.
        QVERIFY(folder.addPlugin());
        // The refusal stands even though the file now exists, and that file is never mapped.
        QVERIFY(!host.createDictionaryView());
        QVERIFY(!isMapped(folder.plugin()));
    }
}

void TestDictionaryHost::navigatesOnlyToSafeAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("https") << "https://dict.example.com/dict/?q=word" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://dict.example.com/" << true;
    QTest::newRow("http on the network") << "http://dict.example.com/" << false;
    QTest::newRow("http on a private address") << "http://192.168.1.10:8080/" << false;
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/page" << true;
    QTest::newRow("http elsewhere in 127/8") << "http://127.1.2.3/" << true;
    QTest::newRow("http on ::1") << "http://[::1]:8080/" << true;
    QTest::newRow("http on localhost") << "http://LocalHost:8080/" << true;
    // Host names that merely begin like a loopback address or localhost are refused, so the whole
    // host is compared.
    QTest::newRow("loopback-looking name") << "http://127.0.0.1.example.com/" << false;
    QTest::newRow("localhost-looking name") << "http://localhost.example.com/" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("ftp") << "ftp://ftp.example.com/" << false;
    QTest::newRow("websocket") << "ws://dict.example.com/" << false;
    QTest::newRow("blank") << "about:blank" << true;
    QTest::newRow("frame source document") << "about:srcdoc" << true;
    QTest::newRow("other about page") << "about:config" << false;
    // An https address without a host is refused.
    QTest::newRow("https without a host") << "https:///path" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDictionaryHost::navigatesOnlyToSafeAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(VLDictionaryUrlPolicy::mayNavigate(QUrl(url)), allowed);
}

void TestDictionaryHost::cleanupTestCase()
{
    // After every case has run, no Qt WebEngine library may have been mapped: the fake plugin
    // carries no engine, and the host must not pull one in itself.
    QVERIFY(!memoryMap().contains("libQt6WebEngine"));
}

QTEST_MAIN(TestDictionaryHost)
#include "tst_dictionary_host.moc"
