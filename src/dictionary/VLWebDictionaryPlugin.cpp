#include "VLWebDictionaryPlugin.h"

#include "VLWebDictionaryView.h"

#include <QCoreApplication>

std::unique_ptr<VLDictionaryView> VLWebDictionaryPlugin::createDictionaryView()
{
    // The engine started from a plugin shares its GL contexts only if the application said so
    // before it made its QApplication; without that it cannot render.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return nullptr;
    return std::make_unique<VLWebDictionaryView>();
}
