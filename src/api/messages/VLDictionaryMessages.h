#pragma once

// Requests and replies of "api/Dictionary" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLReferenceRecords.h"

class KRReplyRegistry;

class VLDictionaryGetAllDictionaryHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDictionaryGetAllDictionaryHTTPRequest, "GetAllDictionary", true)
};

class VLDictionaryGetAllDictionaryHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDictionaryGetAllDictionaryHTTPResponse)
public:
    std::optional<QList<VLSysAppDictionary>> AppDictionaryList;
};

// The key travels inside the action text, so the query joins it with '&'.
class VLDictionaryGetDictionaryListByKeyHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDictionaryGetDictionaryListByKeyHTTPRequest, "GetDictionaryListByKey?key=ProjectStatus", true)
};

class VLDictionaryGetDictionaryListByKeyHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDictionaryGetDictionaryListByKeyHTTPResponse)
public:
    std::optional<QList<VLSysAppDictionary>> AppDictionaryList;
};

void registerDictionaryReplies(KRReplyRegistry &registry);
