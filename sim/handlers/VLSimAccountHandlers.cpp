/*
 * Implements the account actions of the api/User controller on the main host and registers them
 * with the simulator. Each handler reads its inputs through VLSimFields, returns in.error() if any
 * read failed, and then reads or changes accounts in the shared VLSimStore. Passport routes run
 * only after the simulator has matched the passport to request.account, which is why those
 * handlers dereference it without a check. Replies use one of two envelopes: VLSimReply::ok or
 * fail with a service code, or resultCodeReply with ResultCode and ErrorResult inside a successful
 * reply.
 */
#include "VLSimAccountHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QRandomGenerator>

namespace {

// Fills four 32-bit words from the system random generator and hex-encodes their 16 bytes, giving
// a 32-character lowercase passport.
QString newPassport()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Both LoginName and EncryptPwd are required, and EncryptPwd is compared verbatim with the stored
// Password. An unknown account and a wrong password get the same LoginFailed reply.
VLSimReply login(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const std::optional<QString> name = in.text(QStringLiteral("LoginName"));
    const std::optional<QString> password = in.text(QStringLiteral("EncryptPwd"));
    const std::optional<QString> ip = in.text(QStringLiteral("Ip"), VLSimFields::Optional);
    if (!in.ok())
        return in.error();

    // in.ok() being true means both required values are present, so dereferencing name and
    // password here is defined.
    VLSimAccount *account = store.findAccount(*name);
    if (!account || account->Password != *password)
        return VLSimReply::fail(VLSimCode::LoginFailed, QStringLiteral("The account name or the password is wrong."));

    // A new passport per login: the previous one stops working.
    account->Passport = newPassport();
    account->LastLoginTime = QDateTime::currentDateTime();
    // An absent Ip clears the previous LastLoginIP rather than keeping it.
    account->LastLoginIP = ip.value_or(QString());
    return VLSimReply::ok({{QStringLiteral("Result"), userInfoJson(*account)}});
}

// request.account is non-null because the route needs a passport. The reply still carries the
// profile, now with an empty passport.
VLSimReply logOut(const VLSimRequest &request, VLSimStore &)
{
    request.account->Passport.clear();
    return VLSimReply::ok({{QStringLiteral("Result"), userInfoJson(*request.account)}});
}

// The service acts on the passport's account only; naming another one is refused.
VLSimReply notOwnAccount()
{
    return VLSimReply::fail(VLSimCode::NotOwnAccount, QStringLiteral("The request names another account."));
}

// The full profile for GetAccount. Id is sent as a number through toLongLong, which yields 0 for
// an Id that is not numeric. Times use the ISO form without a zone, and an unset time becomes an
// empty string.
QJsonObject sysAccountJson(const VLSimAccount &account)
{
    const auto date = [](const QDateTime &time) {
        return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) : QString();
    };
    return {
        {QStringLiteral("Id"), account.Id.toLongLong()},
        {QStringLiteral("Email"), account.Email},
        {QStringLiteral("Account"), account.Account},
        {QStringLiteral("passport"), account.Passport},
        {QStringLiteral("NickName"), account.NickName},
        {QStringLiteral("RealName"), account.RealName},
        {QStringLiteral("Companykey"), account.Companykey},
        {QStringLiteral("Mobile"), account.Mobile},
        {QStringLiteral("Credits"), account.Credits},
        {QStringLiteral("CreateTime"), date(account.CreateTime)},
        {QStringLiteral("LastLoginTime"), date(account.LastLoginTime)},
        {QStringLiteral("LastLoginIP"), account.LastLoginIP},
        {QStringLiteral("AreaCode"), account.AreaCode},
        {QStringLiteral("Sex"), account.Sex},
        {QStringLiteral("Birthday"), account.Birthday},
    };
}

