/*
 * Binds the JSON keys of the file-fragment and page records to their members, one VL_SCHEMA per
 * record and none with a parent schema. The four records from VLDoubleval to VLFragment are
 * declared under JSONRule::Required, while VLPageData and VLPageDataList use JSONRule::Optional.
 * The rule is given once per schema, not per key. VLPageDataList lists no keys of its own.
 */
#include "VLFileFragmentRecords.h"

// VLDoubleval binds two keys and VLOrderBy2 binds one. VLFragment binds twenty, from HasFY through
// IsRepeation, and VLPageData binds eight, ending with Fragment.
VL_SCHEMA(VLDoubleval, nullptr, JSONRule::Required, jsonField("StarValue", &VLDoubleval::StarValue),
          jsonField("EndValue", &VLDoubleval::EndValue))

VL_SCHEMA(VLOrderBy2, nullptr, JSONRule::Required, jsonField("DId", &VLOrderBy2::DId))

VL_SCHEMA(VLSrcConvertCache, nullptr, JSONRule::Required, jsonField("ConvertedText", &VLSrcConvertCache::ConvertedText),
          jsonField("TokNum", &VLSrcConvertCache::TokNum), jsonField("TagList", &VLSrcConvertCache::TagList),
          jsonField("TypeList", &VLSrcConvertCache::TypeList))

VL_SCHEMA(VLFragment, nullptr, JSONRule::Required, jsonField("HasFY", &VLFragment::HasFY),
          jsonField("HasCheck", &VLFragment::HasCheck), jsonField("HasQA", &VLFragment::HasQA),
          jsonField("HasChild", &VLFragment::HasChild), jsonField("HasMerge", &VLFragment::HasMerge),
          jsonField("Mid", &VLFragment::Mid), jsonField("Src", &VLFragment::Src),
          jsonField("Score", &VLFragment::Score), jsonField("CandidateTgt", &VLFragment::CandidateTgt),
          jsonField("SrcConvertCache", &VLFragment::SrcConvertCache), jsonField("TUResType", &VLFragment::TUResType),
          jsonField("TUId", &VLFragment::TUId), jsonField("OriginalFile", &VLFragment::OriginalFile),
          jsonField("SegComs", &VLFragment::SegComs), jsonField("TranslationType", &VLFragment::TranslationType),
          jsonField("TransMemory", &VLFragment::TransMemory),
          jsonField("OriginalTgtText", &VLFragment::OriginalTgtText),
          jsonField("OriginalSrcText", &VLFragment::OriginalSrcText), jsonField("IsLock", &VLFragment::IsLock),
          jsonField("IsRepeation", &VLFragment::IsRepeation))

VL_SCHEMA(VLPageData, nullptr, JSONRule::Optional, jsonField("SubPId", &VLPageData::SubPId),
          jsonField("DId", &VLPageData::DId), jsonField("CorpusId", &VLPageData::CorpusId),
          jsonField("Id", &VLPageData::Id), jsonField("PId", &VLPageData::PId), jsonField("TId", &VLPageData::TId),
          jsonField("FileName", &VLPageData::FileName), jsonField("Fragment", &VLPageData::Fragment))

VL_SCHEMA(VLPageDataList, nullptr, JSONRule::Optional)
