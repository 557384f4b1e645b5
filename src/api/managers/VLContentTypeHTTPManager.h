/*
 * Declares a KRBasicHTTPManager subclass with one call that finds all content types, taking a
 * request, its typed completion and an optional context.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLContentTypeMessages.h"

class VLContentTypeHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLContentTypeHTTPManager, "api/ ContentType")
public:
    void findAllContentTypeWithRequest(const VLContentTypeFindAllHTTPRequest &request,
                                       KRCompletion<VLContentTypeFindAllHTTPResponse> completion,
                                       KRRequestContext context = {}) const;
};
