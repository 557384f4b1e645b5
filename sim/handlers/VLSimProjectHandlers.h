#pragma once

class VLSimulator;

// "api/Project" on the main host.
void registerProjectRoutes(VLSimulator &simulator);

#include "VLSimZip.h"

#include <QByteArray>
#include <QString>

// What the translation flows make of a document: text documents get every non-blank line
// prefixed with "[code] " (after the source line, when restoreMode is not 0: bilingual);
// other documents, and text that is not UTF-8, come back as they went.
QByteArray vlSimTranslatedDocument(const QString &fileName, const QByteArray &content, const QString &targetCode,
                                   int restoreMode);
