/*
 * Button looks are stored as dynamic properties on the button and turned into one style sheet.
 * Each setter records its part, which is the title colour, alignment, background colour or image
 * name. applyStyleSheet() then rebuilds the whole sheet from every stored property. The getters
 * read those properties back, so they report what was set rather than what the style draws.
 * Background setters also set a 14-point title, so a background call replaces an earlier title
 * size and colour.
 */
#include "VLButtonStyle.h"

#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPalette>

namespace VLButtonStyle {

namespace {

// Shared by the setters, applyStyleSheet() and the getters; renaming one loses the looks already
// stored under it.
const char *const titleColorProperty = "vlTitleColor";
const char *const alignmentProperty = "vlTitleAlignment";
const char *const backgroundProperty = "vlBackgroundColor";
const char *const imageProperty = "vlBackgroundImage";

QString cssColor(const QColor &color)
{
    // Alpha is written as a fraction with three decimals: an alpha of 128 gives rgba(255, 0, 0,
    // 0.502) for red.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

QString cssAlignment(Qt::Alignment alignment)
{
    // Left is tested before right, so a value carrying both gives left; anything else is centred,
    // whatever its vertical flags.
    if (alignment & Qt::AlignLeft)
        return QStringLiteral("left");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("center");
}

// The style sheet is rebuilt from all the looks at once, so no call undoes another's.
void applyStyleSheet(QAbstractButton *button)
{
    QString rules;
    const QColor title = button->property(titleColorProperty).value<QColor>();
    if (title.isValid())
        rules += QStringLiteral("color: %1;").arg(cssColor(title));
    const QVariant alignment = button->property(alignmentProperty);
    // Alignment is stored as an int; when it is unset the QVariant is invalid and no text-align
    // rule is written.
    if (alignment.isValid())
        rules += QStringLiteral("text-align: %1;").arg(cssAlignment(Qt::Alignment(alignment.toInt())));
    const QColor background = button->property(backgroundProperty).value<QColor>();
    if (background.isValid())
        rules += QStringLiteral("background-color: %1; border: none; border-radius: 3px; padding: 2px 8px;")
                     .arg(cssColor(background));
    const QString image = button->property(imageProperty).toString();
    if (!image.isEmpty()) {
        const QString svg = QStringLiteral(":/images/") + image + QStringLiteral(".svg");
        // The SVG resource is preferred; otherwise the PNG path of the same name is used without
        // checking that it exists.
        const QString path = QFile::exists(svg) ? svg : QStringLiteral(":/images/") + image + QStringLiteral(".png");
        rules += QStringLiteral("border-image: url(%1) 0 0 0 0 stretch stretch; border: none;").arg(path);
    }
    // With no looks left the sheet is cleared rather than set to empty rules, so the button takes
    // its inherited style again.
    if (rules.isEmpty()) {
        button->setStyleSheet(QString());
        return;
    }
    // A disabled button is drawn in the palette's disabled colours, whatever its own looks.
    const QPalette palette = VLPalette::designed();
    QString disabled =
        QStringLiteral("color: %1;").arg(cssColor(palette.color(QPalette::Disabled, QPalette::ButtonText)));
    // The disabled background is set only when there is a background colour, so an image button
    // keeps its image when disabled.
    if (background.isValid())
        disabled +=
            QStringLiteral("background-color: %1;").arg(cssColor(palette.color(QPalette::Disabled, QPalette::Button)));
    button->setStyleSheet(QStringLiteral("* { %1 } *:disabled { %2 }").arg(rules, disabled));
}

void setTitle(QAbstractButton *button, const QColor &color, qint32 fontSize, Qt::Alignment alignment, bool underline)
{
    if (!button)
        return;
    // A size below 1 keeps the button's own, cut to whole points.
    QFont font = button->font();
    // Example: a current pointSizeF of 12.7 with fontSize 0 becomes 12; a size under 1 becomes 1.
    if (fontSize > 0)
        font = VLTextFit::fontForDesignSize(fontSize);
    else
        font.setPointSize(std::max(1, int(font.pointSizeF())));
    font.setUnderline(underline);
    button->setFont(font);
    // After any title call, titleColor() returns a valid colour.
    button->setProperty(titleColorProperty, color.isValid() ? color : QColor(Qt::black));
    button->setProperty(alignmentProperty, int(alignment));
    applyStyleSheet(button);
}

} // namespace

void setTitleColor(QAbstractButton *button, const QColor &color, qint32 fontSize)
{
    setTitle(button, color, fontSize, Qt::AlignHCenter, false);
}

void setTitleColor(QAbstractButton *button, const QColor &color)
{
    if (!button)
        return;
    setTitle(button, color, 0, Qt::AlignHCenter, false);
}

void setLeftAlignmentButtonColor(QAbstractButton *button, const QColor &color)
{
    setTitle(button, color, 13, Qt::AlignLeft, false);
}

void setUnderLineAndTitleColor(QAbstractButton *button, const QColor &color, qint32 fontSize, Qt::Alignment alignment)
{
    setTitle(button, color, fontSize, alignment, true);
}

void setBackgroundColor(QAbstractButton *button, const QColor &color)
{
    setBackgroundColor(button, color, QColor(Qt::white));
}

void setBackgroundColor(QAbstractButton *button, const QColor &color, const QColor &title)
{
    if (!button)
        return;
    // Stored before the title call, whose applyStyleSheet() picks it up, so one rebuild covers
    // both.
    button->setProperty(backgroundProperty, color);
    setTitleColor(button, title, 14);
}

void setBlueBackgroundColor(QAbstractButton *button)
{
    setBackgroundColor(button, VLPalette::accent());
}

void setGrayBackgroundColor(QAbstractButton *button)
{
    // A white title on the design's light grey would not read: dark on a lighter grey.
    setBackgroundColor(button, VLPalette::neutralButton(), VLPalette::neutralButtonText());
}

void setOrangeBackgroundColor(QAbstractButton *button)
{
    setBackgroundColor(button, VLPalette::warningButton());
}

void setBackgroundImage(QAbstractButton *button, const QString &imageName)
{
    if (!button)
        return;
    button->setProperty(imageProperty, imageName);
    applyStyleSheet(button);
}

QColor titleColor(const QAbstractButton *button)
{
    return button ? button->property(titleColorProperty).value<QColor>() : QColor();
}

QColor backgroundColor(const QAbstractButton *button)
{
    return button ? button->property(backgroundProperty).value<QColor>() : QColor();
}

Qt::Alignment titleAlignment(const QAbstractButton *button)
{
    const QVariant alignment = button ? button->property(alignmentProperty) : QVariant();
    // No button, or no alignment set, reads as centred.
    return alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::Alignment(Qt::AlignHCenter);
}

} // namespace VLButtonStyle
