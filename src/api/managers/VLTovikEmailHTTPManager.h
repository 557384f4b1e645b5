/*
 * Declares the TovikEmail manager: a host() override and six const methods, each taking one
 * request type, a completion typed on the matching response and a context that defaults to empty.
 * Callers build the request, supply a completion for the reply and may leave the context out.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLTovikEmailMessages.h"

// "api/TovikEmail" on the web API host.
class VLTovikEmailHTTPManager : public KRBasicHTTPManager
{
    // The "api/TovikEmail" text is given once here for the whole class, not per method.
    VL_MANAGER(VLTovikEmailHTTPManager, "api/TovikEmail")
public:
    // Overridden so these calls use the web host; VLUserHTTPManager declares no such override.
    QString host() const override;
    // The context defaults to {}, so a caller with none passes only the request and the
    // completion; the other five methods work the same way.
    void tovikEmailAppendWithRequest(const VLTovikEmailTovikEmailAppendHTTPRequest &request,
                                     KRCompletion<VLTovikEmailTovikEmailAppendHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    void tovikEmailInfoWithRequest(const VLTovikEmailTovikEmailInfoHTTPRequest &request,
                                   KRCompletion<VLTovikEmailTovikEmailInfoHTTPResponse> completion,
                                   KRRequestContext context = {}) const;
    void tovikEmailRemoveWithRequest(const VLTovikEmailTovikEmailRemoveHTTPRequest &request,
                                     KRCompletion<VLTovikEmailTovikEmailRemoveHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    void tovikEmailSendAppendWithRequest(const VLTovikEmailTovikEmailSendAppendHTTPRequest &request,
                                         KRCompletion<VLTovikEmailTovikEmailSendAppendHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    void tovikEmailSendRemoveWithRequest(const VLTovikEmailTovikEmailSendRemoveHTTPRequest &request,
                                         KRCompletion<VLTovikEmailTovikEmailSendRemoveHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    void tovikEmailUpdateSendWithRequest(const VLTovikEmailTovikEmailUpdateSendHTTPRequest &request,
                                         KRCompletion<VLTovikEmailTovikEmailUpdateSendHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
};
