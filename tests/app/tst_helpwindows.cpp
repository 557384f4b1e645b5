/*
 * Drives the help centre and version windows through their controllers in both interface
 * languages, checking titles, topic buttons, pictures, chosen state and the links they open. Each
 * test starts from a fresh model through init, and the language is set with setInterfaceLanguage
 * before the controller is built. Opened links are read back from a VLRecordingDesktop that the
 * test creates before the click. The help site and the update link are set directly on the shared
 * configuration and model, so the expected links follow from those values.
 */
#include "VLAppTestState.h"
#include "VLRecordingDesktop.h"

#include "api/http/VLConfiguration.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "app/ui/VLVersionWindowController.h"
#include "VLWaitUntil.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestHelpWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Velora")); }
    void init() { freshModel(); }

    void helpWindowOpensOnTheFirstTopic_data()
    {
        QTest::addColumn<qint64>("language");
        QTest::newRow("English") << qint64(VLLanguagePresentation::English);
        QTest::newRow("Chinese") << qint64(VLLanguagePresentation::SimplifiedChinese);
    }
    void helpWindowOpensOnTheFirstTopic()
    {
        QFETCH(qint64, language);
        setInterfaceLanguage(language);
        VLHelpCenterWindowController help;
        help.showWindow();
        QCOMPARE(help.window()->windowTitle(), help.localizedStringForKey(QStringLiteral("Title")));
        // Five topic buttons: index 0 is the view-control topic that opens first, and index 3 must
        // carry the object name dragButton.
        QCOMPARE(help.buttonArray().size(), 5);
        QCOMPARE(help.buttonArray().at(3)->objectName(), QStringLiteral("dragButton"));
        QCOMPARE(help.buttonArray().at(0)->text(),
                 help.localizedStringForKey(QStringLiteral("viewControlButtonTitle")));
        QVERIFY(!help.buttonArray().at(0)->text().isEmpty());
        QCOMPARE(help.shownTopic(), int(VLHelpCenterWindowController::ViewControl));
        QVERIFY(!help.backGroundImageView()->pixmap().isNull());
        // Right after opening, no button reads as chosen even though the first topic is shown, and
        // the more button stays hidden.
        for (QPushButton *button : help.buttonArray())
            QVERIFY(!VLHelpCenterWindowController::isButtonChosen(button));
        QVERIFY(help.moreButton()->isHidden());
    }

    void topicsHaveTheirOwnPicturesInEachLanguage()
    {
        QList<QImage> pictures;
        for (const qint64 language : {VLLanguagePresentation::English, VLLanguagePresentation::SimplifiedChinese}) {
            setInterfaceLanguage(language);
            VLHelpCenterWindowController help;
            // Only window() is called, not showWindow(); buttonsAction is expected to set each
            // topic's picture without the window being shown.
            help.window();
            for (QPushButton *button : help.buttonArray()) {
                help.buttonsAction(button);
                const QPixmap picture = help.backGroundImageView()->pixmap();
                QVERIFY(!picture.isNull());
                pictures.append(picture.toImage());
            }
        }
        // Pictures differ between topics and between languages.
        QCOMPARE(pictures.size(), 10);
        // All 10 pictures (5 topics times 2 languages) are compared pairwise, 45 checks, and a
        // failure names the two indices that share an image.
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            for (qsizetype j = i + 1; j < pictures.size(); ++j)
                QVERIFY2(pictures.at(i) != pictures.at(j), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    void choosingTopics()
    {
        setInterfaceLanguage(VLLanguagePresentation::English);
        VLHelpCenterWindowController help;
        help.showWindow();
        const QList<QPushButton *> buttons = help.buttonArray();
        // Topic 4 is the only one here that shows the more button; choosing topic 1 afterwards
        // hides it again.
        buttons.at(4)->click();
        QVERIFY(!help.moreButton()->isHidden());
        QCOMPARE(help.shownTopic(), 4);
        QVERIFY(VLHelpCenterWindowController::isButtonChosen(buttons.at(4)));
        buttons.at(1)->click();
        QVERIFY(help.moreButton()->isHidden());
        QCOMPARE(help.shownTopic(), 1);
        // Exactly one button, the one clicked last, reads as chosen.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(VLHelpCenterWindowController::isButtonChosen(buttons.at(i)), i == 1);
        // The topic already shown changes nothing.
        const qint64 shown = help.backGroundImageView()->pixmap().cacheKey();
        buttons.at(1)->click();
        // An unchanged cacheKey shows that the pixmap was not replaced by the repeated click.
        QCOMPARE(help.backGroundImageView()->pixmap().cacheKey(), shown);
        QVERIFY(VLHelpCenterWindowController::isButtonChosen(buttons.at(1)));
    }

    void moreOpensTheHelpSite()
    {
        setInterfaceLanguage(VLLanguagePresentation::SimplifiedChinese);
        // The help site is set on the shared configuration, so the opened link is this base
        // followed by a fixed path and the percent-encoded name of the topic in the current
        // language.
        VLConfiguration::current().helpSite = QStringLiteral("https://help.example.test");
        VLRecordingDesktop desktop;
        VLHelpCenterWindowController help;
        help.showWindow();
        help.buttonArray().at(4)->click();
        help.moreButton()->click();
        QCOMPARE(desktop.lastUrlText(),
                 QStringLiteral("https://help.example.test/lnxgweb/index.php/%E6%A6%82%E8%BF%B0"));
    }

    void sharedHelpWindowIsOne()
    {
        // Two calls must hand back the same controller.
        QCOMPARE(VLHelpCenterWindowController::sharedWindowController(),
                 VLHelpCenterWindowController::sharedWindowController());
    }

    void versionWindow_data()
    {
        QTest::addColumn<qint64>("language");
        QTest::addColumn<bool>("needUpdate");
        QTest::addColumn<QString>("name");
        // The expected app name depends on the language, and the update flag decides whether the
        // download button is shown.
        QTest::newRow("English, current") << qint64(VLLanguagePresentation::English) << false << "Velora";
        QTest::newRow("Chinese, update known") << qint64(VLLanguagePresentation::SimplifiedChinese) << true << "澜星";
    }
    void versionWindow()
    {
        QFETCH(qint64, language);
        QFETCH(bool, needUpdate);
        QFETCH(QString, name);
        setInterfaceLanguage(language);
        VLMainDataModel::shareModel()->updateIsNeedUpdate(needUpdate);
        VLVersionWindowController *version = VLVersionWindowController::showVersionWindow();
        QCOMPARE(version->appNameText(), name);
        QCOMPARE(version->appVersionText(),
                 version->localizedStringForKey(QStringLiteral("version")) + u' '
                     + QStringLiteral(VELORA_VERSION "(" VELORA_BUILD_NUMBER ")"));
        QCOMPARE(version->appCopyrightText(), version->localizedStringForKey(QStringLiteral("VersionCopy")));
        QCOMPARE(version->isDownloadButtonShown(), needUpdate);
        auto *icon = version->window()->findChild<QLabel *>(QStringLiteral("appIconImage"));
        QVERIFY(icon && !icon->pixmap().isNull());
    }

    void versionWindowReplacesTheOldOneAndDownloads()
    {
        VLMainDataModel::shareModel()->updateIsNeedUpdate(true);
        VLMainDataModel::shareModel()->setUpdateLink(QStringLiteral("https://download.example.test/velora-9.deb"));
        // The first controller is held in a QPointer so that its deletion can be seen; it goes
        // away only later, so QTRY_VERIFY keeps the event loop running until the pointer is null.
        QPointer<VLVersionWindowController> first = VLVersionWindowController::showVersionWindow();
        VLVersionWindowController *second = VLVersionWindowController::showVersionWindow();
        QVERIFY(first != second);
        QCOMPARE(VLVersionWindowController::currentVersionWindow(), second);
        QTRY_VERIFY(first.isNull());
        // The recording desktop exists before the click, so it catches the update link that the
        // download button opens.
        VLRecordingDesktop desktop;
        second->window()->findChild<QPushButton *>(QStringLiteral("downButton"))->click();
        QCOMPARE(desktop.lastUrlText(), QStringLiteral("https://download.example.test/velora-9.deb"));
    }
};

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
