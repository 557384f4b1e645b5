/*
 * Declares four const calls, each binding one request type to its matching response type through
 * the KRCompletion parameter in its signature. Callers pick the call by request type, and the
 * manager itself holds no state.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLFileFragmentMessages.h"

// "api/FileFragment" on the main API host.
class VLFileFragmentHTTPManager : public KRBasicHTTPManager
{
    // The macro receives this class and its route string, and no host() override follows, so the
    // base host() applies.
    VL_MANAGER(VLFileFragmentHTTPManager, "api/FileFragment")
public:
    // Because context is defaulted, a caller can omit it, and an empty KRRequestContext is then
    // forwarded to post.
    void getFragmentBySearchWithRequest(const VLFileFragmentGetFragmentBySearchHTTPRequest &request,
                                        KRCompletion<VLFileFragmentGetFragmentBySearchHTTPResponse> completion,
                                        KRRequestContext context = {}) const;
    void editFileFragmentSecComsWithRequest(const VLFileFragmentEditFileFragmentSecComsHTTPRequest &request,
                                            KRCompletion<VLFileFragmentEditFileFragmentSecComsHTTPResponse> completion,
                                            KRRequestContext context = {}) const;
    void searchWithRequest(const VLFileFragmentSearchHTTPRequest &request,
                           KRCompletion<VLFileFragmentSearchHTTPResponse> completion,
                           KRRequestContext context = {}) const;
    void transUpdateWithRequest(const VLFileFragmentTransUpdateHTTPRequest &request,
                                KRCompletion<VLFileFragmentTransUpdateHTTPResponse> completion,
                                KRRequestContext context = {}) const;
};
