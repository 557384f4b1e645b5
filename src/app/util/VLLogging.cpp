/*
 * Defines the application's log category, on from info level, and installs the shared message
 * pattern.
 */
#include "VLLogging.h"

Q_LOGGING_CATEGORY(vlAppLog, "velora.app", QtInfoMsg)

void VLLogging::installMessagePattern()
{
    qSetMessagePattern(QString::fromLatin1(messagePattern));
}
