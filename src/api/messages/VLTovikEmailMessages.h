#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLWebHostRecords.h"

class KRReplyRegistry;

// "api/TovikEmail" on the web API host: the account's notification e-mail settings.
// `emails` always holds the one address to add or remove.

// What the six replies share. Besides ServiceCode the web host answers its own Code, the
// text "1" on success. isSuccess() stays the envelope's test: the callers that go by
// ServiceCode alone (the e-mail page's info, remove and send-remove) use it; the others use
// isSuccessWithCode().
class VLTovikEmailReplyBase : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLTovikEmailReplyBase)
public:
    std::optional<QString> Code;
    std::optional<QString> Message;
    std::optional<VLEmailResultObj> Obj;

    // A reply without Code is a failure.
    bool isCodeSuccess() const { return Code == QStringLiteral("1"); }
    bool isSuccessWithCode() const { return isSuccess() && isCodeSuccess(); }
    // The localization key of a web-host failure: the code text itself.
    QString codeKey() const { return Code.value_or(QString()); }
};

class VLTovikEmailTovikEmailInfoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailInfoHTTPRequest, "TovikEmailInfo", true)
public:
    std::optional<QString> account;
};

class VLTovikEmailTovikEmailInfoHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailInfoHTTPResponse)
};

class VLTovikEmailTovikEmailAppendHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailAppendHTTPRequest, "TovikEmailAppend", false)
public:
    std::optional<QString> account;
    std::optional<QStringList> emails;
};

class VLTovikEmailTovikEmailAppendHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailAppendHTTPResponse)
};

class VLTovikEmailTovikEmailRemoveHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailRemoveHTTPRequest, "TovikEmailRemove", false)
public:
    std::optional<QString> account;
    std::optional<QStringList> emails;
};

class VLTovikEmailTovikEmailRemoveHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailRemoveHTTPResponse)
};

class VLTovikEmailTovikEmailSendAppendHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailSendAppendHTTPRequest, "TovikEmailSendAppend", false)
public:
    std::optional<QString> account;
    std::optional<QStringList> emails;
};

class VLTovikEmailTovikEmailSendAppendHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailSendAppendHTTPResponse)
};

class VLTovikEmailTovikEmailSendRemoveHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailSendRemoveHTTPRequest, "TovikEmailSendRemove", false)
public:
    std::optional<QString> account;
    std::optional<QStringList> emails;
};

class VLTovikEmailTovikEmailSendRemoveHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailSendRemoveHTTPResponse)
};

class VLTovikEmailTovikEmailUpdateSendHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLTovikEmailTovikEmailUpdateSendHTTPRequest, "TovikEmailUpdateSend", false)
public:
    std::optional<QString> account;
    bool issend = false;
};

class VLTovikEmailTovikEmailUpdateSendHTTPResponse : public VLTovikEmailReplyBase
{
    VL_RECORD(VLTovikEmailTovikEmailUpdateSendHTTPResponse)
};

void registerTovikEmailReplies(KRReplyRegistry &registry);
