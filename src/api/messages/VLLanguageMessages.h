#pragma once

// Requests and replies of "api/Language" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLReferenceRecords.h"

class KRReplyRegistry;

class VLLanguageGetByAllHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLLanguageGetByAllHTTPRequest, "GetByAll", true)
};

class VLLanguageGetByAllHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLLanguageGetByAllHTTPResponse)
public:
    std::optional<QList<VLLanguage>> ShareList;
};

class VLLanguageGetByCodeHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLLanguageGetByCodeHTTPRequest, "GetByCode", false)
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
};

// The language's fields at the top level, not nested.
class VLLanguageGetByCodeHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLLanguageGetByCodeHTTPResponse)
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
    qint32 IsDefault = 0;
    std::optional<QString> Passport;
};

class VLLanguageGetByNoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLLanguageGetByNoHTTPRequest, "GetByNo", false)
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
};

class VLLanguageGetByNoHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLLanguageGetByNoHTTPResponse)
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
    qint32 IsDefault = 0;
    std::optional<QString> Passport;
};

void registerLanguageReplies(KRReplyRegistry &registry);
