#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLWebHostRecords.h"

class KRReplyRegistry;

// "api/UserProject" on the web API host: the account's project counter.

// What both replies share. Here the web host's Code is the number 1 on success. The counter
// read ("GetUserProject") is used whenever ServiceCode is 0, whatever its Code (isSuccess());
// the counter update tests both (isSuccessWithCode()).
class VLUserProjectReplyBase : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserProjectReplyBase)
public:
    std::optional<QString> Message;
    // 0 when absent, so a reply without Code is a failure.
    qint32 Code = 0;
    std::optional<VLUserProject> Obj;

    bool isCodeSuccess() const { return Code == 1; }
    bool isSuccessWithCode() const { return isSuccess() && isCodeSuccess(); }
    // The localization key of a web-host failure: the code in decimal.
    QString codeKey() const { return QString::number(Code); }
};

class VLUserProjectGetUserProjectHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserProjectGetUserProjectHTTPRequest, "GetUserProject", false)
public:
    std::optional<QString> account;
};

class VLUserProjectGetUserProjectHTTPResponse : public VLUserProjectReplyBase
{
    VL_RECORD(VLUserProjectGetUserProjectHTTPResponse)
};

class VLUserProjectUpdateUserProjectCountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserProjectUpdateUserProjectCountHTTPRequest, "UpdateUserProjectCount", false)
public:
    std::optional<QString> account;
};

class VLUserProjectUpdateUserProjectCountHTTPResponse : public VLUserProjectReplyBase
{
    VL_RECORD(VLUserProjectUpdateUserProjectCountHTTPResponse)
};

void registerUserProjectReplies(KRReplyRegistry &registry);
