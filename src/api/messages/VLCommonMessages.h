/*
 * Declares the four Common request/reply pairs; each request names its action text and passes true
 * as the third VL_REQUEST argument, and none of the eight classes adds a member of its own.
 */
#pragma once

// Requests and replies of "api/Common" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"

// A forward declaration suffices because registerCommonReplies takes the registry by reference;
// the .cpp includes the full header.
class KRReplyRegistry;

class VLCommonGetAccountCountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLCommonGetAccountCountHTTPRequest, "GetAccountCount", true)
};

class VLCommonGetAccountCountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLCommonGetAccountCountHTTPResponse)
};

class VLCommonGetMemoryStatisticsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLCommonGetMemoryStatisticsHTTPRequest, "GetMemoryStatistics", true)
};

class VLCommonGetMemoryStatisticsHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLCommonGetMemoryStatisticsHTTPResponse)
};

class VLCommonGetGlossaryStatisticsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLCommonGetGlossaryStatisticsHTTPRequest, "GetGlossaryStatistics", true)
};

class VLCommonGetGlossaryStatisticsHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLCommonGetGlossaryStatisticsHTTPResponse)
};

class VLCommonGetParallelDocStatisticsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLCommonGetParallelDocStatisticsHTTPRequest, "GetParallelDocStatistics", true)
};

class VLCommonGetParallelDocStatisticsHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLCommonGetParallelDocStatisticsHTTPResponse)
};

// Adds the four Common reply types declared above to the given registry.
void registerCommonReplies(KRReplyRegistry &registry);
