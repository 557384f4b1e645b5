// End to end: sign in through the login window, translate two documents dropped on the widget,
// find the project in the history list, restore its task bilingually into a chosen folder, open
// the project's archive, then delete the project.
#include "VLFreshModel.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include "api/managers/VLProjectHTTPManager.h"
#include "app/AppDelegate.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/ui/VLLoginWindowController.h"
#include "home/VLDownloadFileWindowController.h"
#include "home/VLDownloadProjectWindowController.h"
#include "home/VLHistoryRecordViewController.h"
#include "home/VLProjectCellView.h"
#include "home/VLTaskCellView.h"
#include "translation/service/VLTranslationService.h"
#include "translation/widget/VLMainWindowController.h"
#include "translation/widget/VLWidgetCanvas.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The my-file page as far as the history list sees it: the task the user picked, and whether
// the page was asked to reload after a delete.
class HistoryHost final : public VLHistoryRecordViewControllerDelegate
{
public:
    // Makes this host the list's delegate and shows the list's view inside a 600 by 400 page, so
    // the list's rows are shown on screen as they would be on the my-file page.
    HistoryHost()
    {
        list.setDelegate(this);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(list.view());
        page.resize(600, 400);
        page.show();
    }

    // Requests for task details are ignored; the host records only the picked task and the reload
    // requests.
    void getTaskDetailWithPId(const QString &, const QString &, qint64) override {}
    // Counts reload requests; deleting the project is expected to raise this to exactly 1.
    void refreshProjectListWithController(VLHistoryRecordViewController *) override { ++reloads; }
    void historyRecordViewControllerDidSelectTaskInProject(VLHistoryRecordViewController *, const TaskFile &task,
                                                           const SearchPTask &) override
    {
        // Keeps a copy of the picked task; the download windows are built from it later.
        picked = task;
    }
    void historyRecordViewControllerDidClickMoreButton(VLHistoryRecordViewController *) override {}

    QWidget page;
    VLHistoryRecordViewController list;
    std::optional<TaskFile> picked;
    int reloads = 0;
};

// Presses the window's button and waits for the end of its run; the path it saved.
std::optional<QString> press(VLDownloadTaskWindowController *window, QPushButton *button)
{
    // ended stays empty until downloadDidEnd fires; the inner optional then holds the saved path,
    // or nothing when none was reported.
    std::optional<std::optional<QString>> ended;
    QObject::connect(window, &VLDownloadTaskWindowController::downloadDidEnd, window,
                     [&ended](const std::optional<QString> &path) { ended = path; });
    button->click();
    // Waits up to 20 seconds; a run that never ends returns nullopt, just like one that ends
    // without a path.
    vlWaitUntil([&] { return ended.has_value(); }, 20000);
    return ended ? *ended : std::nullopt;
}

// The restore parameters of the last flow made, when it was a restore.
QJsonObject lastRestore(VLSimulator &sim)
{
    // Returns an empty object when no flow was created or when the last flow made is not named
    // "Restore".
    const auto created = sim.last(u"api/Flow"_s, u"CreateFlowComprehensive"_s);
    if (!created || created->params.value(u"FlowName").toString() != u"Restore")
        return {};
    // Each ParameterList entry is a Key/Value object; the RestoreParams value is JSON text holding
    // an array, and its first element is returned.
    const QJsonArray list = created->params.value(u"Parameters").toObject().value(u"ParameterList").toArray();
    for (const QJsonValue &entry : list) {
        if (entry.toObject().value(u"Key").toString() == u"RestoreParams")
            return QJsonDocument::fromJson(entry.toObject().value(u"Value").toString().toUtf8())
                .array()
                .first()
                .toObject();
    }
    // A restore flow without a RestoreParams entry also yields an empty object.
    return {};
}

} // namespace

class tst_history_e2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps the application running when a test window closes between steps.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void translateFindRestoreOpenAndDelete();
};

