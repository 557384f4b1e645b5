#pragma once

#include "api/http/JSONRecord.h"

// The signed-in user, as the login reply returns it.
//
// LoginName and NickName keep what a reply sent under their keys, but every read of either
// (and so every write back to JSON) gives Account: the account name is the user's name
// everywhere.
class VLUserInfo : public JSONRecord
{
    VL_RECORD(VLUserInfo)
public:
    std::optional<QString> Id;
    std::optional<QString> Mobile;
    std::optional<QString> RealName;
    std::optional<QString> Companykey;
    double Credits = 0;
    std::optional<QString> Email;
    std::optional<QString> LastLoginTime;
    std::optional<QString> passport;
    std::optional<QString> AppId;
    std::optional<QString> Account;
    std::optional<QString> ClientId;
    std::optional<QString> LastLoginIP;

    std::optional<QString> LoginName() const { return Account; }
    std::optional<QString> NickName() const { return Account; }
    void setLoginName(const std::optional<QString> &name) { m_LoginName = name; }
    void setNickName(const std::optional<QString> &name) { m_NickName = name; }

private:
    std::optional<QString> m_LoginName;
    std::optional<QString> m_NickName;
};

// The account profile of "GetAccount".
class VLSysAccount : public JSONRecord
{
    VL_RECORD(VLSysAccount)
public:
    qint64 Id = 0;
    std::optional<QString> Email;
    std::optional<QString> Account;
    std::optional<QString> passport;
    std::optional<QString> NickName;
    std::optional<QString> RealName;
    std::optional<QString> Companykey;
    std::optional<QString> Mobile;
    double Credits = 0;
    std::optional<QString> CreateTime;
    std::optional<QString> LastLoginTime;
    std::optional<QString> LastLoginIP;
    std::optional<QString> AreaCode;
    qint32 Sex = 0;
    std::optional<QString> Birthday;
};
