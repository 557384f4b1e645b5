#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLFileFragmentRecords.h"

class KRReplyRegistry;

// "api/FileFragment": one page of a task's sentences, saving a target, comments and the
// memory matches of one sentence. The server spells most keys of this controller in lower
// camel case.

// The Data text of the sentence page and of the match search is a JSON array inside a JSON
// string. Gives its items as plain key-value records; nullopt when the text is absent, not
// JSON, not an array, or holds an item that is not an object.
namespace VLFileFragmentData {
std::optional<QList<QJsonObject>> items(const std::optional<QString> &data);
}

class VLFileFragmentGetFragmentBySearchHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileFragmentGetFragmentBySearchHTTPRequest, "GetFragmentBySearchVer2", false)
public:
    std::optional<QString> ProjectId;
    std::optional<QString> TaskId;
    std::optional<QString> SubPId;
    std::optional<VLDoubleval> DId;
    std::optional<QString> SrcTextKey;
    std::optional<QString> TgtTextKey;
    // A filter value: "", "pipei_0", "pipei_100", "pipei_1", "pizhu_1", "pizhu_0"…
    std::optional<QString> SearchStatus;
    bool IsSensitive = false;
    qint32 IsTgtEmpty = 0;
    qint32 PageIndex = 0;
    qint32 PageSize = 0;
    std::optional<QJsonObject> Orderby;
    std::optional<VLOrderBy2> OrderBy2;
    // The search text typed on the page.
    std::optional<QString> OtherTxtKey;
};

class VLFileFragmentGetFragmentBySearchHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileFragmentGetFragmentBySearchHTTPResponse)
public:
    std::optional<QString> ErrorMsg;
    std::optional<QString> ErrorCode;
    // All sentences that match, over every page.
    qint64 Count = 0;
    std::optional<QString> Data;

    // The page may be shown: ServiceCode 0 and ErrorCode absent or "0".
    bool isPageValid() const { return isSuccess() && (!ErrorCode || *ErrorCode == QLatin1String("0")); }
    std::optional<QList<QJsonObject>> dataItems() const { return VLFileFragmentData::items(Data); }
};

class VLFileFragmentEditFileFragmentSecComsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileFragmentEditFileFragmentSecComsHTTPRequest, "EditFileFragmentSecComs", false)
public:
    std::optional<QString> Id;
    std::optional<QString> note;
    // The comment to delete.
    std::optional<QString> segId;
    std::optional<QString> account;
    // true adds a comment, false deletes one.
    bool isCreate = false;
};

class VLFileFragmentEditFileFragmentSecComsHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileFragmentEditFileFragmentSecComsHTTPResponse)
};

class VLFileFragmentSearchHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileFragmentSearchHTTPRequest, "Search", false)
public:
    std::optional<QString> fileFragmentId;
    // Language numbers, as text.
    std::optional<QString> langNo;
    std::optional<QString> tgtLangNo;
};

class VLFileFragmentSearchHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileFragmentSearchHTTPResponse)
public:
    std::optional<QString> ErrorMsg;
    qint64 Count = 0;
    std::optional<QString> Data;
    std::optional<QString> ErrorCode;

    std::optional<QList<QJsonObject>> dataItems() const { return VLFileFragmentData::items(Data); }
};

class VLFileFragmentTransUpdateHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileFragmentTransUpdateHTTPRequest, "TransUpdate", false)
public:
    std::optional<QString> Id;
    std::optional<QString> tgtText;
    std::optional<QString> srcText;
    std::optional<QString> srcLangCode;
    std::optional<QString> tgtLangCode;
    qint32 srcLangNo = 0;
    qint32 tgtLangNo = 0;
    std::optional<QString> companyKey;
    std::optional<QString> memoryId;
    std::optional<QString> account;
    qint64 domain = 0;
};

class VLFileFragmentTransUpdateHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileFragmentTransUpdateHTTPResponse)
public:
    // The target counts as saved only when Result is "success".
    bool isSaved() const { return isSuccess() && Result == QStringLiteral("success"); }
};

void registerFileFragmentReplies(KRReplyRegistry &registry);
