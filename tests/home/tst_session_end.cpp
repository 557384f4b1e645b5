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
