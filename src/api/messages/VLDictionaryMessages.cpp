/*
 * Builds the schemas for the two Dictionary request/reply pairs and registers the two reply types;
 * both replies read a list of VLSysAppDictionary from the key "AppDictionaryList".
 */
#include "VLDictionaryMessages.h"

#include "api/http/KRReplyRegistry.h"

// Neither request schema lists a field of its own.
VL_SCHEMA(VLDictionaryGetAllDictionaryHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLDictionaryGetAllDictionaryHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("AppDictionaryList", &VLDictionaryGetAllDictionaryHTTPResponse::AppDictionaryList))

VL_SCHEMA(VLDictionaryGetDictionaryListByKeyHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLDictionaryGetDictionaryListByKeyHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(),
          JSONRule::Optional,
          jsonField("AppDictionaryList", &VLDictionaryGetDictionaryListByKeyHTTPResponse::AppDictionaryList))

void registerDictionaryReplies(KRReplyRegistry &registry)
{
    registry.add<VLDictionaryGetAllDictionaryHTTPResponse>();
    registry.add<VLDictionaryGetDictionaryListByKeyHTTPResponse>();
}
