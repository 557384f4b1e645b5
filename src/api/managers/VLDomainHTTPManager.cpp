/*
 * Forwards six domain lookups to post unchanged: by LV; children, path name, the domain itself and
 * the parent by code; and by domain. Each request is taken by const reference. The completion and
 * context are by-value parameters used nowhere else here, so they are moved on instead of copied.
 */
#include "VLDomainHTTPManager.h"

void VLDomainHTTPManager::getByLVWithRequest(const VLDomainGetByLVRequest &request,
                                             KRCompletion<VLDomainGetByLVResponse> completion,
                                             KRRequestContext context) const
{
    // No checks here: an empty or malformed request goes to post as it is.
    post(request, std::move(completion), std::move(context));
}

void VLDomainHTTPManager::getChildByCodeWithRequest(const VLDomainGetChildByCodeRequest &request,
                                                    KRCompletion<VLDomainGetChildByCodeResponse> completion,
                                                    KRRequestContext context) const
{
    // Same pattern as getByLV; only the request and response types differ.
    post(request, std::move(completion), std::move(context));
}

void VLDomainHTTPManager::getPathNameByCodeWithRequest(const VLDomainGetPathNameByCodeRequest &request,
                                                       KRCompletion<VLDomainGetPathNameByCodeResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLDomainHTTPManager::getByCodeWithRequest(const VLDomainGetByCodeRequest &request,
                                               KRCompletion<VLDomainGetByCodeResponse> completion,
                                               KRRequestContext context) const
{
    // Looks up the domain itself by code, where the two lookups around it fetch its children and
    // its parent.
    post(request, std::move(completion), std::move(context));
}

void VLDomainHTTPManager::getParentByCodeWithRequest(const VLDomainGetParentByCodeRequest &request,
                                                     KRCompletion<VLDomainGetParentByCodeResponse> completion,
                                                     KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// This call alone uses the HTTPRequest and HTTPResponse type names; the other five use Request and
// Response.
void VLDomainHTTPManager::getByDomainWithRequest(const VLDomainGetByDomainHTTPRequest &request,
                                                 KRCompletion<VLDomainGetByDomainHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