void tst_history_e2e::translateFindRestoreOpenAndDelete()
{
    // The scripted modal host, file panels and recording desktop answer alerts and folder choices
    // and record opened files for the whole test.
    VLScriptedModalHost modal;
    VLScriptedFilePanels panels;
    VLRecordingDesktop desktop;
    VLSimFixture fixture;
    freshModel();
    VLMainWindowController::registerDesktopWidget();
    VLTranslationService::resetDefaultServiceForTesting();

    // 1. Sign in through the login window.
    auto delegate = std::make_unique<AppDelegate>();
    std::optional<bool> started;
    connect(delegate.get(), &AppDelegate::startupFinished, this, [&started](bool ok) { started = ok; });
    delegate->applicationDidFinishLaunching();
    // QTRY_VERIFY polls with its default timeout until startupFinished has fired.
    QTRY_VERIFY(started.has_value());
    QVERIFY(*started);
    QPointer<VLLoginWindowController> login = delegate->loginWindowController();
    QVERIFY(login);
    login->userNameCell()->setText(u"demo"_s);
    login->userPwdCell()->setText(u"velora-demo"_s);
    login->setRememberPwdChecked(false);
    login->loginAction();
    QTRY_COMPARE(delegate->state(), AppDelegate::State::SignedIn);
    auto *widget = dynamic_cast<VLMainWindowController *>(delegate->mainWindowController());
    QVERIFY(widget);

    // 2. Drop two text documents on the widget and wait for the archive.
    QTemporaryDir documents;
    QList<QUrl> urls;
    // Both documents hold the same two short sentences.
    for (const QString &name : {u"letter.txt"_s, u"notes.txt"_s}) {
        QFile file(documents.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello world. A short document.\n");
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    QMimeData data;
    data.setUrls(urls);
    const QPointF disc(75, 75);
    QDragEnterEvent enter(disc.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &enter);
    QDropEvent drop(disc, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(!widget->openTranslatedFileButton()->isHidden(), 60000);
    // The service must hold exactly one restore file path after translating both documents.
    QCOMPARE(VLTranslationService::defaultService()->taskRestoreFilePathList().size(), 1);
    const QString projectName = VLTranslationService::defaultService()->projectName();

    // 3. The projects, as the my-file page lists them, into the history list.
    VLProjectSearchProjectByParasHTTPRequest search;
    // The search uses the signed-in user's account and company key and asks for page 1 with 10
    // projects a page.
    search.Account = VLMainDataModel::shareModel()->currentUser()->Account;
    search.CompanyKey = VLMainDataModel::shareModel()->currentUser()->Companykey;
    search.Page = 1;
    search.PageSize = 10;
    std::optional<VLProjectSearchProjectByParasHTTPResponse> listed;
    VLProjectHTTPManager().searchProjectByParasWithRequest(
        search, [&listed](const VLProjectSearchProjectByParasHTTPResponse &reply, const KRError &) { listed = reply; });
    // listed stays empty until the reply arrives; the error argument is ignored, and isSuccess is
    // checked instead.
    QVERIFY(vlWaitUntil([&] { return listed.has_value(); }));
    QVERIFY(listed->isSuccess());
    // A reply without a ProjectList counts as an empty list, which then fails the size check.
    const QList<SearchPTask> projects = listed->JsonData->ProjectList.value_or(QList<SearchPTask>());
    QCOMPARE(projects.size(), 1);
    QCOMPARE(projects.first().Project->PName, projectName);
    const QString projectId = *projects.first().Project->Id;
    // The host's list is filled straight from the reply; expanding row 0 puts the task at row 1,
    // and that row's action reports the task to the host as picked.
    HistoryHost history;
    history.list.refreshWithProjectList(projects);
    auto *projectCell = qobject_cast<VLProjectCellView *>(history.list.tableView()->viewAtRow(0));
    QVERIFY(projectCell);
    projectCell->cellAction();
    auto *taskCell = qobject_cast<VLTaskCellView *>(history.list.tableView()->viewAtRow(1));
    QVERIFY(taskCell);
    taskCell->cellAction();
    QVERIFY(history.picked);

    // 4. The task's file window, bilingual, into a chosen folder; then the project's archive.
    QTemporaryDir target;
    // The compare setting is set to 2, and the RestoreMode check below expects the same 2 in the
    // restore request.
    VLMainDataModel::shareModel()->userSetting()->setCompareSetting(2);
    // The bilingual alert is answered with its first button ahead of the download.
    modal.answerAlert(u"Whetherbilingual"_s, VLModalResponse::FirstButton);
    QPointer<VLDownloadTaskWindowController> fileWindow =
        VLDownloadFileWindowController::initWithTaskFile(history.picked);
    fileWindow->showWindow();
    panels.openAnswers.append(QStringList{target.path()});
    fileWindow->browseButton()->click();
    // The restored file must lie inside the chosen folder and must not be empty.
    const std::optional<QString> restored = press(fileWindow, fileWindow->downloadButton());
    QVERIFY(restored);
    QVERIFY(restored->startsWith(target.path()));
    QVERIFY(QFileInfo(*restored).size() > 0);
    QCOMPARE(lastRestore(fixture.sim()).value(u"RestoreMode").toInteger(), 2);

    // The project window is built from the same task plus the project name; its openButton run
    // saves the archive and hands it to the desktop.
    QPointer<VLDownloadTaskWindowController> projectWindow =
        VLDownloadProjectWindowController::initWithTaskFile(history.picked, projectName);
    projectWindow->showWindow();
    panels.openAnswers.append(QStringList{target.path()});
    projectWindow->browseButton()->click();
    const std::optional<QString> archive = press(projectWindow, projectWindow->openButton());
    QVERIFY(archive);
    QCOMPARE(*archive, QDir(target.path()).filePath(projectName + u".zip"_s));
    // The recording desktop must have received exactly one file to open, the saved archive.
    QCOMPARE(desktop.files, QStringList{*archive});
    QFile saved(*archive);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.read(2), QByteArray("PK"));

    // 5. Delete the project.
    modal.answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
    // The project cell is fetched again from row 0; its delete action, confirmed by the scripted
    // alert, must lead to one reload request and remove the project from the store.
    projectCell = qobject_cast<VLProjectCellView *>(history.list.tableView()->viewAtRow(0));
    projectCell->deleteAction();
    QVERIFY(vlWaitUntil([&] { return history.reloads == 1; }, 10000));
    QVERIFY(!fixture.store().projects.project(projectId));

    // The delegate is destroyed, the widget factory cleared, and pending deferred deletes flushed
    // before the test returns.
    delegate.reset();
    VLDesktopWidgetHost::registerFactory({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(tst_history_e2e)
#include "tst_history_e2e.moc"
