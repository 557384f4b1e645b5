/*
 * Declares a KRBasicHTTPManager subclass with four calls, each taking a request, a completion
 * typed to that call's own response and a context.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLCommonMessages.h"

class VLCommonHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLCommonHTTPManager, "api/Common")
public:
    /* An omitted context is a default KRRequestContext: a null session, no settle function, no
       time-out of its own and an empty result directory. */
    void getAccountCountWithRequest(const VLCommonGetAccountCountHTTPRequest &request,
                                    KRCompletion<VLCommonGetAccountCountHTTPResponse> completion,
                                    KRRequestContext context = {}) const;
    /* All four are const, so they can be called through a const manager. */
    void getMemoryStatisticsWithRequest(const VLCommonGetMemoryStatisticsHTTPRequest &request,
                                        KRCompletion<VLCommonGetMemoryStatisticsHTTPResponse> completion,
                                        KRRequestContext context = {}) const;
    void getGlossaryStatisticsWithRequest(const VLCommonGetGlossaryStatisticsHTTPRequest &request,
                                          KRCompletion<VLCommonGetGlossaryStatisticsHTTPResponse> completion,
                                          KRRequestContext context = {}) const;
    void getParallelDocStatisticsWithRequest(const VLCommonGetParallelDocStatisticsHTTPRequest &request,
                                             KRCompletion<VLCommonGetParallelDocStatisticsHTTPResponse> completion,
                                             KRRequestContext context = {}) const;
};
