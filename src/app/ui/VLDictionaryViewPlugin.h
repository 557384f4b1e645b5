#pragma once

#include "app/ui/VLDictionaryView.h"

#include <QtPlugin>

#include <memory>

// What the dictionary plugin's root object offers: the one place that knows the web engine.
class VLDictionaryViewPlugin
{
public:
    virtual ~VLDictionaryViewPlugin() = default;
    virtual std::unique_ptr<VLDictionaryView> createDictionaryView() = 0;
};

#define VLDictionaryViewPlugin_iid "com.kestro.Velora.DictionaryViewPlugin/1.0"
Q_DECLARE_INTERFACE(VLDictionaryViewPlugin, VLDictionaryViewPlugin_iid)
