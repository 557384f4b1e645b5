#pragma once

#include "VLSimHandler.h"
#include "VLSimJournalEntry.h"
#include "VLSimOptions.h"
#include "VLSimReply.h"
#include "VLSimStore.h"
#include "VLSimTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

class QHttpServerRequest;
class VLSimServer;
struct VLSimRequest;

// The local stand-in for the online service: both hosts, one store, the route table, and
// what tests steer it with (journal, scripted replies, delays, faults).
//
// A request goes through: route lookup (404/405) → journal → content type and body (POST)
// → AppId/ClientId → passport → fault → script → handler → delay → answer. Input that fails
// a check never reaches a fault, a script or a handler, so a fault cannot hide a bad request.
class VLSimulator : public QObject
{
    Q_OBJECT

public:
    explicit VLSimulator(const VLSimOptions &options = {}, QObject *parent = nullptr);
    ~VLSimulator() override;

    bool start(QString *error = nullptr, quint16 mainPort = 0, quint16 webPort = 0);
    // Closes every connection, also those waiting for a delayed or a withheld answer. The
    // store, routes and journal stay; start() may be called again. Not from a handler: it
    // deletes the servers.
    void stop();
    bool isRunning() const;
    QString mainHostUrl() const; // "http://127.0.0.1:PORT", no trailing slash
    QString webHostUrl() const;

    const VLSimOptions &options() const { return m_options; }
    VLSimStore &store() { return m_store; }

    // A later registration of the same (host, controller, action) replaces the earlier one.
    void addRoute(VLSimHost host, const QString &controller, const QString &action, VLSimHandler handler,
                  VLSimAccess access = VLSimAccess::Passport, VLSimMethod method = VLSimMethod::Any);

    const QList<VLSimJournalEntry> &journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    int count(const QString &controller, const QString &action) const;
    std::optional<VLSimJournalEntry> last(const QString &controller, const QString &action) const;

    // The next `times` requests of the action get `reply` instead of the handler's;
    // times -1: until clearScripts. Scripts of one action are used in the order given.
    void script(const QString &controller, const QString &action, const VLSimReply &reply, int times = 1);
    void clearScripts();
    // Answers of the action go out `ms` later, without blocking; 0 removes the delay.
    void setDelay(const QString &controller, const QString &action, int ms);

    // Holds the answers of the action back, in arrival order, until release(): the request is
    // journaled and handled when it arrives, only its answer waits. Races are then tested by
    // the order of releases, not by timing.
    void hold(const QString &controller, const QString &action);
    // Ends the hold and sends what it kept, oldest first. `count` >= 0 sends only that many and
    // keeps holding the rest.
    void release(const QString &controller, const QString &action, int count = -1);
    int heldCount(const QString &controller, const QString &action) const;

    // The next `times` requests of the action that pass the checks get the fault;
    // times -1: until clearFaults. MissingRequiredKey needs injectMissingKey.
    void injectFault(const QString &controller, const QString &action, VLSimFault fault, int times = 1);
    // keyPath: "Result.passport", "parameterList[0].Must"; a list without an index
    // ("parameterList.Must") loses the key in every element.
    void injectMissingKey(const QString &controller, const QString &action, const QString &keyPath, int times = 1);
    void clearFaults();

Q_SIGNALS:
    // After the request is in the journal, before it is answered.
    void requestReceived(const QString &controller, const QString &action);
    // The client closed the connection of a request whose answer had not gone out yet; its
    // journal entry then says closedByClient.
    void clientClosedConnection(const QString &controller, const QString &action);

private:
    using ActionKey = std::pair<QString, QString>;

    struct Route
    {
        VLSimHandler handler;
        VLSimAccess access = VLSimAccess::Passport;
        VLSimMethod method = VLSimMethod::Any;
    };
    struct Script
    {
        VLSimReply reply;
        int remaining = 1;
    };
    struct Fault
    {
        VLSimFault fault = VLSimFault::NoAnswer;
        QString keyPath;
        int remaining = 1;
    };
    struct Outcome;

    void handle(VLSimServer &server, quint64 exchange, const QHttpServerRequest &request);
    Outcome answer(VLSimRequest &request, bool bodyIsObject);
    VLSimReply normalReply(const Route &route, const VLSimRequest &request);
    void recordAnswer(quint64 sequence, const VLSimReply &reply);
    void clientLeft(VLSimHost host, quint64 exchange);

    VLSimOptions m_options;
    VLSimStore m_store;
    QPointer<VLSimServer> m_main;
    QPointer<VLSimServer> m_web;
    std::map<std::tuple<VLSimHost, QString, QString>, Route> m_routes;
    QList<VLSimJournalEntry> m_journal;
    quint64 m_lastSequence = 0;
    std::map<ActionKey, QList<Script>> m_scripts;
    std::map<ActionKey, QList<Fault>> m_faults;
    std::map<ActionKey, int> m_delays;
    // Held actions and the sends they keep back.
    std::map<ActionKey, QList<std::function<void()>>> m_held;
    // The journal entry of each exchange whose answer has not gone out yet.
    std::map<std::pair<VLSimHost, quint64>, quint64> m_unanswered;
};
