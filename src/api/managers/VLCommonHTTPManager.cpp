/*
 * Forwards the account count request and the memory, glossary and parallel document statistics
 * requests to post, adding nothing.
 */
#include "VLCommonHTTPManager.h"

void VLCommonHTTPManager::getAccountCountWithRequest(const VLCommonGetAccountCountHTTPRequest &request,
                                                     KRCompletion<VLCommonGetAccountCountHTTPResponse> completion,
                                                     KRRequestContext context) const
{
    // The completion and context are by-value parameters, so they are moved on rather than copied;
    // the request goes by reference.
    post(request, std::move(completion), std::move(context));
}

void VLCommonHTTPManager::getMemoryStatisticsWithRequest(
    const VLCommonGetMemoryStatisticsHTTPRequest &request,
    KRCompletion<VLCommonGetMemoryStatisticsHTTPResponse> completion, KRRequestContext context) const
{
    // Same forwarding as the account count; only the request and response types differ.
    post(request, std::move(completion), std::move(context));
}

void VLCommonHTTPManager::getGlossaryStatisticsWithRequest(
    const VLCommonGetGlossaryStatisticsHTTPRequest &request,
    KRCompletion<VLCommonGetGlossaryStatisticsHTTPResponse> completion, KRRequestContext context) const
{
    // No checks here: an empty or malformed request goes to post as it is.
    post(request, std::move(completion), std::move(context));
}

void VLCommonHTTPManager::getParallelDocStatisticsWithRequest(
    const VLCommonGetParallelDocStatisticsHTTPRequest &request,
    KRCompletion<VLCommonGetParallelDocStatisticsHTTPResponse> completion, KRRequestContext context) const
{
    // The last of the four, forwarded the same way.
    post(request, std::move(completion), std::move(context));
}
