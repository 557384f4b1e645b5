/*
 * Runs the simulated service behind two VLSimServer hosts. Every request goes into handle(), which
 * copies it into a VLSimRequest, journals it under a new sequence number and asks answer() for an
 * Outcome. answer() runs the checks, takes at most one queued fault and, through normalReply(), at
 * most one queued script, and otherwise calls the route's handler with the shared store. The send
 * that results is then kept back by a hold, deferred by a delay timer, or run at once.
 * m_unanswered ties each open exchange to its journal entry, so that a send or clientLeft() can
 * close it out.
 */
#include "VLSimulator.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimRequest.h"
#include "VLSimRoutes.h"
#include "VLSimServer.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

// How a computed answer leaves. Reply sends it normally and records its status in the journal. Cut
// passes it to VLSimServer::cut. Drop calls drop() and ignores it. Silent sends nothing, so the
// exchange stays open until the client leaves or stop() closes it.
struct VLSimulator::Outcome
{
    enum Kind { Reply, Cut, Drop, Silent };
    Kind kind = Reply;
    VLSimReply reply;
};

namespace {

// Maps Qt's method enum to the upper-case names that methodAllowed() and VLSimRequest compare
// against; any method not listed becomes "OTHER", which no Get or Post route accepts.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

// Any accepts every method name, while Get and Post each accept only their exact name, so a HEAD
// request to a Get route gets 405.
bool methodAllowed(VLSimMethod allowed, const QString &method)
{
    switch (allowed) {
    case VLSimMethod::Any: return true;
    case VLSimMethod::Get: return method == QLatin1String("GET");
    case VLSimMethod::Post: return method == QLatin1String("POST");
    }
    return false;
}

// Compares only the media type, case-insensitively, ignoring parameters and surrounding spaces:
// "Application/JSON; charset=utf-8" passes, while a missing header (empty value) or "text/json"
// fails.
bool isJsonMediaType(const QByteArray &contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray media = (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed();
    return media.compare("application/json", Qt::CaseInsensitive) == 0;
}

// The body shape used by the 404, 405 and 500 replies: a JSON object with a single Message string.
VLSimReply messageReply(int status, const QString &message)
{
    return VLSimReply::json({{QStringLiteral("Message"), message}}, status);
}

// One step of a key path: "name", "name[2]" or "name[]".
struct PathStep
{
    QString name;
    int index = -1; // -1: no index
    // Set for "[]" and "[*]"; the step then applies to every element of the list.
    bool every = false;
};

// Splits on dots and honours brackets only when the part ends with ']'. For example, "a.b[2].c"
// gives steps a, b with index 2, and c. A bracket holding something other than nothing, '*' or a
// number >= 0, such as "b[x]" or "b[-1]", leaves a plain name step "b".
QList<PathStep> parseKeyPath(const QString &keyPath)
{
    QList<PathStep> steps;
    for (const QString &part : keyPath.split(QLatin1Char('.'))) {
        PathStep step;
        const qsizetype open = part.indexOf(QLatin1Char('['));
        step.name = open < 0 ? part : part.left(open);
        if (open >= 0 && part.endsWith(QLatin1Char(']'))) {
            const QString inside = part.mid(open + 1, part.size() - open - 2);
            bool ok = false;
            const int index = inside.toInt(&ok);
            if (inside.isEmpty() || inside == QLatin1String("*"))
                step.every = true;
            else if (ok && index >= 0)
                step.index = index;
        }
        steps.append(step);
    }
    return steps;
}

// Declared ahead because it and withoutKeyInElements call each other.
QJsonValue withoutKey(const QJsonValue &value, const QList<PathStep> &steps, qsizetype at);

// Applies the step to an array's elements: one by index, or all of them.
QJsonValue withoutKeyInElements(const QJsonValue &value, int index, const QList<PathStep> &steps, qsizetype at)
{
    // A child that is not an array is returned as is, so an index step on an object or a scalar
    // changes nothing.
    if (!value.isArray())
        return value;
    QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // An index of -1 selects every element; an index past the end matches none and leaves the
        // array unchanged.
        if (index < 0 || i == index)
            array[i] = withoutKey(array.at(i), steps, at);
    }
    return array;
}

// Returns a copy of value with the key at steps[at..] removed. Because QJsonObject and QJsonArray
// are value types, each level is copied, changed and reinserted into its parent on the way back
// up.
QJsonValue withoutKey(const QJsonValue &value, const QList<PathStep> &steps, qsizetype at)
{
    if (at >= steps.size())
        return value;
    // An array met at a name step passes that same step to each element: for "parameterList.Must",
    // every element object of the list loses Must.
    if (value.isArray())
        return withoutKeyInElements(value, -1, steps, at);
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    const PathStep &step = steps.at(at);
    const bool lastStep = at + 1 == steps.size();
    // A plain last step removes the key whether or not it exists; remove() on a missing key
    // changes nothing.
    if (lastStep && step.index < 0 && !step.every) {
        object.remove(step.name);
        return object;
    }
    // From here on, a missing key ends the walk and leaves the object unchanged.
    if (!object.contains(step.name))
        return object;
    QJsonValue child = object.value(step.name);
    if (lastStep) {
        // "list[2]" as the last step drops that element; "list[]" empties the list.
        QJsonArray array = child.toArray();
        // An index at or past the list's length removes nothing.
        if (step.every)
            array = {};
        else if (step.index < array.size())
            array.removeAt(step.index);
        child = array;
    } else if (step.index >= 0 || step.every) {
        child = withoutKeyInElements(child, step.index, steps, at + 1);
    } else {
        child = withoutKey(child, steps, at + 1);
    }
    object.insert(step.name, child);
    return object;
}

// Only a reply whose body parses as a JSON object is changed, and that body is re-serialized
// compactly. Any other body, including an empty one or an array, goes out as it was. Status and
// the other reply fields are copied unchanged.
VLSimReply withoutKey(const VLSimReply &reply, const QString &keyPath)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isObject())
        return reply;
    VLSimReply changed = reply;
    const QJsonValue stripped = withoutKey(document.object(), parseKeyPath(keyPath), 0);
    changed.body = QJsonDocument(stripped.toObject()).toJson(QJsonDocument::Compact);
    return changed;
}