// The envelope of the replies that answer with ResultCode beside ServiceCode 0.
VLSimReply resultCodeReply(int resultCode, const QString &errorText, QJsonObject fields = {})
{
    // The ResultCode and ErrorResult inserted here overwrite any keys of the same name already in
    // fields.
    fields.insert(QStringLiteral("ResultCode"), resultCode);
    fields.insert(QStringLiteral("ErrorResult"), errorText);
    return VLSimReply::ok(fields);
}

// Performs the same check as login, but a success puts the profile under loginuser, next to
// CompanyKey and Login_Result, in the ResultCode envelope. A failed login still gets the
// LoginFailed service code, not a ResultCode.
VLSimReply loginEncrypt(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString name = in.text(QStringLiteral("LoginName")).value_or(QString());
    const QString password = in.text(QStringLiteral("EncryptPwd")).value_or(QString());
    const QString ip = in.text(QStringLiteral("Ip"), VLSimFields::Optional).value_or(QString());
    // appId and clientId are read and discarded, only so that their reads count toward in.ok().
    in.text(QStringLiteral("appId"), VLSimFields::Optional);
    in.text(QStringLiteral("clientId"), VLSimFields::Optional);
    if (!in.ok())
        return in.error();
    VLSimAccount *account = store.findAccount(name);
    if (!account || account->Password != password)
        return VLSimReply::fail(VLSimCode::LoginFailed, QStringLiteral("The account name or the password is wrong."));
    account->Passport = newPassport();
    account->LastLoginTime = QDateTime::currentDateTime();
    account->LastLoginIP = ip;
    return resultCodeReply(0, QString(),
                           {{QStringLiteral("loginuser"), userInfoJson(*account)},
                            {QStringLiteral("CompanyKey"), account->Companykey},
                            {QStringLiteral("Login_Result"), QStringLiteral("Success")}});
}

// Registers a new account; with signIn it is signed in at once and the reply carries it.
VLSimReply registerAccount(const VLSimRequest &request, VLSimStore &store, bool signIn)
{
    VLSimFields in(request);
    const QString name = in.text(QStringLiteral("Account")).value_or(QString());
    const QString password = in.text(QStringLiteral("EncryptPwd")).value_or(QString());
    const QString email = in.text(QStringLiteral("Email"), VLSimFields::Optional).value_or(QString());
    const QString phone = in.text(QStringLiteral("Phone"), VLSimFields::Optional).value_or(QString());
    const QString ip = in.text(QStringLiteral("Ip"), VLSimFields::Optional).value_or(QString());
    if (!in.ok())
        return in.error();
    // A refusal is reported as ResultCode 1 inside a successful reply, with the reason in both
    // ErrorResult and Login_Result. A name made only of spaces counts as empty, while the taken
    // check uses the name exactly as sent.
    const QString refused = name.trimmed().isEmpty() || password.isEmpty()
        ? QStringLiteral("The account name and the password must not be empty.")
        : store.findAccount(name) ? QStringLiteral("The account name is taken.")
                                  : QString();
    if (!refused.isEmpty())
        return resultCodeReply(1, refused, {{QStringLiteral("Login_Result"), refused}});

    VLSimAccount fresh;
    fresh.Account = name;
    fresh.NickName = name;
    fresh.Password = password;
    fresh.Email = email;
    fresh.Mobile = phone;
    fresh.CreateTime = QDateTime::currentDateTime();
    // Companykey is built from the Id the stored account has after addAccount, so it is set on the
    // stored copy rather than on fresh: an Id of "7" gives "company-7".
    VLSimAccount &account = store.addAccount(fresh);
    account.Companykey = QStringLiteral("company-") + account.Id;
    QJsonObject fields{{QStringLiteral("CompanyKey"), account.Companykey},
                       {QStringLiteral("Login_Result"), QStringLiteral("Success")}};
    // Without signIn, no passport is issued and the reply has no loginuser, so the new account
    // must log in separately.
    if (signIn) {
        account.Passport = newPassport();
        account.LastLoginTime = QDateTime::currentDateTime();
        account.LastLoginIP = ip;
        fields.insert(QStringLiteral("loginuser"), userInfoJson(account));
    }
    return resultCodeReply(0, QString(), fields);
}

