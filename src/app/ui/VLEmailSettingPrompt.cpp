/*
 * Opens the e-mail settings page when the current account has a non-empty address; otherwise asks
 * whether to add one, and opens the account-information page only when Confirm is chosen.
 */
#include "VLEmailSettingPrompt.h"

#include "VLAlert.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"

void VLEmailSettingPrompt::openEmailSetting()
{
    const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
    if (user && !user->Email.value_or(QString()).isEmpty()) {
        VLWebSiteService::sharedService()->openWebSiteForEmailSetting();
        return;
    }
    // An instance is made only to look up the localized texts from inside a static method.
    const VLEmailSettingPrompt texts;
    VLAlert alert;
    alert.setMessageKey(QStringLiteral("SetupEmailPromptMessage"));
    alert.setMessageText(texts.localizedStringForKey(QStringLiteral("SetupEmailPromptMessage")));
    alert.addButtonWithTitle(texts.localizedStringForKey(QStringLiteral("Cancel")), VLAlert::ButtonRole::Dismiss);
    alert.addButtonWithTitle(texts.localizedStringForKey(QStringLiteral("Confirm")));
    if (alert.runModal() == VLModalResponse::SecondButton)
        VLWebSiteService::sharedService()->openWebSiteForAccountInfo();
}
