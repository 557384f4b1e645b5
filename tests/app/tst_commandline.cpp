#include "app/VLCommandLine.h"

#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serviceAddresses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("mainHost");
        using O = VLCommandLine::Outcome;
        const QString defaultHost = VLConfiguration().mainHost;
        QTest::newRow("none") << QStringList{} << int(O::Run) << defaultHost;
        QTest::newRow("https") << QStringList{QStringLiteral("--main-host"), QStringLiteral("https://api.example.org/")}
                               << int(O::Run) << QStringLiteral("https://api.example.org");
        QTest::newRow("http on loopback")
            << QStringList{QStringLiteral("--main-host"), QStringLiteral("http://127.0.0.1:8080")} << int(O::Run)
            << QStringLiteral("http://127.0.0.1:8080");
        QTest::newRow("http on localhost") << QStringList{QStringLiteral("--main-host=http://localhost:9")}
                                           << int(O::Run) << QStringLiteral("http://localhost:9");
        QTest::newRow("http elsewhere") << QStringList{QStringLiteral("--main-host"),
                                                       QStringLiteral("http://api.example.org")}
                                        << int(O::Refuse) << QString();
        QTest::newRow("http on a private address")
            << QStringList{QStringLiteral("--web-host"), QStringLiteral("http://192.168.1.2")} << int(O::Refuse)
            << QString();
        QTest::newRow("http on a name that starts like loopback")
            << QStringList{QStringLiteral("--help-site"), QStringLiteral("http://127.0.0.1.example.org")}
            << int(O::Refuse) << QString();
        QTest::newRow("other scheme") << QStringList{QStringLiteral("--web-site"), QStringLiteral("ftp://example.org")}
                                      << int(O::Refuse) << QString();
        QTest::newRow("with a path") << QStringList{QStringLiteral("--main-host"),
                                                    QStringLiteral("https://example.org/api")}
                                     << int(O::Refuse) << QString();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--nope")} << int(O::Refuse) << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(O::PrintAndExit) << QString();
    }
    void serviceAddresses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, outcome);
        QFETCH(QString, mainHost);
        const VLCommandLine line =
            VLCommandLine::parse(QStringList{QStringLiteral("velora")} + arguments, VLConfiguration());
        QCOMPARE(int(line.outcome), outcome);
        if (line.outcome == VLCommandLine::Outcome::Run)
            QCOMPARE(line.configuration.mainHost, mainHost);
        else
            QVERIFY(!line.message.isEmpty());
    }

    // Refused options say what was wrong and how the program is called, never a placeholder.
    void refusalAndHelpNameTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")}
                                        << QStringLiteral("Unknown option 'bogus'.");
        QTest::newRow("missing value") << QStringList{QStringLiteral("--main-host")}
                                       << QStringLiteral("Missing value after '--main-host'.");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QStringLiteral("Usage: velora [options]");
    }
    void refusalAndHelpNameTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const VLCommandLine line =
            VLCommandLine::parse(QStringList{QStringLiteral("/usr/bin/velora")} + arguments, VLConfiguration());
        const QStringList lines = line.message.split(u'\n');
        QCOMPARE(lines.first(), firstLine);
        QVERIFY2(lines.contains(QStringLiteral("Usage: velora [options]")), qPrintable(line.message));
        QVERIFY(!line.message.contains(QStringLiteral("executable_name")));
        QVERIFY(!line.message.contains(QCoreApplication::arguments().constFirst()));
    }

    // An address with a user or password in it is refused, and the refusal never repeats the
    // password, whatever else is wrong with the address.
    void refusalNeverPrintsAPassword_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reason");
        const QString userInfo = QStringLiteral("the address may not hold a user or password");
        QTest::newRow("user and password")
            << QStringList{QStringLiteral("--main-host"), QStringLiteral("https://user:secret@api.example.org")}
            << QStringLiteral("https://api.example.org") << userInfo;
        QTest::newRow("password only") << QStringList{QStringLiteral("--web-host=https://:secret@api.example.org:8443")}
                                       << QStringLiteral("https://api.example.org:8443") << userInfo;
        QTest::newRow("on loopback") << QStringList{QStringLiteral("--main-host"),
                                                    QStringLiteral("http://user:secret@127.0.0.1:9")}
                                     << QStringLiteral("http://127.0.0.1:9") << userInfo;
        QTest::newRow("an '@' in the password")
            << QStringList{QStringLiteral("--help-site"), QStringLiteral("https://user:se@cret@help.example.org/a@b")}
            << QStringLiteral("https://help.example.org/a@b") << userInfo;
        QTest::newRow("not a URL besides")
            << QStringList{QStringLiteral("--main-host"), QStringLiteral("https://user:secret@ bad host")}
            << QStringLiteral("https:// bad host") << QString();
        QTest::newRow("as an argument") << QStringList{QStringLiteral("https://user:secret@api.example.org")}
                                        << QStringLiteral("https://api.example.org") << QString();
    }
    void refusalNeverPrintsAPassword()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        const VLCommandLine line =
            VLCommandLine::parse(QStringList{QStringLiteral("velora")} + arguments, VLConfiguration());
        QCOMPARE(int(line.outcome), int(VLCommandLine::Outcome::Refuse));
        QVERIFY2(!line.message.contains(QStringLiteral("secret")) && !line.message.contains(QStringLiteral("cret")),
                 qPrintable(line.message));
        QVERIFY2(line.message.contains(shown), qPrintable(line.message));
        QVERIFY2(line.message.contains(reason), qPrintable(line.message));
    }

    void versionText()
    {
        QCOMPARE(VLCommandLine::versionText(), QStringLiteral("Velora ") + QStringLiteral(VELORA_VERSION));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
