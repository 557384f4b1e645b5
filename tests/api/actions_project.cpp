/*
 * Lists the project-side actions as table rows for the shared action test: project, file, flow,
 * progress and import calls, all aimed at the main host. Each row gives the domain, the action
 * text as the server names it and the GET flag. It passes the manager's send method to
 * vlActionRow, which takes the request and reply classes from the method's signature and builds
 * the row's request and manager factories and its sender.
 */
#include "VLActionRows.h"

#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLFlowHTTPManager.h"
#include "api/managers/VLImportHTTPManager.h"
#include "api/managers/VLProgressHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"

// Returns the rows in controller order. GetTaskCount is the only GET row; every other action here
// goes out as a non-GET call. Only the project and file managers get aliases, because each has
// many rows.
QList<VLActionRow> projectActionRows()
{
    using H = VLActionRow::Host;
    using P = VLProjectHTTPManager;
    using F = VLFileHTTPManager;
    // Each action text is written by hand beside its method pointer, and nothing ties the two
    // together. A renamed method or server action must therefore be changed in its row as well, or
    // the table test will compare the wrong pair.
    return {
        vlActionRow(H::Main, "api/Project", "AddProject", false, &P::addProjectWithRequest),
        vlActionRow(H::Main, "api/Project", "ReaderZipByProjectId", false, &P::readerZipByProjectIdWithRequest),
        vlActionRow(H::Main, "api/Project", "RestoreByTaskIdAndMode", false, &P::RestoreByTaskIdAndModeWithRequest),
        vlActionRow(H::Main, "api/Project", "GetRestoreFileByTaskId", false, &P::getRestoreFileByTaskIdWithRequest),
        vlActionRow(H::Main, "api/Project", "FindProjectTaskF", false, &P::findProjectTaskFWithRequest),
        vlActionRow(H::Main, "api/Project", "GetTaskCount", true, &P::getTaskCountWithRequest),
        vlActionRow(H::Main, "api/Project", "RemoveProjectByParas", false, &P::removeProjectByParasWithRequest),
        vlActionRow(H::Main, "api/Project", "SearchProjectByParas", false, &P::searchProjectByParasWithRequest),
        vlActionRow(H::Main, "api/Project", "RemoveProjectInfoByPId", false, &P::removeProjectInfoByPIdWithRequest),
        vlActionRow(H::Main, "api/Project", "FindCountByQuery", false, &P::findCountByQueryWithRequest),
        vlActionRow(H::Main, "api/Project", "RemoveProjectList", false, &P::removeProjectListWithRequest),

        vlActionRow(H::Main, "api/File", "UploadFile", false, &F::uploadFileWithRequest),
        vlActionRow(H::Main, "api/File", "UploadFileByMd5", false, &F::uploadFileByMd5WithRequest),
        vlActionRow(H::Main, "api/File", "DeleteFile", false, &F::deleteFileWithRequest),
        vlActionRow(H::Main, "api/File", "DownloadFile", false, &F::downloadFileWithRequest),
        vlActionRow(H::Main, "api/File", "DownloadFileInfo", false, &F::downloadFileInfoWithRequest),
        vlActionRow(H::Main, "api/File", "Uploading", false, &F::uploadingWithRequest),
        vlActionRow(H::Main, "api/File", "UploaderStart", false, &F::uploaderStartWithRequest),
        vlActionRow(H::Main, "api/File", "UploaderCompleted", false, &F::uploaderCompletedWithRequest),
        vlActionRow(H::Main, "api/File", "GetUploaderById", false, &F::getUploaderByIdWithRequest),

        vlActionRow(H::Main, "api/Flow", "CreateFlowComprehensive", false,
                    &VLFlowHTTPManager::createFlowComprehensiveWithRequest),
        vlActionRow(H::Main, "api/Flow", "GetFlowParameterByFlowName", false,
                    &VLFlowHTTPManager::getFlowParameterByFlowNameWithRequest),
        vlActionRow(H::Main, "api/Flow", "GetFlowResults", false, &VLFlowHTTPManager::getFlowResultWithRequest),

        vlActionRow(H::Main, "api/Progress", "ReadProgressByFlowId", false,
                    &VLProgressHTTPManager::readProgressByFlowIdWithRequest),
        vlActionRow(H::Main, "api/Progress", "ReadProgressByBusinessId", false,
                    &VLProgressHTTPManager::readProgressByBusinessIdWithRequest),
        vlActionRow(H::Main, "api/Progress", "ReadProgress", false, &VLProgressHTTPManager::readProgressWithRequest),
        vlActionRow(H::Main, "api/Progress", "GetTaskRateById", false,
                    &VLProgressHTTPManager::getTaskRateByIdWithRequest),

        vlActionRow(H::Main, "api/Import", "RunImportMemory", false, &VLImportHTTPManager::RunImportMemoryWithRequest),
    };
}
