#include "VLProgressMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLProgressesReadProgressByFlowIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProgressesReadProgressByFlowIdHTTPRequest::Id))
VL_SCHEMA(VLProgressesReadProgressByFlowIdHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("BusinessId", &VLProgressesReadProgressByFlowIdHTTPResponse::BusinessId),
          jsonField("Error", &VLProgressesReadProgressByFlowIdHTTPResponse::Error),
          jsonField("Id", &VLProgressesReadProgressByFlowIdHTTPResponse::Id),
          jsonField("Rate", &VLProgressesReadProgressByFlowIdHTTPResponse::Rate),
          jsonField("Status", &VLProgressesReadProgressByFlowIdHTTPResponse::Status),
          jsonField("TaskProgresses", &VLProgressesReadProgressByFlowIdHTTPResponse::TaskProgresses))

VL_SCHEMA(VLProgressesReadProgressByBusinessIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProgressesReadProgressByBusinessIdHTTPRequest::Id))
VL_SCHEMA(VLProgressesReadProgressByBusinessIdHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("BusinessId", &VLProgressesReadProgressByBusinessIdHTTPResponse::BusinessId),
          jsonField("Error", &VLProgressesReadProgressByBusinessIdHTTPResponse::Error),
          jsonField("Id", &VLProgressesReadProgressByBusinessIdHTTPResponse::Id),
          jsonField("Rate", &VLProgressesReadProgressByBusinessIdHTTPResponse::Rate),
          jsonField("Status", &VLProgressesReadProgressByBusinessIdHTTPResponse::Status),
          jsonField("TaskProgresses", &VLProgressesReadProgressByBusinessIdHTTPResponse::TaskProgresses))

VL_SCHEMA(VLProgressesReadProgressHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProgressesReadProgressHTTPRequest::Id))
VL_SCHEMA(VLProgressesReadProgressHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("TaskRates", &VLProgressesReadProgressHTTPResponse::TaskRates),
          jsonField("Rate", &VLProgressesReadProgressHTTPResponse::Rate))

VL_SCHEMA(VLProgressesGetTaskRateByIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("TaskId", &VLProgressesGetTaskRateByIdHTTPRequest::TaskId),
          jsonField("Id", &VLProgressesGetTaskRateByIdHTTPRequest::Id))
VL_SCHEMA(VLProgressesGetTaskRateByIdHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("TaskId", &VLProgressesGetTaskRateByIdHTTPResponse::TaskId),
          jsonField("Rate", &VLProgressesGetTaskRateByIdHTTPResponse::Rate),
          jsonField("Error", &VLProgressesGetTaskRateByIdHTTPResponse::Error))

void registerProgressReplies(KRReplyRegistry &registry)
{
    registry.add<VLProgressesReadProgressByFlowIdHTTPResponse>();
    registry.add<VLProgressesReadProgressByBusinessIdHTTPResponse>();
    registry.add<VLProgressesReadProgressHTTPResponse>();
    registry.add<VLProgressesGetTaskRateByIdHTTPResponse>();
}
