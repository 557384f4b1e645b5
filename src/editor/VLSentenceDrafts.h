#pragma once

#include "VLSentenceSaver.h"

#include <QList>
#include <QString>

// Targets the session ended under: typed, and not on the server, when a passport expired
// during their save or while they were being typed. Kept with VLAccountDrafts for the account
// that typed them, until that account opens the task again.
namespace VLSentenceDrafts {

// Keeps the save's text for its account and task; a newer text of the same sentence replaces it.
void keep(const VLSentenceSaver::Capture &save);
// The kept texts of the task for the account, taken out of the store.
QList<VLSentenceSaver::Capture> take(const QString &account, const QString &taskId);

} // namespace VLSentenceDrafts
