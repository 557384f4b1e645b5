#pragma once

#include "VLSimHandler.h"
#include "VLSimReply.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

#include <optional>

class VLSimStore;
class VLSimulator;
struct VLSimFlow;
struct VLSimLanguagePair;
struct VLSimMemory;
struct VLSimRequest;

// What the memory, sentence-pair, task-sentence and memory-import handlers share.
namespace VLSimMemories {

// Another account's memories, pairs and sentences are not there for this passport.
std::optional<VLSimReply> otherAccount(const VLSimRequest &request, const std::optional<QString> &named);
VLSimReply unknownMemory();
VLSimReply unknownSentence();
QString newId();
QString stamp(const QDateTime &time = QDateTime::currentDateTime());
int wordCount(const QString &text);
// One page of a list; a page size of 0 or less is the whole list.
QJsonArray page(const QJsonArray &all, qint64 pageNumber, qint64 pageSize);
void addGroup(VLSimMemory &memory, const VLSimLanguagePair &languages);
VLSimMemory *ownMemory(VLSimStore &store, const VLSimRequest &request, const QString &id);
QString accountName(VLSimStore &store, const QString &accountId);

// Adds an action of the controller on the main host, for a signed-in account whose default
// memory exists before the action runs.
void addAction(VLSimulator &simulator, const QString &controller, const QString &action, VLSimHandler handler);

// Run when an import flow has ended: its file's pairs go into its memory.
void finishImport(VLSimStore &store, VLSimFlow &flow);

} // namespace VLSimMemories
