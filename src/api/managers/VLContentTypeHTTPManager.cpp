/*
 * Sends the find-all content type request through post, passing the completion and the context on
 * by move.
 */
#include "VLContentTypeHTTPManager.h"

void VLContentTypeHTTPManager::findAllContentTypeWithRequest(const VLContentTypeFindAllHTTPRequest &request,
                                                             KRCompletion<VLContentTypeFindAllHTTPResponse> completion,
                                                             KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
