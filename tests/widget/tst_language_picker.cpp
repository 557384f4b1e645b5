/*
 * Qt Test suite for the common-language picker window, driven through a fresh signed-in data
 * model. signIn builds a service list of generated languages and a stored selection, and each test
 * then opens a picker, ticks cells in its 9 by 3 grid, and confirms, cancels or closes. The tests
 * check what reaches the user setting, which alerts the scripted modal host records, and when the
 * delegate is told. Rules covered: at most twelve ticks, confirm fills the selection up to twelve,
 * leaving saves nothing, and a deleted delegate or picker is handled.
 */
#include "translation/widget/VLCommonLanguageWindowController.h"
#include "translation/widget/VLLanguageTableCellView.h"

#include "VLFreshModel.h"
#include "VLScriptedModalHost.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "VLWaitUntil.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

// Codes with a flag image first, made-up ones after.
const QStringList &codes()
{
    // Built once on first use: fourteen fixed codes, then generated ones until there are thirty.
    // For example c.size() is 14, so the loop appends "x14" through "x29".
    static const QStringList list = [] {
        QStringList c{QStringLiteral("zh-cn"), QStringLiteral("en"),   QStringLiteral("ja"), QStringLiteral("ko"),
                      QStringLiteral("fr"),    QStringLiteral("de"),   QStringLiteral("es"), QStringLiteral("ru"),
                      QStringLiteral("pt"),    QStringLiteral("it"),   QStringLiteral("ar"), QStringLiteral("th"),
                      QStringLiteral("vi"),    QStringLiteral("zh-tw")};
        for (int i = int(c.size()); i < 30; ++i)
            c.append(QStringLiteral("x%1").arg(i));
        return c;
    }();
    return list;
}

// Builds the language at one position with its code and both names numbered by position, so two
// calls with the same position give equal fields. The comparisons against language(3) and
// language(20) depend on this.
VLLanguage language(qsizetype position)
{
    VLLanguage l;
    // at() asserts on out-of-range positions, so tests only use positions 0 to 29.
    l.Code = codes().at(position);
    l.ENName = QStringLiteral("Language %1").arg(position);
    l.Name = QStringLiteral("语言%1").arg(position);
    return l;
}

QList<VLLanguage> languages(const QList<int> &positions)
{
    QList<VLLanguage> list;
    for (const int p : positions)
        list.append(language(p));
    return list;
}

// Half-open range: range(0, 12) gives 0 to 11, and from >= to gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i < to; ++i)
        list.append(i);
    return list;
}

// A language without a code maps to an empty string, so the output keeps one entry per language
// and lists of equal length can be compared.
QStringList codesOf(const QList<VLLanguage> &list)
{
    QStringList out;
    for (const VLLanguage &l : list)
        out.append(l.Code.value_or(QString()));
    return out;
}

QStringList codesAt(const QList<int> &positions)
{
    return codesOf(languages(positions));
}

// A signed-in user (English interface) whose common languages are those positions of a
// service list of `serviceCount` languages.
std::shared_ptr<VLUserSetting> signIn(int serviceCount, const QList<int> &selected)
{
    VLMainDataModel *model = freshModel();
    model->appSetting()->setSystemLanguage(2);
    // The service list is the first serviceCount generated languages, while the selection may name
    // positions outside it, as with 20 and 21 in the eight-language confirm row.
    model->updateLanguageList(languages(range(0, serviceCount)));
    VLUserInfo user;
    user.Account = QStringLiteral("demo");
    model->updateCurrentUser(user);
    // The setting is returned so a test can read the stored selection after the picker acts on it.
    std::shared_ptr<VLUserSetting> setting = model->userSetting();
    setting->setSelectedLanguageList(languages(selected));
    return setting;
}

