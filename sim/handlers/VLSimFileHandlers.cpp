/*
 * Serves the "api/File" actions against the in-memory store: one-request uploads, uploads checked
 * against an MD5, a chunked uploader, and lookup and deletion of stored files. Each handler reads
 * its body through VLSimFields and returns the field error before it touches the store. Handlers
 * act only on files or uploads whose Owner is the calling account, so another account's id answers
 * as not found. The chunked path keeps state between calls: UploaderStart records an expected MD5
 * and Length, Uploading appends decoded parts to Received, and UploaderCompleted turns the upload
 * into a file only when both match, then drops the upload record.
 */
#include "VLSimProjectShared.h"
#include "VLSimFileHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimZip.h"
#include "VLSimulator.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace VLSimProjects;

namespace {

// Builds the file with a fresh store id, the caller as owner and the current time, appends it, and
// returns a reference to the stored element rather than the local one; every caller turns that
// reference into fields straight away instead of keeping it.
VLSimFile &addFile(VLSimStore &store, const VLSimRequest &request, const QString &name, QByteArray content)
{
    VLSimFile file;
    file.Id = newId(store, u"file"_s);
    file.Owner = request.account->Id;
    file.Name = name;
    file.Content = std::move(content);
    file.CreateDate = QDateTime::currentDateTime();
    store.projects.files.push_back(std::move(file));
    return store.projects.files.back();
}

// Data and FileName are both required. The empty-name check runs only once the field reader has
// accepted the body, so a reader error is reported first, and an empty name is reported as
// missing, just like an absent one.
VLSimReply uploadFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString data = in.text(u"Data"_s).value_or(QString());
    const QString name = in.text(u"FileName"_s).value_or(QString());
    if (in.ok() && name.isEmpty())
        in.missing(u"FileName"_s);
    if (!in.ok())
        return in.error();
    // strictBase64 yields no value for text that is not base64; the handler then answers
    // InvalidBase64 and stores nothing.
    auto content = strictBase64(data);
    if (!content)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Data is not base64 text."_s);
    return VLSimReply::ok(fileFields(addFile(store, request, name, std::move(*content))));
}

// Works like UploadFile, but the name and an optional MD5 sit in a nested FileInfo object, which
// has its own field reader checked after the outer one.
VLSimReply uploadFileByMd5(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString data = in.text(u"Data"_s).value_or(QString());
    VLSimFields info(in.object(u"FileInfo"_s).value_or(QJsonObject()));
    const QString name = info.text(u"Name"_s).value_or(QString());
    const QString md5 = info.text(u"MD5"_s, VLSimFields::Optional).value_or(QString());
    if (!in.ok())
        return in.error();
    if (!info.ok())
        return info.error();
    auto content = strictBase64(data);
    if (!content)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Data is not base64 text."_s);
    // A throwaway file holds the decoded bytes only so that md5() can be computed on them. The
    // comparison ignores case, so an upper-case hex digest is accepted, and an absent or empty MD5
    // skips the check.
    VLSimFile candidate;
    candidate.Content = *content;
    if (!md5.isEmpty() && md5.compare(candidate.md5(), Qt::CaseInsensitive) != 0)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"MD5 does not match the data."_s);
    return VLSimReply::ok(fileFields(addFile(store, request, name, std::move(*content))));
}

// Ownership is checked before anything is erased, so an id owned by another account answers not
// found and nothing is removed; the erase then drops every file with that id.
VLSimReply deleteFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    if (!ownFile(store, request, id))
        return notFound(u"file"_s);
    auto &files = store.projects.files;
    files.erase(std::remove_if(files.begin(), files.end(), [&](const VLSimFile &f) { return f.Id == id; }),
                files.end());
    return VLSimReply::ok();
}

// Confirms only that the caller owns the file; the reply carries no content.
VLSimReply downloadFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    return ownFile(store, request, id) ? VLSimReply::ok() : notFound(u"file"_s);
}

// Hands fileReply the file's fields together with its Content bytes.
VLSimReply downloadFileInfo(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFile *file = ownFile(store, request, id);
    if (!file)
        return notFound(u"file"_s);
    return fileReply(fileFields(*file), &file->Content);
}

