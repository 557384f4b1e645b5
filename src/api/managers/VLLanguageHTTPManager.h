/*
 * Declares the three language calls, each const with a defaulted KRRequestContext. host() is not
 * overridden, so choosing the host is left to the base class.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLLanguageMessages.h"

class VLLanguageHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLLanguageHTTPManager, "api/Language")
public:
    /* First of three; each one binds a single request type to exactly one response type through
       KRCompletion. */
    void getByAllLanguageWithRequest(const VLLanguageGetByAllHTTPRequest &request,
                                     KRCompletion<VLLanguageGetByAllHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    void getByCodeWithRequest(const VLLanguageGetByCodeHTTPRequest &request,
                              KRCompletion<VLLanguageGetByCodeHTTPResponse> completion,
                              KRRequestContext context = {}) const;
    void getByNoWithRequest(const VLLanguageGetByNoHTTPRequest &request,
                            KRCompletion<VLLanguageGetByNoHTTPResponse> completion,
                            KRRequestContext context = {}) const;
};
