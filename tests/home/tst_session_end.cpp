// The end of a window or of the application over an open edit: what is being typed is saved
// first, and the close or the exit goes on once that save has been answered.

#include "VLScriptedModalHost.h"
#include "VLSentenceTablePage.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "api/http/KRSession.h"
#include "app/services/VLTerminationSignals.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/ProgressOverlay.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/navigation/VLNavigationTableViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QString fragment = u"api/FileFragment"_s;

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLHomeWindowController> m_home;
    QPointer<VLSentenceTablePage> m_page;

    VLSimulator &sim() { return m_sim->sim(); }
    QString storedTarget() { return sim().store().memories.taskSentences[u"t1"_s].sentences[1].Tgt; }

    void openWithAnEdit()
    {
        vlSeedSentenceTask(sim(), 5);
        vlTypeIntoASecondTarget(m_home, m_page);
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLWidgetFixture::signIn(*m_sim);
    }
    void cleanup()
    {
        m_home.reset();
        VLMyFilePageSlot::registerFactory({});
        vlWaitUntil([] { return false; }, 30);
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    // The window manager closes the window: the edit is saved, under the overlay, and the
    // window goes once the save is answered.
    void closingTheWindowSavesFirst()
    {
        openWithAnEdit();
        sim().hold(fragment, u"TransUpdate"_s);
        QWidget *window = m_home->window();
        window->windowHandle()->close();
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(window->isVisible());
        QVERIFY(ProgressOverlay::overlayForView(m_home->contentView())
                && ProgressOverlay::overlayForView(m_home->contentView())->isCovering());
        sim().release(fragment, u"TransUpdate"_s);
        QVERIFY(vlWaitUntil([&] { return !window->isVisible(); }));
        QCOMPARE(storedTarget(), u"target 1 typed"_s);
    }

    // "Log out" in the user menu: the edit is saved under the passport it was made with,
    // and the logout goes to the server only once that save is answered.
    void logoutFromTheUserMenuSavesFirst()
    {
        openWithAnEdit();
        sim().hold(fragment, u"TransUpdate"_s);
        VLUserInput::click(m_home->titlebarAccessoryViewController()->userSettingButton());
        QVERIFY(vlWaitUntil(
            [&] { return m_home->functionViewController() && m_home->functionViewController()->isOpen(); }));
        QTableWidget *menu = m_home->functionViewController()->navigationController()->tableView();
        const QRect logOut = menu->visualRect(menu->model()->index(menu->rowCount() - 1, 0));
        VLUserInput::click(menu->viewport(), logOut.center());
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(!vlWaitUntil([&] { return sim().count(u"api/User"_s, u"LogOutVer2"_s) > 0; }, 200));
        sim().release(fragment, u"TransUpdate"_s);
        QVERIFY(vlWaitUntil([&] { return sim().count(u"api/User"_s, u"LogOutVer2"_s) == 1; }));
        QCOMPARE(storedTarget(), u"target 1 typed"_s);
    }

    // A logout that ends the session first (an expired passport) leaves an open edit unsent:
    // the table's end does not send it under the next session.
    void anEditAtLogoutIsNeverSentAfterIt()
    {
        openWithAnEdit();
        KRSession::endCurrent();
        m_home.reset();
        QVERIFY(!vlWaitUntil(
            [&] {
                return sim().count(u"api/Memory"_s, u"GetMemoryByMeName"_s) > 0
                    || sim().count(fragment, u"TransUpdate"_s) > 0;
            },
            400));
        QCOMPARE(storedTarget(), u"target 1"_s);
    }

    // Text held as unsent (a refused save, a form not sent) makes the close ask: Escape stays
    // with the text, "Leave without it" closes, "Send" sends and closes.
    void closingOverUnsentTextAsks_data()
    {
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("sends");
        QTest::newRow("escape stays") << VLScriptedModalHost::PressEscape << false << false;
        QTest::newRow("stay") << VLModalResponse::FirstButton << false << false;
        QTest::newRow("leave without it") << VLModalResponse::SecondButton << true << false;
        QTest::newRow("send") << VLModalResponse::ThirdButton << true << true;
    }
    void closingOverUnsentTextAsks()
    {
        QFETCH(qint64, answer);
        QFETCH(bool, closes);
        QFETCH(bool, sends);
        vlSeedSentenceTask(sim(), 3);
        VLMyFilePageSlot::registerFactory({});
        m_home = std::make_unique<VLHomeWindowController>();
        m_home->showWindow(nullptr, VLHomeWindowController::MyFile);
        QVERIFY(VLUserInput::showWindow(m_home->window()));
        auto *form = new QWidget(m_home->contentView());
        int sent = 0;
        VLOpenWork::shared()->unsentTextHeld(form, [&sent] { ++sent; });
        QVERIFY(VLOpenWork::shared()->hasUnsentText(m_home->window()));

        m_modal->answerAlert(u"UnsentTextAlert"_s, answer);
        m_home->window()->windowHandle()->close();
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QCOMPARE(m_modal->alerts().first().request.buttons.size(), 3);
        QCOMPARE(vlWaitUntil([&] { return !m_home->window()->isVisible(); }, closes ? 2000 : 300), closes);
        QCOMPARE(sent, sends ? 1 : 0);
        QCOMPARE(VLOpenWork::shared()->hasUnsentText(), !closes);
        VLOpenWork::shared()->unsentTextGone(form);
    }

    // A holder that cannot send is not offered "Send"; once it lets go, nothing is asked.
    void logoutOverUnsentTextAsks()
    {
        vlSeedSentenceTask(sim(), 3);
        VLMyFilePageSlot::registerFactory({});
        m_home = std::make_unique<VLHomeWindowController>();
        m_home->showWindow(nullptr, VLHomeWindowController::MyFile);
        QVERIFY(VLUserInput::showWindow(m_home->window()));
        auto *form = new QWidget(m_home->contentView());
        VLOpenWork::shared()->unsentTextHeld(form);
        m_modal->answerAlert(u"UnsentTextAlert"_s, VLScriptedModalHost::PressEscape);
        VLUserInput::click(m_home->titlebarAccessoryViewController()->userSettingButton());
        QVERIFY(vlWaitUntil(
            [&] { return m_home->functionViewController() && m_home->functionViewController()->isOpen(); }));
        QTableWidget *menu = m_home->functionViewController()->navigationController()->tableView();
        const QRect logOut = menu->visualRect(menu->model()->index(menu->rowCount() - 1, 0));
        VLUserInput::click(menu->viewport(), logOut.center());
        QVERIFY(vlWaitUntil([&] { return m_modal->alerts().size() == 1; }));
        QCOMPARE(m_modal->alerts().first().request.buttons.size(), 2);
        QVERIFY(!vlWaitUntil([&] { return sim().count(u"api/User"_s, u"LogOutVer2"_s) > 0; }, 300));
        QVERIFY(KRSession::current());

        delete form;
        QVERIFY(!VLOpenWork::shared()->hasUnsentText());
    }

    // SIGTERM: the edit is saved, then the application ends.
    void sigtermSavesFirst()
    {
        // The handler asks again every 100 ms until the application quits, which this one
        // never does: what it writes must outlive this function.
        struct Exits
        {
            int count = 0;
            int savesAtFirst = -1;
        };
        auto exits = std::make_shared<Exits>();
        VLSimulator *simulator = &sim();
        QVERIFY(VLTerminationSignals::install(qApp, [exits, simulator] {
            if (exits->count++ == 0)
                exits->savesAtFirst = simulator->count(fragment, u"TransUpdate"_s);
        }));
        openWithAnEdit();
        ::raise(SIGTERM);
        QVERIFY(vlWaitUntil([&] { return exits->count > 0; }));
        QCOMPARE(exits->savesAtFirst, 1);
        QCOMPARE(storedTarget(), u"target 1 typed"_s);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_session_end.moc"
