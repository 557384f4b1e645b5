#pragma once

#include <QFont>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;

// How texts fit their controls on every page: one type scale, texts cut at their end with
// "…" and whole in a plain-text tooltip, server texts that never become markup or mnemonics.
namespace VLTextFit {

// The application font at a size given in the design's points, where 13 is the body size:
// 12 a step smaller, 16 a title.
QFont fontForDesignSize(qreal points);
// The body size for table cells, pager and filter bars.
QFont bodyFont();

// A tooltip that shows the text exactly as it is, markup included, and wraps within the
// screen: a long run without blanks may break (at zero-width spaces).
QString plainToolTip(const QString &text);
// A button title that shows every "&" and makes no mnemonic.
QString buttonTitle(const QString &text);

// Shows the whole text, or as much as fits followed by "…" with the whole text as its
// tooltip; refitted whenever the widget's width or font changes. The text is plain. `toolTip`
// is the widget's own tip, shown under the whole text when the text is cut.
void setElidedText(QLabel *label, const QString &text, const QString &toolTip = QString());
void setElidedText(QAbstractButton *button, const QString &text, const QString &toolTip = QString());
// The whole text given to setElidedText.
QString wholeText(const QObject *widget);

// The box changes only on a click or a key: focus by click or Tab, and the wheel scrolls the
// page under it unless the box has focus.
void keepWheelForFocus(QComboBox *box);

} // namespace VLTextFit
