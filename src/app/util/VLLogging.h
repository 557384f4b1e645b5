#pragma once

#include <QLoggingCategory>

// The application shell's log lines (only the few its behaviour names; never a secret).
Q_DECLARE_LOGGING_CATEGORY(vlAppLog)

namespace VLLogging {
// The client's line form, "%{function} [Line %{line}] %{message}" (the build keeps the message
// context in every build type). QT_MESSAGE_PATTERN, when set, still wins.
inline constexpr char messagePattern[] = "%{function} [Line %{line}] %{message}";
void installMessagePattern();
} // namespace VLLogging
