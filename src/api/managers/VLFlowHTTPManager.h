/*
 * Declares the three flow calls with their matching request and response types and a defaulted
 * context. There is no host() override, so the base host() is used.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLFlowMessages.h"

class VLFlowHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLFlowHTTPManager, "api/Flow")
public:
    void createFlowComprehensiveWithRequest(const VLFlowCreateFlowComprehensiveHTTPRequest &request,
                                            KRCompletion<VLFlowCreateFlowComprehensiveHTTPResponse> completion,
                                            KRRequestContext context = {}) const;
    void getFlowParameterByFlowNameWithRequest(const VLFlowGetFlowParameterByFlowNameHTTPRequest &request,
                                               KRCompletion<VLFlowGetFlowParameterByFlowNameHTTPResponse> completion,
                                               KRRequestContext context = {}) const;
    /* Takes VLFlowGetFlowResultsHTTPRequest, so callers build the plural-named request even though
       the method name is singular. */
    void getFlowResultWithRequest(const VLFlowGetFlowResultsHTTPRequest &request,
                                  KRCompletion<VLFlowGetFlowResultsHTTPResponse> completion,
                                  KRRequestContext context = {}) const;
};
