/*
 * Binds the language controller's messages to JSON keys. The two single-language lookups share one
 * request schema and one reply schema. VLLanguageLookupBaseRequest and
 * VLLanguageLookupBaseResponse list the keys, and the GetByCode and GetByNo schemas extend them
 * without adding any. Both lookups therefore send and read exactly the same fields, and a key
 * changed in a base schema changes both. The reply schema lists two keys the request lacks,
 * IsDefault and Passport.
 */
#include "VLLanguageMessages.h"

#include "api/http/KRReplyRegistry.h"

// GetByAll sends no keys beyond the base request's; its reply reads the whole list under
// ShareList.
VL_SCHEMA(VLLanguageGetByAllHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLLanguageGetByAllHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("ShareList", &VLLanguageGetByAllHTTPResponse::ShareList))

VL_SCHEMA(VLLanguageLookupBaseRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageLookupBaseRequest::Id), jsonField("Code", &VLLanguageLookupBaseRequest::Code),
          jsonField("CultureCode", &VLLanguageLookupBaseRequest::CultureCode),
          jsonField("Name", &VLLanguageLookupBaseRequest::Name),
          jsonField("NativeName", &VLLanguageLookupBaseRequest::NativeName),
          jsonField("ENName", &VLLanguageLookupBaseRequest::ENName), jsonField("No", &VLLanguageLookupBaseRequest::No),
          jsonField("Sort", &VLLanguageLookupBaseRequest::Sort),
          jsonField("IsShow", &VLLanguageLookupBaseRequest::IsShow))

VL_SCHEMA(VLLanguageLookupBaseResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageLookupBaseResponse::Id), jsonField("Code", &VLLanguageLookupBaseResponse::Code),
          jsonField("CultureCode", &VLLanguageLookupBaseResponse::CultureCode),
          jsonField("Name", &VLLanguageLookupBaseResponse::Name),
          jsonField("NativeName", &VLLanguageLookupBaseResponse::NativeName),
          jsonField("ENName", &VLLanguageLookupBaseResponse::ENName),
          jsonField("No", &VLLanguageLookupBaseResponse::No), jsonField("Sort", &VLLanguageLookupBaseResponse::Sort),
          jsonField("IsShow", &VLLanguageLookupBaseResponse::IsShow),
          jsonField("IsDefault", &VLLanguageLookupBaseResponse::IsDefault),
          jsonField("Passport", &VLLanguageLookupBaseResponse::Passport))

VL_SCHEMA(VLLanguageGetByCodeHTTPRequest, &VLLanguageLookupBaseRequest::staticSchema(), JSONRule::Optional)
VL_SCHEMA(VLLanguageGetByCodeHTTPResponse, &VLLanguageLookupBaseResponse::staticSchema(), JSONRule::Optional)
VL_SCHEMA(VLLanguageGetByNoHTTPRequest, &VLLanguageLookupBaseRequest::staticSchema(), JSONRule::Optional)
VL_SCHEMA(VLLanguageGetByNoHTTPResponse, &VLLanguageLookupBaseResponse::staticSchema(), JSONRule::Optional)

void registerLanguageReplies(KRReplyRegistry &registry)
{
    // Only the three endpoint replies are added. The lookup base reply is not registered itself
    // and serves only as the schema the two lookup replies extend.
    registry.add<VLLanguageGetByAllHTTPResponse>();
    registry.add<VLLanguageGetByCodeHTTPResponse>();
    registry.add<VLLanguageGetByNoHTTPResponse>();
}