// Records, at the moment it is told, the call count, the stored selection and whether the window
// is still visible, so tests can check that the save comes before the notification and the
// notification before the close. react runs last, after recording, so it may delete the picker.
class RecordingDelegate : public QObject, public VLCommonLanguageWindowControllerDelegate
{
public:
    void updateCommonLanguageWith(VLCommonLanguageWindowController *picker) override
    {
        ++calls;
        savedWhenTold = codesOf(VLMainDataModel::shareModel()->userSetting()->selectedLanguageList());
        windowShownWhenTold = picker->window()->isVisible();
        if (react)
            react(picker);
    }
    int calls = 0;
    QStringList savedWhenTold;
    bool windowShownWhenTold = false;
    std::function<void(VLCommonLanguageWindowController *)> react;
};

VLLanguageTableCellView *cellAt(VLCommonLanguageWindowController &picker, int position)
{
    // Row is position / 3 and column is position % 3, so position 20 is row 6, column 2.
    // qobject_cast yields null for an empty cell.
    return qobject_cast<VLLanguageTableCellView *>(picker.languageTableView()->cellWidget(position / 3, position % 3));
}

// Clicks the check box of that position, as the user would.
void click(VLCommonLanguageWindowController &picker, int position)
{
    VLLanguageTableCellView *cell = cellAt(picker, position);
    // On failure QVERIFY2 records the failure and returns from this helper only, so the calling
    // test keeps running.
    QVERIFY2(cell, qPrintable(QStringLiteral("no cell at %1").arg(position)));
    // click() toggles the checkable button and emits its signals without needing real mouse
    // events.
    cell->clickButton()->click();
}

// Keys come back in the order the alerts were shown.
QStringList alertKeys(const VLScriptedModalHost &host)
{
    QStringList keys;
    for (const VLScriptedModalHost::AlertRun &run : host.alerts())
        keys.append(run.request.scriptKey());
    return keys;
}

} // namespace

class tst_language_picker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowTextsAndButtons();
    void grid_data();
    void grid();
    void tickingAThirteenthIsRefused();
    void confirm_data();
    void confirm();
    void confirmButtonRunsOnceAfterTheClick();
    void leavingSavesNothing_data();
    void leavingSavesNothing();
    void goneDelegateIsNotCalled();
    void delegateMayDeleteThePicker();
    void snapshot();
};

