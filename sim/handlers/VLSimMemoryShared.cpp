/*
 * Helpers shared by the memory handlers: standard failure replies, ids, timestamps, word counts,
 * paging, language groups, ownership lookups and route registration. addAction wraps each handler
 * so that the calling account's default memory exists before the handler touches the store.
 */
#include "VLSimMemoryShared.h"
#include "VLSimMemoryHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace VLSimMemories {

std::optional<VLSimReply> otherAccount(const VLSimRequest &request, const std::optional<QString> &named)
{
    // Fails only when an account is named and differs from the passport's; an absent name passes.
    if (named && *named != request.account->Account)
        return VLSimReply::fail(VLSimCode::NotOwnAccount, u"The request names another account."_s);
    return std::nullopt;
}

VLSimReply unknownMemory()
{
    return VLSimReply::fail(VLSimCode::UnknownMemory, u"The memory does not exist."_s);
}

VLSimReply unknownSentence()
{
    return VLSimReply::fail(VLSimCode::UnknownSentence, u"The sentence does not exist."_s);
}
QString newId()
{
    // Id128 renders the uuid as 32 hex digits with no braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString stamp(const QDateTime &time)
{
    // Local time to the second, with no zone suffix.
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
}

int wordCount(const QString &text)
{
    // Counts runs of non-whitespace: "one  two\tthree" gives 3, and an empty or blank text gives
    // 0.
    static const QRegularExpression words(u"\\S+"_s);
    int count = 0;
    for (auto it = words.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

QJsonArray page(const QJsonArray &all, qint64 pageNumber, qint64 pageSize)
{
    if (pageSize <= 0)
        return all;
    // Page numbers below 1 read as page 1. Page 3 of size 10 starts at index 20 and takes items 20
    // to 29, and a start past the end gives an empty page.
    const qint64 start = (std::max<qint64>(pageNumber, 1) - 1) * pageSize;
    QJsonArray result;
    for (qint64 i = start; i < all.size() && i < start + pageSize; ++i)
        result.append(all.at(i));
    return result;
}

void addGroup(VLSimMemory &memory, const VLSimLanguagePair &languages)
{
    // A pair with an empty side is skipped, and a pair already present is not added twice.
    if (!languages.SrcLangCode.isEmpty() && !languages.TgtLangCode.isEmpty() && !memory.groups.contains(languages))
        memory.groups.append(languages);
}

VLSimMemory *ownMemory(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimMemory *memory = store.memories.findMemory(id);
    // A memory of another account reads as absent, exactly like one that does not exist.
    return memory && memory->Account == request.account->Account ? memory : nullptr;
}
QString accountName(VLSimStore &store, const QString &accountId)
{
    // A linear scan of the accounts by id; an unknown id gives an empty name.
    for (const VLSimAccount &account : store.accounts()) {
        if (account.Id == accountId)
            return account.Account;
    }
    return {};
}

void addAction(VLSimulator &simulator, const QString &controller, const QString &action, VLSimHandler handler)
{
    // The service gives every account its default memory when the account is made; here it
    // comes before the account's first memory action.
    VLSimHandler withDefault = [handler = std::move(handler)](const VLSimRequest &request, VLSimStore &store) {
        // Called only for its side effect; the returned memory is not used.
        vlSimDefaultMemory(store, request.account->Account);
        return handler(request, store);
    };
    simulator.addRoute(VLSimHost::Main, controller, action, std::move(withDefault), VLSimAccess::Passport,
                       VLSimMethod::Post);
}

} // namespace VLSimMemories