// Uses up one use of the first entry in the key's queue and returns a copy of that entry.
// remaining counts the uses left: 2 becomes 1 and the entry stays, while 1 becomes 0 and the entry
// is removed. A negative value is never decremented, so that entry keeps answering and the entries
// queued behind it are never reached. An emptied queue is erased from the map.
template <typename Entry>
std::optional<Entry> takeFirst(std::map<std::pair<QString, QString>, QList<Entry>> &queues,
                               const std::pair<QString, QString> &key)
{
    const auto it = queues.find(key);
    if (it == queues.end() || it->second.isEmpty())
        return std::nullopt;
    Entry &first = it->second.first();
    Entry taken = first;
    if (first.remaining > 0 && --first.remaining == 0)
        it->second.removeFirst();
    if (it->second.isEmpty())
        queues.erase(it);
    return taken;
}

} // namespace

// Seeds the store with one demo account built from the options plus fixed profile values, then
// lets registerAllRoutes fill the route table; no server exists until start().
VLSimulator::VLSimulator(const VLSimOptions &options, QObject *parent) : QObject(parent), m_options(options)
{
    VLSimAccount demo;
    demo.Account = options.demoAccount;
    demo.Password = options.demoPassword;
    demo.Email = options.demoEmail;
    demo.WordsLeft = options.demoWordsLeft;
    demo.RealName = QStringLiteral("Demo User");
    demo.NickName = options.demoAccount;
    demo.Companykey = QStringLiteral("company-1");
    demo.Mobile = QStringLiteral("13800138000");
    demo.AreaCode = QStringLiteral("86");
    demo.CreateTime = QDateTime::currentDateTime();
    m_store.addAccount(demo);
    m_store.randomDocuments = options.randomDocuments;

    registerAllRoutes(*this);
}

VLSimulator::~VLSimulator()
{
    stop();
}

