/*
 * Registers the JSON schemas of the memory records. VLTBMemory and VLMemory list the same 25 keys
 * but read some of them into different C++ types, so the record a reply is decoded into decides
 * how those keys are typed. VLMMemory nests a VLTBMemory with lists of groups and images, and
 * VLTBMemoryLang pairs a VLTBMemory with its groups. VLCorpus declares no keys of its own and
 * passes VLESCorpus's schema as its parent, so both decode the same fields under the same rule.
 */
#include "VLMemoryRecords.h"

// The five schemas from here through VLMMemory use Optional, so a memory, group, image or combined
// record is not refused for a missing key. The last three use Required: a page item lacking Memory
// or MemoryGroup, or a sentence pair lacking any of its fifteen keys, fails the whole reply. Type
// example: "Price" goes into a qint32 here and a double in VLMemory, and "ContentType" into a
// string here and a qint32 there.
VL_SCHEMA(VLTBMemory, nullptr, JSONRule::Optional, jsonField("ErrorResult", &VLTBMemory::ErrorResult),
          jsonField("ServiceCode", &VLTBMemory::ServiceCode), jsonField("Result", &VLTBMemory::Result),
          jsonField("Id", &VLTBMemory::Id), jsonField("Account", &VLTBMemory::Account),
          jsonField("MeName", &VLTBMemory::MeName), jsonField("CreateDate", &VLTBMemory::CreateDate),
          jsonField("UpdateTime", &VLTBMemory::UpdateTime), jsonField("CreateIP", &VLTBMemory::CreateIP),
          jsonField("PublicLV", &VLTBMemory::PublicLV), jsonField("Price", &VLTBMemory::Price),
          jsonField("Description", &VLTBMemory::Description), jsonField("Domain", &VLTBMemory::Domain),
          jsonField("CompanyKey", &VLTBMemory::CompanyKey), jsonField("MeNumber", &VLTBMemory::MeNumber),
          jsonField("ContentType", &VLTBMemory::ContentType),
          jsonField("MemoryCorpusCount", &VLTBMemory::MemoryCorpusCount),
          jsonField("TransferCount", &VLTBMemory::TransferCount),
          jsonField("TransferWords", &VLTBMemory::TransferWords), jsonField("MemoryLevel", &VLTBMemory::MemoryLevel),
          jsonField("CollectCount", &VLTBMemory::CollectCount),
          jsonField("ApprovalStatus", &VLTBMemory::ApprovalStatus), jsonField("GoodRating", &VLTBMemory::GoodRating),
          jsonField("TransferPrice", &VLTBMemory::TransferPrice), jsonField("IsDefault", &VLTBMemory::IsDefault))

VL_SCHEMA(VLMemory, nullptr, JSONRule::Optional, jsonField("ErrorResult", &VLMemory::ErrorResult),
          jsonField("ServiceCode", &VLMemory::ServiceCode), jsonField("Result", &VLMemory::Result),
          jsonField("Account", &VLMemory::Account), jsonField("ApprovalStatus", &VLMemory::ApprovalStatus),
          jsonField("CollectCount", &VLMemory::CollectCount), jsonField("CompanyKey", &VLMemory::CompanyKey),
          jsonField("ContentType", &VLMemory::ContentType), jsonField("CreateDate", &VLMemory::CreateDate),
          jsonField("CreateIP", &VLMemory::CreateIP), jsonField("Description", &VLMemory::Description),
          jsonField("Domain", &VLMemory::Domain), jsonField("GoodRating", &VLMemory::GoodRating),
          jsonField("Id", &VLMemory::Id), jsonField("IsDefault", &VLMemory::IsDefault),
          jsonField("MeName", &VLMemory::MeName), jsonField("MeNumber", &VLMemory::MeNumber),
          jsonField("MemoryCorpusCount", &VLMemory::MemoryCorpusCount),
          jsonField("MemoryLevel", &VLMemory::MemoryLevel), jsonField("Price", &VLMemory::Price),
          jsonField("PublicLV", &VLMemory::PublicLV), jsonField("TransferCount", &VLMemory::TransferCount),
          jsonField("TransferPrice", &VLMemory::TransferPrice), jsonField("TransferWords", &VLMemory::TransferWords),
          jsonField("UpdateTime", &VLMemory::UpdateTime))

VL_SCHEMA(VLTBMemoryGroup, nullptr, JSONRule::Optional, jsonField("ErrorResult", &VLTBMemoryGroup::ErrorResult),
          jsonField("ServiceCode", &VLTBMemoryGroup::ServiceCode), jsonField("Result", &VLTBMemoryGroup::Result),
          jsonField("Id", &VLTBMemoryGroup::Id), jsonField("MemoryId", &VLTBMemoryGroup::MemoryId),
          jsonField("SrcLangNo", &VLTBMemoryGroup::SrcLangNo), jsonField("TgtLangNo", &VLTBMemoryGroup::TgtLangNo))

VL_SCHEMA(VLTBMemoryImage, nullptr, JSONRule::Optional, jsonField("ErrorResult", &VLTBMemoryImage::ErrorResult),
          jsonField("ServiceCode", &VLTBMemoryImage::ServiceCode), jsonField("Result", &VLTBMemoryImage::Result),
          jsonField("Id", &VLTBMemoryImage::Id), jsonField("MemoryId", &VLTBMemoryImage::MemoryId),
          jsonField("MemoryImages", &VLTBMemoryImage::MemoryImages))

VL_SCHEMA(VLMMemory, nullptr, JSONRule::Optional, jsonField("ErrorResult", &VLMMemory::ErrorResult),
          jsonField("ServiceCode", &VLMMemory::ServiceCode), jsonField("Result", &VLMMemory::Result),
          jsonField("Memory", &VLMMemory::Memory), jsonField("MemoryGroupList", &VLMMemory::MemoryGroupList),
          jsonField("MemoryImageList", &VLMMemory::MemoryImageList))

VL_SCHEMA(VLTBMemoryLang, nullptr, JSONRule::Required, jsonField("Memory", &VLTBMemoryLang::Memory),
          jsonField("MemoryGroup", &VLTBMemoryLang::MemoryGroup))

VL_SCHEMA(VLESCorpus, nullptr, JSONRule::Required, jsonField("Account", &VLESCorpus::Account),
          jsonField("CompanyKey", &VLESCorpus::CompanyKey), jsonField("Count", &VLESCorpus::Count),
          jsonField("Id", &VLESCorpus::Id), jsonField("IsActive", &VLESCorpus::IsActive),
          jsonField("MemoryId", &VLESCorpus::MemoryId), jsonField("SHCode", &VLESCorpus::SHCode),
          jsonField("ShardKey", &VLESCorpus::ShardKey), jsonField("THCode", &VLESCorpus::THCode),
          jsonField("SrcTokNum", &VLESCorpus::SrcTokNum), jsonField("TgtTokNum", &VLESCorpus::TgtTokNum),
          jsonField("Domain", &VLESCorpus::Domain), jsonField("IsPrivate", &VLESCorpus::IsPrivate),
          jsonField("SrcText", &VLESCorpus::SrcText), jsonField("TgtText", &VLESCorpus::TgtText))

VL_SCHEMA(VLCorpus, &VLESCorpus::staticSchema(), JSONRule::Required)
