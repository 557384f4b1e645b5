#pragma once

#include "app/ui/VLDictionaryView.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

// The dictionary view on the web engine, locked down: its own off-the-record profile, no bridge
// into the application, https only (http on loopback), certificate errors refused, no new
// windows, no dialogs of the page's own, no unknown URL schemes handed to the desktop.
class VLWebDictionaryView final : public VLDictionaryView
{
public:
    VLWebDictionaryView();
    ~VLWebDictionaryView() override;

    void load(const QUrl &url) override;
    void stop() override;
    QWidget *widget() override;
    void setLoadFinishedHandler(std::function<void(bool ok)> handler) override;

private:
    void finished(bool ok);

    // Declared first so that it goes last: the page must go before its profile.
    std::unique_ptr<QWebEngineProfile> m_profile;
    QPointer<QWebEngineView> m_view;
    std::function<void(bool)> m_finished;
};
