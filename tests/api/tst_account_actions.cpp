/*
 * Drives the account and start-up requests end to end against a simulated server from
 * VLSimFixture. Each request goes through the real manager send method, and the test then inspects
 * both the decoded reply and the simulator's journal of what was sent. The start helper returns a
 * shared Outcome that the completion and the settle hook fill in, and every test waits for settle
 * with QTRY_VERIFY before reading it. Tests that need a signed-in user call signIn or setPassport
 * first, and the requests that follow carry that passport.
 */
#include "VLSimFixture.h"

#include "VLSimCodes.h"

#include "api/managers/VLDomainHTTPManager.h"
#include "api/managers/VLLanguageHTTPManager.h"
#include "api/managers/VLPublicityManager.h"
#include "api/managers/VLUserHTTPManager.h"
#include "VLWaitUntil.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Holds what one request produced: reply and error set by the completion, and settle set by the
// context's settle hook. reply stays empty if the completion never runs.
template <class Reply>
struct Outcome
{
    std::optional<Reply> reply;
    KRError error;
    std::optional<KRSettle> settle;
};

// Sends through the manager's own send method; wait for `settle` with QTRY_VERIFY.
template <class Manager, class Request, class Reply>
std::shared_ptr<Outcome<Reply>> start(void (Manager::*method)(const Request &, KRCompletion<Reply>, KRRequestContext)
                                          const,
                                      const Request &request = {})
{
    // Shared ownership lets both callbacks keep the outcome alive after start returns, while the
    // test polls it.
    auto outcome = std::make_shared<Outcome<Reply>>();
    KRRequestContext context;
    // Settle comes from the context hook, separate from the completion, so the wait also ends for
    // a request that finishes by an event without a reply.
    context.settle = [outcome](KRSettle settle) { outcome->settle = settle; };
    (Manager().*method)(
        request,
        [outcome](const Reply &reply, const KRError &error) {
            outcome->reply = reply;
            outcome->error = error;
        },
        std::move(context));
    return outcome;
}

// Builds a login request with the given name and password. Ip is assigned an empty string so that
// the field is sent as "", as the message test expects.
VLUserLoginHTTPRequest loginRequest(const QString &name, const QString &password)
{
    VLUserLoginHTTPRequest request;
    request.LoginName = name;
    request.EncryptPwd = password;
    request.Ip = QString();
    return request;
}

} // namespace

class TestAccountActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Logs in with the demo account, uses the returned passport for one authorised call, logs out,
    // and then shows that the spent passport no longer works.
    void loginAndLogoutRoundTrip()
    {
        VLSimFixture fixture;
        const VLSimOptions &options = fixture.sim().options();
        auto login =
            start(&VLUserHTTPManager::loginWithRequest, loginRequest(options.demoAccount, options.demoPassword));
        QTRY_VERIFY(login->settle);
        QVERIFY(login->reply && !login->error);
        QCOMPARE(login->reply->ServiceCode, 0);
        const std::optional<VLUserInfo> &user = login->reply->loginuser();
        QVERIFY(user);
        QCOMPARE(user->LoginName(), std::optional<QString>(options.demoAccount));
        QCOMPARE(user->Email, std::optional<QString>(options.demoEmail));
        QVERIFY(!user->passport.value_or(QString()).isEmpty());
        // The journal shows the login request itself went out with an empty passport.
        QCOMPARE(fixture.sim().last(u"api/User"_s, u"LoginVer2"_s)->passport, QString());

        // Installs the passport for the requests that follow; the logout check below confirms
        // exactly this value was sent.
        fixture.setPassport(*user->passport);
        auto words = start(&VLUserHTTPManager::GetTransWordsByIdWithRequest, [&] {
            VLUserGetTransWordsByIdHTTPRequest request;
            request.userId = user->Id;
            return request;
        }());
        QTRY_VERIFY(words->settle);
        QCOMPARE(words->reply->ServiceCode, 0);

        auto logout = start(&VLUserHTTPManager::logOutWithRequest);
        QTRY_VERIFY(logout->settle);
        QCOMPARE(logout->reply->ServiceCode, 0);
        QCOMPARE(fixture.sim().last(u"api/User"_s, u"LogOutVer2"_s)->passport, *user->passport);

        // The passport is spent: the next request becomes the passport-expired event.
        auto after = start(&VLUserHTTPManager::GetTransWordsByIdWithRequest);
        QTRY_VERIFY(after->settle);
        QCOMPARE(*after->settle, KRSettle::EndedByEvent);
        QVERIFY(!after->reply);
    }

    // The rows are a wrong password, the demo password in upper case (which shows the check is
    // case-sensitive), and a valid password on an account that does not exist.
    void loginRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << QStringLiteral("demo") << QStringLiteral("not-the-password");
        QTest::newRow("password in other case") << QStringLiteral("demo") << QStringLiteral("VELORA-DEMO");
        QTest::newRow("unknown account") << QStringLiteral("nobody") << QStringLiteral("velora-demo");
    }
    void loginRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        VLSimFixture fixture;
        auto login = start(&VLUserHTTPManager::loginWithRequest, loginRequest(name, password));
        QTRY_VERIFY(login->settle);
        QCOMPARE(login->reply->ServiceCode, VLSimCode::LoginFailed);
        QVERIFY(!login->reply->loginuser());
        QVERIFY(!login->reply->errorText().isEmpty());
        // A refused login must not leave a passport behind, so the demo account's stored Passport
        // stays empty.
        QVERIFY(fixture.store().findAccount(QStringLiteral("demo"))->Passport.isEmpty());
    }

    // What start-up reads before anyone signs in.
    void startUpReadsDecode()
    {
        VLSimOptions options;
        options.clientVersion = QStringLiteral("2.3.10");
        VLSimFixture fixture(options);

        auto languages = start(&VLLanguageHTTPManager::getByAllLanguageWithRequest);
        auto domains = start(&VLDomainHTTPManager::getByDomainWithRequest);
        auto version = start(&VLPublicityManager::getMACVersionInfoWithRequest);
        QTRY_VERIFY(languages->settle && domains->settle && version->settle);
        // Nobody has signed in, so every journaled request up to here must be a GET without a
        // passport.
        for (const auto &entry : fixture.sim().journal()) {
            QCOMPARE(entry.method, QStringLiteral("GET"));
            QCOMPARE(entry.passport, QString());
        }

        QCOMPARE(languages->reply->ServiceCode, 0);
        const QList<VLLanguage> list = languages->reply->ShareList.value_or(QList<VLLanguage>());
        // The list must hold at least 14 languages, with zh-cn first and en second. Each entry
        // needs both names, a culture code, a lowercase code and a distinct No; the set ends up
        // the same size as the list only if no number repeats.
        QVERIFY(list.size() >= 14);
        QCOMPARE(list[0].Code, std::optional<QString>(QStringLiteral("zh-cn")));
        QCOMPARE(list[1].Code, std::optional<QString>(QStringLiteral("en")));
        QSet<qint32> numbers;
        for (const VLLanguage &language : list) {
            QVERIFY(!language.Name.value_or(QString()).isEmpty() && !language.ENName.value_or(QString()).isEmpty());
            QVERIFY(!language.CultureCode.value_or(QString()).isEmpty());
            QCOMPARE(language.Code->toLower(), *language.Code);
            numbers.insert(language.No);
        }
        QCOMPARE(numbers.size(), list.size());

        QCOMPARE(domains->reply->ServiceCode, 0);
        QList<VLDomain> first, second;
        // Splits the domains by level: LV 1 goes to first and everything else to second, and the
        // loop below asserts that each of those is level 2.
        for (const VLDomain &domain : domains->reply->DomainList.value_or(QList<VLDomain>()))
            (domain.LV == 1 ? first : second).append(domain);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Integer division by this unit leaves the first five digits of a 15-digit code. For
        // example, 100010000100000 / 10000000000 gives 10001, and the text prefix is also "10001",
        // so both rules pick the parent 100010000000000.
        const qint64 unit = Q_INT64_C(10000000000);
        for (const VLDomain &child : second) {
            QCOMPARE(child.LV, 2);
            QCOMPARE(QString::number(child.Code).size(), 15);
            // Both of the client's rules find the same one parent.
            const auto parents = std::count_if(first.begin(), first.end(), [&](const VLDomain &parent) {
                return parent.Code / unit == child.Code / unit
                    && QString::number(parent.Code).left(5) == QString::number(child.Code).left(5);
            });
            // Exactly one parent must match, so a level-2 domain with no parent or with two
            // matching parents fails.
            QCOMPARE(parents, std::ptrdiff_t(1));
        }
        for (const VLDomain &domain : first + second) {
            // Domain holds JSON text whose Name object needs non-empty en and zs entries. Text
            // that is not a JSON object yields an empty object here and fails the check.
            const QJsonObject names =
                QJsonDocument::fromJson(domain.Domain.value_or(QString()).toUtf8()).object().value(u"Name").toObject();
            QVERIFY(!names.value(u"en").toString().isEmpty() && !names.value(u"zs").toString().isEmpty());
        }

        QCOMPARE(version->reply->ServiceCode, 0);
        QCOMPARE(version->reply->LastVersion, std::optional<QString>(options.clientVersion));
        QVERIFY(version->reply->Link.value_or(QString()).startsWith(u"https://"));
    }

    // Checks that GetTransWordsById goes out as a GET with its fields in the query string, and
    // that the simulator answers only for the signed-in account.
    void remainingWordsTravelAsGet()
    {
        VLSimFixture fixture;
        const QString passport = fixture.signIn();
        VLSimAccount *demo = fixture.store().findAccount(fixture.sim().options().demoAccount);
        // A distinctive count traces the reply back to this account; the reply returns it as the
        // text "4321".
        demo->WordsLeft = 4321;

        VLUserGetTransWordsByIdHTTPRequest request;
        request.userId = demo->Id;
        auto words = start(&VLUserHTTPManager::GetTransWordsByIdWithRequest, request);
        QTRY_VERIFY(words->settle);
        QCOMPARE(words->reply->ServiceCode, 0);
        QCOMPARE(words->reply->Result, std::optional<QString>(QStringLiteral("4321")));

        const VLSimJournalEntry entry = *fixture.sim().last(u"api/User"_s, u"GetTransWordsById"_s);
        QCOMPARE(entry.method, QStringLiteral("GET"));
        // A zero body size, together with the params map, shows that userId, Passport, AppId and
        // ClientId all travelled as query parameters.
        QCOMPARE(entry.bodySize, qint64(0));
        QCOMPARE(entry.params.value(u"userId").toString(), demo->Id);
        QCOMPARE(entry.params.value(u"Passport").toString(), passport);
        QCOMPARE(entry.params.value(u"AppId").toString(), QStringLiteral("100002"));
        QCOMPARE(entry.params.value(u"ClientId").toString(), QStringLiteral("1000004"));

        // Another account's words are not this passport's to read.
        request.userId = fixture.store().addAccount({}).Id;
        // The new account provides only its Id. The request still carries demo's passport, so the
        // reply has NotOwnAccount and no Result.
        auto other = start(&VLUserHTTPManager::GetTransWordsByIdWithRequest, request);
        QTRY_VERIFY(other->settle);
        QCOMPARE(other->reply->ServiceCode, VLSimCode::NotOwnAccount);
        QVERIFY(!other->reply->Result);
    }

    // Writes name, birthday and sex through UpdateAccountInfo, reads them back with GetAccount,
    // and then shows that neither call reaches another account.
    void profileUpdateAndRead()
    {
        VLSimFixture fixture;
        fixture.signIn();
        const QString name = fixture.sim().options().demoAccount;

        VLUserUpdateAccountInfoHTTPRequest update;
        update.LoginName = name;
        update.RealName = QStringLiteral("李 Ada");
        update.Birthday = QStringLiteral("1990-02-03");
        update.Sex = 1;
        auto updated = start(&VLUserHTTPManager::updateAccountInfoWithRequest, update);
        QTRY_VERIFY(updated->settle);
        QCOMPARE(updated->reply->ServiceCode, 0);

        VLUserGetAccountHTTPRequest read;
        read.LoginName = name;
        auto account = start(&VLUserHTTPManager::getAccountWithRequest, read);
        QTRY_VERIFY(account->settle);
        QCOMPARE(account->reply->ServiceCode, 0);
        QVERIFY(account->reply->Account);
        const VLSysAccount &profile = *account->reply->Account;
        QCOMPARE(profile.Account, std::optional<QString>(name));
        QCOMPARE(profile.RealName, update.RealName);
        QCOMPARE(profile.Birthday, update.Birthday);
        QCOMPARE(profile.Sex, 1);
        QCOMPARE(profile.Email, std::optional<QString>(fixture.sim().options().demoEmail));
        QVERIFY(profile.Id > 0);

        // A signed-in user cannot read or change another account's profile.
        fixture.store().addAccount({}).Account = QStringLiteral("other");
        // Both requests are retargeted at the other account by changing only the login name on the
        // same request objects.
        update.LoginName = read.LoginName = QStringLiteral("other");
        auto foreignUpdate = start(&VLUserHTTPManager::updateAccountInfoWithRequest, update);
        auto foreignRead = start(&VLUserHTTPManager::getAccountWithRequest, read);
        QTRY_VERIFY(foreignUpdate->settle && foreignRead->settle);
        QCOMPARE(foreignUpdate->reply->ServiceCode, VLSimCode::NotOwnAccount);
        QCOMPARE(foreignRead->reply->ServiceCode, VLSimCode::NotOwnAccount);
        QVERIFY(!foreignRead->reply->Account);
        QVERIFY(fixture.store().findAccount(QStringLiteral("other"))->RealName.isEmpty());
    }

    // ServiceCode reports only whether the call was allowed. A wrong old password and an empty new
    // password both return 0, and the changed column then says whether ResultCode is 0.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<int>("serviceCode");
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << u"demo"_s << u"velora-demo"_s << u"n3w pass+"_s << 0 << true;
        QTest::newRow("wrong old password") << u"demo"_s << u"velora-dem0"_s << u"n3w pass+"_s << 0 << false;
        QTest::newRow("empty new password") << u"demo"_s << u"velora-demo"_s << QString() << 0 << false;
        QTest::newRow("another account") << u"other"_s << u"velora-demo"_s << u"n3w pass+"_s << VLSimCode::NotOwnAccount
                                         << false;
    }
    void passwordChange()
    {
        QFETCH(QString, account);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(int, serviceCode);
        QFETCH(bool, changed);
        VLSimFixture fixture;
        fixture.signIn();
        // A second account with demo's password lets the last row send a correct old password for
        // an account this passport does not own.
        VLSimAccount other;
        other.Account = QStringLiteral("other");
        other.Password = QStringLiteral("velora-demo");
        fixture.store().addAccount(other);

        VLUserUpdatePasswordOnLoginHTTPRequest request;
        request.Account = account;
        request.OldPassword = oldPassword;
        request.NewPassword = newPassword;
        auto change = start(&VLUserHTTPManager::updatePasswordOnLoginWithRequest, request);
        QTRY_VERIFY(change->settle);
        QCOMPARE(change->reply->ServiceCode, serviceCode);
        // ResultCode is compared only when ServiceCode is 0; for the NotOwnAccount row only the
        // service code is checked.
        if (serviceCode == 0)
            QCOMPARE(change->reply->ResultCode == 0, changed);

        // The password that works afterwards.
        fixture.forgetPassport();
        auto login = start(&VLUserHTTPManager::loginWithRequest,
                           loginRequest(QStringLiteral("demo"), changed ? newPassword : QStringLiteral("velora-demo")));
        QTRY_VERIFY(login->settle);
        QCOMPARE(login->reply->ServiceCode, 0);
        // In every row the other account's password stays unchanged, including the row aimed at
        // that account.
        QCOMPARE(fixture.store().findAccount(QStringLiteral("other"))->Password, QStringLiteral("velora-demo"));
    }
};

QTEST_GUILESS_MAIN(TestAccountActions)
#include "tst_account_actions.moc"
