/*
 * Answers progress queries about the signed-in account's flows. ReadProgressByFlowId and
 * ReadProgressByBusinessId locate a flow, call advance on it and reply with progressJson.
 * ReadProgress and GetTaskRateById reply from the flow's rate and status through rateJson without
 * calling advance. Every lookup is limited to flows owned by the passport's account.
 */
#include "VLSimProjectShared.h"
#include "VLSimProgressHandlers.h"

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

VLSimReply readProgressByFlowId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    // advance runs before progressJson, so the reply describes the flow after this step.
    advance(store, *flow);
    return VLSimReply::ok(progressJson(*flow));
}

VLSimReply readProgressByBusinessId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimFlow *latest = nullptr;
    for (VLSimFlow &flow : store.projects.flows) {
        // There is no break, so the last matching flow in store order wins; a business id shared
        // by several flows reports the most recently added one.
        if (flow.Owner == request.account->Id && flow.BusinessId == id)
            latest = &flow;
    }
    if (!latest)
        return notFound(u"flow"_s);
    advance(store, *latest);
    return VLSimReply::ok(progressJson(*latest));
}

QJsonObject rateJson(const VLSimFlow &flow, bool withParts)
{
    // Error carries a fixed message when Status is non-zero and an empty string when it is zero.
    QJsonObject rate{{u"Rate"_s, flow.Rate}, {u"Error"_s, flow.Status != 0 ? u"The flow failed."_s : QString()}};
    if (withParts) {
        QJsonArray parts;
        // One entry per task, each holding the flow's own Rate and Error; the recursive call
        // passes false, so nesting stops at one level.
        for (qsizetype i = 0; i < flow.Tasks.size(); ++i)
            parts.append(rateJson(flow, false));
        rate.insert(u"TaskId"_s, parts);
    }
    return rate;
}

VLSimReply readProgress(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    return VLSimReply::ok({{u"TaskRates"_s, rateJson(*flow, true)}, {u"Rate"_s, flow->Rate}});
}

VLSimReply getTaskRateById(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString taskId = in.text(u"TaskId"_s).value_or(QString());
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    // A task id not listed on the flow gets the same not-found reply as a missing flow.
    if (!flow || !flow->Tasks.contains(taskId))
        return notFound(u"task of the flow"_s);
    const QJsonObject rate = rateJson(*flow, false);
    return VLSimReply::ok({{u"TaskId"_s, rate}, {u"Rate"_s, flow->Rate}, {u"Error"_s, rate.value(u"Error"_s)}});
}

} // namespace

void registerProgressRoutes(VLSimulator &simulator)
{
    addActions(simulator, u"api/Progress"_s,
               {
                   {u"ReadProgressByFlowId", readProgressByFlowId},
                   {u"ReadProgressByBusinessId", readProgressByBusinessId},
                   {u"ReadProgress", readProgress},
                   {u"GetTaskRateById", getTaskRateById},
               });
}
