/*
 * Checks the account, language and domain message classes without any network traffic. Request
 * bodies are built with toDictionary, and replies are decoded the way the send path does it: by
 * creating the reply class registered for a request and filling it from JSON. Language names and
 * icons depend on a globally installed presentation object, and request passports depend on a
 * globally installed passport source. Tests install local ones, and cleanup clears both after each
 * test.
 */
#include "api/http/KRPassportSource.h"
#include "api/http/KRReplyRegistry.h"
#include "api/messages/VLDomainMessages.h"
#include "api/messages/VLLanguageMessages.h"
#include "api/messages/VLUserMessages.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that is not a JSON object gives an empty object, so a malformed expected body makes the
// comparison fail.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Decodes a body the way the send path does: the reply class found by the request's name rule.
template <class Request>
std::unique_ptr<KRBasicHTTPResponseObject> decodeReply(const QByteArray &body)
{
    // Creates the reply class that the request names through responseClassName. It returns null
    // when no class is registered under that name or the body does not fill it.
    auto reply = KRReplyRegistry::shared().create(Request().responseClassName());
    if (!reply || !reply->fillFromJSONData(body))
        return nullptr;
    return reply;
}

// A presentation with a settable interface language that knows an icon only for the code ja, so
// the language tests get fixed answers.
class FixedPresentation final : public VLLanguagePresentation
{
public:
    qint64 language = English;
    qint64 systemLanguage() const override { return language; }
    QVariant iconForCode(const QString &code) const override
    {
        return code == u"ja" ? QVariant(QStringLiteral("flag-ja")) : QVariant();
    }
};

// A null code leaves Code unset, while an empty string sets it to empty; the equality rows depend
// on this difference.
VLLanguage language(const char *code, qint32 no = 0)
{
    VLLanguage l;
    if (code)
        l.Code = QString::fromLatin1(code);
    l.No = no;
    return l;
}

} // namespace

class TestAccountMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and uninstalls the passport source and presentation. Both are
    // locals of the finished test and must not stay installed.
    void cleanup()
    {
        KRPassportSource::install(nullptr);
        VLLanguagePresentation::install(nullptr);
    }

    void loginBodyNeverCarriesThePassport_data()
    {
        QTest::addColumn<QString>("signedInPassport");
        QTest::newRow("nobody signed in") << QString();
        QTest::newRow("another user signed in") << QStringLiteral("a1b2c3");
    }
    // The login body carries an empty Passport whether or not someone is signed in, while a logout
    // request built afterwards carries the installed passport.
    void loginBodyNeverCarriesThePassport()
    {
        QFETCH(QString, signedInPassport);
        KRFixedPassportSource source;
        source.setPassport(signedInPassport);
        KRPassportSource::install(&source);

        VLUserLoginHTTPRequest login;
        login.LoginName = QStringLiteral("demo");
        login.EncryptPwd = QStringLiteral(" p+w&d ");
        login.Ip = QString();
        // QJsonObject comparison ignores key order. The string fixes only keys and values,
        // including the spaces and symbols in EncryptPwd, which are sent unchanged.
        QCOMPARE(login.toDictionary(), parse(R"({"Passport":"","AppId":"100002","ClientId":"1000004",
                           "LoginName":"demo","EncryptPwd":" p+w&d ","Ip":""})"));
        // The same request freezes to "" as well when its body is built off the main thread.
        login.freezePassport();
        QCOMPARE(login.toDictionary().value(u"Passport"), QJsonValue(QString()));

        // Every other request of the controller carries whoever is signed in.
        QCOMPARE(VLUserLogOutHTTPRequest().toDictionary().value(u"Passport"), QJsonValue(signedInPassport));
    }

    // Decodes a login reply whose Result is a user object and reads the name, passport, company
    // key and a fractional Credits value through loginuser.
    void loginReplyCarriesTheUser()
    {
        const auto reply = decodeReply<VLUserLoginHTTPRequest>(
            R"({"ServiceCode":0,"ErrorResult":"","Result":{"Id":"7","Account":"demo","LoginName":"demo",
                "passport":"f00d","Email":"demo@example.test","Credits":12.5,"Companykey":"CK"}})");
        QVERIFY(reply);
        const auto *login = dynamic_cast<const VLUserLoginHTTPResponse *>(reply.get());
        QVERIFY(login);
        QVERIFY(login->loginuser());
        QCOMPARE(login->loginuser()->LoginName(), std::optional<QString>(QStringLiteral("demo")));
        QCOMPARE(login->loginuser()->passport, std::optional<QString>(QStringLiteral("f00d")));
        QCOMPARE(login->loginuser()->Companykey, std::optional<QString>(QStringLiteral("CK")));
        QCOMPARE(login->loginuser()->Credits, 12.5);

        // The logout reply reads its user the same way.
        QVERIFY(decodeReply<VLUserLogOutHTTPRequest>(R"({"ServiceCode":0,"Result":{"Account":"demo"}})"));
    }

    void userResultThatIsNotAnObjectIsUndecodable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("text") << QByteArray(R"({"ServiceCode":0,"Result":"ok"})");
        QTest::newRow("number") << QByteArray(R"({"ServiceCode":0,"Result":1})");
        QTest::newRow("list") << QByteArray(R"({"ServiceCode":0,"Result":[]})");
    }
    // Login and logout replies need Result to be an object, so text, a number or an empty list
    // make decoding fail. GetTransWordsById still accepts text.
    void userResultThatIsNotAnObjectIsUndecodable()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!decodeReply<VLUserLoginHTTPRequest>(body));
        QVERIFY(!decodeReply<VLUserLogOutHTTPRequest>(body));
        // Other replies of the controller keep Result as text.
        QVERIFY(decodeReply<VLUserGetTransWordsByIdHTTPRequest>(R"({"ServiceCode":0,"Result":"100000"})"));
    }

    void userNamesAlwaysReadAsTheAccount_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("account differs") << QByteArray(R"({"Account":"acc","LoginName":"login","NickName":"nick"})")
                                         << std::optional<QString>(QStringLiteral("acc"));
        QTest::newRow("account only") << QByteArray(R"({"Account":"acc"})")
                                      << std::optional<QString>(QStringLiteral("acc"));
        QTest::newRow("no account") << QByteArray(R"({"LoginName":"login","NickName":"nick"})")
                                    << std::optional<QString>();
    }
    // LoginName and NickName both read the Account field, so the LoginName and NickName values in
    // the JSON are ignored. Without Account both are empty, and writing out and rereading keeps
    // that.
    void userNamesAlwaysReadAsTheAccount()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, name);
        VLUserInfo user;
        QVERIFY(user.fillFromJSONData(json));
        QCOMPARE(user.LoginName(), name);
        QCOMPARE(user.NickName(), name);

        // Written back (the stored current user), both keys carry the account or are absent.
        const QJsonObject written = user.toDictionary();
        QCOMPARE(written.contains(u"LoginName"), name.has_value());
        QCOMPARE(written.contains(u"NickName"), name.has_value());
        if (name) {
            QCOMPARE(written.value(u"LoginName").toString(), *name);
            QCOMPARE(written.value(u"NickName").toString(), *name);
        }
        VLUserInfo reread;
        QVERIFY(reread.fillFromDictionary(written));
        QCOMPARE(reread.LoginName(), name);
    }

    // Language equality compares codes only. No is ignored and case matters; two languages without
    // a code are unequal, yet two empty codes are equal.
    void languageEquality_data()
    {
        QTest::addColumn<VLLanguage>("a");
        QTest::addColumn<VLLanguage>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same code, other number") << language("en", 1) << language("en", 2) << true;
        QTest::newRow("code differs in case") << language("en") << language("EN") << false;
        QTest::newRow("other code") << language("en") << language("ja") << false;
        QTest::newRow("both without code") << language(nullptr) << language(nullptr) << false;
        QTest::newRow("one without code") << language("en") << language(nullptr) << false;
        QTest::newRow("empty code both") << language("") << language("") << true;
    }
    void languageEquality()
    {
        QFETCH(VLLanguage, a);
        QFETCH(VLLanguage, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        // indexOf uses the same operator. The first entry, zh-cn, never matches a here, so the
        // result is 1 exactly when a equals b and -1 otherwise.
        QCOMPARE(QList<VLLanguage>({language("zh-cn"), b}).indexOf(a), equal ? 1 : -1);
    }

    void languageIdentityAndKind()
    {
        const VLLanguage uncoded;
        // isEqual holds for an uncoded language compared with itself, unlike two separate uncoded
        // languages under ==, and it is false for an object of another kind such as a domain.
        QVERIFY(uncoded.isEqual(uncoded));
        VLDomain domain;
        QVERIFY(!language("en").isEqual(domain));

        // nullLanguage returns the same instance on every call. Its dictionary holds only zeroed
        // numeric fields and no code or names.
        QCOMPARE(&VLLanguage::nullLanguage(), &VLLanguage::nullLanguage());
        QCOMPARE(VLLanguage::nullLanguage().toDictionary(),
                 parse(R"({"Id":0,"No":0,"Sort":0,"IsShow":0,"IsDefault":0})"));
    }

    // Setting 1 picks Name, 2 picks ENName, and 0 falls back to the English choice. With an
    // English interface and no ENName the local name is empty.
    void languageLocalNameAndIcon_data()
    {
        QTest::addColumn<qint64>("systemLanguage");
        QTest::addColumn<bool>("hasEnglishName");
        QTest::addColumn<QString>("localName");
        QTest::newRow("Chinese interface") << qint64(1) << true << QStringLiteral("日语");
        QTest::newRow("English interface") << qint64(2) << true << QStringLiteral("Japanese");
        QTest::newRow("English, no ENName") << qint64(2) << false << QString();
        QTest::newRow("unknown setting reads English") << qint64(0) << true << QStringLiteral("Japanese");
    }
    void languageLocalNameAndIcon()
    {
        QFETCH(qint64, systemLanguage);
        QFETCH(bool, hasEnglishName);
        QFETCH(QString, localName);
        FixedPresentation presentation;
        presentation.language = systemLanguage;
        VLLanguagePresentation::install(&presentation);

        VLLanguage japanese = language("ja");
        japanese.Name = QStringLiteral("日语");
        if (hasEnglishName)
            japanese.ENName = QStringLiteral("Japanese");
        QCOMPARE(japanese.localName(), localName);
        QCOMPARE(japanese.icon(), QVariant(QStringLiteral("flag-ja")));
        // Only ja has an icon in the fixed presentation; an unknown or missing code gives an
        // invalid QVariant.
        QVERIFY(!language("xx").icon().isValid());
        QVERIFY(!language(nullptr).icon().isValid());
    }

    // With no presentation installed, the local name falls back to the English name and no icon is
    // given.
    void languageDefaultsWithoutPresentation()
    {
        VLLanguage japanese = language("ja");
        japanese.Name = QStringLiteral("日语");
        japanese.ENName = QStringLiteral("Japanese");
        QCOMPARE(japanese.localName(), QStringLiteral("Japanese"));
        QVERIFY(!japanese.icon().isValid());
    }

    // Shows that subDomainList is not read from JSON, that equality ignores the Domain text, and
    // that toDictionary leaves subDomainList out even when it is set.
    void domainListDecodesAndCompares()
    {
        const auto reply = decodeReply<VLDomainGetByDomainHTTPRequest>(
            R"({"ServiceCode":0,"DomainList":[
                {"Code":100010000000000,"LV":1,"Id":"1","Domain":"law",
                 "subDomainList":[{"Code":1}]},
                {"Code":100010000100000,"LV":2,"Domain":"x"}]})");
        QVERIFY(reply);
        const auto &domains = *dynamic_cast<const VLDomainGetByDomainHTTPResponse &>(*reply).DomainList;
        QCOMPARE(domains.size(), 2);
        QCOMPARE(domains[0].Code, Q_INT64_C(100010000000000));
        QVERIFY(domains[0].subDomainList.isEmpty());

        VLDomain other = domains[0];
        other.Domain = QStringLiteral("other");
        QVERIFY(other == domains[0]);
        QVERIFY(!(domains[1] == domains[0]));

        other.subDomainList = {domains[1]};
        QCOMPARE(other.toDictionary(), parse(R"({"Code":100010000000000,"LV":1,"Id":"1","Domain":"other"})"));
    }
};

QTEST_GUILESS_MAIN(TestAccountMessages)
#include "tst_account_messages.moc"
