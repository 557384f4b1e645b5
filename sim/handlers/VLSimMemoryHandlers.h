#pragma once

#include <QList>
#include <QString>

class VLSimulator;
class VLSimStore;
struct VLSimMemory;

// "api/Memory" and "api/FileFragment" on the main host.
void registerMemoryRoutes(VLSimulator &simulator);

// The segments of a document: its lines, each cut after sentence-ending punctuation;
// blank segments dropped.
QList<QString> vlSimSegments(const QString &text);

// The account's default memory, made on first use as the service makes one per account.
VLSimMemory &vlSimDefaultMemory(VLSimStore &store, const QString &account);
