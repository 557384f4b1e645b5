/*
 * Supplies the fixed colours of the client's own surfaces and one complete QPalette built from
 * them. designed() builds that palette once: it writes every role into the Active, Inactive and
 * Disabled groups alike, then replaces a set of Disabled roles. apply() gives the palette to a
 * window so its children inherit it. The colour functions serve both the palette and callers that
 * colour single widgets, so changing one of them changes both uses.
 */
#include "VLPalette.h"

#include <QWidget>

namespace VLPalette {

QColor accent()
{
    return QColor(0x00, 0x66, 0xA8);
}
QColor accentText()
{
    return QColor(0x00, 0x5A, 0x94);
}
QColor text()
{
    return QColor(0x33, 0x33, 0x33);
}
QColor secondaryText()
{
    return QColor(0x59, 0x59, 0x59);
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
    return QColor(0xA3, 0x3B, 0x00);
}

// Has no colour of its own: it returns warningButton(), so the two always stay equal.
QColor warningText()
{
    return warningButton();
}

QPalette designed()
{
    // The lambda runs once, on the first call; the language makes that static's initialisation
    // thread-safe, and every later call returns the same palette.
    static const QPalette palette = [] {
        // Every role of every group written out here. Fusion's standard palette is no base for
        // it: in Qt 6 it is the platform theme's, so under a dark GTK theme the windows took its
        // dark window and button colours beneath the client's dark text.
        const QColor window(0xEF, 0xEF, 0xEF);
        QPalette light;
        // All three groups first get identical roles, so Inactive always matches Active; only
        // Disabled is changed afterwards.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            light.setColor(group, QPalette::Window, window);
            light.setColor(group, QPalette::WindowText, text());
            light.setColor(group, QPalette::Base, Qt::white);
            light.setColor(group, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
            light.setColor(group, QPalette::Text, text());
            light.setColor(group, QPalette::PlaceholderText, secondaryText());
            // Buttons take the window's colour, so a button shows no fill of its own against the
            // window.
            light.setColor(group, QPalette::Button, window);
            light.setColor(group, QPalette::ButtonText, text());
            light.setColor(group, QPalette::BrightText, Qt::white);
            light.setColor(group, QPalette::Light, Qt::white);
            light.setColor(group, QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
            light.setColor(group, QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
            light.setColor(group, QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
            light.setColor(group, QPalette::Shadow, QColor(0x76, 0x76, 0x76));
            light.setColor(group, QPalette::Highlight, accent());
            light.setColor(group, QPalette::HighlightedText, Qt::white);
            light.setColor(group, QPalette::Link, accentText());
            light.setColor(group, QPalette::LinkVisited, QColor(0x6A, 0x3D, 0x9A));
            light.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
            light.setColor(group, QPalette::ToolTipText, Qt::black);
            light.setColor(group, QPalette::NoRole, Qt::black);
        }
        // Disabled text is meant to read as unavailable; it stays apart from the enabled text.
        const QColor disabledText(0xBE, 0xBE, 0xBE);
        // This must come after the loop above, which would otherwise overwrite these Disabled text
        // colours with the enabled ones.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            light.setColor(QPalette::Disabled, role, disabledText);
        light.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF4, 0xF4, 0xF4));
        light.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        light.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
        light.setColor(QPalette::Disabled, QPalette::Dark, disabledText);
        light.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xB1, 0xB1, 0xB1));
        return light;
    }();
    return palette;
}

void apply(QWidget *window)
{
    // A null window is ignored, not an error.
    if (window)
        window->setPalette(designed());
}

} // namespace VLPalette
