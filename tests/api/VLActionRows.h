#pragma once

#include "api/http/KRBasicHTTPManager.h"

#include <functional>
#include <memory>

// One server action as the client defines it, for the table test over every action.
struct VLActionRow
{
    enum class Host { Main, Web };

    QString requestClass; // e.g. "VLUserLoginHTTPRequest"
    Host host = Host::Main;
    QString domain; // e.g. "api/User"
    QString action; // e.g. "LoginVer2"
    bool isGet = false;
    QString replyClass; // e.g. "VLUserLoginHTTPResponse"
    std::function<std::unique_ptr<KRBasicHTTPRequestObject>()> makeRequest;
    std::function<std::unique_ptr<KRBasicHTTPManager>()> makeManager;
    // Sends a default request through the manager's own send method.
    std::function<void(KRCompletion<KRBasicHTTPResponseObject>)> send;
};

// Builds a row from the request, reply and manager classes and the manager's send method.
template <class Request, class Reply, class Manager>
VLActionRow vlActionRow(VLActionRow::Host host, const char *domain, const char *action, bool isGet,
                        void (Manager::*sendMethod)(const Request &, KRCompletion<Reply>, KRRequestContext) const)
{
    VLActionRow row;
    row.requestClass = Request::staticClassName();
    row.host = host;
    row.domain = QString::fromLatin1(domain);
    row.action = QString::fromLatin1(action);
    row.isGet = isGet;
    row.replyClass = Reply::staticClassName();
    row.makeRequest = [] { return std::make_unique<Request>(); };
    row.makeManager = [] { return std::make_unique<Manager>(); };
    row.send = [sendMethod](KRCompletion<KRBasicHTTPResponseObject> completion) {
        (Manager().*sendMethod)(Request(),
                                [completion](const Reply &reply, const KRError &error) { completion(reply, error); },
                                {});
    };
    return row;
}

// Each group of controllers lists its actions in a file of its own.
QList<VLActionRow> referenceActionRows(); // Language, Domain, Publicity, Common, Dictionary, ContentType
QList<VLActionRow> accountActionRows();   // User
QList<VLActionRow> projectActionRows();   // Project, File, Flow, Progress, Import
QList<VLActionRow> memoryActionRows();    // Memory, FileFragment, TovikEmail, UserProject, Feeaback
