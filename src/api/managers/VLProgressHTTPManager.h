/*
 * Declares four const progress calls, each pairing a VLProgresses request with its response and
 * defaulting context to empty. There is no host() override, so the base host() is used.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLProgressMessages.h"

class VLProgressHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLProgressHTTPManager, "api/Progress")
public:
    /* ByFlowId, ByBusinessId and the plain readProgress are three distinct calls rather than
       overloads, and each has its own request type. */
    void readProgressByFlowIdWithRequest(const VLProgressesReadProgressByFlowIdHTTPRequest &request,
                                         KRCompletion<VLProgressesReadProgressByFlowIdHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    void readProgressByBusinessIdWithRequest(const VLProgressesReadProgressByBusinessIdHTTPRequest &request,
                                             KRCompletion<VLProgressesReadProgressByBusinessIdHTTPResponse> completion,
                                             KRRequestContext context = {}) const;
    void readProgressWithRequest(const VLProgressesReadProgressHTTPRequest &request,
                                 KRCompletion<VLProgressesReadProgressHTTPResponse> completion,
                                 KRRequestContext context = {}) const;
    /* Last declaration; it returns void like the others, so its result comes only through
       completion. */
    void getTaskRateByIdWithRequest(const VLProgressesGetTaskRateByIdHTTPRequest &request,
                                    KRCompletion<VLProgressesGetTaskRateByIdHTTPResponse> completion,
                                    KRRequestContext context = {}) const;
};
