/*
 * Declares the four progress actions as request and reply classes. Three of the requests look up
 * progress by a single Id, and GetTaskRateById also sends a TaskId. The flow-id and business-id
 * reads share VLProgressesFlowSnapshotResponse as their reply base. ReadProgress and
 * GetTaskRateById instead reply with VLTaskRate data and a double Rate.
 */
#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLFlowRecords.h"

// Only a reference to it is declared below, so the class need not be complete here.
class KRReplyRegistry;

// The controller's classes say "Progresses"; the reply names follow from the request names.

class VLProgressesReadProgressByFlowIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProgressesReadProgressByFlowIdHTTPRequest, "ReadProgressByFlowId", false)
public:
    std::optional<QString> Id;
};

// One snapshot of a flow: Status other than 0 ends it in failure, Rate 100 or more is done.
// Both progress reads answer it.
class VLProgressesFlowSnapshotResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProgressesFlowSnapshotResponse)
public:
    std::optional<QString> BusinessId;
    std::optional<QString> Error;
    std::optional<QString> Id;
    // An integer here, while ReadProgress and GetTaskRateById carry Rate as a double.
    qint32 Rate = 0;
    qint32 Status = 0;
    std::optional<QList<VLTaskProgresses>> TaskProgresses;
};

// Adds nothing to the snapshot; it only gives the flow-id read a reply class of its own to
// register.
class VLProgressesReadProgressByFlowIdHTTPResponse : public VLProgressesFlowSnapshotResponse
{
    VL_RECORD(VLProgressesReadProgressByFlowIdHTTPResponse)
};

class VLProgressesReadProgressByBusinessIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProgressesReadProgressByBusinessIdHTTPRequest, "ReadProgressByBusinessId", false)
public:
    std::optional<QString> Id;
};

// Like the flow-id reply, it adds nothing, so both reads parse the same six snapshot fields.
class VLProgressesReadProgressByBusinessIdHTTPResponse : public VLProgressesFlowSnapshotResponse
{
    VL_RECORD(VLProgressesReadProgressByBusinessIdHTTPResponse)
};

class VLProgressesReadProgressHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProgressesReadProgressHTTPRequest, "ReadProgress", false)
public:
    std::optional<QString> Id;
};

class VLProgressesReadProgressHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProgressesReadProgressHTTPResponse)
public:
    // Holds the task rates, and Rate beside it is a double rather than the snapshot's integer.
    std::optional<VLTaskRate> TaskRates;
    double Rate = 0;
};

class VLProgressesGetTaskRateByIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProgressesGetTaskRateByIdHTTPRequest, "GetTaskRateById", false)
public:
    std::optional<QString> TaskId;
    std::optional<QString> Id;
};

class VLProgressesGetTaskRateByIdHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProgressesGetTaskRateByIdHTTPResponse)
public:
    std::optional<VLTaskRate> TaskId;
    double Rate = 0;
    std::optional<QString> Error;
};

void registerProgressReplies(KRReplyRegistry &registry);
