#pragma once

#include "VLSentencePage.h"

#include "api/http/KRSession.h"
#include "api/messages/VLFileFragmentMessages.h"

#include <functional>

// The sentence page request (FileFragment/GetFragmentBySearchVer2) and the reading of its
// reply, shared by the hosts of the sentence table. The host shows the overlay, decides what
// to show for a failure, and hands a loaded page to the table (after its endEditing()).
class VLSentencePageLoader
{
public:
    struct Query
    {
        QString projectId;
        QString taskId;
        QString otherTxtKey;  // the source-text search, possibly ""
        QString searchStatus; // the filter's server value ("" for all)
        qint32 pageIndex = 1;
        qint32 pageSize = 10;
    };

    enum class Outcome {
        Failed,    // a service code other than 0: the host shows it (or not); nothing changes
        Unchanged, // ErrorCode other than "0": nothing changes, nothing is shown
        Loaded,    // `page` holds the rows; an unreadable Data gives an empty page with Count
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        VLFileFragmentGetFragmentBySearchHTTPResponse reply;
        VLSentencePageRef page;
    };

    // SubPId, SrcTextKey, TgtTextKey and Orderby stay unset, and so out of the JSON.
    static VLFileFragmentGetFragmentBySearchHTTPRequest requestFor(const Query &query);
    static Result readReply(const VLFileFragmentGetFragmentBySearchHTTPResponse &reply);
    // Rows and ids from the items of a Data text; malformed items read as empty texts.
    static VLSentencePageRef pageFromItems(const QList<QJsonObject> &items, qint64 count);
    // The matches of a FileFragment/Search reply; an unreadable Data gives none.
    static QList<VLSentenceMatch> matchesFromItems(const std::optional<QList<QJsonObject>> &items);
    // A JSON number or a numeric text as the score text; anything else "".
    static QString scoreText(const QJsonValue &value);

    // Sends the request through a new manager; `done` runs on the main thread once the reply
    // is in (never for a passport-expired or maintenance event, nor after the context's
    // session ended: the context's settle callback hears of those). Without a time-out of the
    // context's own, it gives up after the short one of the pages the user waits on.
    static void load(const Query &query, std::function<void(const Result &)> done, KRRequestContext context = {});
};
