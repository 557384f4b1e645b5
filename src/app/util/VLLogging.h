#pragma once

#include <QLoggingCategory>

// The application shell's log lines (only the few its behaviour names; never a secret).
Q_DECLARE_LOGGING_CATEGORY(vlAppLog)
