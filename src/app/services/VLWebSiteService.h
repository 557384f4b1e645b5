#pragma once

#include <QString>

// The product's web pages, opened in the user's browser through the desktop. Only http and
// https addresses are ever opened. The sign-on address carries the passport: it is never
// logged.
class VLWebSiteService
{
public:
    static VLWebSiteService *sharedService();

    // "zh-cn" in the Chinese interface, else "en-us".
    QString currentLanguageMark() const;
    // The single-sign-on address of a page path, nothing in it percent-escaped: the web site
    // reads the passport's base64 with its '+', '/' and '=' as they are.
    QString buildUrlWithAction(const QString &action) const;
    // Opens an http or https address; anything else opens nothing. Returns whether it was handed on.
    bool openWebSiteWithUrl(const QString &url) const;

    void openWebSiteForRegisterAccount() const;
    void openWebSiteForForgetPassword() const;
    void openWebSiteForBuyOrder() const;
    void openWebSiteForOrderList() const;
    void openWebSiteForAccountInfo() const;
    void openWebSiteForEmailSetting() const;
    void openWebSiteForModifyPassword() const;
    void openWebSiteForOpinionFeedback() const;
    void openWebSiteForChangeTelephone() const;
    void openWebSiteForChangeEmail() const;
    void openWebSiteForCheckMemoryExample() const;
    void openWebSiteForSystemMaintenance() const;
    void openWebSiteForHelpCenter() const;
    // The update link of the version check; opened only when it is http or https.
    void openWebSiteForUpdateDownload() const;

    // The addresses the operations above open.
    QString registerAccountUrl() const;
    QString forgetPasswordUrl() const;
    QString checkMemoryExampleUrl() const;
    QString systemMaintenanceUrl() const;
    QString helpCenterUrl() const;

private:
    VLWebSiteService() = default;
    bool isChinese() const;
};
