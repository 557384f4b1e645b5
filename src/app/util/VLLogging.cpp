#include "VLLogging.h"

Q_LOGGING_CATEGORY(vlAppLog, "velora.app", QtInfoMsg)
