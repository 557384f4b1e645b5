/*
 * Returns a journaled request's first header whose name matches, ignoring case; empty when absent.
 */
#include "VLSimJournalEntry.h"

QByteArray VLSimJournalEntry::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
