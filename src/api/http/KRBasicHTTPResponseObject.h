#pragma once

#include "JSONRecord.h"

// The reply envelope every reply extends.
class KRBasicHTTPResponseObject : public JSONRecord
{
    VL_RECORD(KRBasicHTTPResponseObject)
public:
    qint32 ServiceCode = 0;
    std::optional<QString> ErrorResult;
    std::optional<QString> Result;

    bool isSuccess() const { return ServiceCode == 0; }
    QString errorText() const { return ErrorResult.value_or(QString()); }
};
