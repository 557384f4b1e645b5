// The end of a window or of the application over an open edit: what is being typed (a target,
// a comment) is saved first, and the close, the logout or the exit goes on once that save has
// been answered; text that did not reach the server is asked about first.

#include "VLScriptedModalHost.h"
#include "VLSentenceTablePage.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/services/VLTerminationSignals.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/ProgressOverlay.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/navigation/VLNavigationTableViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include <QPushButton>
#include <QTimer>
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
    double m_timeout = 0;

    VLSimulator &sim() { return m_sim->sim(); }
    QString storedTarget() { return sim().store().memories.taskSentences[u"t1"_s].sentences[1].Tgt; }

    void openWithAnEdit()
    {
        vlSeedSentenceTask(sim(), 5);
        vlTypeIntoASecondTarget(m_home, m_page);
    }
    // "Log out" in the user menu, with the mouse.
    void chooseLogOut()
    {
        VLUserInput::click(m_home->titlebarAccessoryViewController()->userSettingButton());
        QVERIFY(vlWaitUntil(
            [&] { return m_home->functionViewController() && m_home->functionViewController()->isOpen(); }));
        QTableWidget *menu = m_home->functionViewController()->navigationController()->tableView();
        const QRect logOut = menu->visualRect(menu->model()->index(menu->rowCount() - 1, 0));
        VLUserInput::click(menu->viewport(), logOut.center());
    }
    int logOuts() { return sim().count(u"api/User"_s, u"LogOutVer2"_s); }
    QStringList alertKeys()
    {
        QStringList keys;
        for (const VLScriptedModalHost::AlertRun &run : m_modal->alerts())
            keys.append(run.request.scriptKey());
        return keys;
    }
    bool covered()
    {
        ProgressOverlay *overlay = ProgressOverlay::overlayForView(m_home->contentView());
        return overlay && overlay->isCovering();
    }
    // Index of the request in the journal; -1 when it is not there.
    int journalIndex(const QString &action, int occurrence = 1)
    {
        int seen = 0;
        for (int i = 0; i < sim().journal().size(); ++i) {
            if (sim().journal().at(i).action == action && ++seen == occurrence)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    void init()
    {
        m_timeout = VLConfiguration::current().startupTimeoutInterval;
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLWidgetFixture::signIn(*m_sim);
    }
    void cleanup()
    {
        VLConfiguration::current().startupTimeoutInterval = m_timeout;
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

    // Logging out over a save that hangs: the save gives up (and says so), then the question
    // comes, and the logout goes to the server only once the user has left the text or its
    // send has been answered; a send that gives up again asks again.
    void logoutOverAHangingSaveAsksFirst_data()
    {
        QTest::addColumn<QList<qint64>>("answers");
        QTest::addColumn<bool>("resendAnswered");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("logsOut");
        const qint64 leave = VLModalResponse::SecondButton;
        const qint64 send = VLModalResponse::ThirdButton;
        const QString unsent = u"UnsentTextAlert"_s;
        const QString gaveUp = u"-1001"_s;
        QTest::newRow("stay") << QList<qint64>{VLScriptedModalHost::PressEscape} << false << QStringList{gaveUp, unsent}
                              << false;
        QTest::newRow("leave") << QList<qint64>{leave} << false << QStringList{gaveUp, unsent} << true;
        QTest::newRow("send, answered") << QList<qint64>{send} << true << QStringList{gaveUp, unsent} << true;
        QTest::newRow("send, gives up again, leave")
            << QList<qint64>{send, leave} << false << QStringList{gaveUp, unsent, gaveUp, unsent} << true;
    }
    void logoutOverAHangingSaveAsksFirst()
    {
        QFETCH(QList<qint64>, answers);
        QFETCH(bool, resendAnswered);
        QFETCH(QStringList, alerts);
        QFETCH(bool, logsOut);
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(500) / 1000.0;
        openWithAnEdit();
        if (QTest::currentTestFailed())
            return;
        for (qint64 answer : answers)
            m_modal->answerAlert(u"UnsentTextAlert"_s, answer);
        sim().hold(fragment, u"TransUpdate"_s);
        bool coveredWhileResent = false;
        connect(&sim(), &VLSimulator::requestReceived, this, [&](const QString &, const QString &action) {
            if (action != u"TransUpdate"_s || sim().count(fragment, action) != 2)
                return;
            coveredWhileResent = covered();
            if (resendAnswered)
                QTimer::singleShot(0, this, [this] { sim().release(fragment, u"TransUpdate"_s); });
        });
        chooseLogOut();
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(fragment, u"TransUpdate"_s) == 1; }));
        QVERIFY(covered());
        QCOMPARE(logOuts(), 0);
        QVERIFY(vlWaitUntil([&] { return alertKeys().size() >= alerts.size(); }, 5000));
        QVERIFY(vlWaitUntil([&] { return logOuts() > 0; }, logsOut ? 3000 : 300) == logsOut);
        QCOMPARE(alertKeys(), alerts);
        if (answers.contains(VLModalResponse::ThirdButton))
            QVERIFY(coveredWhileResent);
        if (logsOut) {
            // After every save it waited for.
            const int lastSave = journalIndex(u"TransUpdate"_s, int(sim().count(fragment, u"TransUpdate"_s)));
            QVERIFY(journalIndex(u"LogOutVer2"_s) > lastSave);
        } else {
            QVERIFY(KRSession::current());
            QVERIFY(m_page->table->cellForSentence(1, true)->isUnsaved());
            QCOMPARE(m_page->table->cellForSentence(1, true)->labelTextView()->text(), u"target 1 typed"_s);
        }
        QCOMPARE(sim().count(fragment, u"TransUpdate"_s), answers.contains(VLModalResponse::ThirdButton) ? 2 : 1);
        sim().release(fragment, u"TransUpdate"_s);
    }

    // A comment typed in the input row is sent when the window closes or the user logs out,
    // before the logout; one that cannot be sent is asked about.
    void aTypedCommentIsSentAtTheEnd_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fails");
        // The press on the user menu's button takes the focus from the input first.
        QTest::newRow("logout") << u"logout"_s << false;
        QTest::newRow("close") << u"close"_s << false;
        QTest::newRow("logout, the send fails") << u"logout"_s << true;
    }
    void aTypedCommentIsSentAtTheEnd()
    {
        QFETCH(QString, way);
        QFETCH(bool, fails);
        openWithAnEdit();
        if (QTest::currentTestFailed())
            return;
        VLTaskDetailTableViewController *table = m_page->table;
        VLSentenceEditCellView *cell = table->cellForSentence(1, true);
        // The comments button of a sentence without comments opens the input row.
        VLUserInput::click(cell->secondButton());
        QVERIFY(vlWaitUntil([&] { return qobject_cast<VLFirstCommentRowView *>(table->rowViewAtRow(2)); }));
        QPointer<VLFirstCommentRowView> input = qobject_cast<VLFirstCommentRowView *>(table->rowViewAtRow(2));
        vlWaitUntil([] { return false; }, 50);
        VLUserInput::click(input->contentTextView());
        QVERIFY(vlWaitUntil([&] { return input && input->contentTextView()->hasStartedEdit(); }));
        VLUserInput::type(u"a note at the end"_s);
        if (fails) {
            sim().injectFault(fragment, u"EditFileFragmentSecComs"_s, VLSimFault::Http500);
            m_modal->answerAlert(u"UnsentTextAlert"_s, VLModalResponse::SecondButton);
        }
        QWidget *window = m_home->window();
        if (way == u"logout"_s)
            chooseLogOut();
        else
            window->windowHandle()->close();
        QVERIFY(vlWaitUntil([&] { return sim().count(fragment, u"EditFileFragmentSecComs"_s) == 1; }));
        const auto sent = sim().last(fragment, u"EditFileFragmentSecComs"_s);
        QCOMPARE(sent->params.value(u"note"_s).toString(), u"a note at the end"_s);
        QCOMPARE(sent->params.value(u"Id"_s).toString(), u"f1"_s);
        if (way == u"logout"_s) {
            QVERIFY(vlWaitUntil([&] { return logOuts() == 1; }));
            QVERIFY(journalIndex(u"LogOutVer2"_s) > journalIndex(u"EditFileFragmentSecComs"_s));
        } else {
            QVERIFY(vlWaitUntil([&] { return !window->isVisible(); }));
        }
        QCOMPARE(alertKeys().contains(u"UnsentTextAlert"_s), fails);
        if (!fails)
            QCOMPARE(sim().store().memories.taskSentences[u"t1"_s].sentences[1].comments.size(), 1);
    }

    // SIGTERM: the edit is saved first; its save fails, so the end asks, and "Send" sends it
    // again under the overlay: the application ends only once that send has been answered.
    // (One SIGTERM per program: a second one ends at once.)
    void sigtermSavesFirst()
    {
        // The handler asks again every 100 ms until the application quits, which this one
        // never does: what it writes must outlive this function.
        struct Exits
        {
            int count = 0;
            int savesAtFirst = -1;
            QString storedAtFirst;
        };
        auto exits = std::make_shared<Exits>();
        VLSimulator *simulator = &sim();
        QVERIFY(VLTerminationSignals::install(qApp, [exits, simulator] {
            if (exits->count++ == 0) {
                exits->savesAtFirst = simulator->count(fragment, u"TransUpdate"_s);
                exits->storedAtFirst = simulator->store().memories.taskSentences[u"t1"_s].sentences[1].Tgt;
            }
        }));
        openWithAnEdit();
        sim().injectFault(fragment, u"TransUpdate"_s, VLSimFault::Http500);
        m_modal->answerAlert(u"UnsentTextAlert"_s, VLModalResponse::ThirdButton);
        bool coveredWhileResent = false;
        connect(&sim(), &VLSimulator::requestReceived, this, [&](const QString &, const QString &action) {
            if (action == u"TransUpdate"_s && sim().count(fragment, action) == 2)
                coveredWhileResent = covered();
        });
        ::raise(SIGTERM);
        QVERIFY(vlWaitUntil([&] { return exits->count > 0; }));
        QCOMPARE(exits->savesAtFirst, 2);
        QCOMPARE(exits->storedAtFirst, u"target 1 typed"_s);
        QCOMPARE(alertKeys(), (QStringList{u"-1"_s, u"UnsentTextAlert"_s}));
        QVERIFY(coveredWhileResent);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_session_end.moc"
