/*
 * Declares the single import call; its method name starts with a capital, and its context defaults
 * to empty so callers may omit it.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLImportMessages.h"

class VLImportHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLImportHTTPManager, "api/Import")
public:
    void RunImportMemoryWithRequest(const VLImportRunImportMemoryRequest &request,
                                    KRCompletion<VLImportRunImportMemoryResponse> completion,
                                    KRRequestContext context = {}) const;
};
