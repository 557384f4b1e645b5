// The user menu driven by a person's mouse: the menu opened with a click on the user-setting
// button, the pointer run across its rows, an entry chosen, again and again, and "Log out".
// Each choice closes and drops the menu under the pointer, so the rows' leave events and the
// deferred deletes come while the hand goes on.
#include "home/navigation/VLNavigationTableViewController.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLPalette.h"

#include "VLHomeTestSession.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

// Runs the pointer down the rows to the chosen one and clicks it there, then moves on out of
// the place where the menu was, as a hand does.
void chooseRow(VLHomeWindowController *home, VLFunctionMenuViewController *menu, int row)
{
    QPointer<QWidget> content = home->contentView();
    VLNavigationTableViewController *list = menu->navigationController();
    for (int r = 0; r < row; ++r)
        VLUserInput::pointAt(list->cellAtRow(r));
    VLUserInput::clickWithCursor(list->cellAtRow(row));
    VLHomeTest::settle();
    // A logout may have taken the window already.
    if (content)
        VLUserInput::pointAt(content, QPoint(content->width() - 20, content->height() - 20));
    VLHomeTest::settle();
    if (content)
        VLUserInput::pointAt(content, QPoint(60, 60));
    VLHomeTest::settle();
}

} // namespace

class tst_user_menu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void entriesOneAfterAnother();
    void hoverFollowsThePointer();
    void logOut_data();
    void logOut();
    void logOutByKeys();
    void focusAfterAChoiceByKeys();
};

void tst_user_menu::entriesOneAfterAnother()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLShownHomeWindow shown;
    QVERIFY(shown.show());
    VLHomeWindowController &home = shown.home;

    // Buy order, my orders, account information, change password, feedback, and once more.
    const QList<int> rows{1, 2, 3, 4, 5, 1, 3};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QPointer<VLFunctionMenuViewController> menu = VLHomeTest::openUserMenu(&home);
        QVERIFY2(menu, qPrintable(QStringLiteral("menu %1 did not open").arg(i + 1)));
        QPointer<VLNavigationTableViewController> list = menu->navigationController();
        chooseRow(&home, menu, rows.at(i));
        QVERIFY(!menu || !menu->isOpen());
        // The chosen menu's list went with the choice.
        QVERIFY(!list);
        QCOMPARE(desktop.urls.size(), i + 1);
    }
    QVERIFY(host.alerts().isEmpty());
}

void tst_user_menu::hoverFollowsThePointer()
{
    VLShownHomeWindow shown;
    QVERIFY(shown.show());
    VLHomeWindowController &home = shown.home;
    VLFunctionMenuViewController *menu = VLHomeTest::openUserMenu(&home);
    QVERIFY(menu);
    VLNavigationTableViewController *list = menu->navigationController();
    // The row under the pointer is drawn on the highlight.
    const QColor selected = VLPalette::designed().color(QPalette::HighlightedText);
    const QColor resting = VLPalette::text();
    VLUserInput::pointAt(list->cellAtRow(2));
    QVERIFY(vlWaitUntil([&] { return list->isRowSelected(2); }));
    QCOMPARE(list->cellAtRow(2)->textColor(), selected);
    VLUserInput::pointAt(list->cellAtRow(3));
    QVERIFY(vlWaitUntil([&] { return list->isRowSelected(3); }));
    QVERIFY(!list->isRowSelected(2));
    QCOMPARE(list->cellAtRow(2)->textColor(), resting);
    QCOMPARE(list->cellAtRow(3)->textColor(), selected);

    // A press outside closes the menu under a resting pointer; the next menu starts afresh.
    QPointer<VLFunctionMenuViewController> closed = menu;
    QWidget *content = home.contentView();
    VLUserInput::clickWithCursor(content, QPoint(content->width() - 20, content->height() - 20));
    VLHomeTest::settle();
    QVERIFY(!closed || !closed->isOpen());
    VLFunctionMenuViewController *again = VLHomeTest::openUserMenu(&home);
    QVERIFY(again);
    QVERIFY(!closed);
    VLUserInput::pointAt(again->navigationController()->cellAtRow(4));
    QVERIFY(vlWaitUntil([&] { return again->navigationController()->isRowSelected(4); }));
}

void tst_user_menu::logOut_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("nothing edited") << false;
    QTest::newRow("a field being edited") << true;
}

