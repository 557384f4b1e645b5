/*
 * Checks the page field as one integer in a string of at most four characters, with optional
 * blanks and sign. validate() maps that check to Acceptable or Invalid and never to Intermediate.
 */
#include "VLOnlyIntegerValueFormatter.h"

#include <QApplication>

VLOnlyIntegerValueFormatter::VLOnlyIntegerValueFormatter(QObject *parent)
    : QValidator(parent), m_beep([] { QApplication::beep(); })
{
}

bool VLOnlyIntegerValueFormatter::isPartialStringValid(const QString &partialString) const
{
    if (partialString.isEmpty())
        return true;
    // Five or more characters are refused here, before the scan, so such an edit never beeps.
    if (partialString.size() >= 5)
        return false;
    // One integer as a scanner reads it: blanks, a sign, digits, then only blanks.
    qsizetype i = 0;
    const qsizetype size = partialString.size();
    while (i < size && partialString.at(i).isSpace())
        ++i;
    if (i < size && (partialString.at(i) == u'+' || partialString.at(i) == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < size && partialString.at(i) >= u'0' && partialString.at(i) <= u'9')
        ++i;
    bool valid = i > digitsStart;
    while (valid && i < size && partialString.at(i).isSpace())
        ++i;
    // " -12" passes; "1 2" fails and beeps because "2" follows the trailing blank.
    valid = valid && i == size;
    if (!valid && m_beep)
        m_beep();
    return valid;
}

QValidator::State VLOnlyIntegerValueFormatter::validate(QString &input, int &) const
{
    // Without Intermediate, each refused edit is rejected outright by the field.
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
