/*
 * Forwards each of four fragment requests unchanged to the inherited post, moving the completion
 * and context in because neither is touched again here. There is no host() override, so the base
 * class's host() applies to all four calls.
 */
#include "VLFileFragmentHTTPManager.h"

// Returns nothing; the typed GetFragmentBySearch response can reach the caller only through
// completion.
void VLFileFragmentHTTPManager::getFragmentBySearchWithRequest(
    const VLFileFragmentGetFragmentBySearchHTTPRequest &request,
    KRCompletion<VLFileFragmentGetFragmentBySearchHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Edit and search calls share the same post path, and this manager adds no checks of its own
// before sending.
void VLFileFragmentHTTPManager::editFileFragmentSecComsWithRequest(
    const VLFileFragmentEditFileFragmentSecComsHTTPRequest &request,
    KRCompletion<VLFileFragmentEditFileFragmentSecComsHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFileFragmentHTTPManager::searchWithRequest(const VLFileFragmentSearchHTTPRequest &request,
                                                  KRCompletion<VLFileFragmentSearchHTTPResponse> completion,
                                                  KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFileFragmentHTTPManager::transUpdateWithRequest(const VLFileFragmentTransUpdateHTTPRequest &request,
                                                       KRCompletion<VLFileFragmentTransUpdateHTTPResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
