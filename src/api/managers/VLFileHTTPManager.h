/*
 * Declares the nine file calls as const methods, each taking a typed request, a KRCompletion of
 * the paired response and an optional KRRequestContext. There is no host() override, so the base
 * class's host() applies to every one of them.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLFileMessages.h"

class VLFileHTTPManager : public KRBasicHTTPManager
{
    /* The route string is handed to the macro, and no other configuration is set for this manager. */
    VL_MANAGER(VLFileHTTPManager, "api/File")
public:
    /* Each declaration defaults context to {}, so callers that need no context pass only request
       and completion. */
    void uploadFileWithRequest(const VLFileUploadFileHTTPRequest &request,
                               KRCompletion<VLFileUploadFileHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void uploadFileByMd5WithRequest(const VLFileUploadFileByMd5HTTPRequest &request,
                                    KRCompletion<VLFileUploadFileByMd5HTTPResponse> completion,
                                    KRRequestContext context = {}) const;
    void deleteFileWithRequest(const VLFileDeleteFileHTTPRequest &request,
                               KRCompletion<VLFileDeleteFileHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void downloadFileWithRequest(const VLFileDownloadFileHTTPRequest &request,
                                 KRCompletion<VLFileDownloadFileHTTPResponse> completion,
                                 KRRequestContext context = {}) const;
    void downloadFileInfoWithRequest(const VLFileDownloadFileInfoHTTPRequest &request,
                                     KRCompletion<VLFileDownloadFileInfoHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    /* The uploader-related calls hold no shared state here, so nothing links one call to the next
       except what the caller puts in each request. */
    void uploadingWithRequest(const VLFileUploadingHTTPRequest &request,
                              KRCompletion<VLFileUploadingHTTPResponse> completion,
                              KRRequestContext context = {}) const;
    void uploaderStartWithRequest(const VLFileUploaderStartHTTPRequest &request,
                                  KRCompletion<VLFileUploaderStartHTTPResponse> completion,
                                  KRRequestContext context = {}) const;
    void uploaderCompletedWithRequest(const VLFileUploaderCompletedHTTPRequest &request,
                                      KRCompletion<VLFileUploaderCompletedHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
    /* Last of the nine; like the rest it returns void, which leaves completion as the only result
       channel. */
    void getUploaderByIdWithRequest(const VLFileGetUploaderByIdHTTPRequest &request,
                                    KRCompletion<VLFileGetUploaderByIdHTTPResponse> completion,
                                    KRRequestContext context = {}) const;
};
