/*
 * Binds the memory controller's requests and replies to their JSON keys and adds the replies to a
 * registry. requestBase and replyBase give the two schemas most entries extend. The
 * GetMemoryListBasicRequest schema holds eleven list keys, and FindAll and GetMemorysByPage reuse
 * it without adding any, so both send the same fields. The four list replies pair their lists with
 * RecordCount. The five write replies (save, create, remove, update and delete corpora) declare no
 * keys and read only the base reply.
 */
#include "VLMemoryMessages.h"

#include "api/http/KRReplyRegistry.h"

namespace {
// Returns the address of the base request schema, so each VL_SCHEMA below names its parent in one
// short call.
const JSONSchema *requestBase()
{
    return &KRBasicHTTPRequestObject::staticSchema();
}
// The reply counterpart of requestBase. Schemas built directly on it add only their own keys on
// top of the base reply's fields.
const JSONSchema *replyBase()
{
    return &KRBasicHTTPResponseObject::staticSchema();
}
} // namespace

// Thirty-one keys, each spelled exactly as its member, lower-camel and mixed-case ones included
// ("langCode", "ids", "minCode", "deleteimgUrl", "mMMemory", "Domaim"). The strings, not the
// member names, decide what the server receives, so they must be changed only together with the
// server.
VL_SCHEMA(VLMemoryGetMemoryByMeNameHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("StartTime", &VLMemoryGetMemoryByMeNameHTTPRequest::StartTime),
          jsonField("EndTime", &VLMemoryGetMemoryByMeNameHTTPRequest::EndTime),
          jsonField("DomainFirst", &VLMemoryGetMemoryByMeNameHTTPRequest::DomainFirst),
          jsonField("DomainSecond", &VLMemoryGetMemoryByMeNameHTTPRequest::DomainSecond),
          jsonField("Data", &VLMemoryGetMemoryByMeNameHTTPRequest::Data),
          jsonField("FileName", &VLMemoryGetMemoryByMeNameHTTPRequest::FileName),
          jsonField("Account", &VLMemoryGetMemoryByMeNameHTTPRequest::Account),
          jsonField("TgtLang", &VLMemoryGetMemoryByMeNameHTTPRequest::TgtLang),
          jsonField("SrcLang", &VLMemoryGetMemoryByMeNameHTTPRequest::SrcLang),
          jsonField("CompanyKey", &VLMemoryGetMemoryByMeNameHTTPRequest::CompanyKey),
          jsonField("MeName", &VLMemoryGetMemoryByMeNameHTTPRequest::MeName),
          jsonField("Orderby", &VLMemoryGetMemoryByMeNameHTTPRequest::Orderby),
          jsonField("From", &VLMemoryGetMemoryByMeNameHTTPRequest::From),
          jsonField("Limit", &VLMemoryGetMemoryByMeNameHTTPRequest::Limit),
          jsonField("langCode", &VLMemoryGetMemoryByMeNameHTTPRequest::langCode),
          jsonField("DomainThird", &VLMemoryGetMemoryByMeNameHTTPRequest::DomainThird),
          jsonField("MeNumber", &VLMemoryGetMemoryByMeNameHTTPRequest::MeNumber),
          jsonField("minCode", &VLMemoryGetMemoryByMeNameHTTPRequest::minCode),
          jsonField("maxCode", &VLMemoryGetMemoryByMeNameHTTPRequest::maxCode),
          jsonField("Price", &VLMemoryGetMemoryByMeNameHTTPRequest::Price),
          jsonField("ids", &VLMemoryGetMemoryByMeNameHTTPRequest::ids),
          jsonField("MemoryIds", &VLMemoryGetMemoryByMeNameHTTPRequest::MemoryIds),
          jsonField("MemoryId", &VLMemoryGetMemoryByMeNameHTTPRequest::MemoryId),
          jsonField("MemoryImages", &VLMemoryGetMemoryByMeNameHTTPRequest::MemoryImages),
          jsonField("deleteimgUrl", &VLMemoryGetMemoryByMeNameHTTPRequest::deleteimgUrl),
          jsonField("mMMemory", &VLMemoryGetMemoryByMeNameHTTPRequest::mMMemory),
          jsonField("PublicLV", &VLMemoryGetMemoryByMeNameHTTPRequest::PublicLV),
          jsonField("Domaim", &VLMemoryGetMemoryByMeNameHTTPRequest::Domaim),
          jsonField("ContentType", &VLMemoryGetMemoryByMeNameHTTPRequest::ContentType),
          jsonField("Description", &VLMemoryGetMemoryByMeNameHTTPRequest::Description),
          jsonField("IsDefault", &VLMemoryGetMemoryByMeNameHTTPRequest::IsDefault))

