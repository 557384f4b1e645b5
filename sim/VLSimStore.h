#pragma once

#include "VLSimAccount.h"
#include "VLSimMemoryData.h"
#include "VLSimProjectData.h"

#include <QHash>
#include <QString>

#include <deque>

// The simulated service's whole state, in memory. Handlers read and change it directly.
class VLSimStore
{
public:
    // Adds the account (an empty Id gets the next "account" id) and returns it. Accounts
    // never move, so a pointer to one stays valid for the store's life.
    VLSimAccount &addAccount(VLSimAccount account);
    VLSimAccount *findAccount(const QString &name);
    // "" never matches: a signed-out account has no passport.
    VLSimAccount *accountForPassport(const QString &passport);
    const std::deque<VLSimAccount> &accounts() const { return m_accounts; }

    // 1, 2, 3… per kind ("account", "project", "file"…).
    qint64 nextId(const QString &kind);

    VLSimProjectData projects;
    VLSimMemoryData memories;
    // See VLSimOptions::randomDocuments.
    bool randomDocuments = false;

private:
    std::deque<VLSimAccount> m_accounts;
    QHash<QString, qint64> m_counters;
};
