// Escape closes every window that has a Cancel or close button, as that button does: the
// window goes and nothing is sent or saved.
#include "VLMemoryTestSupport.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "app/ui/VLHelpCenterWindowController.h"
#include "app/ui/VLSystemPromptWindowController.h"
#include "app/ui/VLVersionWindowController.h"
#include "home/VLDownloadTaskWindowController.h"
#include "home/shell/VLHomePromptMaskViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLDeleteMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryViewController.h"
#include "translation/service/VLDifferentLanguageWindowController.h"
#include "translation/widget/VLCommonLanguageWindowController.h"

#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLWidgetModalHost.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace VLMemoryTest;

namespace {

// Builds a fresh store value on each call: one memory with the id M0001, the name Contracts and
// the contracts domain; the edit-pair row's MemoryId points at the same id.
VLTBMemoryLang store()
{
    VLTBMemory memory;
    memory.Id = u"M0001"_s;
    memory.MeName = u"Contracts"_s;
    memory.Domain = contracts;
    VLTBMemoryLang lang;
    lang.Memory = memory;
    return lang;
}

using Make = std::function<std::unique_ptr<VLBasicWindowController>()>;

} // namespace

// Each test function gets its own simulator and scripted modal host from init, with the demo
// account signed in; cleanup tears both down again.
class tst_escape : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    // The host the dialogs normally run under; escapeCancels reads its alerts, and the file-check
    // test puts it back as the current host once its real host is done.
    std::unique_ptr<VLScriptedModalHost> m_modal;

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        signIn(*m_sim);
    }
    // Objects queued with deleteLater are destroyed first, while the modal host and the simulator
    // they were made under still exist.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_modal.reset();
        m_sim.reset();
    }

    // Each row holds a factory rather than a window, so every run builds its window fresh and owns
    // it from the start.
    void escapeCancels_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("create") << Make([] { return std::make_unique<VLCreateMemoryWindowController>(); });
        QTest::newRow("import") << Make([] { return std::make_unique<VLCreateMemoryWindowController>(store()); });
        QTest::newRow("edit store") << Make([] { return std::make_unique<VLEditMemoryWindowController>(store()); });
        QTest::newRow("delete store") << Make([] { return std::make_unique<VLDeleteMemoryWindowController>(store()); });
        QTest::newRow("edit pair") << Make([] {
            auto window = std::make_unique<VLMemoryDetailEditWindowController>();
            VLESCorpus pair;
            pair.Id = u"P1"_s;
            pair.MemoryId = u"M0001"_s;
            pair.SrcText = u"租金"_s;
            pair.TgtText = u"rent"_s;
            window->setCorpus(pair);
            // Entries 0 and 1 give the pair two different languages, as an edit of a real pair
            // would have.
            window->setSrcLanguage(numberedLanguages().at(0));
            window->setTgtLanguage(numberedLanguages().at(1));
            return window;
        });
        QTest::newRow("add pairs") << Make(
            [] { return std::make_unique<VLAddCorpusOneByOneWindowController>(store()); });
        QTest::newRow("download") << Make([] { return std::make_unique<VLDownloadTaskWindowController>(); });
        QTest::newRow("version") << Make([] { return std::make_unique<VLVersionWindowController>(); });
        QTest::newRow("help") << Make([] { return std::make_unique<VLHelpCenterWindowController>(); });
        QTest::newRow("common languages") << Make([] { return std::make_unique<VLCommonLanguageWindowController>(); });
    }
    // The simulator's journal size taken before Escape is the baseline; after the window is gone,
    // an equal size means no request went out, and an empty alert list means no message was
    // raised.
    void escapeCancels()
    {
        QFETCH(Make, make);
        // Some windows delete themselves once closed.
        QPointer<VLBasicWindowController> controller = make().release();
        controller->showWindow();
        QWidget *window = controller->window();
        QVERIFY(VLUserInput::showWindow(window));
        QPointer<QWidget> shown = window;
        const qsizetype sent = m_sim->sim().journal().size();
        VLUserInput::key(Qt::Key_Escape);
        // Either outcome counts as closed: the widget destroyed, which nulls the QPointer, or
        // merely hidden.
        QVERIFY(vlWaitUntil([&] { return !shown || !shown->isVisible(); }));
        // The extra scaled wait gives a late save or send the time to reach the journal before it
        // is compared.
        QTest::qWait(vlScaledTimeout(50));
        QCOMPARE(m_sim->sim().journal().size(), sent);
        QVERIFY(m_modal->alerts().isEmpty());
        // Deferred deletes run before the explicit delete, so a window that deleted itself has
        // nulled the pointer and deleting null does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete controller.data();
    }

    // Escape in an open pop-up closes the pop-up, and only it.
    void escapeClosesTheDatePicker()
    {
        KREventService::resetDefaultServiceForTesting();
        // The page is parented to this stack widget, so both go when the test returns.
        QWidget host;
        host.resize(1100, 700);
        auto *layout = new QVBoxLayout(&host);
        auto *page = new VLPersonalMemoryViewController(&host);
        layout->addWidget(page->view());
        QVERIFY(VLUserInput::showWindow(&host));
        // The first list is in before the page takes a click.
        QVERIFY(vlWaitUntil([&] {
            const ProgressOverlay *overlay = ProgressOverlay::overlayForView(page->view());
            // Covered means the overlay still blocks clicks; a missing overlay counts as
            // uncovered.
            return page->lastResponse().has_value() && (!overlay || !overlay->isCovering());
        }));
        VLUserInput::click(page->startDateButton());
        QVERIFY(vlWaitUntil([&] { return page->startDatePicker()->isVisible(); }));
        VLUserInput::key(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([&] { return !page->startDatePicker()->isVisible(); }));
        // Both the host and the page stay shown, so Escape reached only the picker.
        QVERIFY(host.isVisible() && page->view()->isVisible());
    }
    void escapeClosesTheUserMenu()
    {
        KREventService::resetDefaultServiceForTesting();
        VLHomeWindowController home;
        // Opens the home window on its My File page with no parent window.
        home.showWindow(nullptr, VLHomeWindowController::MyFile);
        QVERIFY(VLUserInput::showWindow(home.window()));
        VLUserInput::click(home.titlebarAccessoryViewController()->userSettingButton());
        // The function view controller is null-checked before isOpen is read, so the wait does not
        // dereference a null pointer.
        QVERIFY(vlWaitUntil([&] { return home.functionViewController() && home.functionViewController()->isOpen(); }));
        VLUserInput::key(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([&] { return !home.functionViewController()->isOpen(); }));
        QVERIFY(home.window()->isVisible());
        // Hidden before the stack-held controller is destroyed at the end of the function.
        home.window()->hide();
    }

    // The first-use guide is no trap: it opens with the focus on "Got it", Tab stays on it,
    // nothing under it takes a key, and Escape or Return closes it as "Got it" does.
    void guideMaskClosesByKeys_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Escape") << Qt::Key_Escape;
        QTest::newRow("Return") << Qt::Key_Return;
    }
    void guideMaskClosesByKeys()
    {
        QFETCH(Qt::Key, key);
        // The shared mask is reset at the start and at the end of each row, so neither row sees
        // the other's mask.
        VLHomePromptMaskViewController::resetForTesting();
        // Starts with the do-not-show-again setting off, so the check near the end proves Space
        // and the closing key turned it on.
        VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(false);
        QWidget window;
        window.resize(1000, 650);
        auto *layout = new QVBoxLayout(&window);
        auto *under = new QPushButton(u"Next"_s, &window);
        layout->addWidget(under);
        int pressedUnder = 0;
        // Counts presses of the button under the mask; it must stay 0 through Tab, Space and the
        // closing key.
        connect(under, &QPushButton::clicked, this, [&pressedUnder] { ++pressedUnder; });
        QVERIFY(VLUserInput::showWindow(&window));
        VLHomePromptMaskViewController::showPromptInView(&window);
        VLHomePromptMaskViewController *mask = VLHomePromptMaskViewController::sharedMask();
        QVERIFY(mask && mask->isShown());
        QCOMPARE(QApplication::focusWidget(), mask->confirmButton());
        // Three Tabs, each checked, show the focus cycling inside the mask instead of leaving it
        // for the page.
        for (int i = 0; i < 3; ++i) {
            VLUserInput::key(Qt::Key_Tab);
            QVERIFY(mask->view()->isAncestorOf(QApplication::focusWidget()));
        }
        // Space toggles the do-not-show-again mark when it has the focus.
        if (QApplication::focusWidget() != mask->needNotPromptAgainButton())
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), mask->needNotPromptAgainButton());
        VLUserInput::key(Qt::Key_Space);
        QVERIFY(mask->selected());
        QVERIFY(mask->needNotPromptAgainButton()->isChecked());
        QCOMPARE(pressedUnder, 0);

        // The row's key, Escape or Return, closes the mask; the mark set by Space must still be
        // saved.
        VLUserInput::key(key);
        QVERIFY(!mask->isShown());
        QCOMPARE(pressedUnder, 0);
        QVERIFY(VLMainDataModel::shareModel()->userSetting()->needNotAppGuidePage());
        // What was under it has the focus again.
        QCOMPARE(QApplication::focusWidget(), under);
        VLHomePromptMaskViewController::resetForTesting();
    }

    // The file-check question opens on its OK: Return continues, Tab to Cancel and Return
    // cancels.
    void returnAnswersTheFileCheckDialog_data()
    {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<bool>("continues");
        QTest::newRow("Return") << QList<Qt::Key>{Qt::Key_Return} << true;
        QTest::newRow("Tab, Return") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << false;
    }
    void returnAnswersTheFileCheckDialog()
    {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(bool, continues);
        // A real widget host, since the scripted one would answer without showing a dialog that
        // takes keys.
        VLWidgetModalHost realHost;
        VLModalHost::setCurrent(&realHost);
        VLDifferentLanguageWindowController dialog({u"report.docx"_s},
                                                   VLDifferentLanguageWindowController::LanguageMismatch);
        QString focusedAtOpen;
        // Queued with a zero delay, the lambda runs once runModal's event loop is spinning: it
        // waits for the modal dialog and its focus, records the focused button's text, then sends
        // the row's keys.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(vlWaitUntil([] { return QApplication::activeModalWidget() && QApplication::focusWidget(); }));
            if (auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget()))
                focusedAtOpen = button->text();
            for (const Qt::Key key : keys)
                VLUserInput::key(key);
        });
        const bool answer = dialog.runModal();
        // Restored before the comparisons, so a failing QCOMPARE cannot leave the real host
        // current for later tests.
        VLModalHost::setCurrent(m_modal.get());
        // The button focused at open must be the one labelled AlertSureButton, the OK that Return
        // presses.
        QCOMPARE(focusedAtOpen, dialog.localizedStringForKey(u"AlertSureButton"_s));
        QCOMPARE(answer, continues);
    }

    // The maintenance prompt's Escape is its OK: the prompt closes and says so.
    void escapeAnswersTheMaintenancePrompt()
    {
        VLSystemPromptWindowController prompt;
        QSignalSpy closed(&prompt, &VLSystemPromptWindowController::promptClosed);
        prompt.showWindow();
        QVERIFY(VLUserInput::showWindow(prompt.window()));
        VLUserInput::key(Qt::Key_Escape);
        // Exactly one promptClosed signal: Escape answers the prompt once.
        QVERIFY(vlWaitUntil([&] { return closed.count() == 1; }));
        QVERIFY(!prompt.window()->isVisible());
    }
    // It opens with the focus on OK, so Return answers as OK does; Tab reaches "Details".
    void returnAnswersTheMaintenancePrompt()
    {
        VLSystemPromptWindowController prompt;
        QSignalSpy closed(&prompt, &VLSystemPromptWindowController::promptClosed);
        prompt.showWindow();
        QVERIFY(VLUserInput::showWindow(prompt.window()));
        // The focus right after opening must be a push button, and its text must be the localized
        // Confirm.
        auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->text(), prompt.localizedStringForKey(u"Confirm"_s));
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return closed.count() == 1; }));
    }
};

// QTEST_MAIN builds the application and runs each private slot, with its data rows, between init
// and cleanup.
QTEST_MAIN(tst_escape)
#include "tst_escape.moc"
