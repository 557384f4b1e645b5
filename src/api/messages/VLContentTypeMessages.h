/*
 * Declares the ContentType FindAll request, with lv, langCode and code members, and its reply,
 * which holds an optional list of VLContentType.
 */
#pragma once

// Requests and replies of "api/ ContentType" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLReferenceRecords.h"

class KRReplyRegistry;

class VLContentTypeFindAllHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLContentTypeFindAllHTTPRequest, "FindAll", false)
public:
    // lv and code start at 0 and langCode starts empty, so a request built without setting them
    // still has defined values.
    qint32 lv = 0;
    std::optional<QString> langCode;
    qint64 code = 0;
};

class VLContentTypeFindAllHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLContentTypeFindAllHTTPResponse)
public:
    std::optional<QList<VLContentType>> ContentTypeList;
};

void registerContentTypeReplies(KRReplyRegistry &registry);
