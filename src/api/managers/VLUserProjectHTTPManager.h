/*
 * Declares the UserProject manager: a host() override plus two const methods, each taking a
 * request, a completion typed on its response and a context defaulting to {}.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLUserProjectMessages.h"

// "api/UserProject" on the web API host.
class VLUserProjectHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLUserProjectHTTPManager, "api/UserProject")
public:
    // Returns the web host of the current configuration.
    QString host() const override;
    void getUserProjectWithRequest(const VLUserProjectGetUserProjectHTTPRequest &request,
                                   KRCompletion<VLUserProjectGetUserProjectHTTPResponse> completion,
                                   KRRequestContext context = {}) const;
    void updateUserProjectCountWithRequest(const VLUserProjectUpdateUserProjectCountHTTPRequest &request,
                                           KRCompletion<VLUserProjectUpdateUserProjectCountHTTPResponse> completion,
                                           KRRequestContext context = {}) const;
};
