/*
 * Three language lookups, each passing its typed request straight to the inherited post with
 * completion and context moved in. The manager holds nothing between calls.
 */
#include "VLLanguageHTTPManager.h"

// The method name says ByAllLanguage while the types are VLLanguageGetByAll; the difference is
// only in naming.
void VLLanguageHTTPManager::getByAllLanguageWithRequest(const VLLanguageGetByAllHTTPRequest &request,
                                                        KRCompletion<VLLanguageGetByAllHTTPResponse> completion,
                                                        KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLLanguageHTTPManager::getByCodeWithRequest(const VLLanguageGetByCodeHTTPRequest &request,
                                                 KRCompletion<VLLanguageGetByCodeHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// getByNoWithRequest has the same one-line body as getByCodeWithRequest, and only the types
// differ.
void VLLanguageHTTPManager::getByNoWithRequest(const VLLanguageGetByNoHTTPRequest &request,
                                               KRCompletion<VLLanguageGetByNoHTTPResponse> completion,
                                               KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
