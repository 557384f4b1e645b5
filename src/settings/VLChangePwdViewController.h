#pragma once

#include "VLSettingsPageController.h"

#include <memory>

class QLineEdit;

namespace Ui {
class VLChangePwdViewController;
}

// The change-password page: the current password, the new one and its repetition, checked in
// a fixed order before "UpdatePasswordOnLogin". The typed passwords stay in the fields only:
// never shown, logged or kept anywhere else.
class VLChangePwdViewController : public VLSettingsPageController
{
    Q_OBJECT
    VL_LOCALIZED(VLChangePwdViewController)
public:
    explicit VLChangePwdViewController(QObject *parent = nullptr);
    ~VLChangePwdViewController() override;

    // 6 to 18 ASCII letters and digits, not digits only and not letters only.
    static bool judgeStringFormat(const QString &text);

    void submitButtonAction();
    // The user starts to edit the field: its mark and the page's hints go.
    void textShouldBeginEditing(QLineEdit *field);
    // Return in the field of that tag: 1 and 2 move on, 3 submits.
    void insertNewline(QLineEdit *field);

    // The field's red mark is shown.
    static bool isMarked(const QLineEdit *field);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The send's checks, in their order, without their marks.
    enum class FormCheck { Passes, EmptyField, Different, BreaksRule, Unchanged };
    FormCheck formCheck() const;
    bool holdsUnsentText() const override;
    std::function<void()> unsentTextSender() override;
    QList<QLineEdit *> fields() const;
    void mark(QLineEdit *field);
    void setTipsRed(bool red);

    std::unique_ptr<Ui::VLChangePwdViewController> m_ui;
};
