// End to end: sign in, translate two text documents through the widget, open the home window
// on my files from the widget's menu, choose the task, page its sentences and correct a target;
// then on more files find the project by name, download it into a folder, tick it and delete
// it in a batch.
#include "VLFreshModel.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include "app/AppDelegate.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLLoginWindowController.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLEditTaskViewController.h"
#include "editor/VLSentenceEditCellView.h"
#include "editor/VLTextView.h"
#include "files/VLMoreFileViewController.h"
#include "files/VLMyFileViewController.h"
#include "home/VLDownloadProjectWindowController.h"
#include "home/VLProjectCellView.h"
#include "home/VLTaskCellView.h"
#include "home/shell/VLHomeWindowController.h"
#include "translation/service/VLTranslationService.h"
#include "translation/widget/VLMainWindowController.h"
#include "translation/widget/VLWidgetCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A view counts as uncovered when no progress overlay is attached to it, or when the attached
// overlay is not covering it at the moment.
bool uncovered(QWidget *view)
{
    const ProgressOverlay *overlay = ProgressOverlay::overlayForView(view);
    return !overlay || !overlay->isCovering();
}

// Every request the simulator got has been answered, and the view is uncovered.
bool settled(VLSimulator &sim, QWidget *view)
{
    // An entry whose httpStatus is still 0 has had no answer yet, so a single pending request
    // keeps the caller's wait polling even if the overlay is already gone.
    for (const VLSimJournalEntry &entry : sim.journal()) {
        if (entry.httpStatus == 0)
            return false;
    }
    return uncovered(view);
}

// "Sentence 1 of letter. …": a document of `count` sentences.
QByteArray document(const QString &name, int count)
{
    // Sentences are numbered from 1, so with count 25 and name "letter" the text runs "Sentence 1
    // of letter. Sentence 2 of letter." up to "Sentence 25 of letter.", joined by single spaces
    // and ending in one newline.
    QStringList sentences;
    for (int i = 1; i <= count; ++i)
        sentences.append(u"Sentence %1 of %2."_s.arg(i).arg(name));
    return sentences.join(u' ').toUtf8() + '\n';
}

} // namespace

class tst_files_e2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps the application running when a test window closes, so closing the login window or
    // another window between steps does not end the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void translateEditFindDownloadAndDelete();
};