// If already running, returns true at once and ignores the ports. Both servers share one handler
// that forwards to handle(), and each clientLeft signal is tagged with its host, so exchanges are
// keyed by (host, exchange). If the main server fails, the web one is not started. Either failure
// reports that server's reason, and stop() then deletes both, leaving isRunning() false.
bool VLSimulator::start(QString *error, quint16 mainPort, quint16 webPort)
{
    if (isRunning())
        return true;
    auto handler = [this](VLSimServer &server, quint64 exchange, const QHttpServerRequest &request) {
        handle(server, exchange, request);
    };
    m_main = new VLSimServer(VLSimHost::Main, this);
    m_web = new VLSimServer(VLSimHost::Web, this);
    m_main->setRequestHandler(handler);
    m_web->setRequestHandler(handler);
    for (VLSimServer *server : {m_main.data(), m_web.data()}) {
        connect(server, &VLSimServer::clientLeft, this,
                [this, host = server->host()](quint64 exchange) { clientLeft(host, exchange); });
    }
    QString why;
    if (!m_main->start(mainPort, &why) || !m_web->start(webPort, &why)) {
        if (error)
            *error = why;
        stop();
        return false;
    }
    return true;
}

void VLSimulator::stop()
{
    // Deleting a server nulls its QPointer member. That is what makes isRunning() false
    // afterwards, and it lets a pending send from a delay or a hold find its target gone.
    for (VLSimServer *server : {m_main.data(), m_web.data()}) {
        if (server) {
            server->closeAll();
            delete server;
        }
    }
    // Silent and held exchanges go with the servers, so their unanswered records are dropped too.
    // Held sends stay in m_held but return without doing anything when released, because their
    // target is null.
    m_unanswered.clear();
}

bool VLSimulator::isRunning() const
{
    return m_main && m_web;
}

QString VLSimulator::mainHostUrl() const
{
    return m_main ? m_main->url() : QString();
}

QString VLSimulator::webHostUrl() const
{
    return m_web ? m_web->url() : QString();
}

// The key includes the host, so the same controller and action may have different handlers on Main
// and Web.
void VLSimulator::addRoute(VLSimHost host, const QString &controller, const QString &action, VLSimHandler handler,
                           VLSimAccess access, VLSimMethod method)
{
    m_routes[{host, controller, action}] = Route{std::move(handler), access, method};
}

// Counts journal entries of the action on either host; clearJournal() brings the count back to 0.
int VLSimulator::count(const QString &controller, const QString &action) const
{
    int n = 0;
    for (const VLSimJournalEntry &entry : m_journal) {
        if (entry.controller == controller && entry.action == action)
            ++n;
    }
    return n;
}

// Scans from the newest entry, so the most recent matching request is returned.
std::optional<VLSimJournalEntry> VLSimulator::last(const QString &controller, const QString &action) const
{
    for (auto it = m_journal.crbegin(); it != m_journal.crend(); ++it) {
        if (it->controller == controller && it->action == action)
            return *it;
    }
    return std::nullopt;
}

// A times of 0 queues nothing. A negative times makes the script permanent (see takeFirst), and
// scripts queued behind it are never reached.
void VLSimulator::script(const QString &controller, const QString &action, const VLSimReply &reply, int times)
{
    if (times == 0)
        return;
    m_scripts[{controller, action}].append(Script{reply, times});
}

void VLSimulator::clearScripts()
{
    m_scripts.clear();
}

// A negative ms also removes the delay.
void VLSimulator::setDelay(const QString &controller, const QString &action, int ms)
{
    if (ms > 0)
        m_delays[{controller, action}] = ms;
    else
        m_delays.erase({controller, action});
}

// try_emplace keeps an existing hold together with the sends it already keeps.
void VLSimulator::hold(const QString &controller, const QString &action)
{
    m_held.try_emplace({controller, action});
}

