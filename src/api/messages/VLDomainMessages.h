/*
 * Declares six Domain request/reply pairs. The GetByLV and GetByDomain requests have no members
 * and pass true as the third VL_REQUEST argument; the four code-based requests pass false and each
 * carry lv, code and langCode. Replies hold either an optional list of VLDomain or, for GetByCode
 * and GetParentByCode, four optional text members, so each reply member may be empty.
 */
#pragma once

// Requests and replies of "api/Domain" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLReferenceRecords.h"

// Only a forward declaration, since registerDomainReplies takes the registry by reference.
class KRReplyRegistry;

class VLDomainGetByLVRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetByLVRequest, "GetByLV", true)
};

class VLDomainGetByLVResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetByLVResponse)
public:
    std::optional<QList<VLDomain>> DomainList;
};

class VLDomainGetChildByCodeRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetChildByCodeRequest, "GetChildByCode", false)
public:
    // lv and code default to 0 and langCode to empty; the other three code-based requests use the
    // same defaults.
    qint32 lv = 0;
    qint64 code = 0;
    std::optional<QString> langCode;
};

class VLDomainGetChildByCodeResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetChildByCodeResponse)
public:
    std::optional<QList<VLDomain>> DomainList;
};

class VLDomainGetPathNameByCodeRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetPathNameByCodeRequest, "GetPathNameByCode", false)
public:
    qint32 lv = 0;
    qint64 code = 0;
    std::optional<QString> langCode;
};

// Declares no member, so nothing the server sends for this action is read into a field declared
// here.
class VLDomainGetPathNameByCodeResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetPathNameByCodeResponse)
};

class VLDomainGetByCodeRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetByCodeRequest, "GetByCode", false)
public:
    qint32 lv = 0;
    qint64 code = 0;
    std::optional<QString> langCode;
};

// Code and LV come as text here, unlike in VLDomain.
class VLDomainGetByCodeResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetByCodeResponse)
public:
    std::optional<QString> Id;
    std::optional<QString> Code;
    std::optional<QString> LV;
    std::optional<QString> Domain;
};

class VLDomainGetParentByCodeRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetParentByCodeRequest, "GetParentByCode", false)
public:
    qint32 lv = 0;
    qint64 code = 0;
    std::optional<QString> langCode;
};

class VLDomainGetParentByCodeResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetParentByCodeResponse)
public:
    std::optional<QString> Id;
    std::optional<QString> Code;
    std::optional<QString> LV;
    std::optional<QString> Domain;
};

class VLDomainGetByDomainHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLDomainGetByDomainHTTPRequest, "GetByDomain", true)
};

class VLDomainGetByDomainHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLDomainGetByDomainHTTPResponse)
public:
    std::optional<QList<VLDomain>> DomainList;
};

void registerDomainReplies(KRReplyRegistry &registry);
