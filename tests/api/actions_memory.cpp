/*
 * Lists the memory-side actions as table rows for the shared action test. Memory and file-fragment
 * calls go to the main host, while the mail, user-project and feedback calls go to the web host.
 * Each row names its domain and action text and hands vlActionRow the manager's send method, whose
 * signature supplies the request, reply and manager classes.
 */
#include "VLActionRows.h"

#include "api/managers/VLFeedbackHTTPManager.h"
#include "api/managers/VLFileFragmentHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "api/managers/VLTovikEmailHTTPManager.h"
#include "api/managers/VLUserProjectHTTPManager.h"

// Groups rows by controller, with short aliases for the four managers that appear more than once.
// TovikEmailInfo is the only row here sent as GET.
QList<VLActionRow> memoryActionRows()
{
    using H = VLActionRow::Host;
    using M = VLMemoryHTTPManager;
    using F = VLFileFragmentHTTPManager;
    using E = VLTovikEmailHTTPManager;
    using U = VLUserProjectHTTPManager;
    // The Host argument alone decides which server a row targets. Moving a row into or out of the
    // web-host groups does not change its host, so that argument has to be edited with it.
    return {
        vlActionRow(H::Main, "api/Memory", "GetMemoryByMeName", false, &M::getMemoryByMeNameWithRequest),
        vlActionRow(H::Main, "api/Memory", "FindAll", false, &M::FindAllWithRequest),
        vlActionRow(H::Main, "api/Memory", "GetMemorysByPage", false, &M::GetMemorysByPageWithRequest),
        vlActionRow(H::Main, "api/Memory", "RelatedSearch", false, &M::RelatedSearchWithRequest),
        vlActionRow(H::Main, "api/Memory", "SaveCorpora", false, &M::saveCorporaWithRequest),
        vlActionRow(H::Main, "api/Memory", "Create", false, &M::createWithRequest),
        vlActionRow(H::Main, "api/Memory", "RemoveDocs", false, &M::RemoveDocsWithRequest),
        vlActionRow(H::Main, "api/Memory", "Update", false, &M::UpdateWithRequest),
        vlActionRow(H::Main, "api/Memory", "Search", false, &M::searchWithRequest),
        vlActionRow(H::Main, "api/Memory", "DeleteCorporaByIds", false, &M::DeleteCorporaByIdsWithRequest),

        vlActionRow(H::Main, "api/FileFragment", "GetFragmentBySearchVer2", false, &F::getFragmentBySearchWithRequest),
        vlActionRow(H::Main, "api/FileFragment", "EditFileFragmentSecComs", false,
                    &F::editFileFragmentSecComsWithRequest),
        vlActionRow(H::Main, "api/FileFragment", "Search", false, &F::searchWithRequest),
        vlActionRow(H::Main, "api/FileFragment", "TransUpdate", false, &F::transUpdateWithRequest),

        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailAppend", false, &E::tovikEmailAppendWithRequest),
        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailInfo", true, &E::tovikEmailInfoWithRequest),
        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailRemove", false, &E::tovikEmailRemoveWithRequest),
        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailSendAppend", false, &E::tovikEmailSendAppendWithRequest),
        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailSendRemove", false, &E::tovikEmailSendRemoveWithRequest),
        vlActionRow(H::Web, "api/TovikEmail", "TovikEmailUpdateSend", false, &E::tovikEmailUpdateSendWithRequest),

        vlActionRow(H::Web, "api/UserProject", "GetUserProject", false, &U::getUserProjectWithRequest),
        vlActionRow(H::Web, "api/UserProject", "UpdateUserProjectCount", false, &U::updateUserProjectCountWithRequest),

        vlActionRow(H::Web, "api/Feeaback", "Upload", false, &VLFeedbackHTTPManager::uploadWithRequest),
    };
}
