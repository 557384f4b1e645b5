/*
 * Serves the RunImportMemory action under "api/Import". The action reads a memory Id, a file Id
 * and a source and target language number. It checks that the memory and the file belong to the
 * calling account. It then records an import flow through addFlow, with those four values stored
 * as text parameters, and answers with the new flow's Id as Result.
 */
#include "VLSimProjectShared.h"
#include "VLSimImportHandlers.h"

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

VLSimReply runImportMemory(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString memoryId = in.text(u"MemoryId"_s).value_or(QString());
    const QString fileId = in.text(u"FileId"_s).value_or(QString());
    // Both language numbers are Required and read as Int64. value_or(0) only fills in a value when
    // reading failed, and in.ok() reports that failure just below.
    const qint64 src = in.integer(u"SrcLangNo"_s, VLSimFields::Required, VLSimFields::Int64).value_or(0);
    const qint64 tgt = in.integer(u"TgtLangNo"_s, VLSimFields::Required, VLSimFields::Int64).value_or(0);
    if (!in.ok())
        return in.error();
    const VLSimMemory *memory = store.memories.findMemory(memoryId);
    // A memory that does not exist and a memory of another account get the same UnknownMemory
    // answer, so the reply does not show whether the Id exists.
    if (!memory || memory->Account != request.account->Account)
        return VLSimReply::fail(VLSimCode::UnknownMemory, u"No such memory."_s);
    if (!ownFile(store, request, fileId))
        return notFound(u"file"_s);
    // The parameters are kept as strings, so the language numbers go through QString::number.
    // Whatever later reads the flow gets text, not numbers.
    const VLSimFlow &flow = addFlow(store, request, importFlow, memoryId, {},
                                    {{u"MemoryId"_s, memoryId},
                                     {u"FileId"_s, fileId},
                                     {u"SrcLangNo"_s, QString::number(src)},
                                     {u"TgtLangNo"_s, QString::number(tgt)}});
    return VLSimReply::ok({{u"Result"_s, flow.Id}});
}

} // namespace

void registerImportRoutes(VLSimulator &simulator)
{
    addActions(simulator, u"api/Import"_s,
               {
                   {u"RunImportMemory", runImportMemory},
               });
}
