/*
 * Holds the simulated accounts and the per-kind id counters next to the project and memory data.
 * Accounts live in a deque that is only appended to, so the references and pointers the handlers
 * keep stay valid.
 */
#include "VLSimStore.h"

VLSimAccount &VLSimStore::addAccount(VLSimAccount account)
{
    if (account.Id.isEmpty())
        account.Id = QString::number(nextId(QStringLiteral("account")));
    // push_back on a deque keeps existing elements in place, which is what keeps account pointers
    // valid.
    m_accounts.push_back(std::move(account));
    return m_accounts.back();
}

VLSimAccount *VLSimStore::findAccount(const QString &name)
{
    for (VLSimAccount &account : m_accounts) {
        // Exact, case-sensitive match; the first account with that name is returned.
        if (account.Account == name)
            return &account;
    }
    return nullptr;
}

VLSimAccount *VLSimStore::accountForPassport(const QString &passport)
{
    if (passport.isEmpty())
        return nullptr;
    for (VLSimAccount &account : m_accounts) {
        if (account.Passport == passport)
            return &account;
    }
    return nullptr;
}

qint64 VLSimStore::nextId(const QString &kind)
{
    // A missing kind starts at 0, so the first id of each kind is 1, counted apart from every
    // other kind.
    return ++m_counters[kind];
}
