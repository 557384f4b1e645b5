#pragma once

#include "app/ui/VLDictionaryViewPlugin.h"

#include <QObject>

// The plugin's root object: the application finds it through the dictionary plugin host.
class VLWebDictionaryPlugin final : public QObject, public VLDictionaryViewPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLDictionaryViewPlugin_iid)
    Q_INTERFACES(VLDictionaryViewPlugin)

public:
    std::unique_ptr<VLDictionaryView> createDictionaryView() override;
};
