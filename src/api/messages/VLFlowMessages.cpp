/*
 * Maps the three flow requests and their replies to JSON keys and adds the replies to a registry.
 * The create reply lists no keys, so it reads only the base reply's fields, where Result holds the
 * new flow's id. The parameter reply reads the lower-case "parameterList" key. The results reply
 * keeps FlowResults as raw JSON.
 */
#include "VLFlowMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLFlowCreateFlowComprehensiveHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("FlowName", &VLFlowCreateFlowComprehensiveHTTPRequest::FlowName),
          jsonField("BusinessId", &VLFlowCreateFlowComprehensiveHTTPRequest::BusinessId),
          jsonField("Tasks", &VLFlowCreateFlowComprehensiveHTTPRequest::Tasks),
          jsonField("Parameters", &VLFlowCreateFlowComprehensiveHTTPRequest::Parameters))
VL_SCHEMA(VLFlowCreateFlowComprehensiveHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFlowGetFlowParameterByFlowNameHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("FlowName", &VLFlowGetFlowParameterByFlowNameHTTPRequest::FlowName))
VL_SCHEMA(VLFlowGetFlowParameterByFlowNameHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("parameterList", &VLFlowGetFlowParameterByFlowNameHTTPResponse::parameterList))

VL_SCHEMA(VLFlowGetFlowResultsHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFlowGetFlowResultsHTTPRequest::Id))
VL_SCHEMA(VLFlowGetFlowResultsHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("FlowResults", &VLFlowGetFlowResultsHTTPResponse::FlowResults))

void registerFlowReplies(KRReplyRegistry &registry)
{
    // All three replies are added; no request type is registered.
    registry.add<VLFlowCreateFlowComprehensiveHTTPResponse>();
    registry.add<VLFlowGetFlowParameterByFlowNameHTTPResponse>();
    registry.add<VLFlowGetFlowResultsHTTPResponse>();
}