void tst_language_picker::windowTextsAndButtons()
{
    signIn(30, range(0, 12));
    VLCommonLanguageWindowController picker;
    // The table exists only after showWindow builds it.
    QVERIFY(!picker.languageTableView());
    picker.showWindow();
    QCOMPARE(picker.window()->windowTitle(), QStringLiteral("Common Languages"));
    QCOMPARE(picker.confirmButton()->text(), QStringLiteral("OK"));
    QCOMPARE(picker.cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(VLButtonStyle::backgroundColor(picker.confirmButton()), VLPalette::accent());
    QCOMPARE(VLButtonStyle::backgroundColor(picker.cancelButton()), VLPalette::neutralButton());
    QCOMPARE(picker.window()->palette().color(QPalette::Window), QColor(Qt::white));
}

void tst_language_picker::grid_data()
{
    QTest::addColumn<int>("serviceCount");
    QTest::addColumn<QList<int>>("selected");
    // Thirty languages but only 27 cells, so selected positions 27 and 29 have no cell, yet the
    // data source still holds all thirty.
    QTest::newRow("thirty languages, first 27 shown") << 30 << QList<int>{0, 4, 26, 27, 29};
    QTest::newRow("eight languages, the rest empty") << 8 << QList<int>{7, 1};
    QTest::newRow("no languages at all") << 0 << QList<int>{};
    QTest::newRow("nothing selected yet") << 14 << QList<int>{};
}

void tst_language_picker::grid()
{
    QFETCH(int, serviceCount);
    QFETCH(QList<int>, selected);
    signIn(serviceCount, selected);
    VLCommonLanguageWindowController picker;
    picker.showWindow();
    QTableWidget *table = picker.languageTableView();
    // The grid is always 9 by 3, whatever the number of languages, even zero.
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(picker.languageDataSource().size(), serviceCount);
    for (int row = 0; row < 9; ++row) {
        QCOMPARE(table->rowHeight(row), 30);
        for (int column = 0; column < 3; ++column) {
            // The inverse of cellAt. The object value is the position as text, even for cells with
            // no language.
            const int position = column + 3 * row;
            QCOMPARE(picker.tableViewObjectValueForTableColumn(table, column, row), QString::number(position));
            VLLanguageTableCellView *cell = cellAt(picker, position);
            // Cells past the end of the service list stay empty.
            if (position >= serviceCount) {
                QVERIFY2(!cell, qPrintable(QString::number(position)));
                continue;
            }
            QVERIFY(cell);
            QCOMPARE(cell->objectValue().toString(), QString::number(position));
            QCOMPARE(cell->nationalName()->text(), QStringLiteral("Language %1").arg(position));
            QCOMPARE(cell->clickButton()->isChecked(), selected.contains(position));
            // Languages with a flag image show it.
            QCOMPARE(!cell->flagImageView()->pixmap().isNull(), position < 14);
        }
    }
}

void tst_language_picker::tickingAThirteenthIsRefused()
{
    // Twelve are already stored, so any further tick goes over the limit.
    std::shared_ptr<VLUserSetting> setting = signIn(30, range(0, 12));
    VLScriptedModalHost host;
    VLCommonLanguageWindowController picker;
    picker.showWindow();
    VLLanguageTableCellView *cell = cellAt(picker, 20);
    QTest::mouseClick(cell->clickButton(), Qt::LeftButton);
    // The refused tick is undone at once.
    QVERIFY(!cell->clickButton()->isChecked());
    QVERIFY(host.alerts().isEmpty()); // not inside the click
    // QTRY_COMPARE spins the event loop until the deferred alert shows up.
    QTRY_COMPARE(alertKeys(host), QStringList{QStringLiteral("SelectUp")});
    QCOMPARE(host.lastAlert().request.messageText,
             QStringLiteral("You can choose at most twelve common languages. Untick one before you add another."));
    // The picker's working selection is left as it was.
    QCOMPARE(codesOf(picker.selectLanguage()), codesAt(range(0, 12)));

    // Unticking makes room again.
    click(picker, 3);
    QVERIFY(!picker.selectLanguage().contains(language(3)));
    // With position 3 unticked there is room, and 20 is appended at the end.
    click(picker, 20);
    QVERIFY(cellAt(picker, 20)->clickButton()->isChecked());
    QCOMPARE(picker.selectLanguage().constLast(), language(20));
    // Lets any queued work run, to show that no second alert was pending.
    QCoreApplication::processEvents();
    QCOMPARE(host.alerts().size(), 1);
    // Nothing reaches the user setting before confirm.
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(range(0, 12)));
}

void tst_language_picker::confirm_data()
{
    QTest::addColumn<int>("serviceCount");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("saved");
    QTest::addColumn<bool>("fillUp");

    QTest::newRow("twelve: kept first, then ticked in ticking order")
        << 30 << range(0, 12) << QList<int>{3, 5, 20, 15} << QList<int>{0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 20, 15}
        << false;
    QTest::newRow("unchanged twelve") << 30 << QList<int>{7, 2, 9, 0, 1, 3, 4, 5, 6, 8, 10, 11} << QList<int>{}
                                      << QList<int>{7, 2, 9, 0, 1, 3, 4, 5, 6, 8, 10, 11} << false;
    // Clicking 5 leaves eleven, and the first unselected language of the list is 5 itself, so it
    // comes back at the end.
    QTest::newRow("eleven: the first unselected of the list is added")
        << 30 << range(0, 12) << QList<int>{5} << QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5} << true;
    // range(10, 21) holds eleven positions, and the first unselected is 0, so it is appended last.
    QTest::newRow("eleven from the middle: filled from the top")
        << 30 << range(10, 21) << QList<int>{} << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0} << true;
    QTest::newRow("nothing selected: the top twelve") << 30 << QList<int>{} << QList<int>{} << range(0, 12) << true;
    // Thirteen stored and no clicks: nothing is trimmed and no alert is shown.
    QTest::newRow("more than twelve stored stays as it is")
        << 30 << range(0, 13) << QList<int>{} << range(0, 13) << false;
    // Eight languages and two others cannot make twelve: the previous selection stays.
    QTest::newRow("service list too short")
        << 8 << QList<int>{0, 1, 20, 21} << QList<int>{1} << QList<int>{0, 1, 20, 21} << true;
}

