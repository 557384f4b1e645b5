#pragma once

#include "VLSettingsDrafts.h"
#include "VLSettingsPageController.h"

#include "app/services/KREventReceiverProtocol.h"

#include <QCalendarWidget>
#include <QPointer>

#include <memory>
#include <optional>

class QAbstractButton;
class VLSysAccount;

namespace Ui {
class VLAccountViewController;
}

// The account profile page: the account read afresh at every show, the masked e-mail address
// and mobile number, the remaining words, and the real name, sex and birthday saved with
// "UpdateAccountInfo". A date picker under the birthday field sets the birthday.
class VLAccountViewController : public VLSettingsPageController, public KREventReceiverProtocol
{
    Q_OBJECT
    VL_LOCALIZED(VLAccountViewController)
public:
    explicit VLAccountViewController(QObject *parent = nullptr);
    ~VLAccountViewController() override;

    // The link colour of the web-page buttons and of the number of words left.
    static QColor linkColor();
    // The date form of the birthday field.
    static QString birthdayFormat() { return QStringLiteral("yyyy-MM-dd"); }

    // The local part of an e-mail address, masked: "a***", "a***b", "ab***c", "ab***cd".
    static QString handleEmailStringHiddenWith(const QString &localPart);
    static QString maskedEmail(const QString &email);
    // Characters 3 to 6 (from 0) become '*', as far as the number reaches.
    static QString maskedMobile(const QString &mobile);
    // The server's birthday as a calendar date "yyyy-MM-dd": the date digits the server sent,
    // with or without a zone; "" for no date or a date before 1900.
    static QString birthdayText(const std::optional<QString> &serverText);

    void settingNationalLanguage();
    void getAccountInformation();
    void getTransWords();
    void sexButtonAction(QAbstractButton *sender);
    void saveButtonAction();
    void onOpenWebSiteButtonAction(QObject *sender);
    void showPickerButtonAction();
    void datePickerAction();

    QCalendarWidget *datePicker() const { return m_datePicker.data(); }
    bool isPickerShown() const;

    void mouseLeftButtonDownOutsideView(QWidget *view) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void sessionDidEnd() override;
    bool holdsUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    void showAccount(const VLSysAccount &account);
    void showProfile(const VLSettingsDrafts::Profile &profile);
    VLSettingsDrafts::Profile shownProfile() const;

    std::unique_ptr<Ui::VLAccountViewController> m_ui;
    QPointer<QCalendarWidget> m_datePicker;
    // A save refused after its page had gone: shown over the server's account once.
    std::optional<VLSettingsDrafts::Profile> m_refusedProfile;
    // The profile as the server last gave it, or took it.
    std::optional<VLSettingsDrafts::Profile> m_serverProfile;
};
