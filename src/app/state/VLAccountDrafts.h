#pragma once

#include <QList>
#include <QString>

#include <any>

// Typed text that a session ended under (an expired passport) before it reached the server:
// kept in memory only, never on disk, for the account that typed it, until that account opens
// the same place again (a task's sentences, a memory's new pairs). No other account sees it.
namespace VLAccountDrafts {

// Keeps `draft` as item `item` of `place`; a newer draft of the same item replaces it.
void keep(const QString &account, const QString &place, const QString &item, std::any draft);
// The drafts of `place` for `account`, in item order, taken out of the store.
QList<std::any> take(const QString &account, const QString &place);
bool has(const QString &account, const QString &place);

// A fresh start of the application, for tests.
void resetForTesting();

} // namespace VLAccountDrafts