VLSimReply checkState(const VLSimRequest &request, VLSimStore &)
{
    // Reports the signed-in account in the same envelope as a successful Login_Encrypt, minus
    // Login_Result.
    return resultCodeReply(0, QString(),
                           {{QStringLiteral("loginuser"), userInfoJson(*request.account)},
                            {QStringLiteral("CompanyKey"), request.account->Companykey}});
}

// A new passport for the signed-in account; the one the request came with stops working.
VLSimReply changePassport(const VLSimRequest &request, VLSimStore &store)
{
    // Replacing the passport before calling checkState makes the reply carry the new one.
    request.account->Passport = newPassport();
    return checkState(request, store);
}

VLSimReply updatePasswordOnLogin(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString account = in.text(QStringLiteral("Account")).value_or(QString());
    const QString oldPassword = in.text(QStringLiteral("OldPassword")).value_or(QString());
    const QString newPassword = in.text(QStringLiteral("NewPassword")).value_or(QString());
    if (!in.ok())
        return in.error();
    // The checks run in order: the named account, then the old password, then a non-empty new
    // password. The first failure is returned and the password stays unchanged.
    if (account != request.account->Account)
        return notOwnAccount();
    if (oldPassword != request.account->Password)
        return resultCodeReply(1, QStringLiteral("The old password is wrong."));
    if (newPassword.isEmpty())
        return resultCodeReply(1, QStringLiteral("The new password must not be empty."));
    request.account->Password = newPassword;
    return resultCodeReply(0, QString());
}

VLSimReply updatePassword(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    // Reads the fields only to validate them; Mobile and Email are optional and the rest are
    // required. A well-formed request always gets WrongVerificationCode, and no password is
    // changed.
    in.text(QStringLiteral("Mobile"), VLSimFields::Optional);
    in.text(QStringLiteral("Email"), VLSimFields::Optional);
    in.text(QStringLiteral("NewPassword"));
    in.text(QStringLiteral("VerId"));
    in.text(QStringLiteral("VerCode"));
    if (!in.ok())
        return in.error();
    return VLSimReply::fail(VLSimCode::WrongVerificationCode, QStringLiteral("The verification code is wrong."));
}

VLSimReply getAccount(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString name = in.text(QStringLiteral("LoginName")).value_or(QString());
    if (!in.ok())
        return in.error();
    // Only the passport's own account may be fetched; any other LoginName gets NotOwnAccount, even
    // if that account exists.
    if (name != request.account->Account)
        return notOwnAccount();
    return VLSimReply::ok({{QStringLiteral("Account"), sysAccountJson(*request.account)}});
}

VLSimReply updateAccountInfo(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString name = in.text(QStringLiteral("LoginName")).value_or(QString());
    const std::optional<QString> realName = in.text(QStringLiteral("RealName"), VLSimFields::Optional);
    const std::optional<QString> birthday = in.text(QStringLiteral("Birthday"), VLSimFields::Optional);
    // Sex is required and must be 0 or 1. A value such as 2 is reported through wrongType, so
    // in.ok() fails and in.error() is returned.
    const std::optional<qint64> sex = in.integer(QStringLiteral("Sex"));
    if (sex && (*sex < 0 || *sex > 1))
        in.wrongType(QStringLiteral("Sex"));
    if (!in.ok())
        return in.error();
    if (name != request.account->Account)
        return notOwnAccount();
    VLSimAccount &account = *request.account;
    // RealName and Birthday change only when present, while Sex is always written.
    if (realName)
        account.RealName = *realName;
    if (birthday)
        account.Birthday = *birthday;
    account.Sex = static_cast<int>(*sex);
    return VLSimReply::ok();
}

