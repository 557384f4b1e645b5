/*
 * Runs the download windows for a task file or a whole project archive against a simulated server,
 * and checks what each run asks the server, which alerts it shows, what it writes to disk and when
 * its window goes away. The fixture signs in once and adds a project "Quarter" with two task
 * files. Before each test, init builds a fresh scripted modal host, file panels, recording desktop
 * and temporary folder, and clears the simulator's journal, scripts and faults. Each test picks a
 * folder through Browse, presses a button and waits for the run to end. Afterwards, cleanup closes
 * leftover windows and flushes deferred deletes, so the next test starts with no windows open.
 */
#include "VLHistoryTestState.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "VLSimReply.h"
#include "api/http/KRSession.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlertDialog.h"
#include "home/VLDownloadFileWindowController.h"
#include "home/VLDownloadProjectWindowController.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Controller and action names that key every sim().script, count, last, hold and injectFault call
// below; they have to match the pair the window's client sends, or a scripted reply is never used
// and the counts stay at zero.
const QString flowController = u"api/Flow"_s;
const QString progressController = u"api/Progress"_s;
const QString projectController = u"api/Project"_s;
const QString readProgress = u"ReadProgressByFlowId"_s;
const QString getParameters = u"GetFlowParameterByFlowName"_s;
const QString createFlow = u"CreateFlowComprehensive"_s;
const QString getRestoreFile = u"GetRestoreFileByTaskId"_s;
const QString readerZip = u"ReaderZipByProjectId"_s;

// Text for a key from the app-wide localization service; the tests compare it with alert buttons
// and messages.
QString globalText(const QString &key)
{
    return VLLocalizationService::globalLocalizationService()->localizedStringForKey(key);
}

// Text for a key from the download window's own resource, used for its title and for the run-end
// and failure messages.
QString windowText(const QString &key)
{
    return VLLocalizationService::serviceForResourceName(u"VLDownloadTaskWindowController_Localization"_s)
        ->localizedStringForKey(key);
}

// A success reply shaped like a restore-file fetch: the server's file name, plus the content as
// base64 in Result, so "restored" (8 bytes) travels as 12 characters.
VLSimReply restoredFileReply(const QString &name, const QByteArray &content)
{
    return VLSimReply::ok({{u"Name"_s, name}, {u"Result"_s, QString::fromLatin1(content.toBase64())}});
}

// A progress read's reply. Status defaults to 0; the runs test sends Status 3 with Rate 40, and
// that run ends with the alert key "3" instead of a fetch.
VLSimReply progressReply(qint32 rate, qint32 status = 0)
{
    return VLSimReply::ok({{u"Rate"_s, rate}, {u"Status"_s, status}, {u"Id"_s, u"flow"_s}});
}

// Every file below a folder, as paths relative to it.
QStringList filesBelow(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover dot file or temporary file also
    // fails an exact comparison.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted, so the result does not depend on iteration order and can be compared with a literal
    // list such as {"Quarter.zip", "report.docx"}.
    files.sort();
    return files;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable or absent file yields the marker "<missing>", not an empty array, so it cannot
    // pass as an empty download.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool covered(VLDownloadTaskWindowController *controller)
{
    // A null controller (a window already deleted) counts as not covered, and so does a window
    // that has no overlay.
    ProgressOverlay *overlay = controller ? ProgressOverlay::overlayForView(controller->window()) : nullptr;
    return overlay && overlay->isCovering();
}

} // namespace

