/*
 * Builds the product's web addresses from the configured web and help sites and the interface
 * language, and opens them through the current desktop. Pages of the signed-in account go through
 * the single-sign-on address, which carries the account, the base64 passport and the page path.
 * Public pages take only the language mark. Every opener goes through openWebSiteWithUrl, which
 * refuses anything that is not an http or https address with a host; the openers drop its result.
 */
#include "VLWebSiteService.h"

#include "VLDesktop.h"

#include "api/http/VLConfiguration.h"
#include "app/state/VLMainDataModel.h"
#include "app/util/VLBase64.h"

#include <QUrl>

VLWebSiteService *VLWebSiteService::sharedService()
{
    static VLWebSiteService service;
    return &service;
}

bool VLWebSiteService::isChinese() const
{
    // Any language other than Simplified Chinese, an unset one included, counts as English.
    return VLMainDataModel::shareModel()->systemLanguage() == VLLanguagePresentation::SimplifiedChinese;
}

QString VLWebSiteService::currentLanguageMark() const
{
    return isChinese() ? QStringLiteral("zh-cn") : QStringLiteral("en-us");
}

QString VLWebSiteService::buildUrlWithAction(const QString &action) const
{
    const VLMainDataModel *model = VLMainDataModel::shareModel();
    const std::optional<VLUserInfo> user = model->currentUser();
    // With no user signed in, or an account without a name, the account parameter is left empty.
    const QString account = user ? user->Account.value_or(QString()) : QString();
    // The pieces are joined as plain text, e.g. action "/order/buy" gives webSite +
    // "/account/sso?account=<account>&passport=<base64>&language=en-us&url=/order/buy".
    return VLConfiguration::current().webSite + QStringLiteral("/account/sso?account=") + account
        + QStringLiteral("&passport=") + VLUtils::encodeToBase64String(model->currentPassport())
        + QStringLiteral("&language=") + currentLanguageMark() + QStringLiteral("&url=") + action;
}

bool VLWebSiteService::openWebSiteWithUrl(const QString &url) const
{
    // Tolerant mode accepts loosely written text, such as stray spaces, and corrects it before the
    // checks below.
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    return VLDesktop::current()->openUrl(address);
}

QString VLWebSiteService::registerAccountUrl() const
{
    return VLConfiguration::current().webSite + QStringLiteral("/account/regist?client=1&&CultureName=")
        + currentLanguageMark();
}

QString VLWebSiteService::forgetPasswordUrl() const
{
    return VLConfiguration::current().webSite + QStringLiteral("/account/findpwd?client=1&&CultureName=")
        + currentLanguageMark();
}

QString VLWebSiteService::checkMemoryExampleUrl() const
{
    // The sample archive's name follows the interface language; both names sit under the site's
    // /tmx/ folder.
    const QString sample = isChinese() ? QStringLiteral("%E5%8F%A5%E5%AF%B9%E5%AF%BC%E5%85%A5%E6%A0%B7%E4%BE%8B.zip")
                                       : QStringLiteral("sampleofcorpusimport.zip");
    return VLConfiguration::current().webSite + QStringLiteral("/tmx/") + sample;
}

QString VLWebSiteService::systemMaintenanceUrl() const
{
    // The language mark is the whole query, e.g. "/home/culture?zh-cn".
    return VLConfiguration::current().webSite + QStringLiteral("/home/culture?") + currentLanguageMark();
}

QString VLWebSiteService::helpCenterUrl() const
{
    const QString page = isChinese() ? QStringLiteral("/lnxgweb/index.php/%E6%A6%82%E8%BF%B0")
                                     : QStringLiteral("/lnxgweb/en/index.php/Overview");
    return VLConfiguration::current().helpSite + page;
}

void VLWebSiteService::openWebSiteForRegisterAccount() const
{
    openWebSiteWithUrl(registerAccountUrl());
}

void VLWebSiteService::openWebSiteForForgetPassword() const
{
    openWebSiteWithUrl(forgetPasswordUrl());
}

void VLWebSiteService::openWebSiteForBuyOrder() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/order/buy")));
}

void VLWebSiteService::openWebSiteForOrderList() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/order/list")));
}

void VLWebSiteService::openWebSiteForAccountInfo() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/user/index")));
}

void VLWebSiteService::openWebSiteForEmailSetting() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/user/mailing")));
}

void VLWebSiteService::openWebSiteForModifyPassword() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/user/editpwd")));
}

void VLWebSiteService::openWebSiteForOpinionFeedback() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/feedback/contactus")));
}

void VLWebSiteService::openWebSiteForChangeTelephone() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/User/UpdatePhone")));
}

void VLWebSiteService::openWebSiteForChangeEmail() const
{
    openWebSiteWithUrl(buildUrlWithAction(QStringLiteral("/User/UpdateEmail")));
}

void VLWebSiteService::openWebSiteForCheckMemoryExample() const
{
    openWebSiteWithUrl(checkMemoryExampleUrl());
}

void VLWebSiteService::openWebSiteForSystemMaintenance() const
{
    openWebSiteWithUrl(systemMaintenanceUrl());
}

void VLWebSiteService::openWebSiteForHelpCenter() const
{
    openWebSiteWithUrl(helpCenterUrl());
}

void VLWebSiteService::openWebSiteForUpdateDownload() const
{
    // The link is taken as the model stores it from the version check; an empty or non-web link
    // opens nothing.
    openWebSiteWithUrl(VLMainDataModel::shareModel()->updateLink());
}
