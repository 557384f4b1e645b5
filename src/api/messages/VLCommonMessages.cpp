/*
 * Builds the JSON schemas for the four Common request/reply pairs and registers the four reply
 * types. None of the eight schemas lists a field of its own beyond passing the base request or
 * reply schema.
 */
#include "VLCommonMessages.h"

#include "api/http/KRReplyRegistry.h"

// A member added to one of these classes needs a matching jsonField entry here, as the other
// message files show.
VL_SCHEMA(VLCommonGetAccountCountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetAccountCountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetMemoryStatisticsHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetMemoryStatisticsHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetGlossaryStatisticsHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetGlossaryStatisticsHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetParallelDocStatisticsHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLCommonGetParallelDocStatisticsHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

void registerCommonReplies(KRReplyRegistry &registry)
{
    // Only replies are added; this function registers no request type.
    registry.add<VLCommonGetAccountCountHTTPResponse>();
    registry.add<VLCommonGetMemoryStatisticsHTTPResponse>();
    registry.add<VLCommonGetGlossaryStatisticsHTTPResponse>();
    registry.add<VLCommonGetParallelDocStatisticsHTTPResponse>();
}