VL_SCHEMA(VLMemoryGetMemoryByMeNameHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("Memory", &VLMemoryGetMemoryByMeNameHTTPResponse::Memory))

VL_SCHEMA(VLMemoryGetMemoryListBasicRequest, requestBase(), JSONRule::Optional,
          jsonField("MeName", &VLMemoryGetMemoryListBasicRequest::MeName),
          jsonField("SrcLang", &VLMemoryGetMemoryListBasicRequest::SrcLang),
          jsonField("TgtLang", &VLMemoryGetMemoryListBasicRequest::TgtLang),
          jsonField("DomainFirst", &VLMemoryGetMemoryListBasicRequest::DomainFirst),
          jsonField("DomainSecond", &VLMemoryGetMemoryListBasicRequest::DomainSecond),
          jsonField("StartTime", &VLMemoryGetMemoryListBasicRequest::StartTime),
          jsonField("EndTime", &VLMemoryGetMemoryListBasicRequest::EndTime),
          jsonField("Orderby", &VLMemoryGetMemoryListBasicRequest::Orderby),
          jsonField("Account", &VLMemoryGetMemoryListBasicRequest::Account),
          jsonField("From", &VLMemoryGetMemoryListBasicRequest::From),
          jsonField("Limit", &VLMemoryGetMemoryListBasicRequest::Limit))

VL_SCHEMA(VLMemoryFindAllHTTPRequest, &VLMemoryGetMemoryListBasicRequest::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLMemoryFindAllHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("MMemoryList", &VLMemoryFindAllHTTPResponse::MMemoryList),
          jsonField("RecordCount", &VLMemoryFindAllHTTPResponse::RecordCount))

VL_SCHEMA(VLMemoryGetMemorysByPageRequest, &VLMemoryGetMemoryListBasicRequest::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLMemoryGetMemorysByPageResponse, replyBase(), JSONRule::Optional,
          jsonField("MemoryLangList", &VLMemoryGetMemorysByPageResponse::MemoryLangList),
          jsonField("MMemoryList", &VLMemoryGetMemorysByPageResponse::MMemoryList),
          jsonField("RecordCount", &VLMemoryGetMemorysByPageResponse::RecordCount))

VL_SCHEMA(VLMemoryRelatedSearchHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("Account", &VLMemoryRelatedSearchHTTPRequest::Account),
          jsonField("KeyWord", &VLMemoryRelatedSearchHTTPRequest::KeyWord),
          jsonField("MemoryId", &VLMemoryRelatedSearchHTTPRequest::MemoryId),
          jsonField("Minimum", &VLMemoryRelatedSearchHTTPRequest::Minimum),
          jsonField("PageSize", &VLMemoryRelatedSearchHTTPRequest::PageSize),
          jsonField("PageIndex", &VLMemoryRelatedSearchHTTPRequest::PageIndex),
          jsonField("SrcLangCode", &VLMemoryRelatedSearchHTTPRequest::SrcLangCode),
          jsonField("TgtLangCode", &VLMemoryRelatedSearchHTTPRequest::TgtLangCode))

VL_SCHEMA(VLMemoryRelatedSearchHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("CorpusList", &VLMemoryRelatedSearchHTTPResponse::CorpusList),
          jsonField("RecordCount", &VLMemoryRelatedSearchHTTPResponse::RecordCount))

VL_SCHEMA(VLMemorySaveCorporaHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("MemoryCopus", &VLMemorySaveCorporaHTTPRequest::MemoryCopus),
          jsonField("SrcLangCode", &VLMemorySaveCorporaHTTPRequest::SrcLangCode),
          jsonField("TgtLangCode", &VLMemorySaveCorporaHTTPRequest::TgtLangCode))

VL_SCHEMA(VLMemorySaveCorporaHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLMemoryCreateHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("mMMemory", &VLMemoryCreateHTTPRequest::mMMemory))

VL_SCHEMA(VLMemoryCreateHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLMemoryRemoveDocsHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("MemoryIds", &VLMemoryRemoveDocsHTTPRequest::MemoryIds))

VL_SCHEMA(VLMemoryRemoveDocsHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLMemoryUpdateHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("MeName", &VLMemoryUpdateHTTPRequest::MeName),
          jsonField("MemoryId", &VLMemoryUpdateHTTPRequest::MemoryId),
          jsonField("Domain", &VLMemoryUpdateHTTPRequest::Domain))

