#pragma once

#include "app/VLFactoryRegistry.h"

#include <functional>

class QUrl;
class QWidget;

// A web view for the dictionary sites. The real one lives in a plugin loaded on first use, so
// that nothing else in the process maps the web engine.
class VLDictionaryView
{
public:
    virtual ~VLDictionaryView() = default;

    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    // Owned by the view; a caller may place it in a layout. The view deletes it, if it still
    // exists, when the view goes.
    virtual QWidget *widget() = 0;
    // Called once per load with whether the page loaded.
    virtual void setLoadFinishedHandler(std::function<void(bool ok)> handler) = 0;
};

// Registered once at start. No factory, or a factory that returns null (the engine cannot
// start here), means the caller shows a short text in place of the view.
class VLDictionaryViewHost : public VLFactoryRegistry<VLDictionaryView>
{
public:
    static std::unique_ptr<VLDictionaryView> createDictionaryView() { return create(); }
};
