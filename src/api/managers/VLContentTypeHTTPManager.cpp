#include "VLContentTypeHTTPManager.h"

void VLContentTypeHTTPManager::findALLContentTyptWithRequest(const VLContentTypeFindAllHTTPRequest &request,
                                                             KRCompletion<VLContentTypeFindAllHTTPResponse> completion,
                                                             KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
