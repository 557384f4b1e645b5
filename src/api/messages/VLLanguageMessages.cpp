#include "VLLanguageMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLLanguageGetByAllHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLLanguageGetByAllHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("ShareList", &VLLanguageGetByAllHTTPResponse::ShareList))

VL_SCHEMA(VLLanguageGetByCodeHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageGetByCodeHTTPRequest::Id),
          jsonField("Code", &VLLanguageGetByCodeHTTPRequest::Code),
          jsonField("CultureCode", &VLLanguageGetByCodeHTTPRequest::CultureCode),
          jsonField("Name", &VLLanguageGetByCodeHTTPRequest::Name),
          jsonField("NativeName", &VLLanguageGetByCodeHTTPRequest::NativeName),
          jsonField("ENName", &VLLanguageGetByCodeHTTPRequest::ENName),
          jsonField("No", &VLLanguageGetByCodeHTTPRequest::No),
          jsonField("Sort", &VLLanguageGetByCodeHTTPRequest::Sort),
          jsonField("IsShow", &VLLanguageGetByCodeHTTPRequest::IsShow))

VL_SCHEMA(VLLanguageGetByCodeHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageGetByCodeHTTPResponse::Id),
          jsonField("Code", &VLLanguageGetByCodeHTTPResponse::Code),
          jsonField("CultureCode", &VLLanguageGetByCodeHTTPResponse::CultureCode),
          jsonField("Name", &VLLanguageGetByCodeHTTPResponse::Name),
          jsonField("NativeName", &VLLanguageGetByCodeHTTPResponse::NativeName),
          jsonField("ENName", &VLLanguageGetByCodeHTTPResponse::ENName),
          jsonField("No", &VLLanguageGetByCodeHTTPResponse::No),
          jsonField("Sort", &VLLanguageGetByCodeHTTPResponse::Sort),
          jsonField("IsShow", &VLLanguageGetByCodeHTTPResponse::IsShow),
          jsonField("IsDefault", &VLLanguageGetByCodeHTTPResponse::IsDefault),
          jsonField("Passport", &VLLanguageGetByCodeHTTPResponse::Passport))

VL_SCHEMA(VLLanguageGetByNoHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageGetByNoHTTPRequest::Id),
          jsonField("Code", &VLLanguageGetByNoHTTPRequest::Code),
          jsonField("CultureCode", &VLLanguageGetByNoHTTPRequest::CultureCode),
          jsonField("Name", &VLLanguageGetByNoHTTPRequest::Name),
          jsonField("NativeName", &VLLanguageGetByNoHTTPRequest::NativeName),
          jsonField("ENName", &VLLanguageGetByNoHTTPRequest::ENName),
          jsonField("No", &VLLanguageGetByNoHTTPRequest::No),
          jsonField("Sort", &VLLanguageGetByNoHTTPRequest::Sort),
          jsonField("IsShow", &VLLanguageGetByNoHTTPRequest::IsShow))

VL_SCHEMA(VLLanguageGetByNoHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLLanguageGetByNoHTTPResponse::Id),
          jsonField("Code", &VLLanguageGetByNoHTTPResponse::Code),
          jsonField("CultureCode", &VLLanguageGetByNoHTTPResponse::CultureCode),
          jsonField("Name", &VLLanguageGetByNoHTTPResponse::Name),
          jsonField("NativeName", &VLLanguageGetByNoHTTPResponse::NativeName),
          jsonField("ENName", &VLLanguageGetByNoHTTPResponse::ENName),
          jsonField("No", &VLLanguageGetByNoHTTPResponse::No),
          jsonField("Sort", &VLLanguageGetByNoHTTPResponse::Sort),
          jsonField("IsShow", &VLLanguageGetByNoHTTPResponse::IsShow),
          jsonField("IsDefault", &VLLanguageGetByNoHTTPResponse::IsDefault),
          jsonField("Passport", &VLLanguageGetByNoHTTPResponse::Passport))

void registerLanguageReplies(KRReplyRegistry &registry)
{
    registry.add<VLLanguageGetByAllHTTPResponse>();
    registry.add<VLLanguageGetByCodeHTTPResponse>();
    registry.add<VLLanguageGetByNoHTTPResponse>();
}
