/*
 * Forwards each User call to the inherited post: every method passes its typed request, its
 * completion and its context on, and since the methods return void, any reply reaches the caller
 * through the completion. The class declares no host() override, unlike the TovikEmail and
 * UserProject managers, so whatever host the base class gives is used for these calls. Nothing
 * here keeps state between calls; any order, such as signing in before reading the account, is
 * left to the caller and the server.
 */
#include "VLUserHTTPManager.h"

// The request arrives by const reference, so the caller's object cannot be changed through it.
void VLUserHTTPManager::loginWithRequest(const VLUserLoginHTTPRequest &request,
                                         KRCompletion<VLUserLoginHTTPResponse> completion,
                                         KRRequestContext context) const
{
    // Moving avoids copying the completion and the context; both parameters are left moved-from,
    // and nothing after this line reads them.
    post(request, std::move(completion), std::move(context));
}

// Same body as loginWithRequest; the two differ only in their request and response types, so any
// difference in what post receives comes from those message classes.
void VLUserHTTPManager::loginWithEncryptRequest(const VLUserLoginEncryptHTTPRequest &request,
                                                KRCompletion<VLUserLoginEncryptHTTPResponse> completion,
                                                KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::registerAccountWithRequest(const VLUserRegisterAccountHTTPRequest &request,
                                                   KRCompletion<VLUserRegisterAccountHTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Kept apart from registerAccountWithRequest only by its own request and response pair; the
// forwarding is identical.
void VLUserHTTPManager::registerAccoumtCreateMemoryWithRequest(
    const VLUserRegisterAccoumtCreateMemoryHTTPRequest &request,
    KRCompletion<VLUserRegisterAccoumtCreateMemoryHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Log-out goes through the same post call as every other method; nothing in this class clears or
// tracks any signed-in state.
void VLUserHTTPManager::logOutWithRequest(const VLUserLogOutHTTPRequest &request,
                                          KRCompletion<VLUserLogOutHTTPResponse> completion,
                                          KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::checkStateWithRequest(const VLUserCheckStateHTTPRequest &request,
                                              KRCompletion<VLUserCheckStateHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::changePassportWithRequest(const VLUserChangePassportHTTPRequest &request,
                                                  KRCompletion<VLUserChangePassportHTTPResponse> completion,
                                                  KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// updatePasswordOnLoginWithRequest and updatePasswordWithRequest forward identically, so the
// request type a caller builds is the only thing that decides which action is sent.
void VLUserHTTPManager::updatePasswordOnLoginWithRequest(
    const VLUserUpdatePasswordOnLoginHTTPRequest &request,
    KRCompletion<VLUserUpdatePasswordOnLoginHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::updatePasswordWithRequest(const VLUserUpdatePasswordHTTPRequest &request,
                                                  KRCompletion<VLUserUpdatePasswordHTTPResponse> completion,
                                                  KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::getAccountWithRequest(const VLUserGetAccountHTTPRequest &request,
                                              KRCompletion<VLUserGetAccountHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::updateAccountInfoWithRequest(const VLUserUpdateAccountInfoHTTPRequest &request,
                                                     KRCompletion<VLUserUpdateAccountInfoHTTPResponse> completion,
                                                     KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// checkAccount, checkEmail and checkPhone share this body; each accepts only its own request type.
void VLUserHTTPManager::checkAccountWithRequest(const VLUserCheckAccountHTTPRequest &request,
                                                KRCompletion<VLUserCheckAccountHTTPResponse> completion,
                                                KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::checkEmailWithRequest(const VLUserCheckEmailHTTPRequest &request,
                                              KRCompletion<VLUserCheckEmailHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserHTTPManager::checkPhoneWithRequest(const VLUserCheckPhoneHTTPRequest &request,
                                              KRCompletion<VLUserCheckPhoneHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Takes the User message VLUserGetAccountCountHTTPRequest, not VLCommonGetAccountCountHTTPRequest
// from the Common messages; that is a different class, and no method in this manager takes it.
void VLUserHTTPManager::getAccountCountWithRequest(const VLUserGetAccountCountHTTPRequest &request,
                                                   KRCompletion<VLUserGetAccountCountHTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Forwards like the rest; VLUserGetTransWordsByIdHTTPResponse, the completion's template argument,
// is the type the completion is handed.
void VLUserHTTPManager::GetTransWordsByIdWithRequest(const VLUserGetTransWordsByIdHTTPRequest &request,
                                                     KRCompletion<VLUserGetTransWordsByIdHTTPResponse> completion,
                                                     KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
