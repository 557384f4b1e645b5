/*
 * Nine file calls, each forwarded as is to the inherited post; the manager owns no state, keeps no
 * record between calls, and every method is const. Completion and context arrive by value and are
 * moved into post, so the caller's own objects are consumed only if the caller moved them in.
 */
#include "VLFileHTTPManager.h"

// Compared with the Md5 variant below, only the request and response types differ; the sending
// path is identical.
void VLFileHTTPManager::uploadFileWithRequest(const VLFileUploadFileHTTPRequest &request,
                                              KRCompletion<VLFileUploadFileHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Takes its own Md5 request type but adds no local logic, so whatever the request carries goes out
// unchanged.
void VLFileHTTPManager::uploadFileByMd5WithRequest(const VLFileUploadFileByMd5HTTPRequest &request,
                                                   KRCompletion<VLFileUploadFileByMd5HTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Deletion also goes through post rather than another verb, and the manager neither confirms nor
// guards the call.
void VLFileHTTPManager::deleteFileWithRequest(const VLFileDeleteFileHTTPRequest &request,
                                              KRCompletion<VLFileDeleteFileHTTPResponse> completion,
                                              KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Download requests use post too, and what comes back in completion is set by the response type,
// not by this method.
void VLFileHTTPManager::downloadFileWithRequest(const VLFileDownloadFileHTTPRequest &request,
                                                KRCompletion<VLFileDownloadFileHTTPResponse> completion,
                                                KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Differs from downloadFileWithRequest only in its Info request and response types.
void VLFileHTTPManager::downloadFileInfoWithRequest(const VLFileDownloadFileInfoHTTPRequest &request,
                                                    KRCompletion<VLFileDownloadFileInfoHTTPResponse> completion,
                                                    KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// uploading, uploaderStart, uploaderCompleted and getUploaderById are independent forwards, and
// nothing here enforces calling them in any sequence.
void VLFileHTTPManager::uploadingWithRequest(const VLFileUploadingHTTPRequest &request,
                                             KRCompletion<VLFileUploadingHTTPResponse> completion,
                                             KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFileHTTPManager::uploaderStartWithRequest(const VLFileUploaderStartHTTPRequest &request,
                                                 KRCompletion<VLFileUploaderStartHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFileHTTPManager::uploaderCompletedWithRequest(const VLFileUploaderCompletedHTTPRequest &request,
                                                     KRCompletion<VLFileUploaderCompletedHTTPResponse> completion,
                                                     KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLFileHTTPManager::getUploaderByIdWithRequest(const VLFileGetUploaderByIdHTTPRequest &request,
                                                   KRCompletion<VLFileGetUploaderByIdHTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
