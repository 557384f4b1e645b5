#pragma once

#include "api/http/JSONRecord.h"

// Records of translation memories and their sentence pairs.
//
// VLTBMemory and VLMemory describe the same memory; the server types four of their fields
// differently (Domain, Price, ContentType, TransferWords), so both shapes are kept. The
// first three fields repeat the reply envelope's names.

class VLTBMemory : public JSONRecord
{
    VL_RECORD(VLTBMemory)
public:
    std::optional<QString> ErrorResult;
    qint32 ServiceCode = 0;
    std::optional<QString> Result;
    std::optional<QString> Id;
    std::optional<QString> Account;
    std::optional<QString> MeName;
    std::optional<QString> CreateDate;
    std::optional<QString> UpdateTime;
    std::optional<QString> CreateIP;
    qint32 PublicLV = 0;
    qint32 Price = 0;
    std::optional<QString> Description;
    qint64 Domain = 0;
    std::optional<QString> CompanyKey;
    std::optional<QString> MeNumber;
    std::optional<QString> ContentType;
    qint32 MemoryCorpusCount = 0;
    qint32 TransferCount = 0;
    std::optional<QString> TransferWords;
    qint32 MemoryLevel = 0;
    qint32 CollectCount = 0;
    qint32 ApprovalStatus = 0;
    double GoodRating = 0;
    double TransferPrice = 0;
    qint32 IsDefault = 0;
};

class VLMemory : public JSONRecord
{
    VL_RECORD(VLMemory)
public:
    std::optional<QString> ErrorResult;
    qint32 ServiceCode = 0;
    std::optional<QString> Result;
    std::optional<QString> Account;
    qint32 ApprovalStatus = 0;
    qint32 CollectCount = 0;
    std::optional<QString> CompanyKey;
    qint32 ContentType = 0;
    std::optional<QString> CreateDate;
    std::optional<QString> CreateIP;
    std::optional<QString> Description;
    // Domain codes have 15 digits.
    qint64 Domain = 0;
    double GoodRating = 0;
    std::optional<QString> Id;
    qint32 IsDefault = 0;
    std::optional<QString> MeName;
    std::optional<QString> MeNumber;
    qint32 MemoryCorpusCount = 0;
    qint32 MemoryLevel = 0;
    double Price = 0;
    qint32 PublicLV = 0;
    qint32 TransferCount = 0;
    double TransferPrice = 0;
    qint32 TransferWords = 0;
    std::optional<QString> UpdateTime;
};

// One language pair of a memory, by language No.
class VLTBMemoryGroup : public JSONRecord
{
    VL_RECORD(VLTBMemoryGroup)
public:
    std::optional<QString> ErrorResult;
    qint32 ServiceCode = 0;
    std::optional<QString> Result;
    std::optional<QString> Id;
    std::optional<QString> MemoryId;
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
};

class VLTBMemoryImage : public JSONRecord
{
    VL_RECORD(VLTBMemoryImage)
public:
    std::optional<QString> ErrorResult;
    qint32 ServiceCode = 0;
    std::optional<QString> Result;
    std::optional<QString> Id;
    std::optional<QString> MemoryId;
    std::optional<QString> MemoryImages;
};

// A memory with its language pairs and images: the body of "Create", the items of "FindAll".
class VLMMemory : public JSONRecord
{
    VL_RECORD(VLMMemory)
public:
    std::optional<QString> ErrorResult;
    qint32 ServiceCode = 0;
    std::optional<QString> Result;
    std::optional<VLTBMemory> Memory;
    std::optional<QList<VLTBMemoryGroup>> MemoryGroupList;
    std::optional<QList<VLTBMemoryImage>> MemoryImageList;
};

// One memory of a "GetMemorysByPage" page. Every key is required.
class VLTBMemoryLang : public JSONRecord
{
    VL_RECORD(VLTBMemoryLang)
public:
    std::optional<VLTBMemory> Memory;
    std::optional<QList<VLTBMemoryGroup>> MemoryGroup;
};

// One sentence pair. Every key is required, so a reply missing one in any pair fails whole.
class VLESCorpus : public JSONRecord
{
    VL_RECORD(VLESCorpus)
public:
    std::optional<QString> Account;
    std::optional<QString> CompanyKey;
    qint64 Count = 0;
    std::optional<QString> Id;
    bool IsActive = false;
    std::optional<QString> MemoryId;
    std::optional<QString> SHCode;
    double ShardKey = 0;
    std::optional<QString> THCode;
    qint64 SrcTokNum = 0;
    qint64 TgtTokNum = 0;
    qint64 Domain = 0;
    bool IsPrivate = false;
    std::optional<QString> SrcText;
    std::optional<QString> TgtText;
};

// The same shape under the name no action carries.
class VLCorpus : public VLESCorpus
{
    VL_RECORD(VLCorpus)
};
