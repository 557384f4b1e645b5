#include "VLSimAccountHandlers.h"

#include "VLSimCodes.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QRandomGenerator>

namespace {

QString newPassport()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

VLSimReply login(const VLSimRequest &request, VLSimStore &store)
{
    const std::optional<QString> name = request.text(QStringLiteral("LoginName"));
    if (!name)
        return request.badField(QStringLiteral("LoginName"));
    const std::optional<QString> password = request.text(QStringLiteral("EncryptPwd"));
    if (!password)
        return request.badField(QStringLiteral("EncryptPwd"));
    const QString ipKey = QStringLiteral("Ip");
    const std::optional<QString> ip = request.text(ipKey);
    if (request.has(ipKey) && !ip)
        return request.badField(ipKey);

    VLSimAccount *account = store.findAccount(*name);
    if (!account || account->Password != *password)
        return VLSimReply::fail(VLSimCode::LoginFailed, QStringLiteral("The account name or the password is wrong."));

    // A new passport per login: the previous one stops working.
    account->Passport = newPassport();
    account->LastLoginTime = QDateTime::currentDateTime();
    account->LastLoginIP = ip.value_or(QString());
    return VLSimReply::ok({{QStringLiteral("Result"), userInfoJson(*account)}});
}

VLSimReply logOut(const VLSimRequest &request, VLSimStore &)
{
    request.account->Passport.clear();
    return VLSimReply::ok({{QStringLiteral("Result"), userInfoJson(*request.account)}});
}

} // namespace

QJsonObject userInfoJson(const VLSimAccount &account)
{
    const QString lastLogin = account.LastLoginTime.isValid()
                                  ? account.LastLoginTime.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
                                  : QString();
    return {
        {QStringLiteral("Id"), account.Id},
        {QStringLiteral("Mobile"), account.Mobile},
        {QStringLiteral("RealName"), account.RealName},
        {QStringLiteral("Companykey"), account.Companykey},
        {QStringLiteral("Credits"), account.Credits},
        {QStringLiteral("Email"), account.Email},
        {QStringLiteral("LastLoginTime"), lastLogin},
        {QStringLiteral("LoginName"), account.Account},
        {QStringLiteral("NickName"), account.NickName},
        {QStringLiteral("passport"), account.Passport},
        {QStringLiteral("AppId"), QLatin1String(VLSimIdentity::AppId)},
        {QStringLiteral("Account"), account.Account},
        {QStringLiteral("ClientId"), QLatin1String(VLSimIdentity::ClientId)},
        {QStringLiteral("LastLoginIP"), account.LastLoginIP},
    };
}

void registerAccountRoutes(VLSimulator &simulator)
{
    const QString controller = QStringLiteral("api/User");
    simulator.addRoute(VLSimHost::Main, controller, QStringLiteral("LoginVer2"), login, VLSimAccess::Open,
                       VLSimMethod::Post);
    simulator.addRoute(VLSimHost::Main, controller, QStringLiteral("LogOutVer2"), logOut, VLSimAccess::Passport,
                       VLSimMethod::Post);
}
