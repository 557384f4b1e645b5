/*
 * Builds and runs the file-check dialog from its generated form. windowDidLoad() shows the view
 * for the type, moves the shared names view into it, sets the texts and buttons, then fills the
 * five name labels and sizes the window to fit. runModal() runs the dialog through the modal host.
 * The button handlers record an answer, and runModal() prefers that answer to the dialog's own
 * return code.
 */
#include "VLDifferentLanguageWindowController.h"

#include "app/ui/VLTextFit.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "ui_VLDifferentLanguageWindowController.h"

#include <QDialog>

VLDifferentLanguageWindowController::VLDifferentLanguageWindowController(const QStringList &fileArray, uint type,
                                                                         QObject *parent)
    : VLBasicWindowController(parent), m_fileArray(fileArray), m_type(type)
{
}

VLDifferentLanguageWindowController::~VLDifferentLanguageWindowController() = default;

QWidget *VLDifferentLanguageWindowController::createWindow()
{
    return new QDialog(nullptr);
}

void VLDifferentLanguageWindowController::windowDidLoad()
{
    auto *dialog = static_cast<QDialog *>(window());
    m_ui = std::make_unique<Ui::VLDifferentLanguageWindowController>();
    // The generated form is set up on the dialog that createWindow() made, so m_ui is only valid
    // after the window has loaded.
    m_ui->setupUi(dialog);

    // The names sit between the title and the buttons of the type's view.
    m_ui->languageView->setVisible(m_type == LanguageMismatch);
    // A type value other than 0 or 1 shows neither view and leaves the names view where the form
    // put it.
    m_ui->uploadFileView->setVisible(m_type == EmptyFiles);
    // The names view is inserted at index 1, right after the title of the chosen layout, whichever
    // layout held it before.
    if (m_type == LanguageMismatch)
        m_ui->languageLayout->insertWidget(1, m_ui->namesView);
    else if (m_type == EmptyFiles)
        m_ui->uploadFileLayout->insertWidget(1, m_ui->namesView);

    settingLocalization();
    VLButtonStyle::setBlueBackgroundColor(m_ui->buttonOK);
    VLButtonStyle::setBlueBackgroundColor(m_ui->buttonOK2);
    VLButtonStyle::setGrayBackgroundColor(m_ui->buttonCancel);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &VLDifferentLanguageWindowController::continueButtonClick);
    connect(m_ui->buttonOK2, &QPushButton::clicked, this, &VLDifferentLanguageWindowController::continueButtonClick);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &VLDifferentLanguageWindowController::cancelButtonClick);

    // Continue is the answer Return gives, as the alerts' first button is.
    setDefaultButton(m_type == EmptyFiles ? m_ui->buttonOK2 : m_ui->buttonOK);
    // The order of this list decides which file name goes on which line in autoSetWindowsHeight().
    m_labelArray = {m_ui->label1, m_ui->label2, m_ui->label3, m_ui->label4, m_ui->label5};
    // Runs last, after the labels list has been filled.
    autoSetWindowsHeight();
}

void VLDifferentLanguageWindowController::settingLocalization()
{
    m_ui->textTitle1->setText(localizedStringForKey(QStringLiteral("dontMatch")));
    m_ui->textTitle2->setText(localizedStringForKey(QStringLiteral("wantContinue")));
    m_ui->textTitle3->setText(localizedStringForKey(QStringLiteral("emptyFile")));
    m_ui->buttonOK->setText(localizedStringForKey(QStringLiteral("AlertSureButton")));
    m_ui->buttonCancel->setText(localizedStringForKey(QStringLiteral("AlertCancelButton")));
    m_ui->buttonOK2->setText(localizedStringForKey(QStringLiteral("AlertSureButton")));
}

void VLDifferentLanguageWindowController::autoSetWindowsHeight()
{
    // Example: three files give shown = 3; seven files give shown = 5, and the rest are not
    // listed.
    const int shown = std::min<int>(int(m_fileArray.size()), maxShownNames);
    for (int i = 0; i < m_labelArray.size(); ++i) {
        QLabel *label = m_labelArray.at(i);
        // Plain text keeps a file name that looks like markup from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setText(i < shown ? m_fileArray.at(i) : QString());
        // The tooltip carries the full name of a line that may be too long for its label; an empty
        // line gets the tooltip of an empty text.
        label->setToolTip(VLTextFit::plainToolTip(label->text()));
        // Unused lines give their room back, so the list shrinks with the window.
        label->setVisible(i < shown);
    }
    QWidget *shownWindow = window();
    // Each hidden line takes lineHeight off the full height. Three names give 377 - 33 × 2 = 311;
    // five or more give 377.
    const int height = fullHeight - lineHeight * (maxShownNames - shown);
    // Only the height changes; the width the form gave is kept as a fixed size.
    shownWindow->setFixedSize(shownWindow->width(), height);
    shownWindow->update();
}

bool VLDifferentLanguageWindowController::runModal()
{
    auto *dialog = static_cast<QDialog *>(window());
    const int code = VLModalHost::current()->runDialog(dialog, staticLocalizationClassName());
    // With no button pressed, for example after Escape or a window close, the result comes from
    // the dialog's return code, and the empty-files notice always counts as OK.
    if (!m_answered)
        m_result = code == QDialog::Accepted || m_type == EmptyFiles;
    return m_result;
}

void VLDifferentLanguageWindowController::continueButtonClick()
{
    m_result = true;
    // Marked as answered before the dialog closes, so runModal() keeps this answer and ignores the
    // return code.
    m_answered = true;
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->accept();
}

void VLDifferentLanguageWindowController::cancelButtonClick()
{
    m_result = false;
    m_answered = true;
    // Rejecting after setting the answer leaves m_result false even though runModal() also sees
    // Rejected.
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->reject();
}
