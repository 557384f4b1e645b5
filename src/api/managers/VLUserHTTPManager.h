/*
 * Declares the User manager: sixteen const methods, each taking a request type, a completion typed
 * on the matching response and a context that defaults to {}. There is no host() override here, so
 * these calls use whichever host the base class returns, while the TovikEmail and UserProject
 * managers name the web host. The class adds nothing to the base but these forwarding methods.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLUserMessages.h"

/* Declares no fields, so a call's behaviour comes only from its arguments and from
   KRBasicHTTPManager. */
class VLUserHTTPManager : public KRBasicHTTPManager
{
    /* The "api/User" text is given once for the class; the other managers pass their own path text
       the same way. */
    VL_MANAGER(VLUserHTTPManager, "api/User")
public:
    /* Every method here ends with context = {}, so callers that have no context may leave it out. */
    void loginWithRequest(const VLUserLoginHTTPRequest &request, KRCompletion<VLUserLoginHTTPResponse> completion,
                          KRRequestContext context = {}) const;
    void loginWithEncryptRequest(const VLUserLoginEncryptHTTPRequest &request,
                                 KRCompletion<VLUserLoginEncryptHTTPResponse> completion,
                                 KRRequestContext context = {}) const;
    void registerAccountWithRequest(const VLUserRegisterAccountHTTPRequest &request,
                                    KRCompletion<VLUserRegisterAccountHTTPResponse> completion,
                                    KRRequestContext context = {}) const;
    void registerAccoumtCreateMemoryWithRequest(const VLUserRegisterAccoumtCreateMemoryHTTPRequest &request,
                                                KRCompletion<VLUserRegisterAccoumtCreateMemoryHTTPResponse> completion,
                                                KRRequestContext context = {}) const;
    void logOutWithRequest(const VLUserLogOutHTTPRequest &request, KRCompletion<VLUserLogOutHTTPResponse> completion,
                           KRRequestContext context = {}) const;
    void checkStateWithRequest(const VLUserCheckStateHTTPRequest &request,
                               KRCompletion<VLUserCheckStateHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void changePassportWithRequest(const VLUserChangePassportHTTPRequest &request,
                                   KRCompletion<VLUserChangePassportHTTPResponse> completion,
                                   KRRequestContext context = {}) const;
    /* updatePasswordOnLogin and updatePassword take different request types, so a caller must
       build the pair that matches the action wanted. */
    void updatePasswordOnLoginWithRequest(const VLUserUpdatePasswordOnLoginHTTPRequest &request,
                                          KRCompletion<VLUserUpdatePasswordOnLoginHTTPResponse> completion,
                                          KRRequestContext context = {}) const;
    void updatePasswordWithRequest(const VLUserUpdatePasswordHTTPRequest &request,
                                   KRCompletion<VLUserUpdatePasswordHTTPResponse> completion,
                                   KRRequestContext context = {}) const;
    void getAccountWithRequest(const VLUserGetAccountHTTPRequest &request,
                               KRCompletion<VLUserGetAccountHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void updateAccountInfoWithRequest(const VLUserUpdateAccountInfoHTTPRequest &request,
                                      KRCompletion<VLUserUpdateAccountInfoHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
    /* The three check methods take separate request types; none of them accepts another's request. */
    void checkAccountWithRequest(const VLUserCheckAccountHTTPRequest &request,
                                 KRCompletion<VLUserCheckAccountHTTPResponse> completion,
                                 KRRequestContext context = {}) const;
    void checkEmailWithRequest(const VLUserCheckEmailHTTPRequest &request,
                               KRCompletion<VLUserCheckEmailHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void checkPhoneWithRequest(const VLUserCheckPhoneHTTPRequest &request,
                               KRCompletion<VLUserCheckPhoneHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    /* Typed on the User message pair; VLCommonMessages declares a separate GetAccountCount pair
       that this method does not accept. */
    void getAccountCountWithRequest(const VLUserGetAccountCountHTTPRequest &request,
                                    KRCompletion<VLUserGetAccountCountHTTPResponse> completion,
                                    KRRequestContext context = {}) const;
    void GetTransWordsByIdWithRequest(const VLUserGetTransWordsByIdHTTPRequest &request,
                                      KRCompletion<VLUserGetTransWordsByIdHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
};