// Result "1" when some account already uses the name (as account name, e-mail or phone).
VLSimHandler checkInUse(QString VLSimAccount::*field)
{
    // The member pointer picks the field to compare, so one handler serves CheckAccount,
    // CheckEmail and CheckPhone. The comparison is exact and case-sensitive, and an empty name is
    // never reported in use: CheckEmail with "" answers "0" even when some account has no e-mail.
    return [field](const VLSimRequest &request, VLSimStore &store) {
        VLSimFields in(request);
        const QString name = in.text(QStringLiteral("LoginName")).value_or(QString());
        if (!in.ok())
            return in.error();
        bool inUse = false;
        for (const VLSimAccount &account : store.accounts())
            inUse = inUse || (!name.isEmpty() && account.*field == name);
        return VLSimReply::ok({{QStringLiteral("Result"), inUse ? QStringLiteral("1") : QStringLiteral("0")}});
    };
}

VLSimReply getAccountCount(const VLSimRequest &, VLSimStore &store)
{
    // The count is sent as a decimal string, like the WordsLeft and check results.
    return VLSimReply::ok({{QStringLiteral("Result"), QString::number(store.accounts().size())}});
}

VLSimReply getTransWordsById(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString userId = in.text(QStringLiteral("userId")).value_or(QString());
    if (!in.ok())
        return in.error();
    // userId must equal the passport account's Id as a string; WordsLeft is then returned as a
    // decimal string.
    if (userId != request.account->Id)
        return notOwnAccount();
    return VLSimReply::ok({{QStringLiteral("Result"), QString::number(request.account->WordsLeft)}});
}
} // namespace

// The profile object used by the login, registration and CheckState replies. The account name
// appears under both LoginName and Account, and AppId and ClientId echo the identity values that
// the simulator's answer() requires on every request.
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
    // LoginVer2 and Login_Encrypt are Open and need no passport, while every other action needs
    // one. All actions are POST except the two GET ones, whose parameters come from the query
    // string. The post and get lambdas capture simulator and controller by reference and are used
    // only within this call.
    const QString controller = QStringLiteral("api/User");
    simulator.addRoute(VLSimHost::Main, controller, QStringLiteral("LoginVer2"), login, VLSimAccess::Open,
                       VLSimMethod::Post);
    simulator.addRoute(VLSimHost::Main, controller, QStringLiteral("LogOutVer2"), logOut, VLSimAccess::Passport,
                       VLSimMethod::Post);

    const auto post = [&](const char *action, VLSimHandler handler, VLSimAccess access = VLSimAccess::Passport) {
        simulator.addRoute(VLSimHost::Main, controller, QString::fromLatin1(action), std::move(handler), access,
                           VLSimMethod::Post);
    };
    const auto get = [&](const char *action, VLSimHandler handler) {
        simulator.addRoute(VLSimHost::Main, controller, QString::fromLatin1(action), std::move(handler),
                           VLSimAccess::Passport, VLSimMethod::Get);
    };
    post("Login_Encrypt", loginEncrypt, VLSimAccess::Open);
    post("RegisterAccount", [](const VLSimRequest &r, VLSimStore &s) { return registerAccount(r, s, true); });
    post("RegisterAccoumt_CreateMemory",
         [](const VLSimRequest &r, VLSimStore &s) { return registerAccount(r, s, false); });
    post("CheckState", checkState);
    post("ChangePassport", changePassport);
    post("UpdatePasswordOnLogin", updatePasswordOnLogin);
    post("UpdatePassword", updatePassword);
    post("GetAccount", getAccount);
    post("UpdateAccountInfo", updateAccountInfo);
    post("CheckAccount", checkInUse(&VLSimAccount::Account));
    post("CheckEmail", checkInUse(&VLSimAccount::Email));
    post("CheckPhone", checkInUse(&VLSimAccount::Mobile));
    get("GetAccountCount", getAccountCount);
    get("GetTransWordsById", getTransWordsById);
}
