#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The client's own colours. Its surfaces (pages, tables, cells, its buttons and the widget) are
// light whatever the desktop's theme, and every text on them is drawn in a colour chosen with
// that surface: at least 4.5:1 against it. The desktop's own surfaces (menus, file dialogs,
// tooltips) keep the desktop's palette, text and background together.
namespace VLPalette {

// The palette of the client's own windows, in all three colour groups.
QPalette designed();
// Gives a window of the client's the designed palette; its children inherit it. Menus and
// dialogs of the desktop are windows of their own and keep the desktop's.
void apply(QWidget *window);

// Buttons, the title band and selections: white text on it reads 5:1.
QColor accent();
// Links and blue titles on a white page.
QColor accentText();
// Text on the client's surfaces.
QColor text();
// Hints, dates, placeholders and other second-rank text on white or the light grey rows.
QColor secondaryText();
// A second-rank button (Cancel): dark text on light grey.
QColor neutralButton();
QColor neutralButtonText();
// Warnings and errors as text on white, and the orange button under a white title.
QColor errorText();
QColor warningButton();
// Orange links and warnings as text on white.
QColor warningText();

} // namespace VLPalette
