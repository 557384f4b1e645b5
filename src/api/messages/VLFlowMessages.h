/*
 * Declares the flow controller's messages. One request creates a flow from a name, business id,
 * task list and parameters. One reads the parameter list stored for a flow name. One reads a
 * flow's results by id. Payloads the client does not model stay in the base reply's Result or in a
 * raw JSON object. The replies become known to a registry only through registerFlowReplies.
 */
#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLFlowRecords.h"

// Forward declared so the header need not include the registry; the registration function takes it
// only by reference.
class KRReplyRegistry;

class VLFlowCreateFlowComprehensiveHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFlowCreateFlowComprehensiveHTTPRequest, "CreateFlowComprehensive", false)
public:
    std::optional<QString> FlowName;
    std::optional<QString> BusinessId;
    // Set even when empty: the server expects "Tasks": [] for a flow without tasks.
    std::optional<QStringList> Tasks;
    std::optional<VLParameters> Parameters;
};

// Result: the new flow's id.
class VLFlowCreateFlowComprehensiveHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFlowCreateFlowComprehensiveHTTPResponse)
};

class VLFlowGetFlowParameterByFlowNameHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFlowGetFlowParameterByFlowNameHTTPRequest, "GetFlowParameterByFlowName", false)
public:
    std::optional<QString> FlowName;
};

class VLFlowGetFlowParameterByFlowNameHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFlowGetFlowParameterByFlowNameHTTPResponse)
public:
    // "parameterList" on the wire, unlike the "ParameterList" sent back in VLParameters.
    std::optional<QList<VLParameterList>> parameterList;
};

class VLFlowGetFlowResultsHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFlowGetFlowResultsHTTPRequest, "GetFlowResults", false)
public:
    std::optional<QString> Id;
};

class VLFlowGetFlowResultsHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFlowGetFlowResultsHTTPResponse)
public:
    // Kept as an untyped JSON object with no schema of its own. Callers read its keys themselves,
    // so contents that vary from flow to flow need no change here.
    std::optional<QJsonObject> FlowResults;
};

void registerFlowReplies(KRReplyRegistry &registry);
