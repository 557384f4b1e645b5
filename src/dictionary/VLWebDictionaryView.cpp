#include "VLWebDictionaryView.h"

#include "VLDictionaryUrlPolicy.h"

#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class VLLockedDictionaryPage final : public QWebEnginePage
{
public:
    VLLockedDictionaryPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        QWebEngineSettings *pageSettings = settings();
        pageSettings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        // Else a link to an unknown scheme is handed to the desktop's opener.
        pageSettings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        connect(this, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError &error) {
            QWebEngineCertificateError refused = error;
            refused.rejectCertificate();
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        return VLDictionaryUrlPolicy::mayNavigate(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // An outside page gets no dialogs inside the application's window: they would look like
    // the application's own (a prompt could ask for the password).
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    // The page's console is its own business, not the application's log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
};

} // namespace

VLWebDictionaryView::VLWebDictionaryView()
    // A profile without a storage name is off the record: nothing of the sites reaches the disk.
    : m_profile(std::make_unique<QWebEngineProfile>()), m_view(new QWebEngineView)
{
    auto *page = new VLLockedDictionaryPage(m_profile.get(), m_view);
    m_view->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) { finished(ok); });
}

VLWebDictionaryView::~VLWebDictionaryView()
{
    delete m_view.data();
}

void VLWebDictionaryView::load(const QUrl &url)
{
    if (!m_view)
        return;
    if (!VLDictionaryUrlPolicy::mayNavigate(url)) {
        // Refused without asking the engine, but reported as a load that failed, as callers
        // wait for every load to finish.
        QTimer::singleShot(0, m_view, [this] { finished(false); });
        return;
    }
    m_view->load(url);
}

void VLWebDictionaryView::stop()
{
    if (m_view)
        m_view->stop();
}

QWidget *VLWebDictionaryView::widget()
{
    return m_view;
}

void VLWebDictionaryView::setLoadFinishedHandler(std::function<void(bool ok)> handler)
{
    m_finished = std::move(handler);
}

void VLWebDictionaryView::finished(bool ok)
{
    if (m_finished)
        m_finished(ok);
}
