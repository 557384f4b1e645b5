/*
 * Runs the steps of a server flow for one chain: fetch the parameters of a named flow, create the
 * flow with them, poll its progress until it finishes, then read its result. Each step stores its
 * outcome in State, shared through `d`, so later steps read earlier results (paraList for
 * creation, flowId for polling and the result). Replies are dropped while the chain is not
 * running. On failure a step records the code, calls the before-alert hook, shows an alert and
 * completes with false. Callbacks hold the State themselves, so it outlives the VLFlowRun object.
 */
#include "VLFlowRun.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLFlowHTTPManager.h"
#include "api/managers/VLProgressHTTPManager.h"
#include "api/messages/VLFlowMessages.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/VLAlert.h"

#include <QTimer>

struct VLFlowRun::State
{
    // Guarded pointer: it reads as null once the chain is destroyed, and running() treats that as
    // stopped.
    QPointer<KRChain> chain;
    std::optional<QList<VLParameterList>> paraList;
    std::optional<QString> flowId;
    std::optional<double> timeoutInterval;
    // Code of the last failed step, returned by failureCode().
    qint32 failureCode = 0;
    std::function<void()> beforeFailureAlert;
};

// Shared by the repeated requests of one getFlowProgresses() call; failureCode and cause describe
// the failure that ends the polling.
struct VLFlowRun::Poll
{
    StepCompletion completion;
    PollOptions options;
    qint32 failureCode = defaultPollFailureCode;
    KRTransportCause cause = KRTransportCause::None;
};

namespace {

bool running(const QPointer<KRChain> &chain)
{
    return chain && chain->isRunning();
}

void readyForAlert(const std::function<void()> &before)
{
    if (before)
        before();
}

void showPollFailure(qint32 code, const VLFlowPollOptions &options, KRTransportCause cause)
{
    if (options.alertsCodeTextOnly) {
        const QString causeKey = VLAlert::transportCauseKey(cause);
        // A transport cause takes precedence over the code as the localization key. Example: code
        // 5001 with no cause looks up "5001". When the key has no text, the generic service-code
        // alert is shown.
        const QString key = causeKey.isEmpty() ? QString::number(code) : causeKey;
        const QString text = VLLocalizationService::globalLocalizationService()->localizedStringForKey(key);
        if (!text.isEmpty())
            return VLAlert::showAlertWithTips(text, key);
    }
    VLAlert::showAlertWithServiceCode(code, cause);
}

} // namespace

VLFlowRun::VLFlowRun(KRChain *chain) : d(std::make_shared<State>())
{
    d->chain = chain;
}

KRChain *VLFlowRun::chain() const
{
    return d->chain.data();
}

void VLFlowRun::setBeforeFailureAlert(std::function<void()> work)
{
    d->beforeFailureAlert = std::move(work);
}

void VLFlowRun::setChain(KRChain *chain)
{
    d->chain = chain;
}

const std::optional<QList<VLParameterList>> &VLFlowRun::paraList() const
{
    return d->paraList;
}

void VLFlowRun::setParaList(std::optional<QList<VLParameterList>> list)
{
    d->paraList = std::move(list);
}

const std::optional<QString> &VLFlowRun::flowId() const
{
    return d->flowId;
}

void VLFlowRun::setFlowId(std::optional<QString> flowId)
{
    d->flowId = std::move(flowId);
}

void VLFlowRun::setTimeoutInterval(std::optional<double> seconds)
{
    d->timeoutInterval = seconds;
}

qint32 VLFlowRun::failureCode() const
{
    return d->failureCode;
}

bool VLFlowRun::isRunning() const
{
    return running(d->chain);
}

KRRequestContext VLFlowRun::contextOf(const State &state)
{
    // Needs a chain; every caller checks running() first. A timeout set on the run overrides the
    // chain's own.
    KRRequestContext context = state.chain->context();
    if (state.timeoutInterval)
        context.timeoutInterval = state.timeoutInterval;
    return context;
}

void VLFlowRun::getFlowParametersWithFlowName(const QString &flowName, StepCompletion completion) const
{
    if (!isRunning())
        return;
    VLFlowGetFlowParameterByFlowNameHTTPRequest request;
    request.FlowName = flowName;
    VLFlowHTTPManager().getFlowParameterByFlowNameWithRequest(
        request,
        [state = d, completion = std::move(completion)](const VLFlowGetFlowParameterByFlowNameHTTPResponse &reply,
                                                        const KRError &) {
            // Replies that arrive after the chain stopped are dropped without calling completion.
            if (!running(state->chain))
                return;
            if (!reply.isSuccess()) {
                state->paraList.reset();
                state->failureCode = reply.ServiceCode;
                readyForAlert(state->beforeFailureAlert);
                VLAlert::showAlertWithHttpResponse(reply);
            } else {
                state->paraList = reply.parameterList;
            }
            // Checked again after the hook and the alert, so completion only runs while the chain
            // is still running.
            if (running(state->chain))
                completion(state->paraList.has_value());
        },
        contextOf(*d));
}

