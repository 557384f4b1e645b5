#pragma once

// Looks over a shown window the way a careful reader of the screen would: every visible text
// is whole (or cut at its end with "…" and whole in its plain-text tooltip), no two sibling
// controls share pixels, a disabled control is drawn unlike an enabled one, and no server text
// turns into markup or a mnemonic; a menu's items are held to the same. Each finding names the
// widget's object name (a menu's title) and its text.

#include <QStringList>

class QWidget;

namespace VLLayoutCheck {

// A text of the fixture's server data holds this marker: a widget showing it must not render
// it as markup, and a button must double its "&".
QString serverMarker();

// The findings over `window` and its visible descendants; empty when it looks finished.
QStringList findings(QWidget *window);

} // namespace VLLayoutCheck
