/*
 * Sends the two UserProject calls through the inherited post and points them at the web host of
 * the current VLConfiguration; the methods keep no state and need no call order.
 */
#include "VLUserProjectHTTPManager.h"

#include "api/http/VLConfiguration.h"

// Looked up on each call, never cached here.
QString VLUserProjectHTTPManager::host() const
{
    return VLConfiguration::current().webHost;
}

void VLUserProjectHTTPManager::getUserProjectWithRequest(
    const VLUserProjectGetUserProjectHTTPRequest &request,
    KRCompletion<VLUserProjectGetUserProjectHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLUserProjectHTTPManager::updateUserProjectCountWithRequest(
    const VLUserProjectUpdateUserProjectCountHTTPRequest &request,
    KRCompletion<VLUserProjectUpdateUserProjectCountHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