// Reports an upload in the shape of a file record. Only Id, MD5 and Size (the bytes received so
// far) carry real values; the rest are fixed blanks or zeros, and HoldDays comes from the shared
// holdDays value.
QJsonObject uploadFields(const VLSimUpload &upload)
{
    return {{u"Id"_s, upload.Id},
            {u"MD5"_s, upload.MD5},
            {u"Name"_s, QString()},
            {u"Size"_s, double(upload.Received.size())},
            {u"Code"_s, QString()},
            {u"CreateDate"_s, QString()},
            {u"UpdateDate"_s, QString()},
            {u"Extension"_s, QString()},
            {u"HoldDays"_s, holdDays},
            {u"Type"_s, 0},
            {u"State"_s, 0}};
}

// Returns the upload only when it exists and belongs to the caller, so a foreign id looks the same
// as an unknown one.
VLSimUpload *ownUpload(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimUpload *upload = store.projects.upload(id);
    return upload && upload->Owner == request.account->Id ? upload : nullptr;
}

// Length may be absent, which gives 0. Uploading rejects any part that would pass Length, so an
// upload started without a Length can only ever hold zero bytes. A negative Length is reported as
// a wrong type.
VLSimReply uploaderStart(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString md5 = in.text(u"MD5"_s).value_or(QString());
    const qint64 length = in.integer(u"Length"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    if (in.ok() && length < 0)
        in.wrongType(u"Length"_s);
    if (!in.ok())
        return in.error();
    VLSimUpload upload;
    upload.Id = newId(store, u"upload"_s);
    upload.Owner = request.account->Id;
    upload.MD5 = md5;
    upload.Length = length;
    store.projects.uploads.push_back(upload);
    return VLSimReply::ok(uploadFields(upload));
}

VLSimReply uploading(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    const QString part = in.text(u"Part"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimUpload *upload = ownUpload(store, request, id);
    if (!upload)
        return notFound(u"upload"_s);
    const auto bytes = strictBase64(part);
    if (!bytes)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Part is not base64 text."_s);
    // Example: with Length 10 and 6 bytes received, a 5-byte part fails (11 > 10) and Received
    // stays at 6 bytes, while a 4-byte part brings it to exactly 10.
    if (upload->Received.size() + bytes->size() > upload->Length)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"Part goes beyond the announced length."_s);
    upload->Received += *bytes;
    return VLSimReply::ok(uploadFields(*upload));
}

// The upload id is read from UploaderId, not from Id as in the other uploader actions.
VLSimReply uploaderCompleted(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"UploaderId"_s).value_or(QString());
    const QString name = in.text(u"Name"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimUpload *upload = ownUpload(store, request, id);
    if (!upload)
        return notFound(u"upload"_s);
    VLSimFile candidate;
    candidate.Content = upload->Received;
    // Both the total length and the MD5 (compared without regard to case) must match. On failure
    // the upload record stays in the store unchanged.
    if (upload->Received.size() != upload->Length || candidate.md5().compare(upload->MD5, Qt::CaseInsensitive) != 0)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"The upload does not match its length and MD5."_s);
    // The reply fields are taken before the upload is erased. The file receives a copy of
    // Received, because the upload record is removed right after.
    const QJsonObject fields = fileFields(addFile(store, request, name, upload->Received));
    auto &uploads = store.projects.uploads;
    uploads.erase(std::remove_if(uploads.begin(), uploads.end(), [&](const VLSimUpload &u) { return u.Id == id; }),
                  uploads.end());
    return VLSimReply::ok(fields);
}

// Read-only status of an upload that the caller owns.
VLSimReply getUploaderById(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimUpload *upload = ownUpload(store, request, id);
    return upload ? VLSimReply::ok(uploadFields(*upload)) : notFound(u"upload"_s);
}

} // namespace

// Binds each action name under api/File to its handler; these names are the ones clients send.
void registerFileRoutes(VLSimulator &simulator)
{
    addActions(simulator, u"api/File"_s,
               {
                   {u"UploadFile", uploadFile},
                   {u"UploadFileByMd5", uploadFileByMd5},
                   {u"DeleteFile", deleteFile},
                   {u"DownloadFile", downloadFile},
                   {u"DownloadFileInfo", downloadFileInfo},
                   {u"Uploading", uploading},
                   {u"UploaderStart", uploaderStart},
                   {u"UploaderCompleted", uploaderCompleted},
                   {u"GetUploaderById", getUploaderById},
               });
}
