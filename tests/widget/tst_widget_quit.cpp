// Quitting from the widget's menu while a target is being typed in the home window: the
// target is saved first, and the application ends once that save has been answered; one that
// failed or gave up is asked about, and "Send" sends it again and waits for the answer.

#include "VLSentenceTablePage.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLWidgetModalHost.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "translation/service/VLTranslationService.h"
#include "translation/widget/VLMainWindowController.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString fragment = u"api/FileFragment"_s;
const QString transUpdate = u"TransUpdate"_s;

// Alerts and dialogs are answered at once, as in every test; ending the application is the
// real host's.
class QuitHost final : public VLModalHost
{
public:
    QuitHost() { VLModalHost::setCurrent(this); }
    ~QuitHost() override { VLModalHost::setCurrent(nullptr); }
    QuitHost(const QuitHost &) = delete;
    QuitHost &operator=(const QuitHost &) = delete;

    VLAlertAnswer runAlert(const VLAlertRequest &request) override
    {
        alerts.append(request.scriptKey());
        VLAlertAnswer answer;
        QList<qint64> &queued = answers[request.scriptKey()];
        answer.response = queued.isEmpty() ? VLModalResponse::FirstButton
            : queued.size() > 1            ? queued.takeFirst()
                                           : queued.first();
        for (const VLAlertCheckBox &box : request.checkBoxes)
            answer.checkStates.append(box.checked);
        return answer;
    }
    int runDialog(QDialog *, const QString &) override { return QDialog::Rejected; }
    void terminateApplication() override { m_real.terminateApplication(); }

    QStringList alerts;
    // Answers by message key, in turn (the last one stays); any other alert gets its first button.
    QHash<QString, QList<qint64>> answers;

private:
    VLWidgetModalHost m_real;
};

} // namespace

class tst_widget_quit : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<QuitHost> m_modal;
    std::unique_ptr<VLHomeWindowController> m_home;
    std::unique_ptr<VLMainWindowController> m_widget;
    QPointer<VLSentenceTablePage> m_page;

    VLSimulator &sim() { return m_sim->sim(); }
    QString storedTarget() { return sim().store().memories.taskSentences[u"t1"_s].sentences[1].Tgt; }

    // The home window shows task t1; the user clicks into the second target and types.
    void typeIntoATarget()
    {
        vlSeedSentenceTask(sim(), 3);
        vlTypeIntoASecondTarget(m_home, m_page);
    }

    // The widget comes to the front (the edit stays open in the window behind it) and its
    // menu opens on a secondary click on the disc.
    QMenu *openWidgetMenu()
    {
        m_widget = std::make_unique<VLMainWindowController>();
        QWidget *canvas = m_widget->window();
        canvas->move(60, 60);
        if (!VLUserInput::showWindow(canvas))
            return nullptr;
        const QPoint disc = canvas->rect().center();
        VLUserInput::move(canvas, disc);
        VLUserInput::press(canvas, disc, Qt::RightButton);
        VLUserInput::release(canvas, disc, Qt::RightButton);
        QMenu *menu = m_widget->rightButtonMenu();
        if (!vlWaitUntil([&] { return menu->isVisible(); }) || !QTest::qWaitForWindowExposed(menu))
            return nullptr;
        return menu;
    }

