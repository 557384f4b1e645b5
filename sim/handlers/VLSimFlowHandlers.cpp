/*
 * Serves the "api/Flow" actions: listing a flow's parameter definitions, starting a flow, and
 * reading a flow's results. CreateFlowComprehensive first validates the parameter list and checks
 * the required parameters against the flow's definitions. For any flow other than verifyFlow it
 * also requires a project owned by the caller, task ids belonging to that project, and certain
 * parameters that parse as JSON lists. It then marks those tasks as translating and stores the
 * flow with addFlow.
 */
#include "VLSimProjectShared.h"
#include "VLSimFlowHandlers.h"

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

// Answers with each defined parameter of the named flow. The default also serves as the current
// Value, and Must is sent as the text "1" or "0". An unknown flow name answers not found.
VLSimReply getFlowParameterByFlowName(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString name = in.text(u"FlowName"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const QList<ParameterDefinition> *definitions = parameterDefinitions(name);
    if (!definitions)
        return notFound(u"flow"_s);
    QJsonArray list;
    for (const ParameterDefinition &p : *definitions) {
        const QString defaultValue = QString::fromUtf16(p.defaultValue);
        list.append(QJsonObject{{u"Key"_s, QString::fromUtf16(p.key)},
                                {u"Value"_s, defaultValue},
                                {u"Default"_s, defaultValue},
                                {u"Description"_s, QString::fromUtf16(p.description)},
                                {u"Must"_s, p.must ? u"1"_s : u"0"_s}});
    }
    return VLSimReply::ok({{u"parameterList"_s, list}});
}

VLSimReply createFlowComprehensive(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString name = in.text(u"FlowName"_s).value_or(QString());
    const QString businessId = in.text(u"BusinessId"_s).value_or(QString());
    const QStringList tasks = in.texts(u"Tasks"_s).value_or(QStringList());
    VLSimFields parameters(in.object(u"Parameters"_s).value_or(QJsonObject()));
    const QJsonArray list = parameters.array(u"ParameterList"_s).value_or(QJsonArray());
    if (!in.ok())
        return in.error();
    if (!parameters.ok())
        return parameters.error();
    // Each ParameterList element must be an object with text Key, Value, Default, Description and
    // Must. The last three are read only to validate them. A repeated Key keeps the later Value,
    // because QHash::insert replaces the earlier entry.
    QHash<QString, QString> values;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            return wrongType(u"ParameterList"_s);
        VLSimFields parameter(element.toObject());
        const QString key = parameter.text(u"Key"_s).value_or(QString());
        const QString value = parameter.text(u"Value"_s).value_or(QString());
        parameter.text(u"Default"_s);
        parameter.text(u"Description"_s);
        parameter.text(u"Must"_s);
        if (!parameter.ok())
            return parameter.error();
        values.insert(key, value);
    }
    // The flow name is looked up only after the list has been validated, so a malformed list is
    // reported even for an unknown flow.
    const QList<ParameterDefinition> *definitions = parameterDefinitions(name);
    if (!definitions)
        return notFound(u"flow"_s);
    // A required parameter counts as missing when it is absent and also when its value is empty.
    for (const ParameterDefinition &p : *definitions) {
        const QString key = QString::fromUtf16(p.key);
        if (p.must && values.value(key).isEmpty())
            return VLSimReply::fail(VLSimCode::MissingField, u"The flow parameter %1 is required."_s.arg(key));
    }

    // The verify flow skips the project, task and JSON checks and is stored with whatever
    // BusinessId and Tasks were sent.
    if (name != verifyFlow) {
        VLSimProject *project = ownProject(store, request, businessId);
        if (!project)
            return notFound(u"project"_s);
        if (tasks.isEmpty())
            return missing(u"Tasks"_s);
        for (const QString &taskId : tasks) {
            if (!project->TaskIds.contains(taskId))
                return notFound(u"task"_s);
        }
        // Which parameters must hold JSON lists depends on the flow: RestoreParams always;
        // ParserParams and Trans_Tasks for every flow except the restore flow; and ConverterParams
        // as well for the PDF translation flow.
        QStringList jsonKeys{u"RestoreParams"_s};
        if (name != restoreFlow)
            jsonKeys << u"ParserParams"_s << u"Trans_Tasks"_s;
        if (name == pdfTranslateFlow)
            jsonKeys << u"ConverterParams"_s;
        // A throwaway flow carries the values only so that jsonListParameter can inspect them
        // before anything is stored.
        VLSimFlow probe;
        probe.Parameters = values;
        for (const QString &key : jsonKeys) {
            if (!jsonListParameter(probe, key))
                return VLSimReply::fail(VLSimCode::WrongFieldType,
                                        u"The flow parameter %1 is not a JSON list of objects."_s.arg(key));
        }
        // Task status changes only after every check has passed, so a refused request leaves all
        // tasks untouched.
        for (const QString &taskId : tasks)
            setTaskStatus(store, *store.projects.task(taskId), statusTranslating);
    }
    const VLSimFlow &flow = addFlow(store, request, name, businessId, tasks, std::move(values));
    return VLSimReply::ok({{u"Result"_s, flow.Id}});
}

// Returns the stored FlowResults of a flow the caller owns; another account's flow answers not
// found.
VLSimReply getFlowResults(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    return VLSimReply::ok({{u"FlowResults"_s, flow->FlowResults}});
}

} // namespace

// Binds the three Flow action names to their handlers.
void registerFlowRoutes(VLSimulator &simulator)
{
    addActions(simulator, u"api/Flow"_s,
               {
                   {u"CreateFlowComprehensive", createFlowComprehensive},
                   {u"GetFlowParameterByFlowName", getFlowParameterByFlowName},
                   {u"GetFlowResults", getFlowResults},
               });
}
