/*
 * Declares a manager that overrides host(), as only two of the shown managers do, and exposes one
 * upload call whose context defaults to an empty KRRequestContext.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLFeedbackMessages.h"

// "api/Feeaback" on the web API host (the server's spelling).
class VLFeedbackHTTPManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLFeedbackHTTPManager, "api/Feeaback")
public:
    QString host() const override;
    void uploadWithRequest(const VLFeedbackUploadHTTPRequest &request,
                           KRCompletion<VLFeedbackUploadHTTPResponse> completion, KRRequestContext context = {}) const;
};
