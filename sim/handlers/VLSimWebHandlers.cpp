/*
 * Serves the web host's passport-protected routes: e-mail settings, a per-account project counter
 * and feedback upload, all kept in the simulator store's memories. Every handler first checks
 * through checkAccount that the named account is the passport's own, then reads its fields with
 * VLSimFields, whose ok() decides once whether the request goes on. E-mail settings and counters
 * are created on first touch by settingsOf and counterReply, so a read never finds them missing.
 * The four address-list changes share changeAddresses, which applies one lambda per address to a
 * copy and stores the copy only when every address was taken.
 */
#include "VLSimWebHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The web host answers its own Code beside the envelope: the text "1" on success, "0" on a
// refusal (the number 1 and 0 for "api/UserProject").
const QString success = u"1"_s;
const QString refused = u"0"_s;

// The account a request is about: it must be there and be the passport's own.
std::optional<VLSimReply> checkAccount(const VLSimRequest &request, QString &account)
{
    // Returns no reply when the account passes and only then sets the out-parameter; any reply it
    // returns is the error to send as it stands, and account is left untouched.
    VLSimFields in(request);
    const std::optional<QString> named = in.text(u"account"_s);
    // A blank account is there, so it answers as a wrong value rather than a missing one.
    if (named && named->isEmpty())
        in.wrongType(u"account"_s);
    if (!in.ok())
        return in.error();
    // The comparison is exact, case included: "Demo" against a passport for "demo" is refused as
    // another account.
    if (*named != request.account->Account)
        return VLSimReply::fail(VLSimCode::NotOwnAccount, u"The request names another account."_s);
    account = *named;
    return std::nullopt;
}

// Reads the required emails list; on a missing, mistyped or empty list it stores the field error
// in failure and returns nothing, so the caller must return *failure.
std::optional<QStringList> addressList(const VLSimRequest &request, std::optional<VLSimReply> &failure)
{
    VLSimFields in(request);
    const std::optional<QStringList> list = in.texts(u"emails"_s);
    // An empty list is refused like a wrong type, before any address is looked at.
    if (list && list->isEmpty())
        in.wrongType(u"emails"_s);
    if (!in.ok()) {
        failure = in.error();
        return std::nullopt;
    }
    QStringList addresses;
    // Trimming comes after the emptiness check, so [" "] passes here, becomes [""] and reaches the
    // change as an empty address.
    for (const QString &address : *list)
        addresses.append(address.trimmed());
    return addresses;
}

bool isAddress(const QString &text)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return pattern.match(text).hasMatch();
}

// Returns the account's stored settings, creating them on first use with a fresh Id and, when the
// store knows the account and it has an e-mail, that address as the first entry of Emails.
VLSimEmailSettings &settingsOf(VLSimStore &store, const QString &account)
{
    auto it = store.memories.emailSettings.find(account);
    if (it == store.memories.emailSettings.end()) {
        VLSimEmailSettings settings;
        settings.Id = QUuid::createUuid().toString(QUuid::Id128);
        if (const VLSimAccount *owner = store.findAccount(account); owner && !owner->Email.isEmpty())
            settings.Emails.append(owner->Email);
        it = store.memories.emailSettings.insert(account, settings);
    }
    return *it;
}

// Builds the reply from what is stored, not from any pending copy, so a refused change shows the
// settings as they were; IsSendEmail goes out as the number 1 or 0.
VLSimReply emailReply(VLSimStore &store, const QString &account, const QString &code, const QString &message)
{
    const VLSimEmailSettings &settings = settingsOf(store, account);
    const QJsonObject obj{{u"Id"_s, settings.Id},
                          {u"Account"_s, account},
                          {u"IsSendEmail"_s, settings.IsSendEmail ? 1 : 0},
                          {u"Emails"_s, QJsonArray::fromStringList(settings.Emails)},
                          {u"SendEmails"_s, QJsonArray::fromStringList(settings.SendEmails)}};
    return VLSimReply::ok({{u"Code"_s, code}, {u"Message"_s, message}, {u"Obj"_s, obj}});
}

