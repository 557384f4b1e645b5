#pragma once

#include "VLSettingsPageController.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class VLFeedbackViewController;
}

// The feedback page: a title, a type, the content and at most one photo, sent with
// "api/Feeaback" "Upload" once title and content have the lengths the service takes.
class VLFeedbackViewController : public VLSettingsPageController
{
    Q_OBJECT
    VL_LOCALIZED(VLFeedbackViewController)
public:
    explicit VLFeedbackViewController(QObject *parent = nullptr);
    ~VLFeedbackViewController() override;

    static constexpr qint64 maxPhotoSize = 2097152;
    // The suffixes the photo panel offers, without the dot.
    static const QStringList &photoSuffixes();
    // The file's suffix is one of them, in any case.
    static bool isPhotoFileName(const QString &path);
    // What the service records for the type at that index, in every interface language.
    static QString typeText(int index);
    // The length the limits are checked on: UTF-16 units, every blank " " left out.
    static qsizetype countedLength(const QString &text);

    void settingNationalLanguage();
    void addPhotoButtonAction();
    // Attaches the photo at the path, judged from the file system before it is read; a refused
    // one leaves the page as it was.
    void attachPhotoAtPath(const QString &path);
    void deletePhotoButtonAction();
    void submitButtonAction();

    bool isReadyPhoto() const { return m_isReadyPhoto; }
    QByteArray imageData() const { return m_imageData; }
    // The content as typed.
    QString contentString() const;

protected:
    void viewDidLoad() override;
    bool holdsUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    void showPhoto();
    // The key of the first check the form fails, in the order the send checks it.
    std::optional<QString> formRefusal() const;

    std::unique_ptr<Ui::VLFeedbackViewController> m_ui;
    QByteArray m_imageData;
    bool m_isReadyPhoto = false;
};
