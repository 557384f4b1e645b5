/*
 * Declares a KRBasicHTTPManager subclass with six domain lookups, all const, each ending in a
 * context that defaults to an empty KRRequestContext.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLDomainMessages.h"

class VLDomainHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLDomainHTTPManager, "api/Domain")
public:
    /* A default context has a null session, no settle function, no time-out of its own and an
       empty result directory. */
    void getByLVWithRequest(const VLDomainGetByLVRequest &request, KRCompletion<VLDomainGetByLVResponse> completion,
                            KRRequestContext context = {}) const;
    void getChildByCodeWithRequest(const VLDomainGetChildByCodeRequest &request,
                                   KRCompletion<VLDomainGetChildByCodeResponse> completion,
                                   KRRequestContext context = {}) const;
    void getPathNameByCodeWithRequest(const VLDomainGetPathNameByCodeRequest &request,
                                      KRCompletion<VLDomainGetPathNameByCodeResponse> completion,
                                      KRRequestContext context = {}) const;
    void getByCodeWithRequest(const VLDomainGetByCodeRequest &request,
                              KRCompletion<VLDomainGetByCodeResponse> completion, KRRequestContext context = {}) const;
    void getParentByCodeWithRequest(const VLDomainGetParentByCodeRequest &request,
                                    KRCompletion<VLDomainGetParentByCodeResponse> completion,
                                    KRRequestContext context = {}) const;
    /* The only declaration here typed with the HTTPRequest and HTTPResponse names. */
    void getByDomainWithRequest(const VLDomainGetByDomainHTTPRequest &request,
                                KRCompletion<VLDomainGetByDomainHTTPResponse> completion,
                                KRRequestContext context = {}) const;
};