// Each test is one user session with one or more download windows. The fixture and project persist
// across tests; the scripted UI helpers and the folder are renewed per test by init.
class TestDownloadWindows : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole test case: it keeps the signed-in session and the simulated store that
    // m_project was added to.
    std::unique_ptr<VLSimFixture> m_fixture;
    // Records every alert shown and answers alerts from scripted responses; it is replaced in init
    // so that alertKeys only sees the current test.
    std::unique_ptr<VLScriptedModalHost> m_modal;
    // Stands in for the folder picker: each Browse click consumes one queued answer, and with none
    // queued the pick counts as cancelled.
    std::unique_ptr<VLScriptedFilePanels> m_panels;
    // Records the files a run hands to the desktop to open, instead of opening them.
    std::unique_ptr<VLRecordingDesktop> m_desktop;
    // A fresh empty destination per test; the tests compare filesBelow of it exactly, so anything
    // a run writes, including temporaries, shows up.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Ids and task files of the "Quarter" project: task 0 is report.final.docx and task 1 is
    // notes.txt.
    VLSimProjectFixture m_project;

    VLSimulator &sim() { return m_fixture->sim(); }

    // The script key of each alert in the order shown; the run tests compare this whole list to
    // catch extra or missing alerts.
    QStringList alertKeys() const
    {
        QStringList keys;
        for (const auto &run : m_modal->alerts())
            keys.append(run.request.scriptKey());
        return keys;
    }

    // The window's chosen folder, through Browse as a user would.
    void browseTo(VLDownloadTaskWindowController *controller, const QString &folder)
    {
        // The answer must be queued before the click, because the panel is asked during the click;
        // with no answer queued the Browse is a cancel and the destination stays as it was.
        m_panels->openAnswers.append(QStringList{folder});
        controller->browseButton()->click();
    }

    // Presses Download (or Open) and waits until the run has ended; the path it saved.
    std::optional<QString> press(VLDownloadTaskWindowController *controller, bool open = false)
    {
        // The outer optional tells whether downloadDidEnd fired; the inner one is the saved path,
        // or nullopt for a run that ended with nothing saved.
        std::optional<std::optional<QString>> ended;
        connect(controller, &VLDownloadTaskWindowController::downloadDidEnd, this,
                [&ended](const std::optional<QString> &path) { ended = path; });
        // Watches the controller because a logout can delete it while the wait is running; the
        // lambda then stops on !alive instead of touching a dangling pointer.
        QPointer<VLDownloadTaskWindowController> alive(controller);
        (open ? controller->openButton() : controller->downloadButton())->click();
        // Ends by its signal, or by going away (a logout).
        const bool done = vlWaitUntil([&] { return ended.has_value() || !alive || !alive->isRunning(); }, 10000);
        // A timeout only warns; the caller then fails on its own checks of the returned value.
        if (!done)
            qWarning("the run did not end");
        // The result is nullopt both when the signal never came and when it came without a path;
        // callers that need to tell these apart connect the signal themselves.
        return ended ? *ended : std::nullopt;
    }

    // Finds the latest flow creation, then the ParameterList entry keyed RestoreParams, whose
    // Value is a JSON array written as a string. One element comes back as its object; any other
    // count comes back as {"count": n}, so a mismatch shows how many there were. If there is no
    // creation or no such entry, the result is an empty object.
    QJsonObject lastRestoreParams()
    {
        const auto created = sim().last(flowController, createFlow);
        if (!created)
            return {};
        const QJsonArray list = created->params.value(u"Parameters").toObject().value(u"ParameterList").toArray();
        for (const QJsonValue &entry : list) {
            if (entry.toObject().value(u"Key").toString() == u"RestoreParams") {
                const QJsonArray restore =
                    QJsonDocument::fromJson(entry.toObject().value(u"Value").toString().toUtf8()).array();
                return restore.size() == 1 ? restore.first().toObject() : QJsonObject{{u"count"_s, restore.size()}};
            }
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Builds a signed-in model before the fixture signs in to the simulator; the project added
        // next stays in the store for every test.
        historySignedInModel();
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
        // Two tasks in "Quarter": report.final.docx holds 18 bytes ("Quarterly report." plus a
        // newline), which the runs test checks as the size of the replaced file.
        m_project = addSimProject(*m_fixture, u"Quarter"_s,
                                  {{u"report.final.docx"_s, QByteArray("Quarterly report.\n")},
                                   {u"notes.txt"_s, QByteArray("Notes.\n")}});
    }

    // Resets each test's shared state: new UI helpers and folder, an empty journal with no scripts
    // or faults, the store's progress settings, a scaled 5 s timeout, and compare setting 0 so
    // that no bilingual question is asked unless a test sets one.
    void init()
    {
        m_modal = std::make_unique<VLScriptedModalHost>();
        m_panels = std::make_unique<VLScriptedFilePanels>();
        m_desktop = std::make_unique<VLRecordingDesktop>();
        m_folder = std::make_unique<QTemporaryDir>();
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
        // Store values that the simulator reads when it answers progress reads; one test may
        // change them, so they are restored here.
        m_fixture->store().projects.progressPolls = 3;
        m_fixture->store().projects.progressFailStatus = 0;
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(5.0);
        VLMainDataModel::shareModel()->userSetting()->setCompareSetting(0);
    }

    void cleanup()
    {
        // A window a test left open would be the one the next open of its task brings forward.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // Only visible windows are closed; hidden ones are left to the deferred delete below.
            if (top->isVisible())
                top->close();
        }
        // Lets close events and the work they queue run before the deferred deletes are flushed.
        QCoreApplication::processEvents();
        // Every window is gone once its run ended and it closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reset only after the windows are gone, since a closing window may still show an alert or
        // ask a panel.
        m_modal.reset();
        m_panels.reset();
        m_desktop.reset();
    }

    // With compare setting 0 no question is asked and RestoreMode is 0. With setting 2 the
    // Whetherbilingual alert is asked: only the first button (Yes) gives RestoreMode 2, while No
    // and closing the alert both give 0.
    void opening_data()
    {
        QTest::addColumn<qint64>("compareSetting");
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<qint64>("restoreMode");
        QTest::newRow("compare 0: no question") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("compare 2, Yes") << qint64(2) << VLModalResponse::FirstButton << qint64(2);
        QTest::newRow("compare 2, No") << qint64(2) << VLModalResponse::SecondButton << qint64(0);
        QTest::newRow("compare 2, closed") << qint64(2) << VLModalResponse::Abort << qint64(0);
    }

    void opening()
    {
        QFETCH(qint64, compareSetting);
        QFETCH(qint64, answer);
        QFETCH(qint64, restoreMode);
        VLMainDataModel::shareModel()->userSetting()->setCompareSetting(compareSetting);
        // The answer is queued before showWindow, because the question is asked as the window
        // opens.
        if (compareSetting != 0)
            m_modal->answerAlert(u"Whetherbilingual"_s, answer);
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        if (compareSetting == 0) {
            QVERIFY(m_modal->alerts().isEmpty());
        } else {
            QCOMPARE(alertKeys(), QStringList{u"Whetherbilingual"_s});
            QCOMPARE(m_modal->lastAlert().request.buttons,
                     (QStringList{globalText(u"EmailYes"_s), globalText(u"EmailNo"_s)}));
        }
        QCOMPARE(window->compareMode(), restoreMode);
        QVERIFY(window->window()->isVisible());
        QVERIFY(!window->window()->isModal());
        QCOMPARE(window->window()->windowTitle(), windowText(u"NewDownload"_s));
        // The name field starts with "report", the part of "report.final.docx" before its first
        // dot.
        QCOMPARE(window->nameTextField()->text(), u"report"_s);
        QCOMPARE(window->downloadDestinationTextField()->text(), QDir::homePath());

        // Browse cancelled keeps the folder; a choice replaces it.
        window->browseButton()->click();
        QCOMPARE(m_panels->openRequests.size(), 1);
        QVERIFY(!m_panels->openRequests.constFirst().canChooseFiles);
        QVERIFY(m_panels->openRequests.constFirst().canChooseDirectories);
        QCOMPARE(window->downloadDestinationTextField()->text(), QDir::homePath());
        browseTo(window, m_folder->path());
        QCOMPARE(window->downloadDestinationTextField()->text(), m_folder->path());

        // Drops the record of the opening question, so the run's own alerts are judged alone.
        m_modal->clear();
        const std::optional<QString> path = press(window);
        QVERIFY(path);
        const QJsonObject restore = lastRestoreParams();
        QCOMPARE(restore,
                 (QJsonObject{{u"FileID"_s, m_project.fileIds.at(0)},
                              {u"TaskID"_s, m_project.taskIds.at(0)},
                              {u"SrcLang"_s, u"en"_s},
                              {u"TgtLang"_s, u"zh"_s},
                              {u"RestoreMode"_s, restoreMode}}));
        const auto created = sim().last(flowController, createFlow);
        QCOMPARE(created->params.value(u"BusinessId").toString(), m_project.projectId);
        QCOMPARE(created->params.value(u"Tasks").toArray(), QJsonArray{m_project.taskIds.at(0)});
        // After a successful run the window deletes itself; a QPointer turning null is the sign
        // that it happened.
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    // A window without a task opens with an empty name and disabled buttons. Even a direct call to
    // the Download action starts no run, and the empty journal shows that no request reached the
    // server.
    void windowWithoutTask()
    {
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(std::nullopt);
        window->showWindow();
        QCOMPARE(window->nameTextField()->text(), QString());
        QVERIFY(!window->downloadButton()->isEnabled());
        QVERIFY(!window->openButton()->isEnabled());
        // Calls the slot directly instead of clicking, to get past the disabled button and test
        // the action's own guard.
        window->onDownloadButtonAction();
        QVERIFY(!window->isRunning());
        window->cancelButton()->click();
        QVERIFY(vlWaitUntil([&] { return !window; }));
        QCOMPARE(sim().journal().size(), 0);
    }

    // The setup string picks the scripts in runs(). "alerts" is the expected list of alert keys,
    // "saved" tells whether a path came back, and progressReads is how many progress reads the run
    // sent: 3 for 30/70/100, 0 when a step before polling is refused, and 1 when the first read
    // ends the run.
    void runs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("progressReads");

        const QString done = u"TaskDownloadSusscess"_s;
        QTest::newRow("progress 30, 70, 100") << u"30/70/100"_s << QStringList{done} << true << 3;
        QTest::newRow("Status 3") << u"status 3"_s << QStringList{u"3"_s} << false << 1;
        QTest::newRow("parameters refused") << u"parameters"_s << QStringList{u"5001"_s} << false << 0;
        QTest::newRow("flow refused") << u"flow"_s << QStringList{u"5001"_s} << false << 0;
        QTest::newRow("progress refused") << u"progress"_s << QStringList{u"7100"_s} << false << 1;
        QTest::newRow("fetch refused") << u"fetch"_s << QStringList{u"DownFail"_s} << false << 3;
        QTest::newRow("undecodable fetch") << u"fetch html"_s << QStringList{u"DownFail"_s} << false << 3;
        QTest::newRow("invalid base64") << u"base64"_s << QStringList{u"DownFail"_s} << false << 3;
        QTest::newRow("1202 while polling") << u"1202"_s << QStringList() << false << 1;
        QTest::newRow("1101 while polling") << u"1101"_s << QStringList() << false << 1;
        QTest::newRow("logout while polling") << u"logout"_s << QStringList() << false << 1;
    }

    void runs()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, alerts);
        QFETCH(bool, saved);
        QFETCH(int, progressReads);
        // Three replies queued for the same action, read one per poll: the run reads progress
        // three times and fetches only after the read at 100.
        if (setup == u"30/70/100") {
            sim().script(progressController, readProgress, progressReply(30));
            sim().script(progressController, readProgress, progressReply(70));
            sim().script(progressController, readProgress, progressReply(100));
        } else if (setup == u"status 3") {
            sim().script(progressController, readProgress, progressReply(40, 3));
        } else if (setup == u"parameters") {
            sim().script(flowController, getParameters, VLSimReply::fail(5001, u"no"_s));
        } else if (setup == u"flow") {
            sim().script(flowController, createFlow, VLSimReply::fail(5001, u"no"_s));
        } else if (setup == u"progress") {
            sim().script(progressController, readProgress, VLSimReply::fail(7100, u"no"_s));
        } else if (setup == u"fetch") {
            sim().script(projectController, getRestoreFile, VLSimReply::fail(5001, u"no"_s));
        } else if (setup == u"fetch html") {
            // A fault on the fetch instead of a scripted reply, so that the client gets a body it
            // cannot decode as a reply; the run ends with DownFail.
            sim().injectFault(projectController, getRestoreFile, VLSimFault::BodyHtml);
        } else if (setup == u"base64") {
            // A well-formed reply whose Result is not valid base64; the decode fails and the run
            // ends with DownFail.
            sim().script(projectController, getRestoreFile,
                         VLSimReply::ok({{u"Name"_s, u"x.docx"_s}, {u"Result"_s, u"AAAA!AAA"_s}}));
        } else if (setup == u"1202") {
            sim().injectFault(progressController, readProgress, VLSimFault::ServiceCode1202);
        } else if (setup == u"1101") {
            sim().injectFault(progressController, readProgress, VLSimFault::ServiceCode1101);
        }
        // Stays default-constructed for every row except logout; disconnecting such a connection
        // returns false and does nothing.
        QMetaObject::Connection logout;
        if (setup == u"logout") {
            // The session is ended from a queued call, so it ends after the simulator has finished
            // handling the progress read, not inside its own signal.
            logout = connect(&sim(), &VLSimulator::requestReceived, this, [](const QString &, const QString &action) {
                if (action == readProgress)
                    QMetaObject::invokeMethod(
                        qApp, [] { KRSession::endCurrent(); }, Qt::QueuedConnection);
            });
        }
        // A 0-byte report.docx is already in place. A saving run replaces it with the 18 bytes of
        // report.final.docx, and a failing one leaves it at 0. Either way it stays the only file
        // in the folder, so no second copy or partial file is left.
        const QString earlier = QDir(m_folder->path()).filePath(u"report.docx"_s);
        QVERIFY(QFile(earlier).open(QIODevice::WriteOnly));

        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        browseTo(window, m_folder->path());
        // An alert is the run's answer: the waiting box is gone before it shows.
        int coveredAlerts = 0;
        // Runs while each alert is showing and counts alerts that appear while the window is still
        // covered.
        m_modal->setDuringModal([&] {
            ProgressOverlay *overlay = window ? ProgressOverlay::overlayForView(window->window()) : nullptr;
            if (overlay && overlay->isCovering())
                ++coveredAlerts;
        });
        const std::optional<QString> path = press(window);
        disconnect(logout);
        m_modal->setDuringModal({});
        QVERIFY(vlWaitUntil([&] { return !window; }));
        // A predicate that is never true simply turns the event loop for 30 ms, so late alerts or
        // writes land before the checks.
        vlWaitUntil([] { return false; }, 30);

        QCOMPARE(alertKeys(), alerts);
        QCOMPARE(coveredAlerts, 0);
        if (setup == u"status 3")
            QCOMPARE(m_modal->lastAlert().request.messageText, globalText(u"3"_s));
        if (setup == u"progress")
            QCOMPARE(m_modal->lastAlert().request.messageText, globalText(u"7100"_s));
        if (setup == u"30/70/100")
            QCOMPARE(m_modal->lastAlert().request.messageText,
                     u"《report》 "_s + windowText(u"TaskDownloadSusscess"_s));
        QCOMPARE(sim().count(progressController, readProgress), progressReads);
        QCOMPARE(path.has_value(), saved);
        QCOMPARE(QFileInfo(earlier).size(), saved ? qint64(18) : qint64(0));
        QCOMPARE(filesBelow(m_folder->path()), QStringList{u"report.docx"_s});
        // The 1202, 1101 and logout rows all stop at the first progress read: no fetch is sent,
        // and that read is the last request in the journal.
        if (setup.startsWith(u"1") || setup == u"logout") {
            QCOMPARE(sim().count(projectController, getRestoreFile), 0);
            QCOMPARE(sim().journal().constLast().action, readProgress);
        }
        // The logout row ended the session, so the later tests need a new sign-in.
        if (setup == u"logout")
            m_fixture->signIn();
    }

    // A fetch that answers with an empty name and an empty result saves nothing and shows
    // DownEmpty. The window stays open and uncovered. The second press saves a file, so the empty
    // reply was used only by the first fetch.
    void emptyResultKeepsTheWindowOpen()
    {
        sim().script(projectController, getRestoreFile,
                     VLSimReply::ok({{u"Name"_s, QString()}, {u"Result"_s, QString()}}));
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        browseTo(window, m_folder->path());
        QVERIFY(!press(window));
        vlWaitUntil([] { return false; }, 30);
        QVERIFY(window);
        QVERIFY(window->window()->isVisible());
        QVERIFY(!covered(window));
        // Never in silence.
        QCOMPARE(alertKeys(), QStringList{u"DownEmpty"_s});
        QCOMPARE(m_modal->lastAlert().request.messageText, windowText(u"DownEmpty"_s));
        // Its buttons work again.
        QVERIFY(press(window));
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    // "project" picks the project window over the file window. The empty archive row expects
    // DownEmpty. For the deleted rows the key is not fixed; they only require one alert whose text
    // is not blank and does not start with '['. In every row, nothing may be written.
    void nothingToFetchIsSaid_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("alert");
        QTest::newRow("empty archive") << true << u"empty"_s << u"DownEmpty"_s;
        QTest::newRow("task deleted") << false << u"deleted"_s << QString();
        QTest::newRow("project deleted") << true << u"deleted"_s << QString();
    }
    void nothingToFetchIsSaid()
    {
        QFETCH(bool, project);
        QFETCH(QString, setup);
        QFETCH(QString, alert);
        if (setup == u"empty")
            sim().script(projectController, readerZip,
                         VLSimReply::ok({{u"Name"_s, u"Quarter.zip"_s}, {u"Result"_s, QString()}}));
        // A separate project is added on each run, so that removing it for the deleted rows leaves
        // "Quarter" untouched.
        const VLSimProjectFixture gone =
            addSimProject(*m_fixture, u"Gone"_s, {{u"gone.docx"_s, QByteArray("Gone.\n")}});
        const TaskFile task = setup == u"deleted" ? gone.taskFiles.at(0) : m_project.taskFiles.at(0);
        if (setup == u"deleted") {
            // Deleted on the server (from another client) after the list was read.
            VLSimProjectData &data = m_fixture->store().projects;
            // Removes the project's tasks and the project itself from the store after its task
            // file was taken, so the window is opened for something the server no longer has.
            std::erase_if(data.tasks, [&](const VLSimTask &t) { return gone.taskIds.contains(t.Id); });
            std::erase_if(data.projects, [&](const VLSimProject &p) { return p.Id == gone.projectId; });
        }
        QPointer<VLDownloadTaskWindowController> window;
        if (project)
            window = VLDownloadProjectWindowController::initWithTaskFile(task, u"Quarter"_s);
        else
            window = VLDownloadFileWindowController::initWithTaskFile(task);
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        VLUserInput::click(window->downloadButton());
        QVERIFY(vlWaitUntil([&] { return !window || !window->isRunning(); }));
        QCOMPARE(m_modal->alerts().size(), 1);
        const VLAlertRequest &shown = m_modal->lastAlert().request;
        if (!alert.isEmpty())
            QCOMPARE(shown.scriptKey(), alert);
        QVERIFY2(!shown.messageText.trimmed().isEmpty() && !shown.messageText.startsWith(u'['),
                 qPrintable(shown.messageText));
        // An exact empty list, so not even a partial or temporary file may be left behind.
        QCOMPARE(filesBelow(m_folder->path()), QStringList());
    }

    // The saved name keeps the window's stem "report" and takes from the server's name only its
    // type after the last dot. Folder parts are dropped, and a NUL becomes '_'. A 300-character
    // type is cut to 248, so "report." (7) plus 248 comes to 255 bytes, the limit checked in
    // names().
    void names_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QString>("saved");
        QTest::newRow("server's type") << u"x.pdf"_s << u"report.pdf"_s;
        QTest::newRow("dot file") << u".bashrc"_s << u"report.bashrc"_s;
        QTest::newRow("folders in the name") << u"a/../../x.pdf"_s << u"report.pdf"_s;
        // The _s literal keeps the embedded NUL, since the literal carries its length.
        QTest::newRow("NUL") << u"x.p\0df"_s << u"report.p_df"_s;
        QTest::newRow("type of 300 bytes") << u"x."_s + QString(300, u'e') << u"report."_s + QString(248, u'e');
        QTest::newRow("no type") << u"x"_s << u"report"_s;
    }

    void names()
    {
        QFETCH(QString, serverName);
        QFETCH(QString, saved);
        const QString destination = QDir(m_folder->path()).filePath(u"in/here"_s);
        QVERIFY(QDir().mkpath(destination));
        // Uses the server name from this row and the 8-byte content "restored".
        sim().script(projectController, getRestoreFile, restoredFileReply(serverName, "restored"));
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        browseTo(window, destination);
        const std::optional<QString> path = press(window);
        QVERIFY(path);
        // Only the first 40 characters are compared; for the long type row, the exact length is
        // bounded by the 255-byte check below instead.
        QCOMPARE(QFileInfo(*path).fileName().left(40), saved.left(40));
        QVERIFY(QFileInfo(*path).fileName().toUtf8().size() <= 255);
        // Compared with the chosen folder's canonical path, so a symlink in the temporary folder's
        // path does not break the match, while a name with "../" that escaped the folder would.
        QCOMPARE(QFileInfo(*path).absolutePath(), QFileInfo(destination).canonicalFilePath());
        // The file lands in in/here and nowhere else under the temporary folder.
        QCOMPARE(filesBelow(m_folder->path()), QStringList{u"in/here/"_s + QFileInfo(*path).fileName()});
        QCOMPARE(contentOf(*path), QByteArray("restored"));
    }

    // When the stem comes out empty, the file is named untitled. A project named ".." gives
    // untitled.zip. A task named "../../up.txt" gives untitled.txt. A name field the user emptied
    // also gives untitled.txt, even though the task has a name.
    void anEmptyStemIsUntitled_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("taskName");
        QTest::addColumn<bool>("emptiesNameField");
        QTest::addColumn<QString>("saved");
        QTest::newRow("project named ..") << u".."_s << u"a.docx"_s << false << u"untitled.zip"_s;
        QTest::newRow("task named ../../up.txt") << QString() << u"../../up.txt"_s << false << u"untitled.txt"_s;
        QTest::newRow("name field emptied") << QString() << u"report.final.txt"_s << true << u"untitled.txt"_s;
    }
    void anEmptyStemIsUntitled()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, taskName);
        QFETCH(bool, emptiesNameField);
        QFETCH(QString, saved);
        const VLSimProjectFixture made = addSimProject(*m_fixture, u"Names"_s, {{taskName, QByteArray("Text.\n")}});
        sim().script(projectController, getRestoreFile, restoredFileReply(u"x.txt"_s, "restored"));
        // An earlier download of the same name is replaced, as any other.
        const QString earlier = QDir(m_folder->path()).filePath(saved);
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        QPointer<VLDownloadTaskWindowController> window;
        if (projectName.isEmpty())
            window = VLDownloadFileWindowController::initWithTaskFile(made.taskFiles.at(0));
        else
            window = VLDownloadProjectWindowController::initWithTaskFile(made.taskFiles.at(0), projectName);
        window->showWindow();
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        if (emptiesNameField) {
            // Select-all and Backspace, typed as a user would, empty the field instead of setting
            // its text directly.
            VLUserInput::click(window->nameTextField());
            VLUserInput::key(Qt::Key_A, Qt::ControlModifier);
            VLUserInput::key(Qt::Key_Backspace);
            QCOMPARE(window->nameTextField()->text(), QString());
        }
        VLUserInput::click(window->downloadButton());
        QVERIFY(vlWaitUntil([&] { return !window; }));
        QCOMPARE(filesBelow(m_folder->path()), QStringList{saved});
        QVERIFY(contentOf(earlier) != QByteArray("earlier"));
        QCOMPARE(alertKeys(), QStringList{u"TaskDownloadSusscess"_s});
        // The note names the untitled stem as well, not the task or project name.
        QCOMPARE(m_modal->lastAlert().request.messageText, u"《untitled》 "_s + windowText(u"TaskDownloadSusscess"_s));
    }

    void aLongNameFitsTheNote()
    {
        // The stem is 40 characters repeated four times plus "final": 165 characters, too long to
        // show whole in a note.
        const QString stem = u"Quarterly_review_of_the_European_market_"_s.repeated(4) + u"final"_s;
        const VLSimProjectFixture made =
            addSimProject(*m_fixture, u"Long"_s, {{stem + u".docx"_s, QByteArray("Text.\n")}});
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(made.taskFiles.at(0));
        window->showWindow();
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        VLUserInput::click(window->downloadButton());
        QVERIFY(vlWaitUntil([&] { return !window; }));
        QCOMPARE(alertKeys(), QStringList{u"TaskDownloadSusscess"_s});
        const VLAlertRequest note = m_modal->lastAlert().request;
        // Cut in the middle: both ends of the name stay.
        QVERIFY2(note.messageText.startsWith(u"《Quarterly_review"_s) && note.messageText.contains(u"…"_s)
                     && note.messageText.contains(u"market_final》"_s),
                 qPrintable(note.messageText));
        // Builds the dialog from the recorded request without showing it, only to measure its size
        // hint against the screen.
        VLAlertDialog shown(note, nullptr);
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        QVERIFY2(shown.sizeHint().width() < screenWidth, qPrintable(QString::number(shown.sizeHint().width())));
        // The whole name in a plain tooltip that breaks to any width.
        QTextDocument tip;
        // The message label carries the full name in an HTML tooltip; laid out at half the screen
        // width, its ideal width must fit.
        tip.setHtml(shown.findChild<QLabel *>(u"messageText"_s)->toolTip());
        tip.setTextWidth(screenWidth / 2);
        QVERIFY(tip.idealWidth() <= screenWidth / 2);
        // The tooltip's zero-width spaces (U+200B) are removed before comparing, so the text must
        // be exactly the stem plus those break points.
        QCOMPARE(tip.toPlainText().remove(QChar(0x200B)), stem);
    }

    // The project window offers "Quarter.zip" and ignores the edited name field. The archive is
    // fetched by project id, even though the window was opened from task 1, and the saved file
    // starts with "PK", the zip signature.
    void projectArchiveIgnoresTheNameField()
    {
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadProjectWindowController::initWithTaskFile(m_project.taskFiles.at(1), u"Quarter"_s);
        window->showWindow();
        QCOMPARE(window->nameTextField()->text(), u"Quarter.zip"_s);
        window->nameTextField()->setText(u"Other"_s);
        browseTo(window, m_folder->path());
        const std::optional<QString> path = press(window);
        QVERIFY(path);
        QCOMPARE(*path, QDir(m_folder->path()).filePath(u"Quarter.zip"_s));
        QCOMPARE(contentOf(*path).left(2), QByteArray("PK"));
        QCOMPARE(sim().last(projectController, readerZip)->params.value(u"Id").toString(), m_project.projectId);
        QCOMPARE(m_modal->lastAlert().request.messageText, u"《Quarter》 "_s + windowText(u"TaskDownloadSusscess"_s));
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    // A 256 KiB payload is fetched while the process may not write files larger than 64 KiB, so
    // the save fails partway. The earlier report.pdf must keep "earlier", and no partial file may
    // remain beside it.
    void failedWriteKeepsTheEarlierFile()
    {
        const QString earlier = QDir(m_folder->path()).filePath(u"report.pdf"_s);
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        sim().script(projectController, getRestoreFile, restoredFileReply(u"x.pdf"_s, QByteArray(256 * 1024, 'n')));
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        browseTo(window, m_folder->path());
        // A folder that takes no more than 64 KiB per file: a write that fails even for root.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
        // test process; the old handler is put back right after the run.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // The limit is raised back right after press returns, so cleanup and the later checks can
        // write again.
        setrlimit(RLIMIT_FSIZE, &small);
        const std::optional<QString> path = press(window);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!path);
        QCOMPARE(alertKeys(), QStringList{u"DownFail"_s});
        QCOMPARE(m_modal->lastAlert().request.messageText, windowText(u"DownFail"_s));
        QCOMPARE(contentOf(earlier), QByteArray("earlier"));
        QCOMPARE(filesBelow(m_folder->path()), QStringList{u"report.pdf"_s});
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    // The type is matched without case, so .ZIP and .Pdf open. A .desktop or .sh file is still
    // saved but is not handed to the desktop, and the success alert is shown instead.
    void openHandsOnlyDocumentsToTheDesktop_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<bool>("opens");
        QTest::newRow(".docx") << u"x.docx"_s << true;
        QTest::newRow(".ZIP") << u"x.ZIP"_s << true;
        QTest::newRow(".Pdf") << u"x.Pdf"_s << true;
        QTest::newRow(".desktop") << u"x.desktop"_s << false;
        QTest::newRow(".sh") << u"x.sh"_s << false;
    }

    void openHandsOnlyDocumentsToTheDesktop()
    {
        QFETCH(QString, serverName);
        QFETCH(bool, opens);
        sim().script(projectController, getRestoreFile, restoredFileReply(serverName, "restored"));
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        browseTo(window, m_folder->path());
        const std::optional<QString> path = press(window, true);
        QVERIFY(path);
        QVERIFY(QFileInfo::exists(*path));
        QCOMPARE(m_desktop->files, opens ? QStringList{*path} : QStringList());
        QCOMPARE(alertKeys(), opens ? QStringList() : QStringList{u"TaskDownloadSusscess"_s});
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    void closingTheWindowEndsItsRun_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"cancel"_s;
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("title bar") << u"close"_s;
    }
    void closingTheWindowEndsItsRun()
    {
        QFETCH(QString, how);
        // The fetch request is kept unanswered until release, so the window is closed while its
        // run waits on it.
        sim().hold(projectController, getRestoreFile);
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        std::optional<QString> ended;
        connect(window, &VLDownloadTaskWindowController::downloadDidEnd, this,
                [&ended](const std::optional<QString> &path) { ended = path.value_or(u"none"_s); });
        VLUserInput::click(window->downloadButton());
        // Waits until the fetch is being held, so the close happens at the run's last step.
        QVERIFY(vlWaitUntil([&] { return sim().heldCount(projectController, getRestoreFile) == 1; }));
        QVERIFY(covered(window));
        // "Please wait…" holds the rest of the window: Download does nothing more.
        VLUserInput::click(window->downloadButton());
        QVERIFY(window->window()->isVisible());
        if (how == u"cancel")
            VLUserInput::click(window->cancelButton());
        else if (how == u"escape")
            VLUserInput::key(Qt::Key_Escape);
        else
            window->window()->windowHandle()->close();
        QVERIFY(vlWaitUntil([&] { return !window; }));
        // The fetch's answer comes after the window went: nothing is written.
        sim().release(projectController, getRestoreFile);
        vlWaitUntil([] { return false; }, 100);
        QCOMPARE(filesBelow(m_folder->path()), QStringList());
        // Either no signal came, or it came without a path.
        QVERIFY(!ended || *ended == u"none"_s);
        // A single fetch: the second Download click while the window was covered sent nothing.
        QCOMPARE(sim().count(projectController, getRestoreFile), 1);
        QVERIFY(m_modal->alerts().isEmpty());
    }

    // Each row silences one step before the fetch: getting the parameters, creating the flow, or
    // the first progress read.
    void aSilentFlowStepIsGivenUpOn_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("action");
        QTest::newRow("parameters") << flowController << getParameters;
        QTest::newRow("creation") << flowController << createFlow;
        QTest::newRow("first progress read") << progressController << readProgress;
    }
    void aSilentFlowStepIsGivenUpOn()
    {
        QFETCH(QString, controller);
        QFETCH(QString, action);
        // Keeps the previous value; the scope guard puts it back even when a QVERIFY returns
        // early. The interval is in seconds, so the scaled 300 ms becomes 0.3 (scaled).
        const double shortTimeout = VLConfiguration::current().startupTimeoutInterval;
        VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;
        const auto restore =
            qScopeGuard([shortTimeout] { VLConfiguration::current().startupTimeoutInterval = shortTimeout; });
        sim().injectFault(controller, action, VLSimFault::NoAnswer);
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        VLUserInput::click(window->downloadButton());
        QVERIFY(covered(window));
        // Given up on well before the client's long time-out of 5 s.
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }, 3000));
        QCOMPARE(m_modal->alerts().size(), 1);
        // The message must contain the global text for "-1001".
        QVERIFY2(m_modal->lastAlert().request.messageText.contains(globalText(u"-1001"_s)),
                 qPrintable(m_modal->lastAlert().request.messageText));
        // The window is the user's again, with what they chose, for another try.
        QVERIFY(vlWaitUntil([&] { return window && !window->isRunning() && !covered(window); }));
        QVERIFY(window->window()->isVisible());
        QCOMPARE(window->downloadDestinationTextField()->text(), m_folder->path());
        // The silent run never reached the fetch.
        QCOMPARE(sim().count(projectController, getRestoreFile), 0);
        // Clears the first run's alert, so that the retry's success alert is the only one.
        m_modal->clear();
        VLUserInput::click(window->downloadButton());
        QVERIFY(vlWaitUntil([&] { return !window; }));
        QCOMPARE(alertKeys(), QStringList{u"TaskDownloadSusscess"_s});
        QCOMPARE(filesBelow(m_folder->path()), QStringList{u"report.docx"_s});
    }

    // The archive read is delayed by 300 ms, so the project run, started first, ends after the
    // file run. When the file window's run ends, the project window must still be covered, so each
    // window has its own overlay, ended by its own run.
    void twoWindowsEachCoveredUntilTheirOwnEnd()
    {
        sim().setDelay(projectController, readerZip, 300);
        QPointer<VLDownloadTaskWindowController> file =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        QPointer<VLDownloadTaskWindowController> project =
            VLDownloadProjectWindowController::initWithTaskFile(m_project.taskFiles.at(1), u"Quarter"_s);
        // Raw pointers taken from the QPointers; both windows are still alive here, so the loop
        // can use them directly.
        for (VLDownloadTaskWindowController *window : {file.data(), project.data()}) {
            window->showWindow();
            browseTo(window, m_folder->path());
        }
        bool projectCoveredAtFileEnd = false;
        connect(file, &VLDownloadTaskWindowController::downloadDidEnd, this,
                [&] { projectCoveredAtFileEnd = covered(project); });
        project->downloadButton()->click();
        file->downloadButton()->click();
        QVERIFY(covered(file) && covered(project));
        QVERIFY(vlWaitUntil([&] { return !file; }));
        QVERIFY(projectCoveredAtFileEnd);
        QVERIFY(project && covered(project));
        QVERIFY(vlWaitUntil([&] { return !project; }));
        // Removes the delay, so later tests are not slowed down.
        sim().setDelay(projectController, readerZip, 0);
        QCOMPARE(filesBelow(m_folder->path()), (QStringList{u"Quarter.zip"_s, u"report.docx"_s}));
    }

    // Return or keypad Enter in a field presses Download, the window's default button, as in a
    // dialog: the focus starts in the name field.
    void returnInAFieldDownloads_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inDestination");
        QTest::newRow("Return in Name") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter in Name") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Return in the folder") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    }
    void returnInAFieldDownloads()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inDestination);
        QPointer<VLDownloadTaskWindowController> window =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        window->showWindow();
        QVERIFY(VLUserInput::showWindow(window->window()));
        browseTo(window, m_folder->path());
        // Download is the default button, which is what makes Return act as a click.
        QVERIFY(window->downloadButton()->isDefault());
        QCOMPARE(QApplication::focusWidget(), window->nameTextField());
        if (inDestination) {
            // Tab moves the focus from the name field to the folder field.
            VLUserInput::key(Qt::Key_Tab);
            QVERIFY(vlWaitUntil([&] { return QApplication::focusWidget() == window->downloadDestinationTextField(); }));
        }
        std::optional<std::optional<QString>> ended;
        connect(window, &VLDownloadTaskWindowController::downloadDidEnd, this,
                [&ended](const std::optional<QString> &path) { ended = path; });
        // The key and modifiers are stored as ints in the data columns and cast back here.
        VLUserInput::key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The run starts as soon as the key is pressed.
        QVERIFY(window->isRunning());
        QVERIFY(vlWaitUntil([&] { return ended.has_value(); }, 10000));
        QVERIFY(*ended);
        QCOMPARE(filesBelow(m_folder->path()), QStringList{u"report.docx"_s});
        QVERIFY(vlWaitUntil([&] { return !window; }));
    }

    // A second open for the task of a window still open brings that window forward and opens
    // none over it; another task, or the project, has a window of its own.
    void aSecondOpenBringsTheFirstForward()
    {
        // A window for task 0, then one for task 1 that becomes active, then a project window
        // opened from task 0 that is still separate from the first.
        QPointer<VLDownloadTaskWindowController> first =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        first->showWindow();
        QVERIFY(VLUserInput::showWindow(first->window()));
        QPointer<VLDownloadTaskWindowController> other =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(1));
        other->showWindow();
        QVERIFY(vlWaitUntil([&] { return QApplication::activeWindow() == other->window(); }));
        QPointer<VLDownloadTaskWindowController> project =
            VLDownloadProjectWindowController::initWithTaskFile(m_project.taskFiles.at(0), u"Quarter"_s);
        project->showWindow();
        QVERIFY(project && project->window()->isVisible());

        QPointer<VLDownloadTaskWindowController> second =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        // A second window for task 0 deletes itself and makes the first window active again.
        second->showWindow();
        QVERIFY(vlWaitUntil([&] { return !second; }));
        QVERIFY(vlWaitUntil([&] { return QApplication::activeWindow() == first->window(); }));
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += top->isVisible() && top->windowTitle() == first->window()->windowTitle();
        QCOMPARE(shown, 3);

        // Once the first has closed, the task opens a window again.
        VLUserInput::click(first->cancelButton());
        // The first window counts as closed once it is either deleted or hidden.
        QVERIFY(vlWaitUntil([&] { return !first || !first->window()->isVisible(); }));
        QPointer<VLDownloadTaskWindowController> again =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        again->showWindow();
        QVERIFY(again && again->window()->isVisible());
    }

    // Ending the session deletes even an idle download window. The test signs in again so that
    // later tests keep a session.
    void logoutClosesEveryWindow()
    {
        QPointer<VLDownloadTaskWindowController> idle =
            VLDownloadFileWindowController::initWithTaskFile(m_project.taskFiles.at(0));
        idle->showWindow();
        QVERIFY(idle->window()->isVisible());
        KRSession::endCurrent();
        QVERIFY(vlWaitUntil([&] { return !idle; }));
        m_fixture->signIn();
    }
};

// Creates the application that the widgets need; the .moc include is required because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestDownloadWindows)
#include "tst_download_windows.moc"
