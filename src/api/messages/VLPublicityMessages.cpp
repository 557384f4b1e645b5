/*
 * Maps the version-info action's JSON and registers its reply: the request adds no keys to the
 * base, and the reply reads Link and LastVersion.
 */
#include "VLPublicityMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLPublicityGetMACVersionInfoHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLPublicityGetMACVersionInfoHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Link", &VLPublicityGetMACVersionInfoHTTPResponse::Link),
          jsonField("LastVersion", &VLPublicityGetMACVersionInfoHTTPResponse::LastVersion))

void registerPublicityReplies(KRReplyRegistry &registry)
{
    registry.add<VLPublicityGetMACVersionInfoHTTPResponse>();
}
