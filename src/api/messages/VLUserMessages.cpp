/*
 * Binds the JSON keys of the User requests and replies to their members and adds every reply type
 * to a registry. Each schema takes the basic request or response schema as its parent and lists
 * only the keys its own class adds, all under JSONRule::Optional. Several replies list no keys at
 * all, so they are read through their parent's keys alone. The request types get schemas but none
 * is registered; only the sixteen replies are.
 */
#include "VLUserMessages.h"

#include "api/http/KRReplyRegistry.h"

// The LoginVer2 and Login_Encrypt requests bind the same five keys. They differ only in their
// action name and in the passport override that the LoginVer2 request class declares.
VL_SCHEMA(VLUserLoginHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserLoginHTTPRequest::LoginName),
          jsonField("EncryptPwd", &VLUserLoginHTTPRequest::EncryptPwd), jsonField("Ip", &VLUserLoginHTTPRequest::Ip),
          jsonField("appId", &VLUserLoginHTTPRequest::appId), jsonField("clientId", &VLUserLoginHTTPRequest::clientId))

VL_SCHEMA(VLUserLoginHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Result", &VLUserLoginHTTPResponse::Result))

VL_SCHEMA(VLUserLoginEncryptHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserLoginEncryptHTTPRequest::LoginName),
          jsonField("EncryptPwd", &VLUserLoginEncryptHTTPRequest::EncryptPwd),
          jsonField("Ip", &VLUserLoginEncryptHTTPRequest::Ip),
          jsonField("appId", &VLUserLoginEncryptHTTPRequest::appId),
          jsonField("clientId", &VLUserLoginEncryptHTTPRequest::clientId))

VL_SCHEMA(VLUserLoginEncryptHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("loginuser", &VLUserLoginEncryptHTTPResponse::loginuser),
          jsonField("CompanyKey", &VLUserLoginEncryptHTTPResponse::CompanyKey),
          jsonField("Login_Result", &VLUserLoginEncryptHTTPResponse::Login_Result),
          jsonField("ResultCode", &VLUserLoginEncryptHTTPResponse::ResultCode))

VL_SCHEMA(VLUserRegisterAccountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Email", &VLUserRegisterAccountHTTPRequest::Email),
          jsonField("Account", &VLUserRegisterAccountHTTPRequest::Account),
          jsonField("EncryptPwd", &VLUserRegisterAccountHTTPRequest::EncryptPwd),
          jsonField("Phone", &VLUserRegisterAccountHTTPRequest::Phone),
          jsonField("Ip", &VLUserRegisterAccountHTTPRequest::Ip))

VL_SCHEMA(VLUserRegisterAccountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("loginuser", &VLUserRegisterAccountHTTPResponse::loginuser),
          jsonField("CompanyKey", &VLUserRegisterAccountHTTPResponse::CompanyKey),
          jsonField("Login_Result", &VLUserRegisterAccountHTTPResponse::Login_Result),
          jsonField("ResultCode", &VLUserRegisterAccountHTTPResponse::ResultCode))

VL_SCHEMA(VLUserRegisterAccoumtCreateMemoryHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Email", &VLUserRegisterAccoumtCreateMemoryHTTPRequest::Email),
          jsonField("Account", &VLUserRegisterAccoumtCreateMemoryHTTPRequest::Account),
          jsonField("EncryptPwd", &VLUserRegisterAccoumtCreateMemoryHTTPRequest::EncryptPwd),
          jsonField("Phone", &VLUserRegisterAccoumtCreateMemoryHTTPRequest::Phone),
          jsonField("Ip", &VLUserRegisterAccoumtCreateMemoryHTTPRequest::Ip))

VL_SCHEMA(VLUserRegisterAccoumtCreateMemoryHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("CompanyKey", &VLUserRegisterAccoumtCreateMemoryHTTPResponse::CompanyKey),
          jsonField("Login_Result", &VLUserRegisterAccoumtCreateMemoryHTTPResponse::Login_Result),
          jsonField("ResultCode", &VLUserRegisterAccoumtCreateMemoryHTTPResponse::ResultCode))

VL_SCHEMA(VLUserLogOutHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserLogOutHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Result", &VLUserLogOutHTTPResponse::Result))

VL_SCHEMA(VLUserCheckStateHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserCheckStateHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("loginuser", &VLUserCheckStateHTTPResponse::loginuser),
          jsonField("CompanyKey", &VLUserCheckStateHTTPResponse::CompanyKey),
          jsonField("ResultCode", &VLUserCheckStateHTTPResponse::ResultCode))

VL_SCHEMA(VLUserChangePassportHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserChangePassportHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("loginuser", &VLUserChangePassportHTTPResponse::loginuser),
          jsonField("CompanyKey", &VLUserChangePassportHTTPResponse::CompanyKey),
          jsonField("ResultCode", &VLUserChangePassportHTTPResponse::ResultCode))

VL_SCHEMA(VLUserUpdatePasswordOnLoginHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Account", &VLUserUpdatePasswordOnLoginHTTPRequest::Account),
          jsonField("OldPassword", &VLUserUpdatePasswordOnLoginHTTPRequest::OldPassword),
          jsonField("NewPassword", &VLUserUpdatePasswordOnLoginHTTPRequest::NewPassword))

VL_SCHEMA(VLUserUpdatePasswordOnLoginHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("ResultCode", &VLUserUpdatePasswordOnLoginHTTPResponse::ResultCode))

VL_SCHEMA(VLUserUpdatePasswordHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Mobile", &VLUserUpdatePasswordHTTPRequest::Mobile),
          jsonField("Email", &VLUserUpdatePasswordHTTPRequest::Email),
          jsonField("NewPassword", &VLUserUpdatePasswordHTTPRequest::NewPassword),
          jsonField("VerId", &VLUserUpdatePasswordHTTPRequest::VerId),
          jsonField("VerCode", &VLUserUpdatePasswordHTTPRequest::VerCode))

VL_SCHEMA(VLUserUpdatePasswordHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserGetAccountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserGetAccountHTTPRequest::LoginName))

