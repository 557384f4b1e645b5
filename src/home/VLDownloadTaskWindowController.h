#pragma once

#include "api/http/KRChain.h"
#include "api/records/VLProjectRecords.h"
#include "app/ui/VLBasicWindowController.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class VLFileContentResponseObject;

class QLabel;
class QLineEdit;
class QPushButton;
class VLFlowRun;

namespace Ui {
class VLDownloadTaskWindowController;
}

// A small window that fetches an earlier task's or project's result again: the server
// restores it once more ("Restore" flow, with the compare choice asked when the window
// opened), then the file or the archive is fetched as base64 and saved into the destination
// folder. Download confirms the save, Open opens the saved file.
//
// The subclasses share the one form and text table of this class. The window is not modal;
// each press of Download or Open runs one chain while the overlay covers the window but its
// Cancel button. Closing the window (Cancel, Escape, the title bar) ends its run: nothing is
// written afterwards. The controller deletes itself once its window is closed and its run has
// ended: a caller holds it in a QPointer, and replacing it ends nothing. At logout the window
// closes and its run sends and writes nothing more.
class VLDownloadTaskWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLDownloadTaskWindowController)
public:
    // How a run ended, for the window.
    struct Outcome
    {
        // The saved file; absent when nothing was saved.
        std::optional<QString> path;
        // The fetch was answered without content: the window stays open for another try.
        bool keepsWindow = false;
    };
    using Completion = std::function<void(Outcome)>;

    explicit VLDownloadTaskWindowController(QObject *parent = nullptr);
    ~VLDownloadTaskWindowController() override;

    // Asks the compare question before the first show, then shows the window in front. While
    // a window for the same task or project is open, that one comes forward instead and this
    // controller goes (it is never shown).
    void showWindow();

    // The restore mode sent to the server: 0, or the user's compare setting.
    qint64 compareMode() const { return m_compareMode; }
    QString projectName() const { return m_projectName; }
    QString project_Id() const { return m_projectId; }
    const QStringList &fileList() const { return m_fileList; }
    const QList<TaskFile> &taskList() const { return m_taskList; }
    QStringList taskRestoreFilePathList() const { return m_taskRestoreFilePathList; }

    QLineEdit *nameTextField() const;
    QLineEdit *downloadDestinationTextField() const;
    QLabel *nameLabel() const;
    QLabel *downloadDestinationLabel() const;
    QPushButton *browseButton() const;
    QPushButton *openButton() const;
    QPushButton *downloadButton() const;
    QPushButton *cancelButton() const;

    bool isRunning() const;

    void onBrowseButtonAction();
    void onDownloadButtonAction();
    void onOpenButtonAction();
    void onCancelButtonAction();

    // The "Restore" restore list of the tasks: one object per task, the user's languages and
    // the compare mode as a number, compact JSON.
    QString restoreParams() const;

    // Whether a saved file may go to the desktop opener: the document and PDF-route suffixes
    // and ".zip", in any case. The opener runs some other types (".desktop", scripts).
    static bool opensSavedFile(const QString &path);

Q_SIGNALS:
    // A run ended (after its alert, before the window closes).
    void downloadDidEnd(const std::optional<QString> &path);

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The chain a press runs; the base completes at once with nothing.
    virtual void downloadTaskWithCompletion(Completion completion);
    // The chain of both subclasses: the "Restore" flow, then fetchRestoredFile().
    void runRestoreChain(Completion completion);
    // The last step: fetch and save. A subclass sends its request with the run's context.
    virtual void fetchRestoredFile(Completion completion);
    // The name the field shows at first.
    virtual QString initialName() const { return QString(); }

    void setTaskFile(const std::optional<TaskFile> &taskFile);
    void setProjectName(const QString &name) { m_projectName = name; }

    // The steps of the chain, shared by the subclasses.
    void getFlowParametersWithCompletion(std::function<void(bool)> completion);
    void createRestoreFlowCompletion(std::function<void(bool)> completion);
    void getFlowProgressesWithCompletion(std::function<void(bool)> completion);
    void getProjectRestoreFileWithCompletion(Completion completion);
    void readerZipByProjectWithCompletion(Completion completion);

    // Saves the reply's file into the destination on a worker; `done` gets the path or nothing.
    void saveBase64(const VLFileContentResponseObject &reply, const QString &fileName,
                    std::function<void(std::optional<QString>)> done);

    KRChain *chain() const { return m_chain.data(); }

private:
    // The context of a fetch: the run's, giving up after the short time-out.
    KRRequestContext fetchContext() const;
    // The server had no file, or an empty one, to give.
    void showEmptyResult();
    // Cancel and Escape while the overlay holds the rest of the window.
    bool cancelsUnderOverlay(QObject *watched, QEvent *event);
    static bool isMouseEvent(QEvent::Type type);
    void judgeCompareSetting();
    void settingNationalLanguage();
    void startRun(bool opens);
    void runDidEnd(bool opens, const Outcome &outcome);
    // Ends a run's waiting box and its key guard: before a failure's alert, and at its end.
    void stopWaiting();
    void closeForLogout();
    // Deletes the controller once the window is closed and no run is left.
    void releaseWhenDone();
    // What the window fetches: the same for two windows of one task or one project.
    QString fetchKey() const;
    // The open window that fetches the same, other than this one.
    VLDownloadTaskWindowController *openTwin() const;
    static QList<QPointer<VLDownloadTaskWindowController>> &openWindows();

    std::unique_ptr<Ui::VLDownloadTaskWindowController> m_ui;
    qint64 m_compareMode = 0;
    QString m_projectName;
    QString m_projectId;
    QStringList m_fileList;
    QList<TaskFile> m_taskList;
    QStringList m_taskRestoreFilePathList;
    QString m_destination;
    std::unique_ptr<VLFlowRun> m_flow;
    QPointer<KRChain> m_chain;
    bool m_asked = false;
    bool m_asking = false;
    bool m_windowClosed = false;
    bool m_loggedOut = false;
    bool m_releasing = false;
};
