/*
 * Binds each progress message class to its JSON keys through VL_SCHEMA and registers the four
 * reply classes. Every schema names a parent schema, which is either the base request or reply
 * schema or the shared snapshot schema. It then lists jsonField pairs, each joining a JSON key to
 * the member it fills. The two progress-read replies list no keys of their own and take all six
 * snapshot keys from VLProgressesFlowSnapshotResponse's schema, so a new snapshot key needs only
 * one jsonField line there.
 */
#include "VLProgressMessages.h"

#include "api/http/KRReplyRegistry.h"

// The string in each jsonField is the key used in the JSON, so renaming a member means changing
// only its member pointer, while the key and the server contract stay the same.
VL_SCHEMA(VLProgressesReadProgressByFlowIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProgressesReadProgressByFlowIdHTTPRequest::Id))
VL_SCHEMA(VLProgressesFlowSnapshotResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("BusinessId", &VLProgressesFlowSnapshotResponse::BusinessId),
          jsonField("Error", &VLProgressesFlowSnapshotResponse::Error),
          jsonField("Id", &VLProgressesFlowSnapshotResponse::Id),
          jsonField("Rate", &VLProgressesFlowSnapshotResponse::Rate),
          jsonField("Status", &VLProgressesFlowSnapshotResponse::Status),
          jsonField("TaskProgresses", &VLProgressesFlowSnapshotResponse::TaskProgresses))

VL_SCHEMA(VLProgressesReadProgressByFlowIdHTTPResponse, &VLProgressesFlowSnapshotResponse::staticSchema(),
          JSONRule::Optional)

VL_SCHEMA(VLProgressesReadProgressByBusinessIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(),
          JSONRule::Optional, jsonField("Id", &VLProgressesReadProgressByBusinessIdHTTPRequest::Id))
VL_SCHEMA(VLProgressesReadProgressByBusinessIdHTTPResponse, &VLProgressesFlowSnapshotResponse::staticSchema(),
          JSONRule::Optional)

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
    // Only the four concrete reply classes are added; the snapshot base they share is not added
    // itself.
    registry.add<VLProgressesReadProgressByFlowIdHTTPResponse>();
    registry.add<VLProgressesReadProgressByBusinessIdHTTPResponse>();
    // ReadProgress answers with task rates and a double Rate instead of a snapshot.
    registry.add<VLProgressesReadProgressHTTPResponse>();
    registry.add<VLProgressesGetTaskRateByIdHTTPResponse>();
}