// Releasing an action that is not held does nothing. The sends are taken out of m_held before any
// of them runs. For example, with three held, release(…, 2) sends the two oldest and leaves one
// held, while release(…, 0) sends nothing but keeps the hold.
void VLSimulator::release(const QString &controller, const QString &action, int count)
{
    const auto it = m_held.find({controller, action});
    if (it == m_held.end())
        return;
    QList<std::function<void()>> sends;
    if (count < 0) {
        sends = std::move(it->second);
        m_held.erase(it);
    } else {
        sends = it->second.mid(0, count);
        it->second.remove(0, std::min<qsizetype>(count, it->second.size()));
    }
    for (const std::function<void()> &send : std::as_const(sends))
        send();
}

// Returns 0 both for a hold that keeps nothing and for an action that is not held.
int VLSimulator::heldCount(const QString &controller, const QString &action) const
{
    const auto it = m_held.find({controller, action});
    return it == m_held.end() ? 0 : int(it->second.size());
}

// Faults of one action are taken in the order they were queued, one per request that passes the
// checks.
void VLSimulator::injectFault(const QString &controller, const QString &action, VLSimFault fault, int times)
{
    if (fault == VLSimFault::MissingRequiredKey)
        qWarning("velora-sim: MissingRequiredKey needs a key path; use injectMissingKey");
    if (times == 0)
        return;
    m_faults[{controller, action}].append(Fault{fault, QString(), times});
}

void VLSimulator::injectMissingKey(const QString &controller, const QString &action, const QString &keyPath, int times)
{
    if (times == 0)
        return;
    m_faults[{controller, action}].append(Fault{VLSimFault::MissingRequiredKey, keyPath, times});
}

void VLSimulator::clearFaults()
{
    m_faults.clear();
}

// Builds the VLSimRequest, journals it and computes the Outcome at once, and only then decides
// when the answer goes out. Handlers and their store changes therefore run on arrival, even when
// the reply is delayed or held.
void VLSimulator::handle(VLSimServer &server, quint64 exchange, const QHttpServerRequest &http)
{
    // Everything needed from `http` is copied now: it is reused for the connection's next request.
    VLSimRequest request;
    request.host = server.host();
    request.method = methodName(http.method());
    const QUrl url = http.url();
    // rawPath is the fully encoded path, followed by '?' and the encoded query when a query
    // exists.
    request.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery())
        request.rawPath += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    request.headers = http.headers();
    request.body = http.body();

    // For example, "/api/User/LoginVer2" gives controller "api/User" and action "LoginVer2". A
    // path with no slash after the leading one gives an empty controller and the whole path as the
    // action.
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    request.controller = slash < 0 ? QString() : path.left(slash);
    request.action = path.mid(slash + 1);

    bool bodyIsObject = false;
    // GET parameters come from the query string. Every other method takes them from the JSON body;
    // a body that is not an object yields empty params and bodyIsObject false, which answer()
    // refuses later.
    if (request.isGet()) {
        request.params = VLSimRequest::decodeForm(url.query(QUrl::FullyEncoded).toUtf8());
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        bodyIsObject = document.isObject();
        request.params = document.object();
    }
    // The passport is read from the params like any other field, and an absent one becomes an
    // empty string. request.account is whatever the store resolves for it, and answer() checks it
    // only for Passport routes.
    VLSimFields identity(request);
    request.passport = identity.text(QStringLiteral("Passport"), VLSimFields::Optional).value_or(QString());
    request.account = m_store.accountForPassport(request.passport);

    VLSimJournalEntry entry;
    // The pre-increment makes the first sequence 1. clearJournal() does not reset the counter, so
    // sequences stay unique across clears.
    entry.sequence = ++m_lastSequence;
    entry.host = request.host;
    entry.method = request.method;
    entry.controller = request.controller;
    entry.action = request.action;
    entry.params = request.params;
    entry.passport = request.passport;
    entry.headers = request.headers;
    entry.bodySize = request.body.size();
    entry.clientPort = server.clientPort(exchange);
    m_journal.append(entry);
    // Marks the exchange as unanswered until send() runs; clientLeft() uses this to flag the entry
    // if the client disconnects first.
    m_unanswered[{server.host(), exchange}] = entry.sequence;
    Q_EMIT requestReceived(request.controller, request.action);

    const Outcome outcome = answer(request, bodyIsObject);
    if (outcome.kind == Outcome::Silent)
        return; // held by the server until the client gives up or stop()

    const quint64 sequence = entry.sequence;
    // send captures the Outcome by value and the server through a QPointer, so it can run later
    // from a timer or from release(), and it does nothing if stop() has deleted the server
    // meanwhile. Only a Reply outcome fills in the journal's httpStatus and serviceCode; Cut and
    // Drop leave them as first journaled.
    auto send = [this, target = QPointer<VLSimServer>(&server), host = server.host(), exchange, sequence, outcome] {
        if (!target)
            return;
        m_unanswered.erase({host, exchange});
        if (outcome.kind == Outcome::Cut) {
            target->cut(exchange, outcome.reply);
        } else if (outcome.kind == Outcome::Drop) {
            target->drop(exchange);
        } else {
            recordAnswer(sequence, outcome.reply);
            target->reply(exchange, outcome.reply);
        }
    };
    // A hold takes precedence over a delay: a held send is queued, and when released it goes out
    // at once without the delay.
    const auto held = m_held.find({request.controller, request.action});
    if (held != m_held.end()) {
        held->second.append(send);
        return;
    }
    const auto delay = m_delays.find({request.controller, request.action});
    // The timer's context object is this, so the timer is dropped if the simulator is destroyed
    // first.
    if (delay != m_delays.end())
        QTimer::singleShot(delay->second, this, send);
    else
        send();
}

