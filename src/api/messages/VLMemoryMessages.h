/*
 * Declares the request and reply messages of the memory actions. Each request class names its
 * server action through VL_REQUEST and carries the JSON fields to send. Each reply class is
 * declared with VL_RECORD on top of KRBasicHTTPResponseObject and carries the fields read back.
 * FindAll and GetMemorysByPage share one filter base, so a filter added there reaches both
 * actions. Fields held in std::optional start unset and numeric ones start at 0.
 * registerMemoryReplies is the hook that registerAllReplies calls for this controller.
 */
#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLMemoryRecords.h"

// A forward declaration is enough because registerMemoryReplies only takes the registry by
// reference.
class KRReplyRegistry;

// "api/Memory": the user's memories, their sentence pairs, the default memory and the
// related-sentence search. Field types follow the server, which types the same name
// differently from action to action (MemoryId, MemoryIds, Minimum).

// The senders fill only Account and IsDefault 1 (the account's default memory).
class VLMemoryGetMemoryByMeNameHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemoryGetMemoryByMeNameHTTPRequest, "GetMemoryByMeName", false)
public:
    std::optional<QString> StartTime;
    std::optional<QString> EndTime;
    std::optional<QString> DomainFirst;
    std::optional<QString> DomainSecond;
    std::optional<JSONBytes> Data;
    std::optional<QString> FileName;
    std::optional<QString> Account;
    qint32 TgtLang = 0;
    qint32 SrcLang = 0;
    std::optional<QString> CompanyKey;
    std::optional<QString> MeName;
    std::optional<QJsonObject> Orderby;
    qint32 From = 0;
    qint32 Limit = 0;
    std::optional<QString> langCode;
    std::optional<QString> DomainThird;
    std::optional<QString> MeNumber;
    qint64 minCode = 0;
    qint64 maxCode = 0;
    qint64 Price = 0;
    std::optional<QJsonArray> ids;
    std::optional<QString> MemoryIds;
    std::optional<QString> MemoryId;
    std::optional<QString> MemoryImages;
    std::optional<QString> deleteimgUrl;
    std::optional<QJsonArray> mMMemory;
    std::optional<QString> PublicLV;
    qint32 Domaim = 0;
    std::optional<QString> ContentType;
    std::optional<QString> Description;
    qint32 IsDefault = 0;
};

class VLMemoryGetMemoryByMeNameHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryGetMemoryByMeNameHTTPResponse)
public:
    // It starts unset, so callers check that it holds a value before reading it.
    std::optional<VLMemory> Memory;
};

// The filters of the two memory lists. Never sent itself: it has no action and no reply.
class VLMemoryGetMemoryListBasicRequest : public KRBasicHTTPRequestObject
{
    VL_RECORD(VLMemoryGetMemoryListBasicRequest)
public:
    std::optional<QString> MeName;
    qint32 SrcLang = 0;
    qint32 TgtLang = 0;
    // Domain codes in decimal.
    std::optional<QString> DomainFirst;
    std::optional<QString> DomainSecond;
    std::optional<QString> StartTime;
    // "yyyy-MM-dd", the day after the chosen end date.
    std::optional<QString> EndTime;
    std::optional<QJsonObject> Orderby;
    std::optional<QString> Account;
    qint32 From = 0;
    qint32 Limit = 0;
};

// Adds only the action name to the shared filters, and its reply lists VLMMemory records.
class VLMemoryFindAllHTTPRequest : public VLMemoryGetMemoryListBasicRequest
{
    VL_REQUEST(VLMemoryFindAllHTTPRequest, "FindAll", false)
};

class VLMemoryFindAllHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryFindAllHTTPResponse)
public:
    std::optional<QList<VLMMemory>> MMemoryList;
    qint32 RecordCount = 0;
};

// Sends the same filters as FindAll under another action name, and its reply type differs as well.
class VLMemoryGetMemorysByPageRequest : public VLMemoryGetMemoryListBasicRequest
{
    VL_REQUEST(VLMemoryGetMemorysByPageRequest, "GetMemorysByPage", false)
};

class VLMemoryGetMemorysByPageResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryGetMemorysByPageResponse)
public:
    // One entry per memory of the page.
    std::optional<QList<VLTBMemoryLang>> MemoryLangList;
    // Holds VLTBMemory records, not the VLMMemory records that FindAll returns.
    std::optional<QList<VLTBMemory>> MMemoryList;
    // All memories that match the filters.
    qint32 RecordCount = 0;
};

class VLMemoryRelatedSearchHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemoryRelatedSearchHTTPRequest, "RelatedSearch", false)
public:
    std::optional<QString> Account;
    std::optional<QString> KeyWord;
    // An integer here, while Search and Update take MemoryId as a string, so a string id must be
    // converted before it fills this request.
    qint32 MemoryId = 0;
    // A string here, while Search sends Minimum as an integer.
    std::optional<QString> Minimum;
    qint32 PageSize = 0;
    qint32 PageIndex = 0;
    std::optional<QString> SrcLangCode;
    std::optional<QString> TgtLangCode;
};

class VLMemoryRelatedSearchHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryRelatedSearchHTTPResponse)
public:
    // These are the same VLESCorpus records that Search returns and SaveCorpora sends.
    std::optional<QList<VLESCorpus>> CorpusList;
    qint32 RecordCount = 0;
};

class VLMemorySaveCorporaHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemorySaveCorporaHTTPRequest, "SaveCorpora", false)
public:
    // The pairs to save, as VLESCorpus records like those that Search and RelatedSearch return.
    std::optional<QList<VLESCorpus>> MemoryCopus;
    std::optional<QString> SrcLangCode;
    std::optional<QString> TgtLangCode;
};

class VLMemorySaveCorporaHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemorySaveCorporaHTTPResponse)
public:
    // The pair counts as saved only when Result is not empty.
    bool isSaved() const { return isSuccess() && !Result.value_or(QString()).isEmpty(); }
};

class VLMemoryCreateHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemoryCreateHTTPRequest, "Create", false)
public:
    // The whole memory record to create, of the same VLMMemory type that FindAll lists.
    std::optional<VLMMemory> mMMemory;
};

class VLMemoryCreateHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryCreateHTTPResponse)
public:
    // Result is the new memory's id; an empty one means the memory was not created.
    bool isCreated() const { return isSuccess() && !Result.value_or(QString()).isEmpty(); }
};

class VLMemoryRemoveDocsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemoryRemoveDocsHTTPRequest, "RemoveDocs", false)
public:
    // The Id of the one memory to delete.
    std::optional<QString> MemoryIds;
};

class VLMemoryRemoveDocsHTTPResponse : public KRBasicHTTPResponseObject
{
    // Adds no fields, so the outcome is read only through the base reply, for example isSuccess().
    VL_RECORD(VLMemoryRemoveDocsHTTPResponse)
};

class VLMemoryUpdateHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemoryUpdateHTTPRequest, "Update", false)
public:
    std::optional<QString> MeName;
    std::optional<QString> MemoryId;
    // A 64-bit number here, while the list filters carry domain codes as decimal strings.
    qint64 Domain = 0;
};

class VLMemoryUpdateHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemoryUpdateHTTPResponse)
};

class VLMemorySearchHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLMemorySearchHTTPRequest, "Search", false)
public:
    std::optional<QString> MemoryId;
    std::optional<QString> CompanyKey;
    std::optional<QString> Keyword;
    std::optional<QString> KeyLangCode;
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
    // A list of ids, unlike the single-string MemoryIds of RemoveDocs.
    std::optional<QStringList> MemoryIds;
    std::optional<QJsonObject> Orderby;
    qint32 PageCurrent = 0;
    qint32 PageSize = 0;
    qint32 Minimum = 0;
    std::optional<QString> SrcLangCode;
    std::optional<QString> TgtLangCode;
    std::optional<QString> Account;
};

class VLMemorySearchHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLMemorySearchHTTPResponse)
public:
    std::optional<QList<VLESCorpus>> CorpusList;
    qint32 RecordCount = 0;
};

class KRMemoryDeleteCorporaByIdsRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(KRMemoryDeleteCorporaByIdsRequest, "DeleteCorporaByIds", false)
public:
    // Both id fields are lists here, unlike RemoveDocs, which takes one memory id as a string.
    std::optional<QStringList> Ids;
    std::optional<QStringList> MemoryIds;
    std::optional<QString> SrcLangCode;
    std::optional<QString> TgtLangCode;
};

class KRMemoryDeleteCorporaByIdsResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(KRMemoryDeleteCorporaByIdsResponse)
};

// Called from registerAllReplies along with the other controllers' register functions.
void registerMemoryReplies(KRReplyRegistry &registry);
