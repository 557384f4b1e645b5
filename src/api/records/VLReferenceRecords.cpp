/*
 * Keeps the installed language presentation and registers the schemas of languages, domains,
 * content types and dictionary entries. VLLanguage asks current() for the interface language and
 * icons on every call, so installing another presentation changes localName and icon at once.
 * Languages and domains both compare by Code.
 */
#include "VLReferenceRecords.h"

#include <atomic>

namespace {

// Used while nothing is installed: English interface, no icons.
class DefaultPresentation final : public VLLanguagePresentation
{
public:
    qint64 systemLanguage() const override { return English; }
    QVariant iconForCode(const QString &) const override { return {}; }
};

// Holds the pointer without owning it; the installed object must outlive every reference current()
// hands out.
std::atomic<const VLLanguagePresentation *> installedPresentation{nullptr};

} // namespace

void VLLanguagePresentation::install(const VLLanguagePresentation *presentation)
{
    installedPresentation.store(presentation);
}

const VLLanguagePresentation &VLLanguagePresentation::current()
{
    // Built on first use.
    static const DefaultPresentation fallback;
    const VLLanguagePresentation *presentation = installedPresentation.load();
    return presentation ? *presentation : fallback;
}

VL_SCHEMA(VLLanguage, nullptr, JSONRule::Optional, jsonField("Id", &VLLanguage::Id),
          jsonField("Code", &VLLanguage::Code), jsonField("CultureCode", &VLLanguage::CultureCode),
          jsonField("Name", &VLLanguage::Name), jsonField("NativeName", &VLLanguage::NativeName),
          jsonField("ENName", &VLLanguage::ENName), jsonField("No", &VLLanguage::No),
          jsonField("Sort", &VLLanguage::Sort), jsonField("IsShow", &VLLanguage::IsShow),
          jsonField("IsDefault", &VLLanguage::IsDefault), jsonField("Passport", &VLLanguage::Passport))

bool VLLanguage::isEqual(const JSONRecord &other) const
{
    if (&other == this)
        return true;
    const auto *language = dynamic_cast<const VLLanguage *>(&other);
    // Both Codes must be set. Two languages without Code are unequal unless they are one object,
    // and a record of another type, for which the cast gives null, is never equal.
    return language && Code && language->Code && *Code == *language->Code;
}

QString VLLanguage::localName() const
{
    const bool chinese =
        VLLanguagePresentation::current().systemLanguage() == VLLanguagePresentation::SimplifiedChinese;
    // A systemLanguage of 1 picks Name; 2 or any other value picks ENName.
    return (chinese ? Name : ENName).value_or(QString());
}

QVariant VLLanguage::icon() const
{
    // Without a Code, the presentation is never asked.
    if (!Code)
        return {};
    return VLLanguagePresentation::current().iconForCode(*Code);
}

const VLLanguage &VLLanguage::nullLanguage()
{
    // Has Id 0 and every optional empty; by isEqual it equals only itself.
    static const VLLanguage shared;
    return shared;
}

VL_SCHEMA(VLDomain, nullptr, JSONRule::Optional, jsonField("Domain", &VLDomain::Domain),
          jsonField("Code", &VLDomain::Code), jsonField("Id", &VLDomain::Id), jsonField("LV", &VLDomain::LV))

bool VLDomain::isEqual(const JSONRecord &other) const
{
    if (&other == this)
        return true;
    const auto *domain = dynamic_cast<const VLDomain *>(&other);
    // Code is compared even when it is 0, so two domains both left at 0 are equal.
    return domain && Code == domain->Code;
}

VL_SCHEMA(VLContentType, nullptr, JSONRule::Optional, jsonField("Id", &VLContentType::Id),
          jsonField("ContentType", &VLContentType::ContentType))

VL_SCHEMA(VLSysAppDictionary, nullptr, JSONRule::Optional, jsonField("Id", &VLSysAppDictionary::Id),
          jsonField("AppId", &VLSysAppDictionary::AppId), jsonField("DicKey", &VLSysAppDictionary::DicKey),
          jsonField("DicValue", &VLSysAppDictionary::DicValue), jsonField("Type", &VLSysAppDictionary::Type),
          jsonField("State", &VLSysAppDictionary::State))
