/*
 * Lists the client's account actions as table rows for the shared action test. Each row pairs the
 * main host, the api/User domain, the action text and the GET flag with the VLUserHTTPManager send
 * method that issues the call, and vlActionRow takes the request and reply classes from that
 * method's signature.
 */
#include "VLActionRows.h"

#include "api/managers/VLUserHTTPManager.h"

// Returns the rows in a fixed order. Every row goes to the main host, and only GetAccountCount and
// GetTransWordsById are marked as GET.
QList<VLActionRow> accountActionRows()
{
    using H = VLActionRow::Host;
    // Each call deduces Request, Reply and Manager from the member pointer, so a pointer whose
    // signature does not fit fails to compile instead of failing at run time.
    return {
        vlActionRow(H::Main, "api/User", "LoginVer2", false, &VLUserHTTPManager::loginWithRequest),
        vlActionRow(H::Main, "api/User", "Login_Encrypt", false, &VLUserHTTPManager::loginWithEncryptRequest),
        vlActionRow(H::Main, "api/User", "RegisterAccount", false, &VLUserHTTPManager::registerAccountWithRequest),
        vlActionRow(H::Main, "api/User", "RegisterAccoumt_CreateMemory", false,
                    &VLUserHTTPManager::registerAccoumtCreateMemoryWithRequest),
        vlActionRow(H::Main, "api/User", "LogOutVer2", false, &VLUserHTTPManager::logOutWithRequest),
        vlActionRow(H::Main, "api/User", "CheckState", false, &VLUserHTTPManager::checkStateWithRequest),
        vlActionRow(H::Main, "api/User", "ChangePassport", false, &VLUserHTTPManager::changePassportWithRequest),
        vlActionRow(H::Main, "api/User", "UpdatePasswordOnLogin", false,
                    &VLUserHTTPManager::updatePasswordOnLoginWithRequest),
        vlActionRow(H::Main, "api/User", "UpdatePassword", false, &VLUserHTTPManager::updatePasswordWithRequest),
        vlActionRow(H::Main, "api/User", "GetAccount", false, &VLUserHTTPManager::getAccountWithRequest),
        vlActionRow(H::Main, "api/User", "UpdateAccountInfo", false, &VLUserHTTPManager::updateAccountInfoWithRequest),
        vlActionRow(H::Main, "api/User", "CheckAccount", false, &VLUserHTTPManager::checkAccountWithRequest),
        vlActionRow(H::Main, "api/User", "CheckEmail", false, &VLUserHTTPManager::checkEmailWithRequest),
        vlActionRow(H::Main, "api/User", "CheckPhone", false, &VLUserHTTPManager::checkPhoneWithRequest),
        vlActionRow(H::Main, "api/User", "GetAccountCount", true, &VLUserHTTPManager::getAccountCountWithRequest),
        vlActionRow(H::Main, "api/User", "GetTransWordsById", true, &VLUserHTTPManager::GetTransWordsByIdWithRequest),
    };
}
