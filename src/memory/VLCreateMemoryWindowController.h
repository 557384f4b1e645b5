#pragma once

#include "VLDomainComboBoxesManager.h"
#include "VLMemoryWindowController.h"

#include "api/http/KRSession.h"
#include "api/records/VLMemoryRecords.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class VLCreateMemoryWindowController;

namespace Ui {
class VLCreateMemoryWindowController;
}

class VLCreateMemoryWindowControllerDelegate
{
public:
    virtual ~VLCreateMemoryWindowControllerDelegate() = default;
    // The store exists (an import may still be running).
    virtual void createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *controller) = 0;
};

// Creates a store and imports a memory file into it (create mode), or imports a file into an
// existing store (import mode, name and domain fixed). The import runs after the window has
// closed, as a chain of its own: upload, start the import flow, poll it to the end. It goes on
// when the window or its page goes away, and ends at logout.
class VLCreateMemoryWindowController : public VLMemoryWindowController, public VLDomainComboBoxesManagerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLCreateMemoryWindowController)
public:
    using StepCompletion = std::function<void(bool success, const std::optional<QString> &error)>;

    // Larger files are refused before they are read.
    static constexpr qint64 maximumImportFileSize = qint64(1) << 30;

    // What the file system says of a picked file.
    enum class FileJudgement { Accepted, Unreadable, TooLarge, UnsupportedType };
    static FileJudgement judgeImportFile(const QString &path);
    // .tmx, .xls or .xlsx, in any case: a name typed into the chooser passes no filter.
    static bool isSupportedFileName(const QString &path);

    // No store: create mode.
    explicit VLCreateMemoryWindowController(const std::optional<VLTBMemoryLang> &memory = std::nullopt,
                                            QObject *parent = nullptr);
    ~VLCreateMemoryWindowController() override;

    bool isImportMode() const { return m_memory.has_value(); }
    const std::optional<VLTBMemoryLang> &memory() const { return m_memory; }
    void setDelegate(VLCreateMemoryWindowControllerDelegate *delegate);
    VLDomainComboBoxesManager *domainComboBoxesManager() const { return m_domainComboBoxesManager; }
    const QStringList &supportFileTypes() const { return m_supportFileTypes; }
    const std::optional<QString> &uploadFilePath() const { return m_uploadFilePath; }
    QString memoryStoreId() const { return m_memoryStoreId; }
    // The store is being made: Confirm is waiting for the server.
    bool isCreating() const { return m_creating; }
    bool isBusy() const override { return m_creating; }
    // One create window, and one import window per store.
    static QString reopenKeyFor(const std::optional<VLTBMemoryLang> &memory);
    QString reopenKey() const override { return reopenKeyFor(m_memory); }

    QLineEdit *nameText() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;
    QPushButton *importFileButton() const;
    QPushButton *cancelUploadFileButton() const;
    QPushButton *downSampleButton() const;
    QLabel *uploadFileLabel() const;
    QLabel *tipsImageView() const;
    QLabel *tipsLabel() const;
    QWidget *tipsView() const { return m_tipsView; }
    class QComboBox *firstDomainComboBox() const;
    class QComboBox *secondDomainComboBox() const;

    void confirmButtonAction();
    void cancelButtonAction();
    void importFileButtonAction();
    void cancelUploadFileButtonAction();
    void downloadSampleFileButtonAction();
    // Takes a file as the open panel would hand it over.
    void takePickedFile(const QString &path);

    void mouseEntered();
    void mouseExited();

    void createMemoryStoreWithCompletion(StepCompletion completion);
    // Seconds since 2015-01-01 UTC, then four random digits.
    static QString calculateMemoryNumber();

    void domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}
    void domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}

    // The import of one file into one store, after the window has gone.
    struct Import;
    static void startImport(const QString &memoryStoreId, const QString &path, KRSession *session = nullptr);
    static void uploadFileWithCompletion(const std::shared_ptr<Import> &import, StepCompletion completion);
    static void runImportMemoryWithCompletion(const std::shared_ptr<Import> &import, StepCompletion completion);
    static void getFlowProgressesWithCompletion(const std::shared_ptr<Import> &import, StepCompletion completion);
    // Import chains still running.
    static int runningImports();

protected:
    void windowDidLoad() override;
    void sessionDidEnd() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool hasUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    void settingNationalLanguage();
    // Shows the file-type tip when the pointer rests on its icon.
    void checkPointer();
    void closeFileChooser();
    void storeDidCreate(bool success);
    VLCreateMemoryWindowControllerDelegate *delegate() const;

    std::unique_ptr<Ui::VLCreateMemoryWindowController> m_ui;
    std::optional<VLTBMemoryLang> m_memory;
    VLCreateMemoryWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateTracked = false;
    VLDomainComboBoxesManager *m_domainComboBoxesManager = nullptr;
    QStringList m_supportFileTypes;
    std::optional<QString> m_uploadFilePath;
    QString m_memoryStoreId;
    QPointer<QWidget> m_tipsView;
    QPointer<QLabel> m_tipsLabel;
    bool m_creating = false;
    bool m_pointerChecked = false;
    QPointer<KRSession> m_session;
};