VLSimReply tovikEmailInfo(const VLSimRequest &request, VLSimStore &store)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    return emailReply(store, account, success, u"success"_s);
}

// Each change takes the addresses of `emails` one by one and refuses the whole request,
// changing nothing, when one of them cannot be taken.
using Change = std::function<QString(VLSimEmailSettings &, const QString &)>;

VLSimReply changeAddresses(const VLSimRequest &request, VLSimStore &store, const Change &change)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    std::optional<VLSimReply> failure;
    const std::optional<QStringList> addresses = addressList(request, failure);
    if (!addresses)
        return *failure;
    // A copy, not a reference: the lambdas change it freely and an early refusal simply drops it.
    VLSimEmailSettings changed = settingsOf(store, account);
    for (const QString &address : *addresses) {
        const QString why = change(changed, address);
        if (!why.isEmpty())
            return emailReply(store, account, refused, why);
    }
    // Looked up again rather than kept as a reference across the loop; the entry exists already,
    // so this only assigns.
    settingsOf(store, account) = changed;
    return emailReply(store, account, success, u"success"_s);
}

VLSimReply tovikEmailAppend(const VLSimRequest &request, VLSimStore &store)
{
    return changeAddresses(request, store, [](VLSimEmailSettings &settings, const QString &address) {
        if (!isAddress(address))
            return u"The address is not valid."_s;
        if (settings.Emails.contains(address, Qt::CaseInsensitive))
            return u"The address is in the list already."_s;
        settings.Emails.append(address);
        return QString();
    });
}

VLSimReply tovikEmailRemove(const VLSimRequest &request, VLSimStore &store)
{
    return changeAddresses(request, store, [](VLSimEmailSettings &settings, const QString &address) {
        if (!settings.Emails.removeAll(address))
            return u"The address is not in the list."_s;
        // Notifications only go to common addresses.
        settings.SendEmails.removeAll(address);
        return QString();
    });
}

// Only an address already in Emails can receive notifications, and the list is capped at five:
// with four in SendEmails, a request for two new ones takes the first, is refused at the second,
// and stores neither.
VLSimReply tovikEmailSendAppend(const VLSimRequest &request, VLSimStore &store)
{
    return changeAddresses(request, store, [](VLSimEmailSettings &settings, const QString &address) {
        if (!settings.Emails.contains(address))
            return u"The address is not one of the account's addresses."_s;
        if (settings.SendEmails.contains(address))
            return u"Notifications go to the address already."_s;
        if (settings.SendEmails.size() >= 5)
            return u"Notifications go to at most five addresses."_s;
        settings.SendEmails.append(address);
        return QString();
    });
}

// Refuses an address that is not in SendEmails; Emails is left as it is.
VLSimReply tovikEmailSendRemove(const VLSimRequest &request, VLSimStore &store)
{
    return changeAddresses(request, store, [](VLSimEmailSettings &settings, const QString &address) {
        if (!settings.SendEmails.removeAll(address))
            return u"Notifications do not go to the address."_s;
        return QString();
    });
}

// Sets the notification switch from the required issend field; the address lists are untouched.
VLSimReply tovikEmailUpdateSend(const VLSimRequest &request, VLSimStore &store)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    VLSimFields in(request);
    const std::optional<bool> send = in.boolean(u"issend"_s);
    if (!in.ok())
        return in.error();
    // Also creates the settings if the account had none yet.
    settingsOf(store, account).IsSendEmail = *send;
    return emailReply(store, account, success, u"success"_s);
}

// Creates the counter on first use with a fresh Id and the current time as LastUpdateDt; with
// increment it adds one and restamps the time, otherwise it only reports. The time goes out as
// local time with no zone and no fraction of a second.
VLSimReply counterReply(VLSimStore &store, const QString &account, bool increment)
{
    auto it = store.memories.projectCounters.find(account);
    if (it == store.memories.projectCounters.end()) {
        VLSimProjectCounter counter;
        counter.Id = QUuid::createUuid().toString(QUuid::Id128);
        counter.LastUpdateDt = QDateTime::currentDateTime();
        it = store.memories.projectCounters.insert(account, counter);
    }
    if (increment) {
        ++it->ProjectCount;
        it->LastUpdateDt = QDateTime::currentDateTime();
    }
    const QJsonObject obj{{u"Id"_s, it->Id},
                          {u"Account"_s, account},
                          {u"ProjectCount"_s, it->ProjectCount},
                          {u"LastUpdateDt"_s, it->LastUpdateDt.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s)}};
    return VLSimReply::ok({{u"Message"_s, u"success"_s}, {u"Code"_s, 1}, {u"Obj"_s, obj}});
}

