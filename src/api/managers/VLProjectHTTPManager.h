/*
 * Declares the eleven project calls, all const and void, each with a KRCompletion of its paired
 * response and a defaulted KRRequestContext. There is no host() override, so the base class's
 * host() stays in effect.
 */
#pragma once

#include "api/http/KRBasicHTTPManager.h"
#include "api/messages/VLProjectMessages.h"

class VLProjectHTTPManager : public KRBasicHTTPManager
{
    /* The route string is given to the macro, and the mixed-case method names below must be called
       exactly as written. */
    VL_MANAGER(VLProjectHTTPManager, "api/Project")
public:
    /* Because context is defaulted, a call made with only request and completion still passes an
       empty context on to post. */
    void addProjectWithRequest(const VLProjectAddProjectHTTPRequest &request,
                               KRCompletion<VLProjectAddProjectHTTPResponse> completion,
                               KRRequestContext context = {}) const;
    void readerZipByProjectIdWithRequest(const VLProjectReaderZipByProjectIdHTTPRequest &request,
                                         KRCompletion<VLProjectReaderZipByProjectIdHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    /* Starts with a capital R, unlike its neighbours, and C++ name lookup is case-sensitive. */
    void RestoreByTaskIdAndModeWithRequest(const VLProjectRestoreByTaskIdAndModeHTTPRequest &request,
                                           KRCompletion<VLProjectRestoreByTaskIdAndModeHTTPResponse> completion,
                                           KRRequestContext context = {}) const;
    void getRestoreFileByTaskIdWithRequest(const VLProjectGetRestoreFileByTaskIdHTTPRequest &request,
                                           KRCompletion<VLProjectGetRestoreFileByTaskIdHTTPResponse> completion,
                                           KRRequestContext context = {}) const;
    /* findProjectTaskF is a distinct name, not an overload of any other call here. */
    void findProjectTaskFWithRequest(const VLProjectFindProjectTaskFHTTPRequest &request,
                                     KRCompletion<VLProjectFindProjectTaskFHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    void getTaskCountWithRequest(const VLProjectGetTaskCountHTTPRequest &request,
                                 KRCompletion<VLProjectGetTaskCountHTTPResponse> completion,
                                 KRRequestContext context = {}) const;
    /* removeProjectByParas, removeProjectInfoByPId and removeProjectList are three separate
       removal calls that take different request types. */
    void removeProjectByParasWithRequest(const VLProjectRemoveProjectByParasHTTPRequest &request,
                                         KRCompletion<VLProjectRemoveProjectByParasHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    void searchProjectByParasWithRequest(const VLProjectSearchProjectByParasHTTPRequest &request,
                                         KRCompletion<VLProjectSearchProjectByParasHTTPResponse> completion,
                                         KRRequestContext context = {}) const;
    /* Declared with the PId spelling, which its request and response types also use. */
    void removeProjectInfoByPIdWithRequest(const VLProjectRemoveProjectInfoByPIdHTTPRequest &request,
                                           KRCompletion<VLProjectRemoveProjectInfoByPIdHTTPResponse> completion,
                                           KRRequestContext context = {}) const;
    /* findCountByQuery is independent of getTaskCount above, and the two share no request type. */
    void findCountByQueryWithRequest(const VLProjectFindCountByQueryHTTPRequest &request,
                                     KRCompletion<VLProjectFindCountByQueryHTTPResponse> completion,
                                     KRRequestContext context = {}) const;
    /* Last of eleven; its return type is void, so the response surfaces only through completion. */
    void removeProjectListWithRequest(const VLProjectRemoveProjectListHTTPRequest &request,
                                      KRCompletion<VLProjectRemoveProjectListHTTPResponse> completion,
                                      KRRequestContext context = {}) const;
};
