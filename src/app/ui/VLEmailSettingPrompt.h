#pragma once

#include "app/l10n/VLLocalizable.h"

// The e-mail notification settings of the account, from the widget's menu and the home
// window's user menu: the web page when the account has an address; else the question whether
// to add one, whose Confirm opens the account-information page.
class VLEmailSettingPrompt final : public VLLocalizable
{
    VL_LOCALIZED(VLEmailSettingPrompt)
public:
    static void openEmailSetting();
};
