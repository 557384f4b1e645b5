/*
 * Checks the dialog that VLDifferentLanguageWindowController builds for a list of file names: type
 * 0 shows the language-mismatch view, type 1 the empty-file view. The tests read its height, its
 * five name labels, which child views are visible, its texts, and the answer runModal() gives when
 * VLScriptedModalHost clicks a button or closes it. initTestCase() signs a user in and picks the
 * English interface before any dialog is made, so the button texts compared are English.
 */
#include "VLScriptedModalHost.h"
#include "VLTranslationTestState.h"

#include "app/l10n/VLLocalizationService.h"
#include "translation/service/VLDifferentLanguageWindowController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// file1.docx up to fileN.docx; empty for 0.
QStringList names(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list.append(u"file%1.docx"_s.arg(i));
    return list;
}

// The dialog's text for key from its own localization table, so the comparisons follow the table
// rather than fixed wording.
QString tableText(const char *key)
{
    return VLLocalizationService::serviceForResourceName(u"VLDifferentLanguageWindowController_Localization"_s)
        ->localizedStringForKey(QLatin1String(key));
}

} // namespace

class TestFileCheckDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        signedInModel();
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(VLLanguagePresentation::English);
    }

    void heightFollowsTheNames_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        // Each name adds 33 pixels to a base of 212 (one name gives 245), up to five names: 212 +
        // 5 × 33 = 377. Seven names also give 377.
        QTest::newRow("none") << 0 << 212;
        QTest::newRow("one") << 1 << 245;
        QTest::newRow("five") << 5 << 377;
        QTest::newRow("seven") << 7 << 377;
    }

    void heightFollowsTheNames()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        // Both dialog types are expected to size and fill their labels the same way.
        for (const uint type : {0u, 1u}) {
            VLDifferentLanguageWindowController dialog(names(count), type);
            QWidget *window = dialog.window();
            QCOMPARE(window->height(), height);
            QStringList shown;
            // There are always five labels; those past the names stay empty and are skipped, so
            // seven names show only the first five.
            for (const QLabel *label : dialog.labelArray()) {
                if (!label->text().isEmpty())
                    shown.append(label->text());
            }
            QCOMPARE(shown, names(std::min(count, 5)));
            QCOMPARE(dialog.labelArray().size(), 5);
        }
    }

    void eachTypeShowsItsOwnView()
    {
        VLDifferentLanguageWindowController mismatch(names(2), 0);
        QWidget *window = mismatch.window();
        // Shown first, since isVisible() is false for any child of a hidden window.
        window->show();
        QVERIFY(window->findChild<QWidget *>(u"languageView"_s)->isVisible());
        QVERIFY(!window->findChild<QWidget *>(u"uploadFileView"_s)->isVisible());
        QVERIFY(window->findChild<QLabel *>(u"label1"_s)->isVisible());
        QCOMPARE(window->findChild<QLabel *>(u"textTitle1"_s)->text(), tableText("dontMatch"));
        QCOMPARE(window->findChild<QLabel *>(u"textTitle2"_s)->text(), tableText("wantContinue"));
        QCOMPARE(window->findChild<QPushButton *>(u"buttonOK"_s)->text(), u"OK"_s);
        QCOMPARE(window->findChild<QPushButton *>(u"buttonCancel"_s)->text(), u"Cancel"_s);

        VLDifferentLanguageWindowController empty(names(1), 1);
        window = empty.window();
        window->show();
        QVERIFY(!window->findChild<QWidget *>(u"languageView"_s)->isVisible());
        QVERIFY(window->findChild<QWidget *>(u"uploadFileView"_s)->isVisible());
        QVERIFY(window->findChild<QLabel *>(u"label1"_s)->isVisible());
        QCOMPARE(window->findChild<QLabel *>(u"textTitle3"_s)->text(), tableText("emptyFile"));
        QVERIFY(!tableText("emptyFile").isEmpty());
    }

    // A name is shown as it is, never as markup.
    void namesArePlainText()
    {
        VLDifferentLanguageWindowController dialog({u"<b>x</b>.docx"_s}, 0);
        // Building the window is what creates the labels.
        dialog.window();
        QCOMPARE(dialog.labelArray().at(0)->textFormat(), Qt::PlainText);
    }

    void answers_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("button"); // empty: closed without a button
        QTest::addColumn<bool>("result");
        QTest::newRow("mismatch OK") << 0u << u"buttonOK"_s << true;
        QTest::newRow("mismatch Cancel") << 0u << u"buttonCancel"_s << false;
        QTest::newRow("mismatch closed") << 0u << QString() << false;
        QTest::newRow("empty OK") << 1u << u"buttonOK2"_s << true;
        QTest::newRow("empty closed") << 1u << QString() << true;
    }

    void answers()
    {
        QFETCH(uint, type);
        QFETCH(QString, button);
        QFETCH(bool, result);
        // The host answers the dialog by class name. The script clicks the named button; with no
        // button, the dialog ends as Rejected. The rows expect type 1, closed without a button, to
        // answer true, unlike type 0.
        VLScriptedModalHost host;
        host.answerDialog(u"VLDifferentLanguageWindowController"_s,
                          {QDialog::Rejected, [button](QDialog *dialog) {
                               if (!button.isEmpty())
                                   dialog->findChild<QPushButton *>(button)->click();
                           }});
        VLDifferentLanguageWindowController dialog(names(2), type);
        QCOMPARE(dialog.runModal(), result);
        QCOMPARE(dialog.result(), result);
        QCOMPARE(host.dialogs().size(), 1);
        // The host records the dialog's texts, so the second name must have reached a label.
        QVERIFY(host.dialogs().at(0).texts.contains(u"file2.docx"_s));
    }
};

QTEST_MAIN(TestFileCheckDialog)
#include "tst_file_check_dialog.moc"
