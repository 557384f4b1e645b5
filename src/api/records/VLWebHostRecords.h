#pragma once

#include "api/http/JSONRecord.h"

// Records of the web API host. Both have every key required.

// The account's notification e-mail settings.
class VLEmailResultObj : public JSONRecord
{
    VL_RECORD(VLEmailResultObj)
public:
    std::optional<QString> Id;
    std::optional<QString> Account;
    // Non-zero: notification e-mails are on.
    qint32 IsSendEmail = 0;
    // The account's common addresses.
    std::optional<QStringList> Emails;
    // The addresses notifications go to.
    std::optional<QStringList> SendEmails;
};

// The account's project counter.
class VLUserProject : public JSONRecord
{
    VL_RECORD(VLUserProject)
public:
    std::optional<QString> Id;
    std::optional<QString> Account;
    qint32 ProjectCount = 0;
    std::optional<QString> LastUpdateDt;
};