// Each failed check returns a Reply at once, so a rejected request never uses up a fault or a
// script queued for its action.
VLSimulator::Outcome VLSimulator::answer(VLSimRequest &request, bool bodyIsObject)
{
    const auto route = m_routes.find({request.host, request.controller, request.action});
    if (route == m_routes.end())
        return {Outcome::Reply,
                messageReply(404, QStringLiteral("No HTTP resource was found that matches the request URI."))};
    if (!methodAllowed(route->second.method, request.method)) {
        return {Outcome::Reply,
                messageReply(405,
                             QStringLiteral("The requested resource does not support http method '%1'.")
                                 .arg(request.method))};
    }

    if (!request.isGet()) {
        // Checked for every method other than GET: a POST sent as "text/plain" gets
        // WrongContentType even when its body is valid JSON.
        if (!isJsonMediaType(request.header("Content-Type"))) {
            return {Outcome::Reply,
                    VLSimReply::fail(VLSimCode::WrongContentType,
                                     QStringLiteral("The request content type must be application/json."))};
        }
        if (!bodyIsObject) {
            return {Outcome::Reply,
                    VLSimReply::fail(VLSimCode::MalformedBody,
                                     QStringLiteral("The request body is not a JSON object."))};
        }
    }
    VLSimFields identity(request);
    // Both values are compared even on Open routes. A missing AppId or ClientId is an empty
    // optional and fails the comparison.
    if (identity.text(QStringLiteral("AppId"), VLSimFields::Optional) != QLatin1String(VLSimIdentity::AppId)
        || identity.text(QStringLiteral("ClientId"), VLSimFields::Optional) != QLatin1String(VLSimIdentity::ClientId)) {
        return {Outcome::Reply,
                VLSimReply::fail(VLSimCode::BadClientIdentifiers, QStringLiteral("Unknown AppId or ClientId."))};
    }
    // Only Passport routes need a resolved account; on Open routes, request.account may be null.
    if (route->second.access == VLSimAccess::Passport && !request.account) {
        return {Outcome::Reply,
                VLSimReply::fail(VLSimCode::PassportExpired, QStringLiteral("The passport has expired."))};
    }

    const ActionKey key{request.controller, request.action};
    // At most one fault is used per request. When one is taken, only the cases that call
    // normalReply() also use a script.
    if (const std::optional<Fault> fault = takeFirst(m_faults, key)) {
        const QByteArray json = VLSimReply::jsonContentType();
        switch (fault->fault) {
        case VLSimFault::ServiceCode1202:
            return {Outcome::Reply,
                    VLSimReply::fail(VLSimCode::PassportExpired, QStringLiteral("The passport has expired."))};
        case VLSimFault::ServiceCode1101:
            return {Outcome::Reply,
                    VLSimReply::fail(VLSimCode::ServerUnderMaintenance,
                                     QStringLiteral("The server is under maintenance."))};
        case VLSimFault::BodyEmptyObject: return {Outcome::Reply, VLSimReply::raw(200, json, QByteArrayLiteral("{}"))};
        case VLSimFault::BodyArray: return {Outcome::Reply, VLSimReply::raw(200, json, QByteArrayLiteral("[]"))};
        case VLSimFault::BodyNull: return {Outcome::Reply, VLSimReply::raw(200, json, QByteArrayLiteral("null"))};
        case VLSimFault::BodyHtml:
            return {Outcome::Reply,
                    VLSimReply::raw(200, QByteArrayLiteral("text/html; charset=utf-8"),
                                    QByteArrayLiteral("<!DOCTYPE html>\n<html><head><title>Service Unavailable</title>"
                                                      "</head><body><h1>Service Unavailable</h1></body></html>\n"))};
        case VLSimFault::BodyEmpty: return {Outcome::Reply, VLSimReply::raw(200, json, QByteArray())};
        case VLSimFault::Http500: return {Outcome::Reply, messageReply(500, QStringLiteral("An error has occurred."))};
        // NoAnswer produces Silent: the request stays journaled and unanswered, and no handler
        // runs.
        case VLSimFault::NoAnswer: return {Outcome::Silent, {}};
        case VLSimFault::WrongContentType: {
            // The handler still runs, so its store changes take effect; only the content type of
            // its reply is changed.
            VLSimReply reply = normalReply(route->second, request);
            reply.contentType = QByteArrayLiteral("image/png");
            return {Outcome::Reply, reply};
        }
        case VLSimFault::MissingRequiredKey:
            return {Outcome::Reply, withoutKey(normalReply(route->second, request), fault->keyPath)};
        // Cut and Drop also run the handler (or a script) first, so the store reflects the work
        // even though the client gets no complete answer.
        case VLSimFault::CloseMidReply: return {Outcome::Cut, normalReply(route->second, request)};
        case VLSimFault::CloseBeforeReply:
            // Handled like a server that did the work and then lost the connection.
            return {Outcome::Drop, normalReply(route->second, request)};
        }
    }
    return {Outcome::Reply, normalReply(route->second, request)};
}

