#pragma once

#include "api/http/KRSession.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The save of one changed target: the default-memory lookup when the table has no memory
// yet, then FileFragment/TransUpdate. A save belongs to the session in which the user made
// the edit, not to its table: it is sent when the table has gone, and never once that
// session has ended (logout), whoever is signed in by then. Each of its requests gives up
// after the page time-out; the window, quit and logout wait for it (VLOpenWork).
class VLSentenceSaver
{
public:
    // The default memory of the signed-in user, looked up by the first save of a table and
    // kept for its life; shared with the saves in flight, which may outlive the table.
    struct Memory
    {
        QString memoryId;
        qint64 memoryDomain = 0;
        bool lookupInFlight = false;
        QList<std::function<void()>> waiting;
    };

    // Everything a save sends, taken when the edit ends.
    struct Capture
    {
        QString id;
        QString srcText;
        QString tgtText;
        qint32 srcLangNo = 0;
        qint32 tgtLangNo = 0;
        std::optional<QString> srcLangCode;
        std::optional<QString> tgtLangCode;
        QString account;
        QString companyKey;
        // The session the edit was made in.
        QPointer<KRSession> session;
        // The task of the sentence (not sent): where a text the session ended under comes back.
        QString taskId;
    };

    enum class Outcome {
        Saved,   // the server took the text
        Refused, // code 0, but not "success": the server did not save it
        Failed,  // a service code or a transport failure (a time-out too); alerted
        Dropped, // nothing answered: the session ended, or a server event came
    };

    // Starts the save; `answered` runs once, on the main thread, however it ends (the
    // alerts of a refusal or a failure are shown already). Returns false, and sends nothing,
    // when the edit's session is over.
    static bool start(const Capture &capture, std::shared_ptr<Memory> memory, std::function<void(Outcome)> answered);
};