VL_SCHEMA(VLMemoryUpdateHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLMemorySearchHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("MemoryId", &VLMemorySearchHTTPRequest::MemoryId),
          jsonField("CompanyKey", &VLMemorySearchHTTPRequest::CompanyKey),
          jsonField("Keyword", &VLMemorySearchHTTPRequest::Keyword),
          jsonField("KeyLangCode", &VLMemorySearchHTTPRequest::KeyLangCode),
          jsonField("SrcLangNo", &VLMemorySearchHTTPRequest::SrcLangNo),
          jsonField("TgtLangNo", &VLMemorySearchHTTPRequest::TgtLangNo),
          jsonField("MemoryIds", &VLMemorySearchHTTPRequest::MemoryIds),
          jsonField("Orderby", &VLMemorySearchHTTPRequest::Orderby),
          jsonField("PageCurrent", &VLMemorySearchHTTPRequest::PageCurrent),
          jsonField("PageSize", &VLMemorySearchHTTPRequest::PageSize),
          jsonField("Minimum", &VLMemorySearchHTTPRequest::Minimum),
          jsonField("SrcLangCode", &VLMemorySearchHTTPRequest::SrcLangCode),
          jsonField("TgtLangCode", &VLMemorySearchHTTPRequest::TgtLangCode),
          jsonField("Account", &VLMemorySearchHTTPRequest::Account))

VL_SCHEMA(VLMemorySearchHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("CorpusList", &VLMemorySearchHTTPResponse::CorpusList),
          jsonField("RecordCount", &VLMemorySearchHTTPResponse::RecordCount))

VL_SCHEMA(KRMemoryDeleteCorporaByIdsRequest, requestBase(), JSONRule::Optional,
          jsonField("Ids", &KRMemoryDeleteCorporaByIdsRequest::Ids),
          jsonField("MemoryIds", &KRMemoryDeleteCorporaByIdsRequest::MemoryIds),
          jsonField("SrcLangCode", &KRMemoryDeleteCorporaByIdsRequest::SrcLangCode),
          jsonField("TgtLangCode", &KRMemoryDeleteCorporaByIdsRequest::TgtLangCode))

VL_SCHEMA(KRMemoryDeleteCorporaByIdsResponse, replyBase(), JSONRule::Optional)

void registerMemoryReplies(KRReplyRegistry &registry)
{
    // GetMemoryByMeName's reply reads one key of its own, Memory, beside the base reply's fields.
    registry.add<VLMemoryGetMemoryByMeNameHTTPResponse>();
    // FindAll's reply reads MMemoryList and RecordCount. Its request uses the shared list schema,
    // so a key changed there changes FindAll and GetMemorysByPage alike.
    registry.add<VLMemoryFindAllHTTPResponse>();
    // GetMemorysByPage reads MemoryLangList in addition to FindAll's two keys, from the same
    // request fields.
    registry.add<VLMemoryGetMemorysByPageResponse>();
    // RelatedSearch pages with PageIndex and PageSize, while Search uses PageCurrent and PageSize.
    // Both replies read CorpusList and RecordCount.
    registry.add<VLMemoryRelatedSearchHTTPResponse>();
    // SaveCorpora sends the corpora under "MemoryCopus" with the source and target language codes.
    // Its reply lists no keys.
    registry.add<VLMemorySaveCorporaHTTPResponse>();
    // Create sends the whole memory under "mMMemory", the same key string that GetMemoryByMeName's
    // request carries.
    registry.add<VLMemoryCreateHTTPResponse>();
    // RemoveDocs sends only MemoryIds.
    registry.add<VLMemoryRemoveDocsHTTPResponse>();
    // Update sends three keys: MeName, MemoryId and Domain.
    registry.add<VLMemoryUpdateHTTPResponse>();
    // Search takes fourteen keys. It carries the languages both as numbers (SrcLangNo, TgtLangNo)
    // and as codes (SrcLangCode, TgtLangCode, KeyLangCode), beside Keyword, Minimum, Orderby,
    // paging and the memory ids.
    registry.add<VLMemorySearchHTTPResponse>();
    // The delete-corpora pair carries the KR prefix rather than VL but is added like the rest. Its
    // request sends Ids together with MemoryIds and both language codes.
    registry.add<KRMemoryDeleteCorporaByIdsResponse>();
}
