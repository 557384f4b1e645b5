/*
 * Keeps unsaved sentence captures in the account draft store, keyed by a place made from the task
 * id, and takes them back per account and task.
 */
#include "VLSentenceDrafts.h"

#include "app/state/VLAccountDrafts.h"

namespace {

QString placeOfTask(const QString &taskId)
{
    return QStringLiteral("task/") + taskId;
}

} // namespace

void VLSentenceDrafts::keep(const VLSentenceSaver::Capture &save)
{
    // A capture lacking a task id or a sentence id is dropped.
    if (save.taskId.isEmpty() || save.id.isEmpty())
        return;
    VLSentenceSaver::Capture kept = save;
    kept.session.clear();
    VLAccountDrafts::keep(save.account, placeOfTask(save.taskId), save.id, kept);
}

QList<VLSentenceSaver::Capture> VLSentenceDrafts::take(const QString &account, const QString &taskId)
{
    QList<VLSentenceSaver::Capture> taken;
    for (const std::any &draft : VLAccountDrafts::take(account, placeOfTask(taskId))) {
        // Entries holding another type are skipped, because the pointer form of any_cast gives
        // null on a type mismatch.
        if (const auto *save = std::any_cast<VLSentenceSaver::Capture>(&draft))
            taken.append(*save);
    }
    return taken;
}
