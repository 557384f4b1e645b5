/*
 * Binds the JSON keys of the two account records, VLUserInfo and VLSysAccount, to their members.
 * Neither schema has a parent, and both use JSONRule::Optional. Several keys appear in both
 * records with different member types; Id, for example, is text in one and a 64-bit integer in the
 * other.
 */
#include "VLAccountRecords.h"

// jsonAliased pairs each key with the private member that decoding stores into and with the getter
// beside it. LoginName and NickName therefore land in m_LoginName and m_NickName but are read back
// through the getters. Companykey is spelled here with a lowercase k, unlike the CompanyKey key of
// the login replies.
VL_SCHEMA(VLUserInfo, nullptr, JSONRule::Optional, jsonField("Id", &VLUserInfo::Id),
          jsonField("Mobile", &VLUserInfo::Mobile), jsonField("RealName", &VLUserInfo::RealName),
          jsonField("Companykey", &VLUserInfo::Companykey), jsonField("Credits", &VLUserInfo::Credits),
          jsonField("Email", &VLUserInfo::Email), jsonField("LastLoginTime", &VLUserInfo::LastLoginTime),
          jsonAliased("LoginName", &VLUserInfo::m_LoginName, &VLUserInfo::LoginName),
          jsonAliased("NickName", &VLUserInfo::m_NickName, &VLUserInfo::NickName),
          jsonField("passport", &VLUserInfo::passport), jsonField("AppId", &VLUserInfo::AppId),
          jsonField("Account", &VLUserInfo::Account), jsonField("ClientId", &VLUserInfo::ClientId),
          jsonField("LastLoginIP", &VLUserInfo::LastLoginIP))

VL_SCHEMA(VLSysAccount, nullptr, JSONRule::Optional, jsonField("Id", &VLSysAccount::Id),
          jsonField("Email", &VLSysAccount::Email), jsonField("Account", &VLSysAccount::Account),
          jsonField("passport", &VLSysAccount::passport), jsonField("NickName", &VLSysAccount::NickName),
          jsonField("RealName", &VLSysAccount::RealName), jsonField("Companykey", &VLSysAccount::Companykey),
          jsonField("Mobile", &VLSysAccount::Mobile), jsonField("Credits", &VLSysAccount::Credits),
          jsonField("CreateTime", &VLSysAccount::CreateTime), jsonField("LastLoginTime", &VLSysAccount::LastLoginTime),
          jsonField("LastLoginIP", &VLSysAccount::LastLoginIP), jsonField("AreaCode", &VLSysAccount::AreaCode),
          jsonField("Sex", &VLSysAccount::Sex), jsonField("Birthday", &VLSysAccount::Birthday))