void tst_user_menu::logOut()
{
    QFETCH(bool, editing);
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLHomeWindowController> home = session.showHome();
    QVERIFY(home);

    // A choice first, then the menu again for "Log out".
    VLFunctionMenuViewController *first = VLHomeTest::openUserMenu(home);
    QVERIFY(first);
    chooseRow(home, first, 2);
    if (editing) {
        auto *page = static_cast<VLRecordingHomePage<VLMyFilePage> *>(home->myFileViewController());
        VLUserInput::clickWithCursor(page->editor());
        QVERIFY(vlWaitUntil([&] { return page->editor()->hasFocus(); }));
        VLUserInput::type(QStringLiteral("typed"));
    }
    VLFunctionMenuViewController *menu = VLHomeTest::openUserMenu(home);
    QVERIFY(menu);
    chooseRow(home, menu, 6);
    QVERIFY(vlWaitUntil([&] { return session.delegate->state() == AppDelegate::State::SignedOut; }));
    QVERIFY(vlWaitUntil([&] { return !home; }));
    // The pointer goes on moving over what is left on screen.
    if (QWidget *login = session.delegate->loginWindowController()->window()) {
        QVERIFY(VLUserInput::showWindow(login));
        VLUserInput::pointAt(login);
        VLUserInput::pointAt(login, QPoint(5, 5));
    }
    VLHomeTest::settle();
    QVERIFY(host.alerts().isEmpty());
}

// Tab to the user button, Space opens the menu on its first entry, Escape closes it and gives
// the focus back; Return opens it again, the arrows reach "Log out" and Return chooses it.
void tst_user_menu::logOutByKeys()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLHomeWindowController> home = session.showHome();
    QVERIFY(home);
    QVERIFY(VLUserInput::showWindow(home->window()));
    QPushButton *userButton = home->titlebarAccessoryViewController()->userSettingButton();
    QCOMPARE(userButton->accessibleName(),
             home->titlebarAccessoryViewController()->localizedStringForKey(QStringLiteral("UserSettingTip")));
    for (int i = 0; i < 20 && QApplication::focusWidget() != userButton; ++i)
        VLUserInput::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), userButton);

    VLUserInput::key(Qt::Key_Space);
    VLHomeTest::settle();
    QPointer<VLFunctionMenuViewController> menu = home->functionViewController();
    QVERIFY(menu && menu->isOpen());
    QTableWidget *list = menu->navigationController()->tableView();
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), 0);
    VLUserInput::key(Qt::Key_Escape);
    VLHomeTest::settle();
    QVERIFY(!menu || !menu->isOpen());
    QCOMPARE(QApplication::focusWidget(), userButton);

    VLUserInput::key(Qt::Key_Return);
    VLHomeTest::settle();
    menu = home->functionViewController();
    QVERIFY(menu && menu->isOpen());
    list = menu->navigationController()->tableView();
    for (int i = 0; i < 6; ++i)
        VLUserInput::key(Qt::Key_Down);
    QCOMPARE(list->currentRow(), 6);
    QVERIFY(menu->navigationController()->isRowSelected(6));
    // The row's name is its entry, for a screen reader.
    QCOMPARE(list->item(6, 0)->data(Qt::AccessibleTextRole).toString(), menu->operationItemList().at(6).title());
    VLUserInput::key(Qt::Key_Return);
    QVERIFY(vlWaitUntil([&] { return session.delegate->state() == AppDelegate::State::SignedOut; }));
    QVERIFY(vlWaitUntil([&] { return !home; }));
    VLHomeTest::settle();
    QVERIFY(host.alerts().isEmpty());
}

// A choice made with Return that opens a web page leaves the focus on the user button, not on
// nothing: the next Tab goes on from there.
void tst_user_menu::focusAfterAChoiceByKeys()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLHomeWindowController> home = session.showHome();
    QVERIFY(home && VLUserInput::showWindow(home->window()));
    QPushButton *userButton = home->titlebarAccessoryViewController()->userSettingButton();
    for (int i = 0; i < 20 && QApplication::focusWidget() != userButton; ++i)
        VLUserInput::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), userButton);
    // The focus frame reads 3:1 or more on the blue band (non-text contrast).
    QWidget *mark = VLKeyboardAccess::focusMark();
    QVERIFY(mark && mark->isVisible());
    const QImage frame = mark->grab().toImage();
    const QColor drawn = frame.pixelColor(1, frame.height() / 2);
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(drawn);
    const double b = luminance(VLPalette::accent());
    QVERIFY2((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0, qPrintable(drawn.name()));
    VLUserInput::key(Qt::Key_Return);
    VLHomeTest::settle();
    QPointer<VLFunctionMenuViewController> menu = home->functionViewController();
    QVERIFY(menu && menu->isOpen());
    // Buy an order: a web page.
    VLUserInput::key(Qt::Key_Down);
    VLUserInput::key(Qt::Key_Return);
    QVERIFY(vlWaitUntil([&] { return desktop.urls.size() == 1; }));
    VLHomeTest::settle();
    QVERIFY(!menu || !menu->isOpen());
    QCOMPARE(QApplication::focusWidget(), userButton);
    QVERIFY(host.alerts().isEmpty());
}

QTEST_MAIN(tst_user_menu)
#include "tst_user_menu.moc"
