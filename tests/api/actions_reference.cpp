/*
 * Lists the reference-data actions as table rows for the shared action test: languages, domains,
 * version info, statistics, dictionaries and content types, all on the main host. Each row passes
 * vlActionRow the manager's send method, whose signature supplies the request and reply classes,
 * together with the domain, the action text and the GET flag.
 */
#include "VLActionRows.h"

#include "api/managers/VLLanguageHTTPManager.h"
#include "api/managers/VLDomainHTTPManager.h"
#include "api/managers/VLPublicityManager.h"
#include "api/managers/VLCommonHTTPManager.h"
#include "api/managers/VLDictionaryHTTPManager.h"
#include "api/managers/VLContentTypeHTTPManager.h"

// Most rows here are GET reads. The non-GET rows are the lookups that take a code or a number,
// plus the content-type FindAll.
QList<VLActionRow> referenceActionRows()
{
    using H = VLActionRow::Host;
    // The GetDictionaryListByKey row carries a fixed key=ProjectStatus query inside its action
    // text, so that whole string, query included, is the row's action.
    return {
        vlActionRow(H::Main, "api/Language", "GetByAll", true, &VLLanguageHTTPManager::getByAllLanguageWithRequest),
        vlActionRow(H::Main, "api/Language", "GetByCode", false, &VLLanguageHTTPManager::getByCodeWithRequest),
        vlActionRow(H::Main, "api/Language", "GetByNo", false, &VLLanguageHTTPManager::getByNoWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetByLV", true, &VLDomainHTTPManager::getByLVWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetChildByCode", false, &VLDomainHTTPManager::getChildByCodeWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetPathNameByCode", false,
                    &VLDomainHTTPManager::getPathNameByCodeWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetByCode", false, &VLDomainHTTPManager::getByCodeWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetParentByCode", false, &VLDomainHTTPManager::getParentByCodeWithRequest),
        vlActionRow(H::Main, "api/Domain", "GetByDomain", true, &VLDomainHTTPManager::getByDomainWithRequest),
        vlActionRow(H::Main, "api/Publicity", "GetMACVersionInfo", true,
                    &VLPublicityManager::getMACVersionInfoWithRequest),
        vlActionRow(H::Main, "api/Common", "GetAccountCount", true, &VLCommonHTTPManager::getAccountCountWithRequest),
        vlActionRow(H::Main, "api/Common", "GetMemoryStatistics", true,
                    &VLCommonHTTPManager::getMemoryStatisticsWithRequest),
        vlActionRow(H::Main, "api/Common", "GetGlossaryStatistics", true,
                    &VLCommonHTTPManager::getGlossaryStatisticsWithRequest),
        vlActionRow(H::Main, "api/Common", "GetParallelDocStatistics", true,
                    &VLCommonHTTPManager::getParallelDocStatisticsWithRequest),
        vlActionRow(H::Main, "api/Dictionary", "GetAllDictionary", true,
                    &VLDictionaryHTTPManager::getAllDictionaryWithRequest),
        vlActionRow(H::Main, "api/Dictionary", "GetDictionaryListByKey?key=ProjectStatus", true,
                    &VLDictionaryHTTPManager::getDictionaryListByKeyWithRequest),
        vlActionRow(H::Main, "api/ ContentType", "FindAll", false,
                    &VLContentTypeHTTPManager::findAllContentTypeWithRequest),
    };
}