// A queued script for the action wins over the handler, which then does not run at all and leaves
// the store untouched.
VLSimReply VLSimulator::normalReply(const Route &route, const VLSimRequest &request)
{
    if (std::optional<Script> scripted = takeFirst(m_scripts, {request.controller, request.action}))
        return scripted->reply;
    return route.handler(request, m_store);
}

// Walks back from the newest entry and stops once sequences fall below the target. An entry
// removed by clearJournal() is not found, and nothing is recorded.
void VLSimulator::recordAnswer(quint64 sequence, const VLSimReply &reply)
{
    for (auto it = m_journal.rbegin(); it != m_journal.rend(); ++it) {
        if (it->sequence == sequence) {
            it->httpStatus = reply.status;
            it->serviceCode = reply.serviceCode;
            return;
        }
        if (it->sequence < sequence)
            return;
    }
}

// Runs on the server's clientLeft signal. An exchange that was already answered is no longer in
// m_unanswered and is ignored, so only clients that leave before their answer are flagged and
// signalled.
void VLSimulator::clientLeft(VLSimHost host, quint64 exchange)
{
    const auto it = m_unanswered.find({host, exchange});
    if (it == m_unanswered.end())
        return;
    const quint64 sequence = it->second;
    m_unanswered.erase(it);
    for (auto entry = m_journal.rbegin(); entry != m_journal.rend() && entry->sequence >= sequence; ++entry) {
        if (entry->sequence == sequence) {
            entry->closedByClient = true;
            Q_EMIT clientClosedConnection(entry->controller, entry->action);
            return;
        }
    }
}