void VLFlowRun::setDictionary(QList<VLParameterList> &list, const QString &key, const QString &value)
{
    // Every entry with the key is set, duplicates included; a key that is missing adds no entry.
    for (VLParameterList &entry : list) {
        if (entry.Key == key)
            entry.Value = value;
    }
}

void VLFlowRun::setDictionary(const QString &key, const QString &value) const
{
    if (d->paraList)
        setDictionary(*d->paraList, key, value);
}

void VLFlowRun::createFlowWithParameters(const QString &flowName, const QString &businessId, const QStringList &tasks,
                                         StepCompletion completion) const
{
    if (!isRunning())
        return;
    VLFlowCreateFlowComprehensiveHTTPRequest request;
    request.FlowName = flowName;
    request.BusinessId = businessId;
    request.Tasks = tasks;
    VLParameters parameters;
    // Without fetched parameters, the flow is created with an empty list.
    parameters.ParameterList = d->paraList.value_or(QList<VLParameterList>());
    request.Parameters = parameters;
    VLFlowHTTPManager().createFlowComprehensiveWithRequest(
        request,
        [state = d, completion = std::move(completion)](const VLFlowCreateFlowComprehensiveHTTPResponse &reply,
                                                        const KRError &) {
            if (!running(state->chain))
                return;
            if (!reply.isSuccess()) {
                state->flowId.reset();
                state->failureCode = reply.ServiceCode;
                readyForAlert(state->beforeFailureAlert);
                VLAlert::showAlertWithHttpResponse(reply);
            } else {
                state->flowId = reply.Result;
            }
            // A success with an empty Result also completes with false, but no alert is shown for
            // it.
            if (running(state->chain))
                completion(state->flowId && !state->flowId->isEmpty());
        },
        contextOf(*d));
}

void VLFlowRun::getFlowProgresses(StepCompletion completion, PollOptions options) const
{
    if (!isRunning())
        return;
    auto state = std::make_shared<Poll>();
    state->completion = std::move(completion);
    state->failureCode = options.failureCode;
    state->options = std::move(options);
    poll(d, std::move(state));
}

void VLFlowRun::poll(std::shared_ptr<State> state, std::shared_ptr<Poll> progress)
{
    if (!running(state->chain))
        return;
    VLProgressesReadProgressByFlowIdHTTPRequest request;
    request.Id = state->flowId;
    VLProgressHTTPManager().readProgressByFlowIdWithRequest(
        request,
        [state, progress](const VLProgressesReadProgressByFlowIdHTTPResponse &reply, const KRError &) {
            if (!running(state->chain))
                return;
            // A failed reply keeps its service code and transport cause, and a nonzero Status
            // becomes the failure code. A Rate below 100 polls again; 100 or more completes with
            // true.
            if (!reply.isSuccess()) {
                progress->failureCode = reply.ServiceCode;
                progress->cause = reply.transportCause;
            } else if (reply.Status != 0) {
                progress->failureCode = reply.Status;
            } else if (reply.Rate < 100) {
                if (progress->options.onProgress)
                    progress->options.onProgress(reply);
                const int pause = VLConfiguration::current().progressPollInterval;
                // A pause of 0 or less sends the next request at once.
                if (pause <= 0)
                    return VLFlowRun::poll(state, progress);
                // The chain is the timer's context, so the next poll does not run once the chain
                // is destroyed.
                QTimer::singleShot(pause, state->chain.data(), [state, progress] { VLFlowRun::poll(state, progress); });
                return;
            } else {
                progress->completion(true);
                return;
            }
            state->failureCode = progress->failureCode;
            readyForAlert(state->beforeFailureAlert);
            // A caller's showsFailure replaces the built-in alert.
            if (progress->options.showsFailure)
                progress->options.showsFailure(progress->failureCode);
            else
                showPollFailure(progress->failureCode, progress->options, progress->cause);
            if (running(state->chain))
                progress->completion(false);
        },
        contextOf(*state));
}

void VLFlowRun::getFlowResult(std::function<void(std::optional<QJsonObject>)> completion) const
{
    if (!isRunning())
        return;
    VLFlowGetFlowResultsHTTPRequest request;
    request.Id = d->flowId;
    VLFlowHTTPManager().getFlowResultWithRequest(
        request,
        [state = d, completion = std::move(completion)](const VLFlowGetFlowResultsHTTPResponse &reply,
                                                        const KRError &) {
            if (!running(state->chain))
                return;
            if (!reply.isSuccess()) {
                state->failureCode = reply.ServiceCode;
                readyForAlert(state->beforeFailureAlert);
                VLAlert::showAlertWithHttpResponse(reply);
                if (running(state->chain))
                    completion(std::nullopt);
                return;
            }
            // A success without results gives an empty object, so nullopt only ever means a failed
            // reply.
            completion(reply.FlowResults.value_or(QJsonObject()));
        },
        contextOf(*d));
}
