#pragma once

#include "VLMemoryWindowController.h"

#include "api/records/VLMemoryRecords.h"
#include "api/records/VLReferenceRecords.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class VLMemoryDetailEditWindowController;

namespace Ui {
class VLMemoryDetailEditWindowController;
}

class VLMemoryDetailEditWindowControllerDelegate
{
public:
    virtual ~VLMemoryDetailEditWindowControllerDelegate() = default;
    // The pair was saved.
    virtual void onMemoryDetailViewNeedReloadWith(VLMemoryDetailEditWindowController *controller) = 0;
};

// Edits the two texts of one sentence pair and saves it under the languages it was shown in.
// The texts are shown and saved without the search's hit marks.
class VLMemoryDetailEditWindowController : public VLMemoryWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLMemoryDetailEditWindowController)
public:
    explicit VLMemoryDetailEditWindowController(QObject *parent = nullptr);
    ~VLMemoryDetailEditWindowController() override;

    // Before the window loads.
    // `marked`: the pair comes from a search with a keyword, whose hits the server marked with
    // "<em>" and "</em>"; those marks are no part of the pair. Without one, the texts are the
    // pair's own, marks and all.
    void setCorpus(const VLESCorpus &corpus, bool marked = false)
    {
        m_corpus = corpus;
        m_marked = marked;
    }
    void setSrcLanguage(const VLLanguage &language) { m_srcLanguage = language; }
    void setTgtLanguage(const VLLanguage &language) { m_tgtLanguage = language; }
    const VLESCorpus &corpus() const { return m_corpus; }
    const VLLanguage &srcLanguage() const { return m_srcLanguage; }
    const VLLanguage &tgtLanguage() const { return m_tgtLanguage; }
    void setDelegate(VLMemoryDetailEditWindowControllerDelegate *delegate);

    QPlainTextEdit *srcTextView() const;
    QPlainTextEdit *tgtTextView() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;
    QLabel *srcLanguageLabel() const;
    QLabel *tgtLanguageLabel() const;

    void confirmButtonAction();
    void cancelButtonAction();
    void onSaveCorpora();

protected:
    void windowDidLoad() override;
    bool hasUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    VLMemoryDetailEditWindowControllerDelegate *delegate() const;

    std::unique_ptr<Ui::VLMemoryDetailEditWindowController> m_ui;
    VLESCorpus m_corpus;
    // The texts as the window opened with them.
    QString m_shownSource;
    QString m_shownTarget;
    bool m_marked = false;
    VLLanguage m_srcLanguage;
    VLLanguage m_tgtLanguage;
    VLMemoryDetailEditWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateTracked = false;
};
