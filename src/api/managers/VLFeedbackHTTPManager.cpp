/*
 * Sends feedback uploads to the web host: host() reads webHost from VLConfiguration::current() on
 * every call and caches nothing, and uploadWithRequest passes request, completion and context
 * straight to the inherited post.
 */
#include "VLFeedbackHTTPManager.h"

#include "api/http/VLConfiguration.h"

QString VLFeedbackHTTPManager::host() const
{
    return VLConfiguration::current().webHost;
}

void VLFeedbackHTTPManager::uploadWithRequest(const VLFeedbackUploadHTTPRequest &request,
                                              KRCompletion<VLFeedbackUploadHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
