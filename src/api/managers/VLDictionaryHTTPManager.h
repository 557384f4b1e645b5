/*
 * Declares a KRBasicHTTPManager subclass with two dictionary calls, each taking its request, a
 * completion typed to its response and a context that defaults to an empty one.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLDictionaryMessages.h"

class VLDictionaryHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLDictionaryHTTPManager, "api/Dictionary")
public:
    void getAllDictionaryWithRequest(const VLDictionaryGetAllDictionaryHTTPRequest &request,
                                     KRCompletion<VLDictionaryGetAllDictionaryHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    /* Const like the first one, so both can be called through a const manager. */
    void getDictionaryListByKeyWithRequest(const VLDictionaryGetDictionaryListByKeyHTTPRequest &request,
                                           KRCompletion<VLDictionaryGetDictionaryListByKeyHTTPResponse> completion,
                                           KRRequestContext context = {}) const;
};
