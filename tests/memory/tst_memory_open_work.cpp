// Typed text in the memory windows at the end of a window or a session: closing the window,
// closing the home window and logging out ask first (stay, leave without it, or send), in the
// home window the user has, against the in-process simulator.
#include "VLPairTestSupport.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"

#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include "home/navigation/VLNavigationTableViewController.h"
#include "home/shell/VLFunctionMenuViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include "api/http/KRSession.h"
#include "app/services/KREventService.h"
#include "app/state/VLOpenWork.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

namespace {

enum class Window { Create, EditStore, AddPairs, EditPair };
enum class Ending { OwnClose, HomeClose, LogOut };

// Replaces what the field shows, as a person does.
void typeInto(QWidget *field, const QString &text)
{
    // The click gives the field focus so the keys land in it; Ctrl+A then Delete clear what it
    // held, so the text replaces the field's content instead of adding to it.
    VLUserInput::click(field);
    VLUserInput::key(Qt::Key_A, Qt::ControlModifier);
    VLUserInput::key(Qt::Key_Delete);
    VLUserInput::type(text);
}

} // namespace

class TestMemoryOpenWork : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // Scripts the answers to modal alerts and records each alert it runs; questions() counts those
    // records.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLHomeWindowController> m_home;

    VLPersonalMemoryViewController *listPage() const
    {
        // Null when the home window's personal memory page is not that type; each caller checks
        // for null.
        return qobject_cast<VLPersonalMemoryViewController *>(m_home->personalMemoryViewController());
    }
    int journaled(const QString &controller, const QString &action) const
    {
        // Counts the simulator's journal entries whose controller and action both match; each
        // match adds 1.
        int count = 0;
        for (const VLSimJournalEntry &entry : m_sim->sim().journal())
            count += entry.controller == controller && entry.action == action;
        return count;
    }
    static bool clickEdit(QWidget *cell)
    {
        // A cell that is not an operations cell gives null, and then false without any click.
        auto *operations = qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(cell);
        return operations && VLUserInput::clickWhenShown(operations->editButton());
    }
    // The row of the store "Contracts" on the list page, once the list is shown.
    int contractsRow() const
    {
        VLPersonalMemoryViewController *list = listPage();
        // Gives -1 when there is no list page or the list never reaches two stores within the
        // wait.
        if (!list || !vlWaitUntil([&] { return list->memoryLangList().size() >= 2; }))
            return -1;
        int row = -1;
        for (int i = 0; i < list->memoryLangList().size(); ++i)
            row = list->memoryLangList().at(i).Memory->MeName == u"Contracts"_s ? i : row;
        return row;
    }
    // The pair page of "Contracts", opened with a click on its name.
    VLPersonalMemoryDetailViewController *openPairs() const
    {
        const int row = contractsRow();
        VLPersonalMemoryViewController *list = listPage();
        // A negative row short-circuits, so cellAt is never asked for row -1.
        auto *name = row < 0 ? nullptr : qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(list->cellAt(row, 0));
        if (!name || !VLUserInput::clickWhenShown(name->titleButton()))
            return nullptr;
        auto *pairs = qobject_cast<VLPersonalMemoryDetailViewController *>(list->personalMemoryDetailViewController());
        // At least one row is required: the pair that init added to "Contracts".
        if (!pairs || !vlWaitUntil([&] { return pairs->lastResponse() && pairs->tableModel()->rowCount() >= 1; }))
            return nullptr;
        return pairs;
    }
    // The window of that kind opened with clicks, and the user's text typed into it.
    VLMemoryWindowController *openAndType(Window kind)
    {
        const int row = contractsRow();
        VLPersonalMemoryViewController *list = listPage();
        if (row < 0)
            return nullptr;
        VLPersonalMemoryDetailViewController *pairs = nullptr;
        // The pair page is opened only for the two pair windows; for Create and EditStore pairs
        // stays null and is not used below.
        if ((kind == Window::AddPairs || kind == Window::EditPair) && !(pairs = openPairs()))
            return nullptr;
        VLMemoryWindowController *window = nullptr;
        switch (kind) {
        case Window::Create:
            if (!VLUserInput::clickWhenShown(list->createMemoryStoreButton()))
                return nullptr;
            break;
        case Window::EditStore:
            // Column 6 must hold the operations cell; if it does not, clickEdit returns false and
            // so does this.
            if (!clickEdit(list->cellAt(row, 6)))
                return nullptr;
            break;
        case Window::AddPairs:
            if (!VLUserInput::clickWhenShown(pairs->importCSentenceButton()))
                return nullptr;
            break;
        case Window::EditPair:
            // Row 0 is the only pair on the page, the one init added.
            if (!clickEdit(pairs->cellAt(0, VLPersonalMemoryDetailViewController::OperationColumn)))
                return nullptr;
            break;
        }
        // The controller is looked up again on each poll, because it appears only some time after
        // the click.
        const auto opened = [&]() -> VLMemoryWindowController * {
            switch (kind) {
            case Window::Create: return list->createMemoryWindowController();
            case Window::EditStore: return list->editMemoryWindowController();
            case Window::AddPairs: return pairs->addCorpusOneByOneWindowController();
            case Window::EditPair: return pairs->detailEditWindowController();
            }
            return nullptr;
        };
        // window is set inside the wait, so it is the controller that was found shown; showWindow
        // then brings it forward so the typed keys reach it.
        if (!vlWaitUntil([&] { return (window = opened()) && window->isShown(); })
            || !VLUserInput::showWindow(window->window()))
            return nullptr;
        switch (kind) {
        case Window::Create:
            // The static_cast holds because opened() returned the controller that belongs to this
            // kind.
            typeInto(static_cast<VLCreateMemoryWindowController *>(window)->nameText(), u"Draft"_s);
            break;
        case Window::EditStore:
            typeInto(static_cast<VLEditMemoryWindowController *>(window)->memoryNameTextField(), u"Leases"_s);
            break;
        case Window::AddPairs: {
            auto *add = static_cast<VLAddCorpusOneByOneWindowController *>(window);
            // Fills both fields of the window's first row; textWasSent checks only the target
            // text.
            typeInto(add->cellAt(0)->srcContentTextField(), u"租约"_s);
            typeInto(add->cellAt(0)->tgtContentTextField(), u"lease"_s);
            break;
        }
        case Window::EditPair:
            typeInto(static_cast<VLMemoryDetailEditWindowController *>(window)->tgtTextView(), u"the rent"_s);
            break;
        }
        return window;
    }
    // The request that carries the typed text, and whether it carries it.
    bool textWasSent(Window kind) const
    {
        // Reads the own fields of the last journaled api/Memory call with that action; with no
        // such call the object is empty, so every check below gives false instead of failing.
        const auto params = [&](const QString &action) {
            const std::optional<VLSimJournalEntry> entry = m_sim->sim().last(u"api/Memory"_s, action);
            return entry ? ownFields(entry->params) : QJsonObject();
        };
        switch (kind) {
        case Window::Create:
            // Create nests the name under mMMemory, then Memory, then MeName; the check holds only
            // if that name is the typed "Draft".
            return params(u"Create"_s)
                       .value(u"mMMemory"_s)
                       .toObject()
                       .value(u"Memory"_s)
                       .toObject()
                       .value(u"MeName"_s)
                       .toString()
                == u"Draft"_s;
        // Update carries the new name at its top level.
        case Window::EditStore: return params(u"Update"_s).value(u"MeName"_s).toString() == u"Leases"_s;
        case Window::AddPairs:
        case Window::EditPair: {
            // Both pair windows send SaveCorpora; the first pair's TgtText must equal what
            // openAndType typed into the target field.
            const QString expected = kind == Window::AddPairs ? u"lease"_s : u"the rent"_s;
            const QJsonArray pairs = params(u"SaveCorpora"_s).value(u"MemoryCopus"_s).toArray();
            return !pairs.isEmpty() && pairs.first().toObject().value(u"TgtText"_s).toString() == expected;
        }
        }
        return false;
    }
    int memoryWrites() const
    {
        // Sums the three kinds of memory writes; typedTextAsksFirst compares the sum before and
        // after the ending to show that nothing went out.
        return journaled(u"api/Memory"_s, u"Create"_s) + journaled(u"api/Memory"_s, u"Update"_s)
            + journaled(u"api/Memory"_s, u"SaveCorpora"_s);
    }
    int questions() const
    {
        int count = 0;
        // Only alerts scripted as UnsentTextAlert are counted; any other alert is ignored.
        for (const VLScriptedModalHost::AlertRun &run : m_modal->alerts())
            count += run.request.scriptKey() == u"UnsentTextAlert"_s;
        return count;
    }
    void end(Ending ending)
    {
        switch (ending) {
        // Escape goes to the focused window, which is the memory window that openAndType shows
        // last.
        case Ending::OwnClose: VLUserInput::key(Qt::Key_Escape); break;
        // Closes the home window through its window handle, as the window system would.
        case Ending::HomeClose: m_home->window()->windowHandle()->close(); break;
        case Ending::LogOut: {
            // The home window is brought forward first so the click on the user-setting button
            // reaches it.
            QVERIFY(VLUserInput::showWindow(m_home->window()));
            VLUserInput::click(m_home->titlebarAccessoryViewController()->userSettingButton());
            QVERIFY(vlWaitUntil(
                [&] { return m_home->functionViewController() && m_home->functionViewController()->isOpen(); }));
            QTableWidget *menu = m_home->functionViewController()->navigationController()->tableView();
            // The menu's last row is taken as the logout entry; the click lands at the centre of
            // that row's first cell.
            const QRect logOut = menu->visualRect(menu->model()->index(menu->rowCount() - 1, 0));
            VLUserInput::click(menu->viewport(), logOut.center());
            break;
        }
        }
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with a fresh default event service.
        KREventService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        signIn(*m_sim);
        VLMainDataModel *model = VLMainDataModel::shareModel();
        VLUserInfo user = *model->currentUser();
        // Copies the account's Companykey from the simulator's store into the current user;
        // findAccount's result is dereferenced, so the signed-in account must exist there.
        user.Companykey = m_sim->store().findAccount(user.Account.value_or(QString()))->Companykey;
        model->updateCurrentUser(user);
        // Registered before the home window is built; cleanup clears the page factory again.
        VLPersonalMemoryViewController::registerPersonalMemoryPage();
        VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
        // One store, "Contracts", with one pair: contractsRow and openPairs look for these.
        const QString memoryId = addStore(*m_sim, u"Contracts"_s).Id;
        addPair(*m_sim, memoryId, u"租金"_s, u"rent"_s);
        m_home = std::make_unique<VLHomeWindowController>();
        // The home window opens on the personal memory page, which is the list that listPage()
        // returns.
        m_home->showWindow(nullptr, VLHomeWindowController::PersonalMemory);
        QVERIFY(VLUserInput::showWindow(m_home->window()));
    }
    void cleanup()
    {
        // The home window goes first; the short wait and the DeferredDelete flush let objects
        // queued for deletion go before the modal host and simulator they may use.
        m_home.reset();
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty factory, so the next init registers the page anew.
        VLPersonalMemoryPageSlot::registerFactory({});
        m_modal.reset();
        m_sim.reset();
    }

    // What the answer does, for each window and each way its text would go.
    void typedTextAsksFirst_data()
    {
        QTest::addColumn<Window>("kind");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<qint64>("answer");
        // FirstButton means stay, SecondButton leave without the text, ThirdButton send; the
        // checks below read the answer that way.
        QTest::newRow("create, Escape, stay") << Window::Create << Ending::OwnClose << VLModalResponse::FirstButton;
        QTest::newRow("create, Escape, leave") << Window::Create << Ending::OwnClose << VLModalResponse::SecondButton;
        QTest::newRow("create, Escape, send") << Window::Create << Ending::OwnClose << VLModalResponse::ThirdButton;
        QTest::newRow("edit store, home closed, send")
            << Window::EditStore << Ending::HomeClose << VLModalResponse::ThirdButton;
        QTest::newRow("add pairs, home closed, stay")
            << Window::AddPairs << Ending::HomeClose << VLModalResponse::FirstButton;
        QTest::newRow("add pairs, log out, leave")
            << Window::AddPairs << Ending::LogOut << VLModalResponse::SecondButton;
        QTest::newRow("edit pair, home closed, leave")
            << Window::EditPair << Ending::HomeClose << VLModalResponse::SecondButton;
        QTest::newRow("edit pair, log out, stay") << Window::EditPair << Ending::LogOut << VLModalResponse::FirstButton;
        QTest::newRow("edit pair, log out, send") << Window::EditPair << Ending::LogOut << VLModalResponse::ThirdButton;
    }
    void typedTextAsksFirst()
    {
        QFETCH(Window, kind);
        QFETCH(Ending, ending);
        QFETCH(qint64, answer);
        // The QPointer turns null once the controller is deleted, so the checks below can accept a
        // window that is gone.
        QPointer<VLMemoryWindowController> window = openAndType(kind);
        QVERIFY(window);
        // Taken after typing and before the ending, so any later write comes from the answer.
        const int writes = memoryWrites();
        // Scripted before the ending, since the alert is modal and its answer must be ready when
        // it appears.
        m_modal->answerAlert(u"UnsentTextAlert"_s, answer);
        end(ending);
        // One question only; its three buttons are stay, leave and send.
        QVERIFY(vlWaitUntil([&] { return questions() == 1; }));
        QCOMPARE(m_modal->alerts().last().request.buttons.size(), 3);

        const bool stays = answer == VLModalResponse::FirstButton;
        const bool sends = answer == VLModalResponse::ThirdButton;
        if (sends) {
            QVERIFY(vlWaitUntil([&] { return textWasSent(kind); }));
            // Its answer tells the memory pages to reload: it lands here, not on the next test's.
            QVERIFY(vlWaitUntil([&] { return !window || !window->isBusy(); }));
        } else {
            // Gives a write that should not happen a scaled 100 ms to arrive before the count is
            // compared.
            QTest::qWait(vlScaledTimeout(100));
            QCOMPARE(memoryWrites(), writes);
        }
        if (stays) {
            QVERIFY(window && window->isShown());
            QVERIFY(m_home->window()->isVisible());
            // Staying during a logout sends no logout request and keeps the session current.
            QCOMPARE(journaled(u"api/User"_s, u"LogOutVer2"_s), 0);
            QVERIFY(KRSession::current());
            // Still held: the next close asks again.
            QVERIFY(VLOpenWork::shared()->hasUnsentText(window->window()));
        } else {
            // Leaving or sending lets the logout go ahead: exactly one logout request reaches the
            // simulator.
            if (ending == Ending::LogOut) {
                QVERIFY(vlWaitUntil([&] { return journaled(u"api/User"_s, u"LogOutVer2"_s) == 1; }));
                // What the application does once the server has logged the user out.
                KRSession::endCurrent();
            }
            // Null or hidden both count as closed.
            QVERIFY(vlWaitUntil([&] { return !window || !window->isShown(); }));
            // Only a closed home window is expected to hide it; Escape and logout are not checked
            // for that.
            if (ending == Ending::HomeClose)
                QVERIFY(vlWaitUntil([&] { return !m_home->window()->isVisible(); }));
            // Without an argument the check covers every window: no typed text is held anywhere.
            QVERIFY(!VLOpenWork::shared()->hasUnsentText());
        }
        // Still one question after the ending has run its course, so nothing asked a second time.
        QCOMPARE(questions(), 1);
    }

    // Nothing typed, or typed and sent: the window closes without a question.
    void nothingUnsentAsksNothing()
    {
        // The create window is opened and its name field clicked, but nothing is typed, so Escape
        // must close it without a question.
        VLPersonalMemoryViewController *list = listPage();
        QVERIFY(list && vlWaitUntil([&] { return list->memoryLangList().size() >= 2; }));
        VLUserInput::click(list->createMemoryStoreButton());
        QPointer<VLMemoryWindowController> window;
        QVERIFY(vlWaitUntil([&] { return (window = list->createMemoryWindowController()) && window->isShown(); }));
        QVERIFY(VLUserInput::showWindow(window->window()));
        VLUserInput::click(list->createMemoryWindowController()->nameText());
        VLUserInput::key(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([&] { return !window || !window->isShown(); }));

        window = openAndType(Window::EditPair);
        QVERIFY(window);
        // Confirm sends the edited pair; once it is sent the window closes, again without a
        // question.
        VLUserInput::click(static_cast<VLMemoryDetailEditWindowController *>(window.data())->confirmButton());
        QVERIFY(vlWaitUntil([&] { return textWasSent(Window::EditPair) && (!window || !window->isShown()); }));
        QCOMPARE(questions(), 0);
    }

    // A pair on its way to the server holds the session's end until it is answered: nothing
    // is asked, and the logout or the close comes after the answer.
    void aSendInFlightHoldsTheEnd_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("log out") << Ending::LogOut;
        QTest::newRow("home closed") << Ending::HomeClose;
    }
    void aSendInFlightHoldsTheEnd()
    {
        QFETCH(Ending, ending);
        QPointer<VLMemoryWindowController> window = openAndType(Window::EditPair);
        QVERIFY(window);
        // SaveCorpora calls are held back until release, so the confirm below leaves its request
        // in flight.
        m_sim->sim().hold(u"api/Memory"_s, u"SaveCorpora"_s);
        VLUserInput::click(static_cast<VLMemoryDetailEditWindowController *>(window.data())->confirmButton());
        // The ending is started only once the request is really held.
        QVERIFY(vlWaitUntil([&] { return m_sim->sim().heldCount(u"api/Memory"_s, u"SaveCorpora"_s) == 1; }));
        end(ending);
        // The inverted wait passes only if, for 300 ms, no logout request is made and the home
        // window stays visible: the send holds the end.
        QVERIFY(
            !vlWaitUntil([&] { return journaled(u"api/User"_s, u"LogOutVer2"_s) > 0 || !m_home->window()->isVisible(); },
                         300));
        m_sim->sim().release(u"api/Memory"_s, u"SaveCorpora"_s);
        // The held request, once released, is the only SaveCorpora answered.
        QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"SaveCorpora"_s) == 1; }));
        if (ending == Ending::LogOut) {
            QVERIFY(vlWaitUntil([&] { return journaled(u"api/User"_s, u"LogOutVer2"_s) == 1; }));
            KRSession::endCurrent();
        } else {
            QVERIFY(vlWaitUntil([&] { return !m_home->window()->isVisible(); }));
        }
        // The pair still went out, and no question was asked on the way.
        QVERIFY(textWasSent(Window::EditPair));
        QCOMPARE(questions(), 0);
    }

    // The passport expires on the second row of an add-pairs run: the row not on the server
    // is kept in memory for the account, and comes back, marked as not saved, in the store's
    // add-pairs window once the account signs in again and opens the store.
    void rowsTheSessionEndedUnderComeBack()
    {
        QPointer<VLMemoryWindowController> window = openAndType(Window::AddPairs);
        QVERIFY(window);
        auto *add = static_cast<VLAddCorpusOneByOneWindowController *>(window.data());
        // The first row's control button adds a second row; the wait sees two requests and the new
        // cell.
        VLUserInput::click(add->cellAt(0)->controlButton());
        QVERIFY(vlWaitUntil([&] { return add->requestList().size() == 2 && add->cellAt(1); }));
        typeInto(add->cellAt(1)->srcContentTextField(), u"押金"_s);
        typeInto(add->cellAt(1)->tgtContentTextField(), u"deposit"_s);
        // On the second SaveCorpora call the hook injects the fault, so the first row is saved and
        // the second is not.
        const auto expiry = onCall(*m_sim, u"SaveCorpora"_s, 2, [this] {
            m_sim->sim().injectFault(u"api/Memory"_s, u"SaveCorpora"_s, VLSimFault::ServiceCode1202);
        });
        VLUserInput::click(add->confirmButton());
        QVERIFY(vlWaitUntil([&] { return answered(*m_sim, u"SaveCorpora"_s) == 2 && !window->isBusy(); }));
        // The hook is removed so the third SaveCorpora call, made after signing in again, is not
        // faulted.
        QObject::disconnect(*expiry);
        // What the application does on an expired passport.
        KRSession::endCurrent();
        // Ending the session closes the window even with unsent text, and asks nothing.
        QVERIFY(vlWaitUntil([&] { return !window || !window->isShown(); }));
        QCOMPARE(questions(), 0);
        // The old home window is dropped before the new sign-in.
        m_home.reset();

        // The same account signs in again.
        const QString passport = m_sim->signIn();
        VLMainDataModel *model = VLMainDataModel::shareModel();
        VLUserInfo user = *model->currentUser();
        // The new passport from the simulator goes into the current user, so later requests use
        // the new session.
        user.passport = passport;
        model->updateCurrentUser(user);
        m_home = std::make_unique<VLHomeWindowController>();
        m_home->showWindow(nullptr, VLHomeWindowController::PersonalMemory);
        QVERIFY(VLUserInput::showWindow(m_home->window()));
        VLPersonalMemoryDetailViewController *pairs = openPairs();
        QVERIFY(pairs);
        // The add-pairs window opens by itself when the store's pair page opens.
        QVERIFY(vlWaitUntil([&] { return (add = pairs->addCorpusOneByOneWindowController()) && add->isShown(); }));
        QVERIFY(VLUserInput::showWindow(add->window()));
        // Only the unsent second row comes back; the first row, saved before the fault, does not.
        QCOMPARE(add->requestList().size(), 1);
        QCOMPARE(add->cellAt(0)->srcContentTextField()->text(), u"押金"_s);
        QCOMPARE(add->cellAt(0)->tgtContentTextField()->text(), u"deposit"_s);
        QVERIFY(add->notSavedLabel() && add->notSavedLabel()->isVisible());
        QVERIFY(VLOpenWork::shared()->hasUnsentText(add->window()));

        window = add;
        VLUserInput::click(add->confirmButton());
        QVERIFY(
            vlWaitUntil([&] { return answered(*m_sim, u"SaveCorpora"_s) == 3 && (!window || !window->isShown()); }));
        const QJsonArray sent = lastParams(*m_sim, u"SaveCorpora"_s).value(u"MemoryCopus"_s).toArray();
        QCOMPARE(sent.first().toObject().value(u"TgtText"_s).toString(), u"deposit"_s);
        QCOMPARE(questions(), 0);
    }
};

QTEST_MAIN(TestMemoryOpenWork)
#include "tst_memory_open_work.moc"
