/*
 * Sends the six TovikEmail calls: each method hands its typed request, its completion and its
 * context to the inherited post, and host() points all of them at the web host of the current
 * VLConfiguration. The methods keep no state of their own and need no call order; the reply type a
 * completion is given is fixed by its template argument.
 */
#include "VLTovikEmailHTTPManager.h"

#include "api/http/VLConfiguration.h"

// Reads VLConfiguration::current() on every call instead of caching it, so the returned host
// follows whatever configuration is current when it is asked.
QString VLTovikEmailHTTPManager::host() const
{
    return VLConfiguration::current().webHost;
}

void VLTovikEmailHTTPManager::tovikEmailAppendWithRequest(
    const VLTovikEmailTovikEmailAppendHTTPRequest &request,
    KRCompletion<VLTovikEmailTovikEmailAppendHTTPResponse> completion, KRRequestContext context) const
{
    // Completion and context arrive by value and are moved on, so neither may be read after this
    // line; the same holds for the five methods below.
    post(request, std::move(completion), std::move(context));
}

void VLTovikEmailHTTPManager::tovikEmailInfoWithRequest(const VLTovikEmailTovikEmailInfoHTTPRequest &request,
                                                        KRCompletion<VLTovikEmailTovikEmailInfoHTTPResponse> completion,
                                                        KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLTovikEmailHTTPManager::tovikEmailRemoveWithRequest(
    const VLTovikEmailTovikEmailRemoveHTTPRequest &request,
    KRCompletion<VLTovikEmailTovikEmailRemoveHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLTovikEmailHTTPManager::tovikEmailSendAppendWithRequest(
    const VLTovikEmailTovikEmailSendAppendHTTPRequest &request,
    KRCompletion<VLTovikEmailTovikEmailSendAppendHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLTovikEmailHTTPManager::tovikEmailSendRemoveWithRequest(
    const VLTovikEmailTovikEmailSendRemoveHTTPRequest &request,
    KRCompletion<VLTovikEmailTovikEmailSendRemoveHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLTovikEmailHTTPManager::tovikEmailUpdateSendWithRequest(
    const VLTovikEmailTovikEmailUpdateSendHTTPRequest &request,
    KRCompletion<VLTovikEmailTovikEmailUpdateSendHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
