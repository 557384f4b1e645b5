#pragma once

#include "api/http/KRChain.h"
#include "api/messages/VLProgressMessages.h"
#include "api/records/VLFlowRecords.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// How one polling run of a flow goes besides the common rule.
struct VLFlowPollOptions
{
    static constexpr qint32 defaultFailureCode = 7100;
    // Shown when the polling ends in failure without a code from the server.
    qint32 failureCode = defaultFailureCode;
    // The failure alert shows the global text of the code alone, without "[ErrorCode:…]"
    // (the download windows); a code without a text still shows the usual form.
    bool alertsCodeTextOnly = false;
    // Shows the failure in place of the alert above (the memory import has texts of its own).
    std::function<void(qint32 code)> showsFailure;
    // Each answer that leaves the flow running (Rate below 100).
    std::function<void(const VLProgressesReadProgressByFlowIdHTTPResponse &)> onProgress;
};

// The rules every server flow is run by: fetch the flow's parameter list by its name, fill it
// by key, create the flow, and poll its progress until the server reports the end. One object
// holds one flow in hand (its parameter list and its id); copies share it.
//
// Every request goes out with the chain's context, so a passport-expired or maintenance reply
// and a logout end the chain instead of a step. A step completion runs once, on the main
// thread, and only while the chain is still running; a failing step has shown its alert
// unless said otherwise.
class VLFlowRun
{
public:
    using StepCompletion = std::function<void(bool success)>;

    static constexpr qint32 defaultPollFailureCode = VLFlowPollOptions::defaultFailureCode;
    using PollOptions = VLFlowPollOptions;

    explicit VLFlowRun(KRChain *chain = nullptr);

    KRChain *chain() const;
    void setChain(KRChain *chain);

    const std::optional<QList<VLParameterList>> &paraList() const;
    void setParaList(std::optional<QList<VLParameterList>> list);
    const std::optional<QString> &flowId() const;
    void setFlowId(std::optional<QString> flowId);

    // Runs before a failing step's alert shows: a window takes its waiting box away first.
    void setBeforeFailureAlert(std::function<void()> work);

    // The idle time-out of every request of the run, in seconds; unset keeps the client's.
    void setTimeoutInterval(std::optional<double> seconds);
    // The service code of the step that failed last (a failed reply, or the polling's failure
    // code); 0 while none has.
    qint32 failureCode() const;

    // "GetFlowParameterByFlowName": succeeds when the reply holds a list (a reply without one
    // fails without an alert); a failed reply clears the list.
    void getFlowParametersWithFlowName(const QString &flowName, StepCompletion completion) const;

    // Sets Value of every entry whose Key is `key` (exact match); a missing key is skipped.
    static void setDictionary(QList<VLParameterList> &list, const QString &key, const QString &value);
    void setDictionary(const QString &key, const QString &value) const;

    // "CreateFlowComprehensive" with the whole parameter list, filled or not. Succeeds when the
    // reply names the flow (a reply without one fails without an alert).
    void createFlowWithParameters(const QString &flowName, const QString &businessId, const QStringList &tasks,
                                  StepCompletion completion) const;

    // "ReadProgressByFlowId" back to back (with VLConfiguration::progressPollInterval between
    // two reads) until the server reports Rate 100 or more (success) or a service code or a
    // Status other than 0 (failure, shown with that code). One read at a time.
    void getFlowProgresses(StepCompletion completion, PollOptions options = {}) const;

    // "GetFlowResults" of the flow in hand: its FlowResults, or nothing after the reply's alert.
    void getFlowResult(std::function<void(std::optional<QJsonObject> flowResults)> completion) const;

private:
    struct State;
    struct Poll;
    bool isRunning() const;
    static KRRequestContext contextOf(const State &state);
    static void poll(std::shared_ptr<State> state, std::shared_ptr<Poll> progress);

    std::shared_ptr<State> d;
};
