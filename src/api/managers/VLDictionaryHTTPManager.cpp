/*
 * Forwards the two dictionary requests, for all dictionaries and for a list by key, to post
 * unchanged, moving the completion and context in.
 */
#include "VLDictionaryHTTPManager.h"

void VLDictionaryHTTPManager::getAllDictionaryWithRequest(
    const VLDictionaryGetAllDictionaryHTTPRequest &request,
    KRCompletion<VLDictionaryGetAllDictionaryHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLDictionaryHTTPManager::getDictionaryListByKeyWithRequest(
    const VLDictionaryGetDictionaryListByKeyHTTPRequest &request,
    KRCompletion<VLDictionaryGetDictionaryListByKeyHTTPResponse> completion, KRRequestContext context) const
{
    // Same forwarding; only the request and response types differ.
    post(request, std::move(completion), std::move(context));
}
