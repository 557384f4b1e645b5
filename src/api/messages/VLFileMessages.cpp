/*
 * Binds the file controller's requests and replies to their JSON keys and adds the replies to a
 * registry. Each VL_SCHEMA names a type, the schema it extends and the keys of its own members.
 * Replies built on VLFileFieldsResponseObject's schema therefore read the eleven file fields
 * without listing them again. The content schema extends that schema once more with Result.
 * registerFileReplies adds the nine endpoint reply types. The two shared base replies act only
 * through the schemas that extend them.
 */
#include "VLFileMessages.h"

#include "api/http/KRReplyRegistry.h"

// Each key string here equals its member name, the upper-case "MD5" included. The string sets the
// wire name, not the member, so a key the server spells differently needs a different string here;
// renaming the member alone does not change it.
VL_SCHEMA(VLFileFieldsResponseObject, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileFieldsResponseObject::Id), jsonField("MD5", &VLFileFieldsResponseObject::MD5),
          jsonField("Name", &VLFileFieldsResponseObject::Name), jsonField("Size", &VLFileFieldsResponseObject::Size),
          jsonField("Code", &VLFileFieldsResponseObject::Code),
          jsonField("CreateDate", &VLFileFieldsResponseObject::CreateDate),
          jsonField("UpdateDate", &VLFileFieldsResponseObject::UpdateDate),
          jsonField("Extension", &VLFileFieldsResponseObject::Extension),
          jsonField("HoldDays", &VLFileFieldsResponseObject::HoldDays),
          jsonField("Type", &VLFileFieldsResponseObject::Type), jsonField("State", &VLFileFieldsResponseObject::State))

VL_SCHEMA(VLFileContentResponseObject, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Result", &VLFileContentResponseObject::Result))

bool VLFileContentResponseObject::hasContent() const
{
    // A decoded file comes first. Once setDecodedResult has stored one, Result is not looked at. A
    // reply whose decoded file is empty then reports no content, whatever Result holds.
    if (ResultFile)
        return !ResultFile->isEmpty();
    // Without a decoded file the base64 bytes decide: an absent Result and a Result of zero bytes
    // both give false.
    return Result && !Result->isEmpty();
}

// Copies the eleven top-level fields into a VLFile record one by one. A field added to this class
// and its schema must also be copied here, or the record leaves it at its default.
VLFile VLFileFieldsResponseObject::fileInfo() const
{
    VLFile file;
    file.Id = Id;
    file.MD5 = MD5;
    file.Name = Name;
    file.Size = Size;
    file.Code = Code;
    file.CreateDate = CreateDate;
    file.UpdateDate = UpdateDate;
    file.Extension = Extension;
    file.HoldDays = HoldDays;
    file.Type = Type;
    file.State = State;
    return file;
}

// jsonBase64File binds the single "Data" key to two members, the held base64 bytes and the file
// source. The body carries whichever of the two the request fills. The reply schema below adds no
// keys and reads only the file fields.
VL_SCHEMA(VLFileUploadFileHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonBase64File("Data", &VLFileUploadFileHTTPRequest::Data, &VLFileUploadFileHTTPRequest::DataFile),
          jsonField("FileName", &VLFileUploadFileHTTPRequest::FileName))
VL_SCHEMA(VLFileUploadFileHTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileUploadFileByMd5HTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Data", &VLFileUploadFileByMd5HTTPRequest::Data),
          jsonField("FileInfo", &VLFileUploadFileByMd5HTTPRequest::FileInfo))
VL_SCHEMA(VLFileUploadFileByMd5HTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileDeleteFileHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileDeleteFileHTTPRequest::Id))
VL_SCHEMA(VLFileDeleteFileHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileDownloadFileHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileDownloadFileHTTPRequest::Id))
VL_SCHEMA(VLFileDownloadFileHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileDownloadFileInfoHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileDownloadFileInfoHTTPRequest::Id))
VL_SCHEMA(VLFileDownloadFileInfoHTTPResponse, &VLFileContentResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileUploadingHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileUploadingHTTPRequest::Id), jsonField("Part", &VLFileUploadingHTTPRequest::Part))
VL_SCHEMA(VLFileUploadingHTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileUploaderStartHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("MD5", &VLFileUploaderStartHTTPRequest::MD5),
          jsonField("Length", &VLFileUploaderStartHTTPRequest::Length))
VL_SCHEMA(VLFileUploaderStartHTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileUploaderCompletedHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("UploaderId", &VLFileUploaderCompletedHTTPRequest::UploaderId),
          jsonField("Name", &VLFileUploaderCompletedHTTPRequest::Name))
VL_SCHEMA(VLFileUploaderCompletedHTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLFileGetUploaderByIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLFileGetUploaderByIdHTTPRequest::Id))
VL_SCHEMA(VLFileGetUploaderByIdHTTPResponse, &VLFileFieldsResponseObject::staticSchema(), JSONRule::Optional)

void registerFileReplies(KRReplyRegistry &registry)
{
    // Only endpoint replies are added. VLFileFieldsResponseObject and VLFileContentResponseObject
    // are not added here; they serve only as schema bases.
    registry.add<VLFileUploadFileHTTPResponse>();
    registry.add<VLFileUploadFileByMd5HTTPResponse>();
    registry.add<VLFileDeleteFileHTTPResponse>();
    // DownloadFile's reply lists no keys of its own, so it reads only what the base reply schema
    // holds.
    registry.add<VLFileDownloadFileHTTPResponse>();
    // DownloadFileInfo's reply is the only one here built on the content schema, so it is the only
    // one that can take a decoded Result.
    registry.add<VLFileDownloadFileInfoHTTPResponse>();
    registry.add<VLFileUploadingHTTPResponse>();
    registry.add<VLFileUploaderStartHTTPResponse>();
    registry.add<VLFileUploaderCompletedHTTPResponse>();
    registry.add<VLFileGetUploaderByIdHTTPResponse>();
}
