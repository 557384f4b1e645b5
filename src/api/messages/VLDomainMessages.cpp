/*
 * Builds the JSON schemas for the six Domain request/reply pairs and registers the six reply
 * types. Each jsonField ties a key string to a member, so the key text, such as "lv" on requests
 * and "LV" on replies, is what the JSON uses, while a member can be renamed together with the
 * header without touching its key. Three replies read "DomainList"; GetByCode and GetParentByCode
 * read the same four keys Id, Code, LV and Domain; GetPathNameByCode lists none.
 */
#include "VLDomainMessages.h"

#include "api/http/KRReplyRegistry.h"

// The GetByLV and GetByDomain requests list no fields; the four code-based lookups each send lv,
// code and langCode.
VL_SCHEMA(VLDomainGetByLVRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLDomainGetByLVResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("DomainList", &VLDomainGetByLVResponse::DomainList))

VL_SCHEMA(VLDomainGetChildByCodeRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("lv", &VLDomainGetChildByCodeRequest::lv), jsonField("code", &VLDomainGetChildByCodeRequest::code),
          jsonField("langCode", &VLDomainGetChildByCodeRequest::langCode))

VL_SCHEMA(VLDomainGetChildByCodeResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("DomainList", &VLDomainGetChildByCodeResponse::DomainList))

VL_SCHEMA(VLDomainGetPathNameByCodeRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("lv", &VLDomainGetPathNameByCodeRequest::lv),
          jsonField("code", &VLDomainGetPathNameByCodeRequest::code),
          jsonField("langCode", &VLDomainGetPathNameByCodeRequest::langCode))

VL_SCHEMA(VLDomainGetPathNameByCodeResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLDomainGetByCodeRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("lv", &VLDomainGetByCodeRequest::lv), jsonField("code", &VLDomainGetByCodeRequest::code),
          jsonField("langCode", &VLDomainGetByCodeRequest::langCode))

VL_SCHEMA(VLDomainGetByCodeResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLDomainGetByCodeResponse::Id), jsonField("Code", &VLDomainGetByCodeResponse::Code),
          jsonField("LV", &VLDomainGetByCodeResponse::LV), jsonField("Domain", &VLDomainGetByCodeResponse::Domain))

VL_SCHEMA(VLDomainGetParentByCodeRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("lv", &VLDomainGetParentByCodeRequest::lv),
          jsonField("code", &VLDomainGetParentByCodeRequest::code),
          jsonField("langCode", &VLDomainGetParentByCodeRequest::langCode))

VL_SCHEMA(VLDomainGetParentByCodeResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLDomainGetParentByCodeResponse::Id),
          jsonField("Code", &VLDomainGetParentByCodeResponse::Code),
          jsonField("LV", &VLDomainGetParentByCodeResponse::LV),
          jsonField("Domain", &VLDomainGetParentByCodeResponse::Domain))

VL_SCHEMA(VLDomainGetByDomainHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLDomainGetByDomainHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("DomainList", &VLDomainGetByDomainHTTPResponse::DomainList))

void registerDomainReplies(KRReplyRegistry &registry)
{
    // Each reply type is added once here, and no request type is added.
    registry.add<VLDomainGetByLVResponse>();
    registry.add<VLDomainGetChildByCodeResponse>();
    registry.add<VLDomainGetPathNameByCodeResponse>();
    registry.add<VLDomainGetByCodeResponse>();
    registry.add<VLDomainGetParentByCodeResponse>();
    registry.add<VLDomainGetByDomainHTTPResponse>();
}