void tst_language_picker::confirm()
{
    QFETCH(int, serviceCount);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, saved);
    QFETCH(bool, fillUp);
    std::shared_ptr<VLUserSetting> setting = signIn(serviceCount, selected);
    VLScriptedModalHost host;
    RecordingDelegate delegate;
    VLCommonLanguageWindowController picker;
    picker.setDelegate(&delegate);
    picker.showWindow();
    for (const int position : std::as_const(clicks))
        click(picker, position);

    // Called directly rather than through the button, so the whole sequence, alert included,
    // finishes before the checks below.
    picker.confirmButtonAction();
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(saved));
    // Only a fill-up produces an alert, keyed "fillUp" with a single OK button.
    QCOMPARE(alertKeys(host), fillUp ? QStringList{QStringLiteral("fillUp")} : QStringList{});
    if (fillUp)
        QCOMPARE(host.lastAlert().request.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(delegate.calls, 1);
    // Told after the save, then closed.
    QCOMPARE(delegate.savedWhenTold, codesAt(saved));
    // Still visible when told, hidden afterwards.
    QVERIFY(delegate.windowShownWhenTold);
    QVERIFY(!picker.window()->isVisible());
}

void tst_language_picker::confirmButtonRunsOnceAfterTheClick()
{
    std::shared_ptr<VLUserSetting> setting = signIn(30, range(0, 12));
    VLScriptedModalHost host;
    RecordingDelegate delegate;
    VLCommonLanguageWindowController picker;
    picker.setDelegate(&delegate);
    picker.showWindow();
    // Unticking 0 leaves eleven, so confirm must fill up.
    click(picker, 0);
    QTest::mouseClick(picker.confirmButton(), Qt::LeftButton);
    // A second click on the same confirm must not start a second run.
    QTest::mouseClick(picker.confirmButton(), Qt::LeftButton);
    QCOMPARE(delegate.calls, 0); // the alert must not run inside the click
    QTRY_COMPARE(delegate.calls, 1);
    QCoreApplication::processEvents();
    QCOMPARE(delegate.calls, 1);
    QCOMPARE(alertKeys(host), QStringList{QStringLiteral("fillUp")});
    // The fill-up adds 0, the first unselected language, back at the end.
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    QVERIFY(!picker.window()->isVisible());
}

void tst_language_picker::leavingSavesNothing_data()
{
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("cancel button") << false;
    QTest::newRow("title-bar close") << true;
}

void tst_language_picker::leavingSavesNothing()
{
    QFETCH(bool, byTitleBar);
    std::shared_ptr<VLUserSetting> setting = signIn(30, range(0, 12));
    VLScriptedModalHost host;
    RecordingDelegate delegate;
    VLCommonLanguageWindowController picker;
    picker.setDelegate(&delegate);
    picker.showWindow();
    // Unticks two, leaving ten that would need a fill-up if they were confirmed.
    click(picker, 0);
    click(picker, 1);
    if (byTitleBar)
        picker.window()->close();
    else
        QTest::mouseClick(picker.cancelButton(), Qt::LeftButton);
    // Lets the deferred close or cancel handling run before checking.
    QCoreApplication::processEvents();
    QVERIFY(!picker.window()->isVisible());
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(range(0, 12)));
    QCOMPARE(delegate.calls, 0);
    QVERIFY(host.alerts().isEmpty());

    // A new opening starts again from the stored list.
    VLCommonLanguageWindowController next;
    next.showWindow();
    QVERIFY(cellAt(next, 0)->clickButton()->isChecked());
    QCOMPARE(codesOf(next.selectLanguage()), codesAt(range(0, 12)));
}

