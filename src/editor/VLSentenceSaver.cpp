/*
 * Sends one edited target to the server as a two-step KRChain: first a lookup of the user's
 * default memory, skipped when the shared Memory already holds an id, then
 * FileFragment/TransUpdate carrying that memory. Saves of one table share a Memory: only one
 * lookup is in flight at a time, and later saves queue in Memory::waiting until it settles. The
 * outcome lives in a shared slot that starts as Dropped, and only the TransUpdate reply overwrites
 * it. It is reported once, from the chain's ended signal, which is bracketed with VLOpenWork's
 * saveStarted and saveSettled.
 */
#include "VLSentenceSaver.h"

#include "api/http/KRChain.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLFileFragmentHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "app/l10n/VLLocalizable.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/VLAlert.h"

namespace {

// A text of the sentence table's own table, or the global one.
QString sentenceTableText(const QString &key)
{
    // Looks the key up under the fixed name of the table controller class, not through an
    // instance, so it also works after the table is deleted; an empty text falls back to the
    // global table.
    const QString own = VLLocalizationService::serviceForResourceName(
                            VLLocalizable::resourceNameForClass(QStringLiteral("VLTaskDetailTableViewController")))
                            ->localizedStringForKey(key);
    return own.isEmpty() ? VLLocalizable::globalLocalizationService()->localizedStringForKey(key) : own;
}

} // namespace

bool VLSentenceSaver::start(const Capture &capture, std::shared_ptr<Memory> memory,
                            std::function<void(Outcome)> answered)
{
    // A session that went (deleted after its end) reads as null: never the current one.
    KRSession *session = capture.session.data();
    // Nothing is sent, but the callback still runs with Dropped, so callers that count saves can
    // count this one as finished.
    if (!session || session->isEnded()) {
        if (answered)
            answered(Outcome::Dropped);
        return false;
    }
    // No parent: the save outlives its table, and ends with its session.
    auto *chain = new KRChain(nullptr, session);
    // Every step checks this pointer before touching the chain, since a step's callback can arrive
    // after the chain is gone.
    QPointer<KRChain> guard(chain);
    // Stays Dropped unless the TransUpdate reply comes back, so a session end or a chain stopped
    // midway reports Dropped.
    auto outcome = std::make_shared<Outcome>(Outcome::Dropped);
    const double timeout = VLConfiguration::current().startupTimeoutInterval;
    // Each request gets the configured startup time-out on a copy of the chain's context.
    const auto withTimeout = [timeout](KRRequestContext context) {
        context.timeoutInterval = timeout;
        return context;
    };

    auto lookup = std::make_shared<std::function<void()>>();
    *lookup = [guard, memory, capture, withTimeout, lookupWeak = std::weak_ptr<std::function<void()>>(lookup)] {
        if (!guard)
            return;
        // A memory found by an earlier save is reused, and the chain goes straight to the
        // TransUpdate step.
        if (!memory->memoryId.isEmpty())
            return guard->next();
        if (memory->lookupInFlight) {
            // Another save asked already: its answer serves this one too.
            memory->waiting.append([lookupWeak] {
                // When re-run, the step finds the id from the other lookup; if that lookup found
                // nothing, the id is empty and the flag is clear, so this save starts its own
                // lookup.
                if (auto again = lookupWeak.lock())
                    (*again)();
            });
            return;
        }
        memory->lookupInFlight = true;
        const auto resume = [memory] {
            memory->lookupInFlight = false;
            // The queue is swapped out before running, so a waiter that queues again lands in a
            // fresh list.
            const QList<std::function<void()>> waiting = std::exchange(memory->waiting, {});
            for (const std::function<void()> &work : waiting)
                work();
        };
        VLMemoryGetMemoryByMeNameHTTPRequest request;
        request.IsDefault = 1;
        request.Account = capture.account;
        KRRequestContext context = withTimeout(guard->context());
        // A lookup that settles other than Completed, such as a time-out, gets no reply. The
        // waiting saves are released here, and the chain's own settle handler still runs
        // afterwards.
        context.settle = [settle = context.settle, resume](KRSettle how) {
            if (how != KRSettle::Completed)
                resume();
            if (settle)
                settle(how);
        };
        VLMemoryHTTPManager().getMemoryByMeNameWithRequest(
            request,
            [guard, memory, resume](const VLMemoryGetMemoryByMeNameHTTPResponse &reply, const KRError &) {
                // No memory in the reply leaves domain 0 and an empty id. The save still goes on,
                // with those values.
                memory->memoryDomain = reply.Memory ? reply.Memory->Domain : 0;
                memory->memoryId = reply.Memory ? reply.Memory->Id.value_or(QString()) : QString();
                // The chain is advanced before the waiters are released, so this save's
                // TransUpdate is started ahead of theirs.
                if (guard)
                    guard->next();
                resume();
            },
            context);
    };
    chain->then([lookup] { (*lookup)(); });
    // Reads the memory at the time it runs, so the values come from the lookup just done or from
    // an earlier one.
    chain->then([guard, memory, capture, outcome, withTimeout] {
        if (!guard)
            return;
        VLFileFragmentTransUpdateHTTPRequest request;
        request.Id = capture.id;
        request.srcText = capture.srcText;
        request.tgtText = capture.tgtText;
        request.srcLangNo = capture.srcLangNo;
        request.tgtLangNo = capture.tgtLangNo;
        request.srcLangCode = capture.srcLangCode;
        request.tgtLangCode = capture.tgtLangCode;
        request.account = capture.account;
        request.memoryId = memory->memoryId;
        request.domain = memory->memoryDomain;
        request.companyKey = capture.companyKey;
        VLFileFragmentHTTPManager().transUpdateWithRequest(
            request,
            [guard, outcome](const VLFileFragmentTransUpdateHTTPResponse &reply, const KRError &) {
                // A service error or transport failure alerts with the server's reply and reports
                // Failed.
                if (!reply.isSuccess()) {
                    *outcome = Outcome::Failed;
                    VLAlert::showAlertWithHttpResponse(reply);
                } else if (!reply.isSaved()) {
                    // Code 0 without "success": the server kept its text; the cell keeps the user's.
                    *outcome = Outcome::Refused;
                    VLAlert::showAlertWithTips(sentenceTableText(QStringLiteral("SaveRefused")),
                                               QStringLiteral("SaveRefused"));
                } else {
                    *outcome = Outcome::Saved;
                }
                // The chain may be gone by the time the reply arrives; the outcome slot is still
                // set, for the ended handler.
                if (guard)
                    guard->next();
            },
            withTimeout(guard->context()));
    });
    // Counted open work until the chain ends, so windows, quit and logout wait for this save.
    VLOpenWork::shared()->saveStarted();
    // The connection captures the lookup function, keeping it alive for the chain's life;
    // `answered` runs here, on the main thread, with whatever outcome the steps left.
    QObject::connect(chain, &KRChain::ended, chain, [lookup, outcome, answered = std::move(answered)] {
        // The lookup step lives as long as the chain.
        Q_UNUSED(lookup);
        if (answered)
            answered(*outcome);
        VLOpenWork::shared()->saveSettled();
    });
    chain->start();
    return true;
}
