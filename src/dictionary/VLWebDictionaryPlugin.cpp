#include "VLWebDictionaryPlugin.h"

#include "VLWebDictionaryView.h"

#include <QCoreApplication>

std::unique_ptr<VLDictionaryView> VLWebDictionaryPlugin::createDictionaryView()
{
    // The engine started from a plugin renders only where its host has set up shared GL
    // contexts before loading it.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return nullptr;
    return std::make_unique<VLWebDictionaryView>();
}
