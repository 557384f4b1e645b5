/*
 * Maps an item's type to a localization key for its title and to an icon name. icon loads the
 * pixmap that iconName names, at the given device pixel ratio. Any type outside 0 to 3 gives a
 * null title, an empty icon name and therefore a null pixmap.
 */
#include "VLDesktopControlItem.h"

#include "app/l10n/VLLocalizable.h"
#include "app/util/VLImageUtils.h"

QString VLDesktopControlItem::title() const
{
    // The service is fetched on each call, so the title follows whatever language the service
    // holds at that moment.
    VLLocalizationService *service = VLLocalizable::globalLocalizationService();
    switch (m_type) {
    case ExchangeLanguage: return service->localizedStringForKey(QStringLiteral("ExchangeLanguage"));
    case SourceLanguage: return service->localizedStringForKey(QStringLiteral("SourceLanguage"));
    case Help: return service->localizedStringForKey(QStringLiteral("Help"));
    case TargetLanguage: return service->localizedStringForKey(QStringLiteral("TargetLanguage"));
    default: return QString();
    }
}

QString VLDesktopControlItem::iconName() const
{
    switch (m_type) {
    case ExchangeLanguage: return QStringLiteral("DesktopView_switch2");
    case SourceLanguage: return QStringLiteral("DesktopView_S");
    case Help: return QStringLiteral("DesktopView_sybz");
    case TargetLanguage: return QStringLiteral("DesktopView_T");
    default: return QString();
    }
}

QPixmap VLDesktopControlItem::icon(qreal devicePixelRatio) const
{
    const QString name = iconName();
    // An empty name skips the loader, so an unknown type yields a null pixmap without any lookup.
    return name.isEmpty() ? QPixmap() : VLUtils::pixmapNamed(name, devicePixelRatio);
}
