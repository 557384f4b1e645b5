// A dictionary plugin without the web engine, for the host's tests: built under the real
// plugin's file name, so the host finds it where it would find that one.

#include "app/ui/VLDictionaryViewPlugin.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

class VLFakeDictionaryView final : public VLDictionaryView
{
public:
    ~VLFakeDictionaryView() override { delete m_widget.data(); }
    void load(const QUrl &) override {}
    void stop() override {}
    QWidget *widget() override { return m_widget; }
    void setLoadFinishedHandler(std::function<void(bool)>) override {}

private:
    QPointer<QWidget> m_widget = new QWidget;
};

} // namespace

class VLFakeDictionaryPlugin final : public QObject, public VLDictionaryViewPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLDictionaryViewPlugin_iid)
    Q_INTERFACES(VLDictionaryViewPlugin)

public:
    std::unique_ptr<VLDictionaryView> createDictionaryView() override
    {
        return std::make_unique<VLFakeDictionaryView>();
    }
};

#include "VLFakeDictionaryPlugin.moc"
