#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"

class KRReplyRegistry;

// Starts importing an uploaded file into a memory; the import runs as a flow.
class VLImportRunImportMemoryRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLImportRunImportMemoryRequest, "RunImportMemory", false)
public:
    std::optional<QString> MemoryId;
    std::optional<QString> FileId;
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
};

// Result: the import flow's id; empty when no flow was started.
class VLImportRunImportMemoryResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLImportRunImportMemoryResponse)
};

void registerImportReplies(KRReplyRegistry &registry);
