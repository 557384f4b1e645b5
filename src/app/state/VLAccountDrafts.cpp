/*
 * Keeps drafts in one process-wide table keyed by account, then place, then item. take removes a
 * whole place and drops an account once it has no places left, so has reports only what is still
 * waiting.
 */
#include "VLAccountDrafts.h"

#include <QHash>
#include <QMap>

namespace {

// account → place → item → draft.
QHash<QString, QHash<QString, QMap<QString, std::any>>> &accountDrafts()
{
    static QHash<QString, QHash<QString, QMap<QString, std::any>>> drafts;
    return drafts;
}

} // namespace

void VLAccountDrafts::keep(const QString &account, const QString &place, const QString &item, std::any draft)
{
    // An empty account or place, or an empty draft, is never stored, so take and has find nothing
    // for an empty account.
    if (account.isEmpty() || place.isEmpty() || !draft.has_value())
        return;
    accountDrafts()[account][place].insert(item, std::move(draft));
}

QList<std::any> VLAccountDrafts::take(const QString &account, const QString &place)
{
    auto found = accountDrafts().find(account);
    if (account.isEmpty() || found == accountDrafts().end())
        return {};
    // QMap keeps items sorted by key, so values() returns them in item-name order.
    const QMap<QString, std::any> items = found->take(place);
    if (found->isEmpty())
        accountDrafts().erase(found);
    return items.values();
}

bool VLAccountDrafts::has(const QString &account, const QString &place)
{
    const auto found = accountDrafts().constFind(account);
    return !account.isEmpty() && found != accountDrafts().constEnd() && found->contains(place);
}

void VLAccountDrafts::resetForTesting()
{
    accountDrafts().clear();
}
