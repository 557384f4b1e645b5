#pragma once

#include <QList>
#include <QString>

class VLSimulator;

// "api/FileFragment" on the main host: the sentences of a task, their comments and lookups.
void registerFileFragmentRoutes(VLSimulator &simulator);

// The segments of a document: its lines, each cut after sentence-ending punctuation;
// blank segments dropped.
QList<QString> vlSimSegments(const QString &text);
