/*
 * Three flow calls that each forward a typed request to the inherited post, moving completion and
 * context along. Nothing is checked, cached or transformed here.
 */
#include "VLFlowHTTPManager.h"

void VLFlowHTTPManager::createFlowComprehensiveWithRequest(
    const VLFlowCreateFlowComprehensiveHTTPRequest &request,
    KRCompletion<VLFlowCreateFlowComprehensiveHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFlowHTTPManager::getFlowParameterByFlowNameWithRequest(
    const VLFlowGetFlowParameterByFlowNameHTTPRequest &request,
    KRCompletion<VLFlowGetFlowParameterByFlowNameHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// The method name is singular, but its request and response types are the plural GetFlowResults
// ones, and the header declares the same pairing.
void VLFlowHTTPManager::getFlowResultWithRequest(const VLFlowGetFlowResultsHTTPRequest &request,
                                                 KRCompletion<VLFlowGetFlowResultsHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
