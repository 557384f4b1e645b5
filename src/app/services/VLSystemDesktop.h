#pragma once

#include "VLDesktop.h"

// The desktop of the session. Web addresses go to xdg-open directly, with its output
// discarded: Qt's own path prints the address when no browser starts, and the sign-on
// address carries the passport.
class VLSystemDesktop final : public VLDesktop
{
public:
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
    bool openDirectory(const QString &path) override;
};
