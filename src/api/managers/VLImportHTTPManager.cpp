/*
 * Sends the import request through the inherited post, moving completion and context. Its message
 * types omit the HTTP infix that most managers' types carry.
 */
#include "VLImportHTTPManager.h"

void VLImportHTTPManager::RunImportMemoryWithRequest(const VLImportRunImportMemoryRequest &request,
                                                     KRCompletion<VLImportRunImportMemoryResponse> completion,
                                                     KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
