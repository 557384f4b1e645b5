/*
 * Declares the file controller's messages: uploads sent whole, by MD5 or part by part under an id,
 * deletes, downloads, and starting, completing and looking up an uploader. Most replies derive
 * from VLFileFieldsResponseObject, which holds a stored file's fields and turns them into a
 * VLFile. DownloadFileInfo's reply adds the document itself through VLFileContentResponseObject,
 * as bytes or as a decoded file. Each request names its endpoint through VL_REQUEST. The JSON keys
 * are set by the schemas in VLFileMessages.cpp.
 */
#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/http/KRDecodedFile.h"
#include "api/records/VLProjectRecords.h"

// Forward declared so this header need not include the registry; registerFileReplies takes it only
// by reference.
class KRReplyRegistry;

// Replies that describe one stored file carry its eleven fields at the top level.
class VLFileFieldsResponseObject : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileFieldsResponseObject)
public:
    std::optional<QString> Id;
    std::optional<QString> MD5;
    std::optional<QString> Name;
    // Size, HoldDays, Type and State are plain integers, not optionals. A key the server leaves
    // out therefore reads as 0, the same as a sent 0.
    qint64 Size = 0;
    std::optional<QString> Code;
    std::optional<QString> CreateDate;
    std::optional<QString> UpdateDate;
    std::optional<QString> Extension;
    qint32 HoldDays = 0;
    qint32 Type = 0;
    qint32 State = 0;

    // Gives the fields as a VLFile, the same type that UploadFileByMd5's FileInfo carries.
    VLFile fileInfo() const;
};

// Replies whose Result is a whole document as base64: held as bytes, or decoded into a file
// as it arrived when the request named a folder for it.
class VLFileContentResponseObject : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileContentResponseObject)
public:
    std::optional<QByteArray> Result;
    // Null until setDecodedResult stores a file. hasContent checks it before Result.
    std::shared_ptr<KRDecodedFile> ResultFile;

    bool hasContent() const;
    // Marks this reply as one that accepts its Result as a decoded file through setDecodedResult.
    bool takesDecodedResult() const override { return true; }
    void setDecodedResult(std::shared_ptr<KRDecodedFile> file) override { ResultFile = std::move(file); }
};

class VLFileUploadFileHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileUploadFileHTTPRequest, "UploadFile", false)
public:
    // The whole file as base64 without line breaks, or the file it is written from when the
    // body is built (a large file's text then never sits here beside the body).
    std::optional<QByteArray> Data;
    std::optional<JSONFileSource> DataFile;
    std::optional<QString> FileName;
};

class VLFileUploadFileHTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileUploadFileHTTPResponse)
};

class VLFileUploadFileByMd5HTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileUploadFileByMd5HTTPRequest, "UploadFileByMd5", false)
public:
    // A JSONBytes rather than the pair of base64 bytes and file source that UploadFile's Data
    // uses.
    std::optional<JSONBytes> Data;
    std::optional<VLFile> FileInfo;
};

class VLFileUploadFileByMd5HTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileUploadFileByMd5HTTPResponse)
};

class VLFileDeleteFileHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileDeleteFileHTTPRequest, "DeleteFile", false)
public:
    std::optional<QString> Id;
};

class VLFileDeleteFileHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileDeleteFileHTTPResponse)
};

class VLFileDownloadFileHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileDownloadFileHTTPRequest, "DownloadFile", false)
public:
    std::optional<QString> Id;
};

class VLFileDownloadFileHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFileDownloadFileHTTPResponse)
};

class VLFileDownloadFileInfoHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileDownloadFileInfoHTTPRequest, "DownloadFileInfo", false)
public:
    std::optional<QString> Id;
};

class VLFileDownloadFileInfoHTTPResponse : public VLFileContentResponseObject
{
    VL_RECORD(VLFileDownloadFileInfoHTTPResponse)
};

class VLFileUploadingHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileUploadingHTTPRequest, "Uploading", false)
public:
    std::optional<QString> Id;
    std::optional<JSONBytes> Part;
};

class VLFileUploadingHTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileUploadingHTTPResponse)
};

class VLFileUploaderStartHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileUploaderStartHTTPRequest, "UploaderStart", false)
public:
    std::optional<QString> MD5;
    // Left at 0 when unset, since the member is not optional.
    qint64 Length = 0;
};

class VLFileUploaderStartHTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileUploaderStartHTTPResponse)
};

class VLFileUploaderCompletedHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileUploaderCompletedHTTPRequest, "UploaderCompleted", false)
public:
    std::optional<QString> UploaderId;
    std::optional<QString> Name;
};

class VLFileUploaderCompletedHTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileUploaderCompletedHTTPResponse)
};

class VLFileGetUploaderByIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFileGetUploaderByIdHTTPRequest, "GetUploaderById", false)
public:
    std::optional<QString> Id;
};

class VLFileGetUploaderByIdHTTPResponse : public VLFileFieldsResponseObject
{
    VL_RECORD(VLFileGetUploaderByIdHTTPResponse)
};

// Adds the nine endpoint reply types to registry; the two base reply classes are left out.
void registerFileReplies(KRReplyRegistry &registry);