// Reading the counter also creates it, so a first GetUserProject answers with the default count
// and a fresh Id.
VLSimReply getUserProject(const VLSimRequest &request, VLSimStore &store)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    return counterReply(store, account, false);
}

VLSimReply updateUserProjectCount(const VLSimRequest &request, VLSimStore &store)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    return counterReply(store, account, true);
}

// Stores one feedback entry per call: Title, Detail and Type are required and must hold more than
// blanks, CreateDate is optional but must parse as yyyy-MM-dd, and of Data only its length is
// kept.
VLSimReply upload(const VLSimRequest &request, VLSimStore &store)
{
    QString account;
    if (auto failure = checkAccount(request, account))
        return *failure;
    VLSimFeedback feedback;
    VLSimFields in(request);
    // Each key is paired with the member it fills, so the three required texts share one check; a
    // blank value is still copied, but in.ok() below stops the request before anything is stored.
    for (const auto &[key, target] : {std::pair{u"Title"_s, &feedback.Title}, std::pair{u"Detail"_s, &feedback.Detail},
                                      std::pair{u"Type"_s, &feedback.Type}}) {
        const std::optional<QString> value = in.text(key);
        if (value && value->trimmed().isEmpty())
            in.wrongType(key);
        *target = value.value_or(QString());
    }
    const std::optional<QString> date = in.text(u"CreateDate"_s, VLSimFields::Optional);
    if (date && !QDate::fromString(*date, u"yyyy-MM-dd"_s).isValid())
        in.wrongType(u"CreateDate"_s);
    const std::optional<QString> data = in.text(u"Data"_s, VLSimFields::Optional);
    // One check for all fields: nothing is stored unless every one passed.
    if (!in.ok())
        return in.error();
    feedback.CreateDate = date.value_or(QString());
    // The size counts UTF-16 code units of the text as received, so an 8-character base64 string
    // gives 8.
    if (data)
        feedback.dataSize = data->size();
    feedback.Id = QUuid::createUuid().toString(QUuid::Id128);
    feedback.Account = account;
    store.memories.feedback.append(feedback);
    // The reply's Obj is the new entry's Id, 32 hex digits without braces or hyphens.
    return VLSimReply::ok({{u"Code"_s, success}, {u"Obj"_s, feedback.Id}});
}

} // namespace

// Every web route requires a passport and is a POST unless given otherwise; only TovikEmailInfo is
// a GET.
void registerWebRoutes(VLSimulator &simulator)
{
    // Binds host and access once, so each route line names only its controller, action, handler
    // and, where needed, method.
    const auto route = [&](const QString &controller, const QString &action, VLSimHandler handler,
                           VLSimMethod method = VLSimMethod::Post) {
        simulator.addRoute(VLSimHost::Web, controller, action, std::move(handler), VLSimAccess::Passport, method);
    };
    const QString email = u"api/TovikEmail"_s;
    route(email, u"TovikEmailInfo"_s, tovikEmailInfo, VLSimMethod::Get);
    route(email, u"TovikEmailAppend"_s, tovikEmailAppend);
    route(email, u"TovikEmailRemove"_s, tovikEmailRemove);
    route(email, u"TovikEmailSendAppend"_s, tovikEmailSendAppend);
    route(email, u"TovikEmailSendRemove"_s, tovikEmailSendRemove);
    route(email, u"TovikEmailUpdateSend"_s, tovikEmailUpdateSend);

    const QString counter = u"api/UserProject"_s;
    route(counter, u"GetUserProject"_s, getUserProject);
    route(counter, u"UpdateUserProjectCount"_s, updateUserProjectCount);

    route(u"api/Feeaback"_s, u"Upload"_s, upload);
}
