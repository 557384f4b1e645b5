/*
 * Declares the request and reply types of the User actions. Each request names its action through
 * VL_REQUEST and carries optional text fields. Each reply extends the basic response object with
 * the fields it decodes, or with none. The user arrives in two shapes: as a Result member on the
 * LoginVer2 and LogOutVer2 replies, reached through loginuser(), and as a loginuser field on the
 * other replies.
 */
#pragma once

// Requests and replies of "api/User" on the main API host.

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLAccountRecords.h"

// Only named by reference in registerUserReplies, so a forward declaration is enough.
class KRReplyRegistry;

class VLUserLoginHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserLoginHTTPRequest, "LoginVer2", false)
public:
    std::optional<QString> LoginName;
    std::optional<QString> EncryptPwd;
    std::optional<QString> Ip;
    std::optional<QString> appId;
    std::optional<QString> clientId;

    // A login never carries the passport of whoever is signed in now.
    std::optional<QString> Passport() const override { return QString(); }
};

class VLUserLoginHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserLoginHTTPResponse)
public:
    // The user object in place of the envelope's text; a text here makes the reply undecodable.
    std::optional<VLUserInfo> Result;

    // Returns a reference to Result, so the value must not outlive this reply. It gives callers of
    // the LoginVer2 reply the same name that the other replies use for their user field.
    const std::optional<VLUserInfo> &loginuser() const { return Result; }
};

// Has the same five fields as the LoginVer2 request but is sent to Login_Encrypt. It lacks the
// passport override, so it uses whatever Passport() the base class gives.
class VLUserLoginEncryptHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserLoginEncryptHTTPRequest, "Login_Encrypt", false)
public:
    std::optional<QString> LoginName;
    std::optional<QString> EncryptPwd;
    std::optional<QString> Ip;
    std::optional<QString> appId;
    std::optional<QString> clientId;
};

class VLUserLoginEncryptHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserLoginEncryptHTTPResponse)
public:
    // The user record under the key loginuser; it stays unset when the reply omits that key.
    std::optional<VLUserInfo> loginuser;
    std::optional<QString> CompanyKey;
    std::optional<QString> Login_Result;
    // ResultCode is a plain integer that starts at 0. Unlike the optional fields beside it, it
    // cannot tell a reply that omitted the key from one that sent 0.
    qint32 ResultCode = 0;
};

class VLUserRegisterAccountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserRegisterAccountHTTPRequest, "RegisterAccount", false)
public:
    std::optional<QString> Email;
    std::optional<QString> Account;
    std::optional<QString> EncryptPwd;
    std::optional<QString> Phone;
    std::optional<QString> Ip;
};

// Same four fields, with the same types, as VLUserLoginEncryptHTTPResponse.
class VLUserRegisterAccountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserRegisterAccountHTTPResponse)
public:
    std::optional<VLUserInfo> loginuser;
    std::optional<QString> CompanyKey;
    std::optional<QString> Login_Result;
    qint32 ResultCode = 0;
};

// Same five fields as VLUserRegisterAccountHTTPRequest; only the action differs.
class VLUserRegisterAccoumtCreateMemoryHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserRegisterAccoumtCreateMemoryHTTPRequest, "RegisterAccoumt_CreateMemory", false)
public:
    std::optional<QString> Email;
    std::optional<QString> Account;
    std::optional<QString> EncryptPwd;
    std::optional<QString> Phone;
    std::optional<QString> Ip;
};

// Like the RegisterAccount reply, but with no loginuser.
class VLUserRegisterAccoumtCreateMemoryHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserRegisterAccoumtCreateMemoryHTTPResponse)
public:
    std::optional<QString> CompanyKey;
    std::optional<QString> Login_Result;
    qint32 ResultCode = 0;
};

class VLUserLogOutHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserLogOutHTTPRequest, "LogOutVer2", false)
};

class VLUserLogOutHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserLogOutHTTPResponse)
public:
    std::optional<VLUserInfo> Result;

    // Same shape as the LoginVer2 reply: the user sits in Result, and loginuser() returns a
    // reference to it.
    const std::optional<VLUserInfo> &loginuser() const { return Result; }
};

class VLUserCheckStateHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserCheckStateHTTPRequest, "CheckState", false)
};

class VLUserCheckStateHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserCheckStateHTTPResponse)
public:
    // The CheckState and ChangePassport replies share these three fields, with no Login_Result.
    std::optional<VLUserInfo> loginuser;
    std::optional<QString> CompanyKey;
    qint32 ResultCode = 0;
};

class VLUserChangePassportHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserChangePassportHTTPRequest, "ChangePassport", false)
};

class VLUserChangePassportHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserChangePassportHTTPResponse)
public:
    std::optional<VLUserInfo> loginuser;
    std::optional<QString> CompanyKey;
    qint32 ResultCode = 0;
};

class VLUserUpdatePasswordOnLoginHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserUpdatePasswordOnLoginHTTPRequest, "UpdatePasswordOnLogin", false)
public:
    std::optional<QString> Account;
    std::optional<QString> OldPassword;
    std::optional<QString> NewPassword;
};

// ResultCode 0: the password was changed.
class VLUserUpdatePasswordOnLoginHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserUpdatePasswordOnLoginHTTPResponse)
public:
    qint32 ResultCode = 0;
};

class VLUserUpdatePasswordHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserUpdatePasswordHTTPRequest, "UpdatePassword", false)
public:
    std::optional<QString> Mobile;
    std::optional<QString> Email;
    std::optional<QString> NewPassword;
    std::optional<QString> VerId;
    std::optional<QString> VerCode;
};

class VLUserUpdatePasswordHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserUpdatePasswordHTTPResponse)
};

class VLUserGetAccountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserGetAccountHTTPRequest, "GetAccount", false)
public:
    // The name of the account to fetch. The reply's VLSysAccount comes back under Account.
    std::optional<QString> LoginName;
};

class VLUserGetAccountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserGetAccountHTTPResponse)
public:
    // Decodes into VLSysAccount rather than VLUserInfo. The two records differ in the type of Id
    // and in VLSysAccount also having Sex, Birthday and CreateTime.
    std::optional<VLSysAccount> Account;
};

class VLUserUpdateAccountInfoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserUpdateAccountInfoHTTPRequest, "UpdateAccountInfo", false)
public:
    std::optional<QString> LoginName;
    std::optional<QString> RealName;
    std::optional<QString> Birthday;
    // Sex has no unset state, unlike the three optional texts beside it, so it always holds a
    // value for the Sex key.
    qint32 Sex = 0;
};

class VLUserUpdateAccountInfoHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserUpdateAccountInfoHTTPResponse)
};

class VLUserCheckAccountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserCheckAccountHTTPRequest, "CheckAccount", false)
public:
    std::optional<QString> LoginName;
};

class VLUserCheckAccountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserCheckAccountHTTPResponse)
};

class VLUserCheckEmailHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserCheckEmailHTTPRequest, "CheckEmail", false)
public:
    // The e-mail to check also goes under LoginName, not under an Email field.
    std::optional<QString> LoginName;
};

class VLUserCheckEmailHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserCheckEmailHTTPResponse)
};

class VLUserCheckPhoneHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserCheckPhoneHTTPRequest, "CheckPhone", false)
public:
    // The phone number likewise goes under LoginName.
    std::optional<QString> LoginName;
};

class VLUserCheckPhoneHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserCheckPhoneHTTPResponse)
};

class VLUserGetAccountCountHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserGetAccountCountHTTPRequest, "GetAccountCount", true)
};

class VLUserGetAccountCountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserGetAccountCountHTTPResponse)
};

class VLUserGetTransWordsByIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLUserGetTransWordsByIdHTTPRequest, "GetTransWordsById", true)
public:
    // userId is text, like VLUserInfo::Id.
    std::optional<QString> userId;
};

// Result: the words left on the account, as decimal text.
class VLUserGetTransWordsByIdHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLUserGetTransWordsByIdHTTPResponse)
};

// Defined beside the schemas. It adds each of the sixteen reply types declared here to the
// registry.
void registerUserReplies(KRReplyRegistry &registry);