void tst_files_e2e::translateEditFindDownloadAndDelete()
{
    // The scripted modal host, file panels and recording desktop live for the whole test; later
    // answerAlert calls and openAnswers entries script the alert and folder answers that the flow
    // needs.
    VLScriptedModalHost modal;
    VLScriptedFilePanels panels;
    VLRecordingDesktop desktop;
    VLSimFixture fixture;
    VLSimulator &sim = fixture.sim();
    // Resets the shared model and registers the widget, the home window and both file page
    // factories; the three factories are cleared again at the end of the test.
    freshModel();
    VLMainWindowController::registerDesktopWidget();
    VLHomeWindowController::registerHomeWindow();
    VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); });
    VLMoreFilePageSlot::registerFactory([] { return std::make_unique<VLMoreFileViewController>(); });
    VLTranslationService::resetDefaultServiceForTesting();

    // 1. Sign in and translate two documents dropped on the widget.
    auto delegate = std::make_unique<AppDelegate>();
    // started stays empty until startupFinished fires, so the wait can tell "not yet finished"
    // apart from a startup that finished with false.
    std::optional<bool> started;
    connect(delegate.get(), &AppDelegate::startupFinished, this, [&started](bool ok) { started = ok; });
    delegate->applicationDidFinishLaunching();
    QVERIFY(vlWaitUntil([&] { return started.has_value(); }, 10000));
    QVERIFY(*started);
    QPointer<VLLoginWindowController> login = delegate->loginWindowController();
    QVERIFY(login);
    login->userNameCell()->setText(u"demo"_s);
    login->userPwdCell()->setText(u"velora-demo"_s);
    // Remember-password is switched off before the login action runs.
    login->setRememberPwdChecked(false);
    login->loginAction();
    QVERIFY(vlWaitUntil([&] { return delegate->state() == AppDelegate::State::SignedIn; }, 10000));
    auto *widget = dynamic_cast<VLMainWindowController *>(delegate->mainWindowController());
    QVERIFY(widget);
    VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(true);

    QTemporaryDir documents;
    QList<QUrl> urls;
    // Each document holds 25 sentences; at 10 sentences a page this gives the first task the 3
    // pages checked in step 3.
    for (const QString &name : {u"letter"_s, u"notes"_s}) {
        QFile file(documents.filePath(name + u".txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document(name, 25));
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    QMimeData data;
    data.setUrls(urls);
    // Both events are sent straight to the canvas at the point (75, 75), the enter first and then
    // the drop, as a real drag would deliver them.
    const QPointF disc(75, 75);
    QDragEnterEvent enter(disc.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &enter);
    QDropEvent drop(disc, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &drop);
    QVERIFY(drop.isAccepted());
    // The translate run is done once the open-translated-file button is shown; the wait allows up
    // to 60 seconds.
    QVERIFY(vlWaitUntil([&] { return !widget->openTranslatedFileButton()->isHidden(); }, 60000));
    const QString projectName = VLTranslationService::defaultService()->projectName();
    QVERIFY(!projectName.isEmpty());

    // 2. My files from the widget's menu: the project in the history list.
    widget->onMyFileMenuItemAction();
    auto *home = dynamic_cast<VLHomeWindowController *>(widget->homeWindowController());
    QVERIFY(home);
    auto *myFile = qobject_cast<VLMyFileViewController *>(home->myFileViewController());
    QVERIFY(myFile);
    // Both dropped documents end up in one project, so the list must hold exactly one entry, and
    // settled rules out a request still pending behind it.
    QVERIFY(vlWaitUntil([&] { return myFile->projectList().size() == 1 && settled(sim, myFile->view()); }, 10000));
    QCOMPARE(myFile->projectList().first().Project->PName, projectName);
    home->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(home->window()));

    // 3. Choose the first task, go to its second page and correct a target.
    VLCellTableView *history = myFile->historyRecordViewController()->tableView();
    // Row 0 is the project; its cell action expands it, and the wait below expects the first task
    // to appear at row 1.
    qobject_cast<VLProjectCellView *>(history->viewAtRow(0))->cellAction();
    QVERIFY(vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(history->viewAtRow(1)); }));
    qobject_cast<VLTaskCellView *>(history->viewAtRow(1))->cellAction();
    QVERIFY(vlWaitUntil([&] {
        // The first page holds 10 of the task's 25 sentences.
        return myFile->sentencePage() && myFile->sentencePage()->size() == 10 && settled(sim, myFile->view());
    }));
    // 25 sentences at 10 a page round up to 3 pages.
    QCOMPARE(myFile->tabController()->pages(), 3);
    QPushButton *second = nullptr;
    // Looks for the page button whose text is "2"; if more than one matched, the last one found
    // would be kept.
    for (QPushButton *button : myFile->tabController()->pageButtons()) {
        if (button->text() == u"2"_s)
            second = button;
    }
    QVERIFY(second);
    second->click();
    // Page 2 begins at sentence 11, so the first row's source text must start with "Sentence 11 ".
    QVERIFY(vlWaitUntil([&] {
        return myFile->sentencePage()->taskTableSource.value(0).Src.startsWith(u"Sentence 11 "_s)
            && settled(sim, myFile->view());
    }));
    // The fragment id of row 0 is read before the edit, so the saved request can be matched
    // against it.
    const QString fragmentId = myFile->sentencePage()->sentenceIdArray.at(0);
    VLTextView *target = myFile->tableController()->cellForSentence(0, true)->labelTextView();
    // The target is focused and clicked as a user would do it; focus then moves to the table, and
    // the wait below expects exactly one TransUpdate request after that change.
    target->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(target->viewport(), Qt::LeftButton);
    target->setPlainText(u"The corrected eleventh sentence."_s);
    myFile->tableController()->tableView()->setFocus(Qt::MouseFocusReason);
    QVERIFY(vlWaitUntil([&] { return sim.count(u"api/FileFragment"_s, u"TransUpdate"_s) == 1; }));
    const auto update = sim.last(u"api/FileFragment"_s, u"TransUpdate"_s);
    // The update must carry the edited row's fragment id as Id and the new text as tgtText.
    QCOMPARE(update->params.value(u"Id"_s).toString(), fragmentId);
    QCOMPARE(update->params.value(u"tgtText"_s).toString(), u"The corrected eleventh sentence."_s);
    // The page reloads itself with the saved text.
    QVERIFY(vlWaitUntil([&] {
        return myFile->sentencePage()->taskTableSource.value(0).Tgt == u"The corrected eleventh sentence."_s
            && settled(sim, myFile->view());
    }));
    // After the reload the controller still reports page 2 as the current page.
    QCOMPARE(myFile->currentPage(), 2);

    // 4. More files: the project found by name.
    myFile->historyRecordViewController()->moreButton()->click();
    // The page goes once the save of its last edit has been answered.
    QVERIFY(vlWaitUntil([&] { return home->moreViewController(); }));
    // The more-files page first lists every project, and there is only one.
    auto *more = qobject_cast<VLMoreFileViewController *>(home->moreViewController());
    QVERIFY(more);
    QVERIFY(
        vlWaitUntil([&] { return more->tableController()->projectArray().size() == 1 && settled(sim, more->view()); }));
    // The wait only passes once the last SearchProjectByParas request carried the project name as
    // Seartxt and no request is still open.
    more->fNameText()->setText(projectName);
    more->searchButton()->click();
    QVERIFY(vlWaitUntil([&] {
        return sim.last(u"api/Project"_s, u"SearchProjectByParas"_s)->params.value(u"Seartxt"_s).toString()
            == projectName
            && settled(sim, more->view());
    }));
    VLMoreFileTableController *table = more->tableController();
    QCOMPARE(table->projectArray().size(), 1);
    // The id is kept so that, after the batch delete, the fixture's store can be checked for the
    // project.
    const QString projectId = *table->projectArray().first().Project->Id;

    // Its first task opened for editing, and back: the page is shown again and reloads.
    qobject_cast<VLProjectCellView *>(table->cellAt(0, 0))->cellAction();
    // Expanding row 0 puts the task at row 1; column 5 of that row holds its operation cell.
    QVERIFY(vlWaitUntil([&] { return qobject_cast<VLOperationCellView *>(table->cellAt(1, 5)); }));
    // The request counts taken before opening the editor let the waits below expect exactly one
    // more sentence page load and exactly one more project search.
    const int searches = sim.count(u"api/Project"_s, u"SearchProjectByParas"_s);
    const int sentencePages = sim.count(u"api/FileFragment"_s, u"GetFragmentBySearchVer2"_s);
    // The operation cell's sButton opens the task editor, which is shown while the more-files view
    // is hidden.
    qobject_cast<VLOperationCellView *>(table->cellAt(1, 5))->sButton()->click();
    QVERIFY(vlWaitUntil([&] { return more->editTaskController() && more->editTaskController()->view()->isVisible(); }));
    QVERIFY(!more->view()->isVisible());
    QVERIFY(vlWaitUntil([&] {
        return sim.count(u"api/FileFragment"_s, u"GetFragmentBySearchVer2"_s) == sentencePages + 1
            && settled(sim, more->editTaskController()->view());
    }));
    // Closing the editor brings the more-files view back, and that view searches its projects
    // again once.
    more->editTaskController()->removeSelfButton()->click();
    QVERIFY(vlWaitUntil([&] { return !more->editTaskController() && more->view()->isVisible(); }));
    QVERIFY(vlWaitUntil([&] {
        return sim.count(u"api/Project"_s, u"SearchProjectByParas"_s) == searches + 1 && settled(sim, more->view());
    }));
    QCOMPARE(table->projectArray().size(), 1);

    // 5. The project's archive into a folder of the user's.
    QTemporaryDir folder;
    // The bilingual alert is answered with its first button ahead of time, before the download
    // starts.
    modal.answerAlert(u"Whetherbilingual"_s, VLModalResponse::FirstButton);
    // fButton in column 5 of the project row opens the download window, which is loaded
    // asynchronously.
    qobject_cast<VLOperationCellView *>(table->cellAt(0, 5))->fButton()->click();
    QVERIFY(vlWaitUntil([&] {
        return table->downloadTaskWindowController() && table->downloadTaskWindowController()->isWindowLoaded();
    }));
    QPointer<VLDownloadTaskWindowController> window = table->downloadTaskWindowController();
    // The scripted panel answers the browse dialog with the temporary folder.
    panels.openAnswers.append(QStringList{folder.path()});
    window->browseButton()->click();
    // The outer optional records whether downloadDidEnd has fired; the inner one holds the saved
    // path, or is empty when no path was reported.
    std::optional<std::optional<QString>> saved;
    connect(window, &VLDownloadTaskWindowController::downloadDidEnd, this,
            [&saved](const std::optional<QString> &path) { saved = path; });
    window->downloadButton()->click();
    QVERIFY(vlWaitUntil([&] { return saved.has_value(); }, 20000));
    QVERIFY(saved->has_value());
    // The archive is named after the project with a .zip suffix; a zip file begins with the bytes
    // "PK".
    QCOMPARE(**saved, QDir(folder.path()).filePath(projectName + u".zip"_s));
    QFile archive(**saved);
    QVERIFY(archive.open(QIODevice::ReadOnly));
    QCOMPARE(archive.read(2), QByteArray("PK"));

    // 6. Tick it and delete it in a batch.
    qobject_cast<VLProjectCellView *>(table->cellAt(0, 0))->selectButton()->click();
    // The delete confirmation is answered with its first button, so the batch delete goes ahead
    // and sends one RemoveProjectList request.
    modal.answerAlert(u"AlertConfirmDelect"_s, VLModalResponse::FirstButton);
    more->batchDeleteButton()->click();
    QVERIFY(vlWaitUntil([&] { return sim.count(u"api/Project"_s, u"RemoveProjectList"_s) == 1; }));
    // After the delete the table is empty, the store no longer holds the project, and the table's
    // remove list has been cleared.
    QVERIFY(vlWaitUntil([&] { return table->projectArray().isEmpty() && settled(sim, more->view()); }));
    QVERIFY(!fixture.store().projects.project(projectId));
    QVERIFY(table->removeList().isEmpty());

    // The delegate is destroyed before the factories are cleared, and pending deferred deletes are
    // flushed so objects released with deleteLater are gone when the test returns.
    delegate.reset();
    VLDesktopWidgetHost::registerFactory({});
    VLMyFilePageSlot::registerFactory({});
    VLMoreFilePageSlot::registerFactory({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(tst_files_e2e)
#include "tst_files_e2e.moc"