private Q_SLOTS:
    // As the application runs: it ends when it is told to, never with its last window.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        VLTranslationService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<QuitHost>();
        VLWidgetFixture::signIn(*m_sim);
        // How long a quit waits for a save at most (the fixture restores it).
        VLConfiguration::current().startupTimeoutInterval = vlScaledSeconds(1.0);
    }
    void cleanup()
    {
        m_widget.reset();
        m_home.reset();
        VLMyFilePageSlot::registerFactory({});
        vlWaitUntil([] { return false; }, 30);
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    void quitFromTheMenuSavesFirst_data()
    {
        QTest::addColumn<QString>("save");
        // The answers to the question about unsent text, in turn.
        QTest::addColumn<QList<qint64>>("answers");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("alerts");
        const qint64 leave = VLModalResponse::SecondButton;
        const qint64 send = VLModalResponse::ThirdButton;
        const QString unsent = u"UnsentTextAlert"_s;
        QTest::newRow("answered") << u"answered"_s << QList<qint64>{} << 1 << u"target 1 typed"_s << QStringList{};
        // The refused text is still the user's: the quit asks, and they leave without it.
        QTest::newRow("failed, left") << u"failed"_s << QList<qint64>{leave} << 1 << u"target 1"_s
                                      << QStringList{u"-1"_s, unsent};
        // The server takes the text but never answers: the save gives up, and the quit asks.
        QTest::newRow("hangs, left") << u"hangs"_s << QList<qint64>{leave} << 1 << u"target 1 typed"_s
                                     << QStringList{u"-1001"_s, unsent};
        // "Send" sends, and the application ends once the server has answered.
        QTest::newRow("failed, sent") << u"failed"_s << QList<qint64>{send} << 2 << u"target 1 typed"_s
                                      << QStringList{u"-1"_s, unsent};
        // A send that fails again asks again.
        QTest::newRow("failed twice, sent, left") << u"failed twice"_s << QList<qint64>{send, leave} << 2
                                                  << u"target 1"_s << QStringList{u"-1"_s, unsent, u"-1"_s, unsent};
    }
    void quitFromTheMenuSavesFirst()
    {
        QFETCH(QString, save);
        QFETCH(QList<qint64>, answers);
        QFETCH(int, saves);
        QFETCH(QString, stored);
        QFETCH(QStringList, alerts);
        typeIntoATarget();
        if (QTest::currentTestFailed())
            return;
        QMenu *menu = openWidgetMenu();
        QVERIFY(menu);
        QVERIFY2(VLOpenWork::shared()->hasOpenEdit(), "the edit ended when the widget came to the front");
        QCOMPARE(sim().count(fragment, transUpdate), 0);
        if (save == u"failed"_s)
            sim().injectFault(fragment, transUpdate, VLSimFault::Http500);
        else if (save == u"failed twice"_s)
            sim().injectFault(fragment, transUpdate, VLSimFault::Http500, 2);
        else if (save == u"hangs"_s)
            sim().hold(fragment, transUpdate);
        if (!answers.isEmpty())
            m_modal->answers.insert(u"UnsentTextAlert"_s, answers);

        int savesAtQuit = -1;
        QString storedAtQuit;
        const QMetaObject::Connection atQuit = connect(qApp, &QCoreApplication::aboutToQuit, this, [&] {
            savesAtQuit = sim().count(fragment, transUpdate);
            storedAtQuit = storedTarget();
        });
        // The send after "Send" is waited for under the overlay.
        bool coveredWhileSending = false;
        const QMetaObject::Connection sending =
            connect(&sim(), &VLSimulator::requestReceived, this, [&](const QString &, const QString &action) {
                if (action == transUpdate && sim().count(fragment, transUpdate) == 2)
                    coveredWhileSending = ProgressOverlay::overlayForView(m_home->contentView())
                        && ProgressOverlay::overlayForView(m_home->contentView())->isCovering();
            });
        const QRect quitItem = menu->actionGeometry(m_widget->menuItems().exitItem);
        QTimer::singleShot(0, menu, [menu, quitItem] { VLUserInput::click(menu, quitItem.center()); });
        // Far beyond the client's own wait: a quit that never comes ends the loop with 1.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        failsafe.start(vlScaledTimeout(15000));
        const int status = QCoreApplication::exec();
        disconnect(atQuit);
        disconnect(sending);
        QCOMPARE(status, 0);
        QCOMPARE(savesAtQuit, saves);
        QCOMPARE(storedAtQuit, stored);
        QVERIFY(!m_widget->window()->isVisible());
        QCOMPARE(m_modal->alerts, alerts);
        if (saves > 1)
            QVERIFY(coveredWhileSending);
        if (save == u"hangs"_s)
            sim().release(fragment, transUpdate);
    }
};

QTEST_MAIN(tst_widget_quit)
#include "tst_widget_quit.moc"
