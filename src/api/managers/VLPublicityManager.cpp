/*
 * Forwards the GetMACVersionInfo request to the inherited post, moving completion and context. The
 * target host comes from the inline host() override in the header.
 */
#include "VLPublicityManager.h"

void VLPublicityManager::getMACVersionInfoWithRequest(const VLPublicityGetMACVersionInfoHTTPRequest &request,
                                                      KRCompletion<VLPublicityGetMACVersionInfoHTTPResponse> completion,
                                                      KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
