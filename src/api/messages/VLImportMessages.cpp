/*
 * Binds RunImportMemory's four request keys and adds its reply. The reply declares no keys of its
 * own and reads the flow id from the base reply's Result.
 */
#include "VLImportMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLImportRunImportMemoryRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("MemoryId", &VLImportRunImportMemoryRequest::MemoryId),
          jsonField("FileId", &VLImportRunImportMemoryRequest::FileId),
          jsonField("SrcLangNo", &VLImportRunImportMemoryRequest::SrcLangNo),
          jsonField("TgtLangNo", &VLImportRunImportMemoryRequest::TgtLangNo))
VL_SCHEMA(VLImportRunImportMemoryResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

void registerImportReplies(KRReplyRegistry &registry)
{
    registry.add<VLImportRunImportMemoryResponse>();
}
