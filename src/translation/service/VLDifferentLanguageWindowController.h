#pragma once

#include "app/ui/VLBasicWindowController.h"

#include <QList>
#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace Ui {
class VLDifferentLanguageWindowController;
}

// The file-check dialog: type 0 lists documents whose language does not match the source
// language and asks whether to go on; type 1 lists empty documents with one OK button. At
// most five names are shown; the window's height follows their number.
class VLDifferentLanguageWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLDifferentLanguageWindowController)
public:
    enum Type : uint { LanguageMismatch = 0, EmptyFiles = 1 };

    static constexpr int maxShownNames = 5;
    static constexpr int fullHeight = 377;
    static constexpr int lineHeight = 33;

    VLDifferentLanguageWindowController(const QStringList &fileArray, uint type, QObject *parent = nullptr);
    ~VLDifferentLanguageWindowController() override;

    const QStringList &fileArray() const { return m_fileArray; }
    uint type() const { return m_type; }
    // true after the OK button, false after Cancel (and before either).
    bool result() const { return m_result; }

    // Runs the dialog through the modal host and returns its answer. A dialog closed without
    // a button counts as OK for the empty-file notice and as Cancel for the mismatch question.
    bool runModal();

    void continueButtonClick();
    void cancelButtonClick();

    // The five name lines, in order.
    const QList<QLabel *> &labelArray() const { return m_labelArray; }

protected:
    QWidget *createWindow() override;
    void windowDidLoad() override;

private:
    void settingLocalization();
    void autoSetWindowsHeight();

    QStringList m_fileArray;
    uint m_type = LanguageMismatch;
    bool m_result = false;
    bool m_answered = false;
    std::unique_ptr<Ui::VLDifferentLanguageWindowController> m_ui;
    QList<QLabel *> m_labelArray;
};
