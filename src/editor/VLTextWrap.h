#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

class QTextLayout;

// How the sentence pages wrap their texts (sources, targets, comments, matches): at word
// boundaries, and inside a word only when it is longer than the line. Measuring and drawing
// share these, so a row is as high as the lines drawn in it.
namespace VLTextWrap {

QTextOption option();
// Lays the layout's text out in lines of `width` (the layout's text option is set), one under
// the other from the top; the height they take.
double layOut(QTextLayout &layout, double width);
// The height of `text` wrapped in `width`; a line break in the text starts a new line.
double height(const QString &text, const QFont &font, double width);

} // namespace VLTextWrap
