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

// Every visible text of `window` (a menu's items too) against what is drawn behind it, as the
// window renders: a finding for each below 4.5:1 (WCAG AA). The text's colour is taken as the
// rendered pixel that stands out most from the commonest colour of its place.
QStringList contrastFindings(QWidget *window);

// The contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The findings for widgets of `window` whose visible part lies outside `area` (global
// coordinates), the window's frame included.
QStringList outsideFindings(QWidget *window, const QRect &area);

} // namespace VLLayoutCheck
