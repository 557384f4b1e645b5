/*
 * Declares a manager that defines its host() override inline and exposes one call, so the host
 * lookup lives here rather than in a source file.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/http/VLConfiguration.h"
#include "api/messages/VLPublicityMessages.h"

class VLPublicityManager : public KRBasicHTTPManager
{
    VL_MANAGER(VLPublicityManager, "api/Publicity")
public:
    /* Reads mainHost from VLConfiguration::current() each time host() is called, and nothing is
       cached here. */
    QString host() const override { return VLConfiguration::current().mainHost; }

    void getMACVersionInfoWithRequest(const VLPublicityGetMACVersionInfoHTTPRequest &request,
                                      KRCompletion<VLPublicityGetMACVersionInfoHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
};
