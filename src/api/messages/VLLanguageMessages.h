/*
 * Declares the language lookups: one fetches every language as a list, and two each fetch a single
 * language, by code or by number. Both single lookups derive from shared base request and reply
 * classes and differ only in their endpoint name. A field added to a base class, and to its
 * schema, therefore reaches both lookups. Only the all-languages request is declared with true as
 * its third VL_REQUEST argument.
 */
#pragma once

// Requests and replies of "api/Language" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLReferenceRecords.h"

// Forward declared so the header need not include the registry; it is taken only by reference.
class KRReplyRegistry;

class VLLanguageGetByAllHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLLanguageGetByAllHTTPRequest, "GetByAll", true)
};

class VLLanguageGetByAllHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLLanguageGetByAllHTTPResponse)
public:
    // std::optional keeps a missing ShareList apart from an empty one.
    std::optional<QList<VLLanguage>> ShareList;
};

// The language's own fields, which both single-language lookups send. Never sent itself.
class VLLanguageLookupBaseRequest : public KRBasicHTTPRequestObject
{
    VL_RECORD(VLLanguageLookupBaseRequest)
public:
    // Id, No, Sort and IsShow are plain integers, so leaving one unset gives 0 rather than an
    // absent value.
    qint64 Id = 0;
    std::optional<QString> Code;
    std::optional<QString> CultureCode;
    std::optional<QString> Name;
    std::optional<QString> NativeName;
    std::optional<QString> ENName;
    qint32 No = 0;
    qint32 Sort = 0;
    qint32 IsShow = 0;
};

// The answer of both lookups: the language's fields at the top level, not nested.
class VLLanguageLookupBaseResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLLanguageLookupBaseResponse)
public:
    qint64 Id = 0;
    std::optional<QString> Code;
    std::optional<QString> CultureCode;
    std::optional<QString> Name;
    std::optional<QString> NativeName;
    std::optional<QString> ENName;
    qint32 No = 0;
    qint32 Sort = 0;
    qint32 IsShow = 0;
    // IsDefault and Passport appear only in replies; the request base has no such members.
    qint32 IsDefault = 0;
    std::optional<QString> Passport;
};

class VLLanguageGetByCodeHTTPRequest : public VLLanguageLookupBaseRequest
{
    VL_REQUEST(VLLanguageGetByCodeHTTPRequest, "GetByCode", false)
};

class VLLanguageGetByCodeHTTPResponse : public VLLanguageLookupBaseResponse
{
    VL_RECORD(VLLanguageGetByCodeHTTPResponse)
};

class VLLanguageGetByNoHTTPRequest : public VLLanguageLookupBaseRequest
{
    VL_REQUEST(VLLanguageGetByNoHTTPRequest, "GetByNo", false)
};

class VLLanguageGetByNoHTTPResponse : public VLLanguageLookupBaseResponse
{
    VL_RECORD(VLLanguageGetByNoHTTPResponse)
};

void registerLanguageReplies(KRReplyRegistry &registry);
