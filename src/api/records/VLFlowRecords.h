#pragma once

#include "api/http/JSONRecord.h"

// Server flows: their parameters and their progress.

// One flow parameter. Every key is required, so a parameter list with one incomplete entry
// is refused whole rather than sent back with a hole in it.
class VLParameterList : public JSONRecord
{
    VL_RECORD(VLParameterList)
public:
    std::optional<QString> Default;
    std::optional<QString> Description;
    std::optional<QString> Key;
    std::optional<QString> Value;
    std::optional<QString> Must;
};

// The parameter set a flow is created with.
class VLParameters : public JSONRecord
{
    VL_RECORD(VLParameters)
public:
    std::optional<QList<VLParameterList>> ParameterList;
};

class ProgressPartial : public JSONRecord
{
    VL_RECORD(ProgressPartial)
public:
    qint32 PartialStepIndex = 0;
    std::optional<QString> Error;
    std::optional<QString> Id;
    qint32 Rate = 0;
    qint32 Status = 0;
    qint32 Percent = 0;
};

// The progress of one task of a flow.
class VLTaskProgresses : public JSONRecord
{
    VL_RECORD(VLTaskProgresses)
public:
    std::optional<QString> BusinessId;
    std::optional<QString> Error;
    std::optional<QString> Id;
    qint32 Rate = 0;
    qint32 Status = 0;
    std::optional<QList<ProgressPartial>> PartialProgresses;
};

// A rate that holds the rates of its parts (the list is named "TaskId" on the wire).
class VLTaskRate : public JSONRecord
{
    VL_RECORD(VLTaskRate)
public:
    std::optional<QList<VLTaskRate>> TaskId;
    std::optional<QString> Error;
    double Rate = 0;
};
