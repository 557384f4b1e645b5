// A test program run by hand must never reach the developer's own home: every program starts
// in a temporary one of its own, whatever HOME it was started with.

#include "VLFreshHome.h"

#include "app/state/VLUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

class TestFreshHome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void homeIsTemporaryAndEmpty()
    {
        const QString home = vlFreshHomePath();
        QVERIFY(!home.isEmpty());
        // QDir::homePath() follows HOME, so this equality shows that HOME itself was switched to
        // the fresh home.
        QCOMPARE(QDir::homePath(), home);
        // The fresh home is compared as encoded bytes with the HOME the program was started with,
        // and must differ from it.
        QVERIFY(QFile::encodeName(home) != vlHomeBeforeTests());
        QVERIFY(home.startsWith(QDir::tempPath()));
        // Only plain files directly in the home are listed; subfolders are not counted, so the
        // check is that no file was left at the top of the home.
        const QStringList entries = QDir(home).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QVERIFY2(entries.isEmpty(), qPrintable(entries.join(u',')));
    }

    void everyWritablePlaceIsInside_data()
    {
        QTest::addColumn<QStandardPaths::StandardLocation>("location");
        QTest::newRow("documents") << QStandardPaths::DocumentsLocation;
        QTest::newRow("config") << QStandardPaths::GenericConfigLocation;
        QTest::newRow("data") << QStandardPaths::GenericDataLocation;
        QTest::newRow("cache") << QStandardPaths::GenericCacheLocation;
        QTest::newRow("app data") << QStandardPaths::AppDataLocation;
    }
    void everyWritablePlaceIsInside()
    {
        QFETCH(QStandardPaths::StandardLocation, location);
        const QString path = QStandardPaths::writableLocation(location);
        // The trailing slash makes a sibling path that merely starts with the same text fail,
        // which a bare prefix test would accept.
        QVERIFY2(path.startsWith(vlFreshHomePath() + u'/'), qPrintable(path));
    }

    void settingsFileIsInside()
    {
        VLUserDefaults defaults;
        // A value is written and synced before asking for the file name, so the check is made
        // against settings that have actually been stored.
        defaults.setValue(QStringLiteral("probe"), 1);
        defaults.sync();
        const QString file = QFileInfo(defaults.fileName()).absoluteFilePath();
        QVERIFY2(file.startsWith(vlFreshHomePath() + u'/'), qPrintable(file));
    }
};

QTEST_MAIN(TestFreshHome)
#include "tst_fresh_home.moc"
