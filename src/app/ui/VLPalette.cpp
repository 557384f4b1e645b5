#include "VLPalette.h"

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

namespace VLPalette {

QColor accent()
{
    return QColor(0x00, 0x72, 0xBC);
}
QColor accentText()
{
    return QColor(0x00, 0x6A, 0xAF);
}
QColor text()
{
    return QColor(0x33, 0x33, 0x33);
}
QColor secondaryText()
{
    return QColor(0x6B, 0x6B, 0x6B);
}
QColor neutralButton()
{
    return QColor(0xE2, 0xE2, 0xE2);
}
QColor neutralButtonText()
{
    return QColor(0x33, 0x33, 0x33);
}
QColor errorText()
{
    return QColor(0xC8, 0x00, 0x00);
}
QColor warningButton()
{
    return QColor(0xB8, 0x43, 0x00);
}

QColor warningText()
{
    return warningButton();
}

QPalette designed()
{
    static const QPalette palette = [] {
        // Fusion's own light palette is fixed, not the desktop's: the base the client's
        // colours are set over.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette light = fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            light.setColor(group, QPalette::WindowText, text());
            light.setColor(group, QPalette::Text, text());
            light.setColor(group, QPalette::ButtonText, text());
            light.setColor(group, QPalette::Base, Qt::white);
            light.setColor(group, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
            light.setColor(group, QPalette::PlaceholderText, secondaryText());
            light.setColor(group, QPalette::Highlight, accent());
            light.setColor(group, QPalette::HighlightedText, Qt::white);
            light.setColor(group, QPalette::Link, accentText());
            light.setColor(group, QPalette::LinkVisited, QColor(0x6A, 0x3D, 0x9A));
            light.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
            light.setColor(group, QPalette::ToolTipText, Qt::black);
        }
        // Disabled text is meant to read as unavailable; it stays apart from the enabled text.
        light.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF4, 0xF4, 0xF4));
        light.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        light.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
        return light;
    }();
    return palette;
}

void apply(QWidget *window)
{
    if (window)
        window->setPalette(designed());
}

} // namespace VLPalette
