/*
 * Builds the schemas for the ContentType FindAll request, whose lv, langCode and code use keys of
 * the same names, and for its reply, whose ContentTypeList uses the key "ContentTypeList", then
 * registers the reply type.
 */
#include "VLContentTypeMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLContentTypeFindAllHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("lv", &VLContentTypeFindAllHTTPRequest::lv),
          jsonField("langCode", &VLContentTypeFindAllHTTPRequest::langCode),
          jsonField("code", &VLContentTypeFindAllHTTPRequest::code))

VL_SCHEMA(VLContentTypeFindAllHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("ContentTypeList", &VLContentTypeFindAllHTTPResponse::ContentTypeList))

void registerContentTypeReplies(KRReplyRegistry &registry)
{
    registry.add<VLContentTypeFindAllHTTPResponse>();
}
