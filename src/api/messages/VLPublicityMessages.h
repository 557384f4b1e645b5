/*
 * Declares the request named "GetMACVersionInfo" and its reply, whose Link and LastVersion texts
 * may each be absent, plus the function that takes the reply registry.
 */
#pragma once

// Requests and replies of "api/Publicity" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"

class KRReplyRegistry;

class VLPublicityGetMACVersionInfoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLPublicityGetMACVersionInfoHTTPRequest, "GetMACVersionInfo", true)
};

class VLPublicityGetMACVersionInfoHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLPublicityGetMACVersionInfoHTTPResponse)
public:
    std::optional<QString> Link;
    std::optional<QString> LastVersion;
};

void registerPublicityReplies(KRReplyRegistry &registry);
