/*
 * Ten memory calls, each a single forward of a typed request to the inherited post with completion
 * and context moved in. Method names mix leading capitals and lower case, and one pair of types
 * carries the KR prefix instead of VL, but every body is identical.
 */
#include "VLMemoryHTTPManager.h"

void VLMemoryHTTPManager::getMemoryByMeNameWithRequest(const VLMemoryGetMemoryByMeNameHTTPRequest &request,
                                                       KRCompletion<VLMemoryGetMemoryByMeNameHTTPResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// FindAll still takes a request object, which is sent unchanged like every other one here.
void VLMemoryHTTPManager::FindAllWithRequest(const VLMemoryFindAllHTTPRequest &request,
                                             KRCompletion<VLMemoryFindAllHTTPResponse> completion,
                                             KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// The GetMemorysByPage types drop the HTTP infix, unlike most in this file.
void VLMemoryHTTPManager::GetMemorysByPageWithRequest(const VLMemoryGetMemorysByPageRequest &request,
                                                      KRCompletion<VLMemoryGetMemorysByPageResponse> completion,
                                                      KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// RelatedSearch and searchWithRequest are separate calls with separate types, though both bodies
// are the same post.
void VLMemoryHTTPManager::RelatedSearchWithRequest(const VLMemoryRelatedSearchHTTPRequest &request,
                                                   KRCompletion<VLMemoryRelatedSearchHTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// saveCorporaWithRequest shares the same post path, and its request type alone decides what is
// sent.
void VLMemoryHTTPManager::saveCorporaWithRequest(const VLMemorySaveCorporaHTTPRequest &request,
                                                 KRCompletion<VLMemorySaveCorporaHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Like every call here it returns void, so whatever the server sends back arrives only through
// completion.
void VLMemoryHTTPManager::createWithRequest(const VLMemoryCreateHTTPRequest &request,
                                            KRCompletion<VLMemoryCreateHTTPResponse> completion,
                                            KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Removal is sent through post with no local check of the request's contents.
void VLMemoryHTTPManager::RemoveDocsWithRequest(const VLMemoryRemoveDocsHTTPRequest &request,
                                                KRCompletion<VLMemoryRemoveDocsHTTPResponse> completion,
                                                KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// UpdateWithRequest forwards the whole request as given, and the manager merges or diffs nothing.
void VLMemoryHTTPManager::UpdateWithRequest(const VLMemoryUpdateHTTPRequest &request,
                                            KRCompletion<VLMemoryUpdateHTTPResponse> completion,
                                            KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLMemoryHTTPManager::searchWithRequest(const VLMemorySearchHTTPRequest &request,
                                            KRCompletion<VLMemorySearchHTTPResponse> completion,
                                            KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// The only memory call using KR-prefixed types: KRMemoryDeleteCorporaByIdsRequest and its
// Response.
void VLMemoryHTTPManager::DeleteCorporaByIdsWithRequest(const KRMemoryDeleteCorporaByIdsRequest &request,
                                                        KRCompletion<KRMemoryDeleteCorporaByIdsResponse> completion,
                                                        KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
