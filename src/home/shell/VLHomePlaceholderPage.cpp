/*
 * Builds what a page slot shows before its page exists. pageTitle maps a kind string to a
 * localized title, and any kind not named falls back to the settings title. createView puts that
 * title into the localized not-there-yet line, centred and wrapped.
 */
#include "VLHomePlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

QString VLHomePlaceholderView::pageTitle(const char *kind)
{
    const VLHomePlaceholderView texts;
    const QByteArray name(kind);
    if (name == "MyFile")
        return texts.localizedStringForKey(QStringLiteral("PlaceholderMyFile"));
    if (name == "MoreFile")
        return texts.localizedStringForKey(QStringLiteral("PlaceholderMoreFile"));
    if (name == "PersonalMemory")
        return texts.localizedStringForKey(QStringLiteral("PlaceholderPersonalMemory"));
    return texts.localizedStringForKey(QStringLiteral("PlaceholderSetting"));
}

QWidget *VLHomePlaceholderView::createView(const QString &pageName)
{
    const VLHomePlaceholderView texts;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(view);
    auto *label = new QLabel(texts.localizedStringForKey(QStringLiteral("PageNotThereYet")).arg(pageName));
    label->setObjectName(QStringLiteral("placeholderText"));
    // Plain text, so a title is never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return view;
}