VL_SCHEMA(VLUserGetAccountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Account", &VLUserGetAccountHTTPResponse::Account))

VL_SCHEMA(VLUserUpdateAccountInfoHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserUpdateAccountInfoHTTPRequest::LoginName),
          jsonField("RealName", &VLUserUpdateAccountInfoHTTPRequest::RealName),
          jsonField("Birthday", &VLUserUpdateAccountInfoHTTPRequest::Birthday),
          jsonField("Sex", &VLUserUpdateAccountInfoHTTPRequest::Sex))

VL_SCHEMA(VLUserUpdateAccountInfoHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserCheckAccountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserCheckAccountHTTPRequest::LoginName))

VL_SCHEMA(VLUserCheckAccountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserCheckEmailHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserCheckEmailHTTPRequest::LoginName))

VL_SCHEMA(VLUserCheckEmailHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserCheckPhoneHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("LoginName", &VLUserCheckPhoneHTTPRequest::LoginName))

VL_SCHEMA(VLUserCheckPhoneHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserGetAccountCountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserGetAccountCountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserGetTransWordsByIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("userId", &VLUserGetTransWordsByIdHTTPRequest::userId))

VL_SCHEMA(VLUserGetTransWordsByIdHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

void registerUserReplies(KRReplyRegistry &registry)
{
    // The LoginVer2 reply binds the key Result to a VLUserInfo. Its loginuser() only reads that
    // member, so no loginuser key is read for this reply.
    registry.add<VLUserLoginHTTPResponse>();
    // The Login_Encrypt, RegisterAccount, CheckState and ChangePassport replies carry the user
    // under a loginuser key instead, next to CompanyKey and an integer ResultCode.
    registry.add<VLUserLoginEncryptHTTPResponse>();
    // The RegisterAccount reply binds the same four keys as the Login_Encrypt reply.
    registry.add<VLUserRegisterAccountHTTPResponse>();
    // RegisterAccoumt_CreateMemory takes the same five request keys as RegisterAccount. Its reply
    // binds no loginuser key, only CompanyKey, Login_Result and ResultCode.
    registry.add<VLUserRegisterAccoumtCreateMemoryHTTPResponse>();
    // LogOutVer2 sends no keys of its own. Like the LoginVer2 reply, its reply reads the user from
    // Result.
    registry.add<VLUserLogOutHTTPResponse>();
    // The CheckState and ChangePassport requests bind no keys. Their replies bind loginuser,
    // CompanyKey and ResultCode, but not Login_Result.
    registry.add<VLUserCheckStateHTTPResponse>();
    registry.add<VLUserChangePassportHTTPResponse>();
    // The password change made while signed in sends Account, OldPassword and NewPassword. Its
    // reply binds only ResultCode, read as a 32-bit integer.
    registry.add<VLUserUpdatePasswordOnLoginHTTPResponse>();
    // UpdatePassword sends Mobile, Email, NewPassword, VerId and VerCode. Its reply binds no key
    // of its own.
    registry.add<VLUserUpdatePasswordHTTPResponse>();
    // The GetAccount reply nests a VLSysAccount under Account, not a VLUserInfo, so the Id it
    // decodes is a 64-bit number rather than text.
    registry.add<VLUserGetAccountHTTPResponse>();
    // UpdateAccountInfo sends Sex as an integer next to three texts. Its reply binds no keys.
    registry.add<VLUserUpdateAccountInfoHTTPResponse>();
    // CheckAccount, CheckEmail and CheckPhone each send their value under LoginName. None of their
    // replies binds a key of its own.
    registry.add<VLUserCheckAccountHTTPResponse>();
    registry.add<VLUserCheckEmailHTTPResponse>();
    registry.add<VLUserCheckPhoneHTTPResponse>();
    // GetAccountCount sends no keys, and its reply binds none.
    registry.add<VLUserGetAccountCountHTTPResponse>();
    // GetTransWordsById sends userId. Its reply binds no key of its own, so whatever it returns is
    // read through the parent schema's keys.
    registry.add<VLUserGetTransWordsByIdHTTPResponse>();
}
