/*
 * Declares the ten memory calls, all const, each with a defaulted context and a KRCompletion typed
 * to its own response. The route comes from the macro, and the host comes from the base class's
 * host().
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLMemoryMessages.h"

// "api/Memory" on the main API host.
class VLMemoryHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLMemoryHTTPManager, "api/Memory")
public:
    // First of ten; every one returns void, so results surface only through completion.
    void getMemoryByMeNameWithRequest(const VLMemoryGetMemoryByMeNameHTTPRequest &request,
                                      KRCompletion<VLMemoryGetMemoryByMeNameHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
    // The mixed naming (FindAll, GetMemorysByPage, saveCorpora) is kept as is, and because C++ is
    // case-sensitive, callers must match the exact case.
    void FindAllWithRequest(const VLMemoryFindAllHTTPRequest &request,
                            KRCompletion<VLMemoryFindAllHTTPResponse> completion, KRRequestContext context = {}) const;
    // Uses the Request/Response types without the HTTP infix.
    void GetMemorysByPageWithRequest(const VLMemoryGetMemorysByPageRequest &request,
                                     KRCompletion<VLMemoryGetMemorysByPageResponse> completion,
                                     KRRequestContext context = {}) const;
    // RelatedSearch sits apart from searchWithRequest further down, and each has its own types.
    void RelatedSearchWithRequest(const VLMemoryRelatedSearchHTTPRequest &request,
                                  KRCompletion<VLMemoryRelatedSearchHTTPResponse> completion,
                                  KRRequestContext context = {}) const;
    void saveCorporaWithRequest(const VLMemorySaveCorporaHTTPRequest &request,
                                KRCompletion<VLMemorySaveCorporaHTTPResponse> completion,
                                KRRequestContext context = {}) const;
    // create, Update and search differ in the case of their leading letter, so these names cannot
    // be guessed from one another.
    void createWithRequest(const VLMemoryCreateHTTPRequest &request,
                           KRCompletion<VLMemoryCreateHTTPResponse> completion, KRRequestContext context = {}) const;
    void RemoveDocsWithRequest(const VLMemoryRemoveDocsHTTPRequest &request,
                               KRCompletion<VLMemoryRemoveDocsHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void UpdateWithRequest(const VLMemoryUpdateHTTPRequest &request,
                           KRCompletion<VLMemoryUpdateHTTPResponse> completion, KRRequestContext context = {}) const;
    void searchWithRequest(const VLMemorySearchHTTPRequest &request,
                           KRCompletion<VLMemorySearchHTTPResponse> completion, KRRequestContext context = {}) const;
    // The only declaration here whose request and response types start with KR rather than VL.
    void DeleteCorporaByIdsWithRequest(const KRMemoryDeleteCorporaByIdsRequest &request,
                                       KRCompletion<KRMemoryDeleteCorporaByIdsResponse> completion,
                                       KRRequestContext context = {}) const;
};
