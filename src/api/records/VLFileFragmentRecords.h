#pragma once

#include "api/http/JSONRecord.h"

// Records of a task's sentences. The sentence page's Data text is read as plain key-value
// items (VLFileFragmentData); VLPageData, VLFragment and VLSrcConvertCache only declare its
// shape and are not used to decode it.

// A number range. Every key is required.
class VLDoubleval : public JSONRecord
{
    VL_RECORD(VLDoubleval)
public:
    double StarValue = 0;
    double EndValue = 0;
};

// A sort choice. Every key is required.
class VLOrderBy2 : public JSONRecord
{
    VL_RECORD(VLOrderBy2)
public:
    qint32 DId = 0;
};

class VLSrcConvertCache : public JSONRecord
{
    VL_RECORD(VLSrcConvertCache)
public:
    std::optional<QString> ConvertedText;
    qint32 TokNum = 0;
    std::optional<QJsonArray> TagList;
    std::optional<QJsonArray> TypeList;
};

class VLFragment : public JSONRecord
{
    VL_RECORD(VLFragment)
public:
    bool HasFY = false;
    bool HasCheck = false;
    bool HasQA = false;
    bool HasChild = false;
    bool HasMerge = false;
    std::optional<QString> Mid;
    std::optional<QString> Src;
    qint32 Score = 0;
    std::optional<QString> CandidateTgt;
    std::optional<VLSrcConvertCache> SrcConvertCache;
    std::optional<QString> TUResType;
    std::optional<QString> TUId;
    std::optional<QString> OriginalFile;
    std::optional<QString> SegComs;
    std::optional<QString> TranslationType;
    std::optional<QString> TransMemory;
    std::optional<QString> OriginalTgtText;
    std::optional<QString> OriginalSrcText;
    bool IsLock = false;
    bool IsRepeation = false;
};

class VLPageData : public JSONRecord
{
    VL_RECORD(VLPageData)
public:
    std::optional<QString> SubPId;
    std::optional<QString> DId;
    std::optional<QString> CorpusId;
    std::optional<QString> Id;
    std::optional<QString> PId;
    std::optional<QString> TId;
    std::optional<QString> FileName;
    std::optional<VLFragment> Fragment;
};

class VLPageDataList : public JSONRecord
{
    VL_RECORD(VLPageDataList)
};
