/*
 * Four progress calls, each sending its typed request through the inherited post and moving
 * completion and context in. The manager holds no state between calls, so repeating a check means
 * issuing the call again.
 */
#include "VLProgressHTTPManager.h"

// The types use the plural VLProgresses prefix while the class is VLProgress, and both spellings
// are needed exactly as written.
void VLProgressHTTPManager::readProgressByFlowIdWithRequest(
    const VLProgressesReadProgressByFlowIdHTTPRequest &request,
    KRCompletion<VLProgressesReadProgressByFlowIdHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLProgressHTTPManager::readProgressByBusinessIdWithRequest(
    const VLProgressesReadProgressByBusinessIdHTTPRequest &request,
    KRCompletion<VLProgressesReadProgressByBusinessIdHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLProgressHTTPManager::readProgressWithRequest(const VLProgressesReadProgressHTTPRequest &request,
                                                    KRCompletion<VLProgressesReadProgressHTTPResponse> completion,
                                                    KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// getTaskRateById also goes through post, with its own response type carried by completion.
void VLProgressHTTPManager::getTaskRateByIdWithRequest(const VLProgressesGetTaskRateByIdHTTPRequest &request,
                                                       KRCompletion<VLProgressesGetTaskRateByIdHTTPResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