void tst_language_picker::goneDelegateIsNotCalled()
{
    std::shared_ptr<VLUserSetting> setting = signIn(30, range(0, 12));
    VLScriptedModalHost host;
    // Created on the heap so it can be deleted while the picker still refers to it.
    auto *delegate = new RecordingDelegate;
    VLCommonLanguageWindowController picker;
    picker.setDelegate(delegate);
    QCOMPARE(picker.delegate(), delegate);
    picker.showWindow();
    // Unticking 11 and ticking 26 keeps twelve, so no fill-up is needed.
    click(picker, 11);
    click(picker, 26);
    delete delegate;
    // The picker stops returning the delegate once the QObject is destroyed.
    QVERIFY(!picker.delegate());
    // With no delegate, confirm still saves and closes.
    picker.confirmButtonAction();
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 26}));
    QVERIFY(!picker.window()->isVisible());
}

void tst_language_picker::delegateMayDeleteThePicker()
{
    // Eleven are stored, so confirm fills up with 11 and then tells the delegate.
    std::shared_ptr<VLUserSetting> setting = signIn(30, range(0, 11));
    VLScriptedModalHost host;
    RecordingDelegate delegate;
    // QPointer turns null when the picker is deleted, which lets the test see the deletion.
    QPointer<VLCommonLanguageWindowController> picker = new VLCommonLanguageWindowController(&delegate);
    // The delegate deletes the picker from inside the notification, and confirmButtonAction must
    // still return normally.
    delegate.react = [](VLCommonLanguageWindowController *told) { delete told; };
    picker->setDelegate(&delegate);
    picker->showWindow();
    picker->confirmButtonAction();
    QVERIFY(picker.isNull());
    QCOMPARE(delegate.calls, 1);
    QCOMPARE(codesOf(setting->selectedLanguageList()), codesAt(range(0, 12)));

    // Deleted while its fill-up alert is up: nothing is saved, nobody is told.
    signIn(30, range(0, 11));
    delegate.calls = 0;
    picker = new VLCommonLanguageWindowController(&delegate);
    picker->setDelegate(&delegate);
    picker->showWindow();
    // Deletes the picker while the fill-up alert is modal.
    host.setDuringModal([&picker] { delete picker.data(); });
    picker->confirmButtonAction();
    QVERIFY(picker.isNull());
    QCOMPARE(delegate.calls, 0);
    // Still eleven: the fill-up was never saved.
    QCOMPARE(VLMainDataModel::shareModel()->userSetting()->selectedLanguageList().size(), 11);
}

void tst_language_picker::snapshot()
{
    // Path of the image file to write. The test is skipped when it is unset.
    const QString target = qEnvironmentVariable("VELORA_PICKER_SNAPSHOT");
    if (target.isEmpty())
        QSKIP("VELORA_PICKER_SNAPSHOT not set");
    // Nine ticks, mixing positions with a flag image (below 14) and without one.
    signIn(30, QList<int>{0, 1, 2, 4, 7, 9, 13, 16, 20});
    VLCommonLanguageWindowController picker;
    picker.showWindow();
    // Waits until the window is exposed so the grab holds painted content.
    QVERIFY(QTest::qWaitForWindowExposed(picker.window()));
    QVERIFY(picker.window()->grab().save(target));
}

// Provides main(), creating the application object that the widgets need.
QTEST_MAIN(tst_language_picker)
#include "tst_language_picker.moc"
