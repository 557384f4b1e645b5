/*
 * Eleven project calls, each a single forward of its typed request to the inherited post, with
 * completion and context moved because they are not used again. The manager is stateless and const
 * throughout, so as far as this code is concerned the calls may be issued in any order.
 */
#include "VLProjectHTTPManager.h"

// Adding a project and every later call share one sending path, and no response is parsed here.
void VLProjectHTTPManager::addProjectWithRequest(const VLProjectAddProjectHTTPRequest &request,
                                                 KRCompletion<VLProjectAddProjectHTTPResponse> completion,
                                                 KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// readerZipByProjectId uses post like the rest, and the shape of its response depends only on its
// response type.
void VLProjectHTTPManager::readerZipByProjectIdWithRequest(
    const VLProjectReaderZipByProjectIdHTTPRequest &request,
    KRCompletion<VLProjectReaderZipByProjectIdHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// RestoreByTaskIdAndMode and getRestoreFileByTaskId are separate calls, and nothing here links the
// first one's result to the second.
void VLProjectHTTPManager::RestoreByTaskIdAndModeWithRequest(
    const VLProjectRestoreByTaskIdAndModeHTTPRequest &request,
    KRCompletion<VLProjectRestoreByTaskIdAndModeHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLProjectHTTPManager::getRestoreFileByTaskIdWithRequest(
    const VLProjectGetRestoreFileByTaskIdHTTPRequest &request,
    KRCompletion<VLProjectGetRestoreFileByTaskIdHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// The name is kept exactly as findProjectTaskF, matching its request and response types.
void VLProjectHTTPManager::findProjectTaskFWithRequest(const VLProjectFindProjectTaskFHTTPRequest &request,
                                                       KRCompletion<VLProjectFindProjectTaskFHTTPResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// getTaskCount and findCountByQuery below are unrelated calls with unrelated request types.
void VLProjectHTTPManager::getTaskCountWithRequest(const VLProjectGetTaskCountHTTPRequest &request,
                                                   KRCompletion<VLProjectGetTaskCountHTTPResponse> completion,
                                                   KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// The three removal calls (ByParas, InfoByPId, List) each take their own request, and none is
// checked or confirmed locally.
void VLProjectHTTPManager::removeProjectByParasWithRequest(
    const VLProjectRemoveProjectByParasHTTPRequest &request,
    KRCompletion<VLProjectRemoveProjectByParasHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// searchProjectByParas shares the Paras suffix with the removal above but has its own request
// type.
void VLProjectHTTPManager::searchProjectByParasWithRequest(
    const VLProjectSearchProjectByParasHTTPRequest &request,
    KRCompletion<VLProjectSearchProjectByParasHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLProjectHTTPManager::removeProjectInfoByPIdWithRequest(
    const VLProjectRemoveProjectInfoByPIdHTTPRequest &request,
    KRCompletion<VLProjectRemoveProjectInfoByPIdHTTPResponse> completion, KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

void VLProjectHTTPManager::findCountByQueryWithRequest(const VLProjectFindCountByQueryHTTPRequest &request,
                                                       KRCompletion<VLProjectFindCountByQueryHTTPResponse> completion,
                                                       KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}

// Final forward; like all eleven, its completion receives only VLProject-typed responses.
void VLProjectHTTPManager::removeProjectListWithRequest(const VLProjectRemoveProjectListHTTPRequest &request,
                                                        KRCompletion<VLProjectRemoveProjectListHTTPResponse> completion,
                                                        KRRequestContext context) const
{
    post(request, std::move(completion), std::move(context));
}
