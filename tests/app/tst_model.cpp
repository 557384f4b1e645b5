/*
 * Exercises VLMainDataModel and the records it keeps in the user defaults and in a credential
 * store. Those records are the per-user VLUserSetting saved under a key made from the login name,
 * the VLAppSetting with the interface language, the remembered login fields, and the signed-in
 * user with its passport. The language and domain lookups are tested too. init runs before every
 * test, resetting the locale variables to English and building a fresh model over a new Keyring.
 * That keyring is handed to each restartedModel, so a test can change it, restart, and check what
 * came back from the defaults and the store.
 */
#include "VLAppTestState.h"

#include "api/http/KRPassportSource.h"
#include "VLWaitUntil.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <limits>

namespace {

using Keyring = VLMemoryCredentialStore::Keyring;

// The email is derived from the account; the passport field is set only when one is given, so
// user(name) leaves it at its default.
VLUserInfo user(const QString &account, const QString &passport = QString())
{
    VLUserInfo info;
    info.Account = account;
    info.Email = account + QStringLiteral("@example.org");
    if (!passport.isEmpty())
        info.passport = passport;
    return info;
}

VLLanguage language(const QString &code, qint32 no = 0)
{
    VLLanguage entry;
    entry.Code = code;
    entry.ENName = code + QStringLiteral(" (English name)");
    entry.No = no;
    return entry;
}

// Codes run L0 to L(count-1) and each No equals its index: languages(3) gives L0, L1, L2 numbered
// 0, 1, 2.
QList<VLLanguage> languages(int count)
{
    QList<VLLanguage> list;
    for (int i = 0; i < count; ++i)
        list.append(language(QStringLiteral("L%1").arg(i), i));
    return list;
}

// The Domain text is written only when an English name is given, in the Name object form that
// domainNames shows getNationalBoxName reading; domain(7, 2) carries code and level only.
VLDomain domain(qint64 code, qint32 level, const QString &en = {}, const QString &zs = {})
{
    VLDomain entry;
    entry.Code = code;
    entry.LV = level;
    if (!en.isEmpty())
        entry.Domain = QStringLiteral("{\"Name\":{\"en\":\"%1\",\"zs\":\"%2\"}}").arg(en, zs);
    return entry;
}

QStringList codes(const QList<VLLanguage> &list)
{
    QStringList result;
    for (const VLLanguage &entry : list)
        result.append(entry.Code.value_or(QStringLiteral("<none>")));
    return result;
}

// Everything the user defaults hold, as written on disk.
QByteArray userDefaultsFile()
{
    VLUserDefaults defaults;
    // sync runs before the file is opened, so the bytes searched are what the defaults hold on
    // disk; an unreadable file gives an empty array.
    defaults.sync();
    QFile file(defaults.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setLocale(const char *language, const char *lang)
{
    // LC_ALL and LC_MESSAGES are cleared so only LANGUAGE and LANG decide; passing "" sets
    // LANGUAGE to empty rather than removing it.
    qputenv("LANGUAGE", language);
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang);
}

} // namespace

class TestMainDataModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // init runs before each test function, so every test starts from an English locale, a new
        // keyring and a fresh model.
        setLocale("", "en_US.UTF-8");
        m_keyring = std::make_shared<Keyring>();
        m_model = freshModel(m_keyring);
    }

    void firstLaunchLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lang");
        // systemLanguage 1 means Chinese and 2 English, as the isEnglishLanguage check shows. Only
        // the first entry of LANGUAGE counts: "zh-Hans-CN:en" gives 1 over an English LANG, while
        // "en_GB:zh_CN" gives 2. zh_CN and zh_TW both give 1; Japanese and an empty locale give 2.
        QTest::addColumn<qint64>("systemLanguage");
        QTest::newRow("zh_CN") << QByteArray() << QByteArray("zh_CN.UTF-8") << qint64(1);
        QTest::newRow("zh_TW") << QByteArray() << QByteArray("zh_TW.UTF-8") << qint64(1);
        QTest::newRow("zh-Hans-CN first in LANGUAGE")
            << QByteArray("zh-Hans-CN:en") << QByteArray("en_US.UTF-8") << qint64(1);
        QTest::newRow("Chinese second") << QByteArray("en_GB:zh_CN") << QByteArray("en_GB.UTF-8") << qint64(2);
        QTest::newRow("English") << QByteArray() << QByteArray("en_US.UTF-8") << qint64(2);
        QTest::newRow("Japanese") << QByteArray() << QByteArray("ja_JP.UTF-8") << qint64(2);
        QTest::newRow("empty list") << QByteArray() << QByteArray() << qint64(2);
    }
    void firstLaunchLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lang);
        QFETCH(qint64, systemLanguage);
        setLocale(language.constData(), lang.constData());
        // The model is rebuilt after the locale is set, since the first-launch value is taken when
        // a fresh model starts.
        m_model = freshModel(m_keyring);
        QCOMPARE(m_model->appSetting()->systemLanguage(), systemLanguage);
        QCOMPARE(m_model->isEnglishLanguage(), systemLanguage == 2);
        // Saved at once: a later change of the system language changes nothing.
        setLocale("", systemLanguage == 1 ? "en_US.UTF-8" : "zh_CN.UTF-8");
        // The locale now names the opposite language, so the restarted model can match only by
        // reading the saved value back.
        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->appSetting()->systemLanguage(), systemLanguage);
    }

    void appSettingChangesSurviveARestart()
    {
        m_model->appSetting()->setSystemLanguage(1);
        m_model = restartedModel(m_keyring); // dropping the model saves the record
        QCOMPARE(m_model->appSetting()->systemLanguage(), qint64(1));
        // isEnglishLanguage follows the stored value 1 rather than the English locale set by init.
        QVERIFY(!m_model->isEnglishLanguage());
    }

    void storedRecordsThatDoNotDecode_data()
    {
        // Each row is text that must not decode as a setting record: nothing, text that is not
        // base64, base64 of bytes that are no record, a record without languages, and a whole
        // record made for bob, which must not be taken as alice's.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("not base64") << QStringLiteral("%%%not base64");
        QTest::newRow("base64 of garbage") << QString::fromLatin1(QByteArray("garbage").toBase64());
        QTest::newRow("a field missing") << [] {
            VLUserSetting partial;
            partial.setLoginName(QStringLiteral("alice"));
            return partial.toBase64String(); // no languages
        }();
        QTest::newRow("another name's record") << [] {
            VLUserSetting other =
                *VLMainDataModel::shareModel()->createUserDefaultSettingWithUser(QStringLiteral("bob"));
            return other.toBase64String();
        }();
    }
    void storedRecordsThatDoNotDecode()
    {
        QFETCH(QString, text);
        // Three languages give the fallback default a source language to pick, L0 under the
        // English interface.
        m_model->updateLanguageList(languages(3));
        {
            VLUserDefaults defaults;
            defaults.setValue(VLUserSetting::keyForLoginName(QStringLiteral("alice")), text);
            defaults.setValue(VLAppSetting::key(), text);
        }
        QVERIFY(!VLUserSetting::userSettingWithLoginName(QStringLiteral("alice")));
        m_model->setCurrentUser(user(QStringLiteral("alice")));
        const auto setting = m_model->userSetting();
        QVERIFY(setting);
        QCOMPARE(setting->LoginName(), QStringLiteral("alice"));
        // Default field values, the same ones defaultUserSetting expects, show that no part of the
        // bad text was used.
        QVERIFY(setting->isShowEmailAlert());
        QCOMPARE(setting->sourceLanguage().Code, QStringLiteral("L0"));
        // The default was saved over the text.
        QVERIFY(VLUserSetting::userSettingWithLoginName(QStringLiteral("alice")));
        // The app setting falls back to the locale set by init, English, which is 2.
        QCOMPARE(m_model->appSetting()->systemLanguage(), qint64(2));
        QVERIFY(VLAppSetting::currentAppSetting());
    }

    void loginAsAThenB()
    {
        m_model->updateLanguageList(languages(3));
        m_model->updateCurrentUser(user(QStringLiteral("alice")));
        auto alice = m_model->userSetting();
        alice->setCompareSetting(3);
        // Releases the test's own reference so the model holds the last one; the save checked
        // below must come from the model letting go of alice when the user changes.
        alice.reset();

        // B has a stored record of its own.
        {
            // A stored record for a user who is not signed in; the block ends its only reference.
            auto stored = m_model->createUserDefaultSettingWithUser(QStringLiteral("bob"));
            stored->setNeedNotAppGuidePage(true);
        } // saves itself when dropped

        m_model->updateCurrentUser(user(QStringLiteral("bob")));
        const auto bob = m_model->userSetting();
        QCOMPARE(bob->LoginName(), QStringLiteral("bob"));
        QVERIFY(bob->needNotAppGuidePage());
        // 0 shows that alice's 3 did not carry over to bob.
        QCOMPARE(bob->compareSetting(), qint64(0));
        // A's change was saved under A's key when the model let go of it.
        QCOMPARE(VLUserSetting::userSettingWithLoginName(QStringLiteral("alice"))->compareSetting(), qint64(3));

        // carol has no stored record, so a default is made and stored at once.
        m_model->updateCurrentUser(user(QStringLiteral("carol")));
        QCOMPARE(m_model->userSetting()->LoginName(), QStringLiteral("carol"));
        QVERIFY(VLUserSetting::userSettingWithLoginName(QStringLiteral("carol")));
    }

    void emptyLoginNameHasNoSetting()
    {
        m_model->updateLanguageList(languages(2));
        QVERIFY(!m_model->userSetting()); // nobody signed in
        // A user with an empty account has no login name to key a record by.
        m_model->updateCurrentUser(user(QString()));
        QVERIFY(!m_model->userSetting());
        VLUserSetting orphan;
        orphan.setSavesWhenDropped(true);
        // restore on a record without a login name must write nothing under the key an empty name
        // would get.
        orphan.restore();
        const QStringList keys = VLUserDefaults().allKeys();
        QVERIFY2(!keys.contains(VLUserSetting::keyForLoginName(QString())), qPrintable(keys.join(u',')));
    }

    void keysCarryTheLoginNameEncoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("otherName");
        // Each pair would collide or form a nested group if the name went into the key unencoded.
        // Slashes and backslashes act as separators, "a%2Fb" must not equal the encoding of "a/b",
        // a blank must not turn into "+", and non-ASCII must stay distinct.
        QTest::newRow("slash") << QStringLiteral("ab/cd") << QStringLiteral("ab");
        QTest::newRow("backslash") << QStringLiteral("ab\\cd") << QStringLiteral("ab");
        QTest::newRow("percent against its encoding") << QStringLiteral("a%2Fb") << QStringLiteral("a/b");
        QTest::newRow("plain against blank") << QStringLiteral("a b") << QStringLiteral("a+b");
        QTest::newRow("non-ASCII") << QStringLiteral("用户") << QStringLiteral("user");
    }
    void keysCarryTheLoginNameEncoded()
    {
        QFETCH(QString, name);
        QFETCH(QString, otherName);
        const QString key = VLUserSetting::keyForLoginName(name);
        QVERIFY(key.startsWith(QStringLiteral("VLUserSetting_")));
        QVERIFY(!key.contains(u'/') && !key.contains(u'\\'));
        QVERIFY(key != VLUserSetting::keyForLoginName(otherName));

        m_model->updateLanguageList(languages(2));
        m_model->updateCurrentUser(user(name));
        // 2 is written for name and must not show up under otherName, whose new default reads 0.
        m_model->userSetting()->setCompareSetting(2);
        m_model->updateCurrentUser(user(otherName));
        QCOMPARE(m_model->userSetting()->compareSetting(), qint64(0));
        QCOMPARE(VLUserSetting::userSettingWithLoginName(name)->compareSetting(), qint64(2));
        VLUserDefaults defaults;
        // No key became a group, so no slash in a name made a path.
        QVERIFY(defaults.childGroups().isEmpty());
        // A plain ASCII name passes through unchanged.
        QCOMPARE(VLUserSetting::keyForLoginName(QStringLiteral("alice")), QStringLiteral("VLUserSetting_alice"));
    }

    void defaultUserSetting_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<qint64>("systemLanguage");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("selected");
        // With 13 languages the English interface picks L0 as source and L1 as destination, the
        // Chinese one swaps them, and at most the first 12 are selected. With one language both
        // ends are L0; with none both are absent and nothing is selected.
        QTest::newRow("English interface") << 13 << qint64(2) << "L0"
                                           << "L1" << 12;
        QTest::newRow("Chinese interface") << 13 << qint64(1) << "L1"
                                           << "L0" << 12;
        QTest::newRow("twelve") << 12 << qint64(2) << "L0"
                                << "L1" << 12;
        QTest::newRow("two") << 2 << qint64(1) << "L1"
                             << "L0" << 2;
        QTest::newRow("one, Chinese") << 1 << qint64(1) << "L0"
                                      << "L0" << 1;
        QTest::newRow("one, English") << 1 << qint64(2) << "L0"
                                      << "L0" << 1;
        QTest::newRow("none") << 0 << qint64(2) << "<none>"
                              << "<none>" << 0;
    }
    void defaultUserSetting()
    {
        QFETCH(int, available);
        QFETCH(qint64, systemLanguage);
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(int, selected);
        setInterfaceLanguage(systemLanguage);
        m_model->updateLanguageList(languages(available));
        m_model->updateCurrentUser(user(QStringLiteral("alice")));
        const auto setting = m_model->userSetting();
        QCOMPARE(setting->sourceLanguage().Code.value_or(QStringLiteral("<none>")), source);
        QCOMPARE(setting->destinationLanguage().Code.value_or(QStringLiteral("<none>")), destination);
        // The selection is the first entries in list order: mid(0, 12) of 13 leaves out only L12.
        QCOMPARE(codes(setting->selectedLanguageList()), codes(languages(available).mid(0, selected)));
        QCOMPARE(setting->compareSetting(), qint64(0));
        QVERIFY(!setting->needNotTransWordsPrompt() && !setting->needNotAppGuidePage());
        QVERIFY(setting->isShowEmailAlert() && setting->isNeedEmail());
        QVERIFY(!setting->hadShowHelpInfoWhenFirstLogin());
        // Saved at once, and it reads back whole, even without languages.
        const auto stored = VLUserSetting::userSettingWithLoginName(QStringLiteral("alice"));
        QVERIFY(stored);
        QCOMPARE(codes(stored->selectedLanguageList()), codes(setting->selectedLanguageList()));
    }

    void userSettingChangesAreSavedAtTermination()
    {
        m_model->updateLanguageList(languages(2));
        m_model->updateCurrentUser(user(QStringLiteral("alice")));
        m_model->userSetting()->setHadShowHelpInfoWhenFirstLogin(true);
        m_model->appSetting()->setSystemLanguage(1);
        // restoreUpdates writes the current user's record and the app setting at once, without a
        // restart.
        m_model->restoreUpdates();
        QVERIFY(VLUserSetting::userSettingWithLoginName(QStringLiteral("alice"))->hadShowHelpInfoWhenFirstLogin());
        QCOMPARE(VLAppSetting::currentAppSetting()->systemLanguage(), qint64(1));
        // A copy handed elsewhere never writes over newer values.
        {
            // The copy holds compareSetting 0; when it is destroyed at the closing brace it must
            // not put the stored 4 back to 0.
            const VLUserSetting copy = *m_model->userSetting();
            m_model->userSetting()->setCompareSetting(4);
            m_model->restoreUpdates();
        }
        QCOMPARE(VLUserSetting::userSettingWithLoginName(QStringLiteral("alice"))->compareSetting(), qint64(4));
    }

    // A change is on disk soon after it is made, without waiting for the end of the session;
    // a burst of changes becomes one later write.
    void settingsAreSavedWhenTheyChange()
    {
        m_model->updateLanguageList(languages(2));
        m_model->updateCurrentUser(user(QStringLiteral("alice"), QStringLiteral("P")));
        // Reads a new record from the defaults on each call, so it reflects only what was written.
        const auto stored = [] {
            return VLUserSetting::userSettingWithLoginName(QStringLiteral("alice"))->compareSetting();
        };
        std::shared_ptr<VLUserSetting> setting = m_model->userSetting();
        QCOMPARE(stored(), qint64(0));
        setting->setCompareSetting(1);
        // QTRY_COMPARE keeps processing events until the value appears or its timeout passes,
        // which gives a deferred write time to run.
        QTRY_COMPARE(stored(), qint64(1));
        setting->setCompareSetting(2);
        setting->setCompareSetting(3);
        // Checked right after two changes, before any events run: the write is still pending, and
        // the later one lands 3 without a separate write of 2.
        QCOMPARE(stored(), qint64(1)); // waits for its turn
        QTRY_COMPARE(stored(), qint64(3));

        // Picks the opposite of the current value so the change is visible whatever the locale
        // gave.
        const qint64 language = m_model->appSetting()->systemLanguage() == 1 ? 2 : 1;
        m_model->appSetting()->setSystemLanguage(language);
        QTRY_COMPARE(VLAppSetting::currentAppSetting()->systemLanguage(), language);

        // The end of the session writes what is still waiting, at once.
        setting->setCompareSetting(4);
        m_model->restoreUpdates();
        QCOMPARE(stored(), qint64(4));
    }

    void rememberedLoginFields()
    {
        QCOMPARE(m_model->userName(), QString());
        QCOMPARE(m_model->userPwd(), QString());
        QVERIFY(!m_model->isSelectSavePwd());
        m_model->setUserName(QStringLiteral("alice"));
        m_model->setUserPwd(QStringLiteral("s3cret pass"));
        m_model->setIsSelectSavePwd(true);
        // Empty values are ignored: the name and password set above stay.
        m_model->setUserName(QString());
        m_model->setUserPwd(QString());
        QCOMPARE(m_model->userName(), QStringLiteral("alice"));
        QCOMPARE(m_model->userPwd(), QStringLiteral("s3cret pass"));
        // The password lives in the keyring under userPwdItem.
        QCOMPARE(m_keyring->items.value(VLMainDataModel::userPwdItem), QStringLiteral("s3cret pass"));

        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->userName(), QStringLiteral("alice"));
        QCOMPARE(m_model->userPwd(), QStringLiteral("s3cret pass"));
        QVERIFY(m_model->isSelectSavePwd());

        // clearUserAndPwd drops the password and the remember flag, both in memory and in the
        // keyring, but keeps the name.
        m_model->clearUserAndPwd();
        QCOMPARE(m_model->userPwd(), QString());
        QVERIFY(!m_model->isSelectSavePwd());
        QCOMPARE(m_model->userName(), QStringLiteral("alice"));
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::userPwdItem));

        // The auto-login and update flags persist across a restart; the link does not.
        m_model->setEnableAutoLogin(true);
        m_model->updateIsNeedUpdate(true);
        m_model->setUpdateLink(QStringLiteral("https://example.org/get"));
        m_model = restartedModel(m_keyring);
        QVERIFY(m_model->enableAutoLogin());
        QVERIFY(m_model->isNeedUpdate());
        QCOMPARE(m_model->updateLink(), QString()); // memory only
    }

    void signedInUserAndPassport()
    {
        QVERIFY(!m_model->currentUser());
        QCOMPARE(KRPassportSource::passport(), QString());
        // Signing in hands the passport to KRPassportSource at once.
        m_model->setCurrentUser(user(QStringLiteral("alice"), QStringLiteral("PASSPORT-A")));
        QCOMPARE(KRPassportSource::passport(), QStringLiteral("PASSPORT-A"));
        QCOMPARE(m_model->currentUser()->LoginName(), QStringLiteral("alice"));
        QCOMPARE(m_model->currentUser()->Email, QStringLiteral("alice@example.org"));

        // Survives a restart; the passport only through the credential store.
        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->currentUser()->passport, QStringLiteral("PASSPORT-A"));
        QCOMPARE(KRPassportSource::passport(), QStringLiteral("PASSPORT-A"));

        m_model->setCurrentUser(user(QStringLiteral("bob"), QStringLiteral("PASSPORT-B")));
        QCOMPARE(KRPassportSource::passport(), QStringLiteral("PASSPORT-B"));
        // Only the passport goes: the source is emptied and the keyring entry for the current user
        // is removed, while bob stays the current user in memory.
        m_model->removeCurrentPassport();
        QCOMPARE(KRPassportSource::passport(), QString());
        QCOMPARE(m_model->currentUser()->LoginName(), QStringLiteral("bob"));
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::currentUserItem));
    }

    void secretsNeverReachTheUserDefaults()
    {
        m_model->setUserName(QStringLiteral("alice"));
        m_model->setUserPwd(QStringLiteral("PASSWORD-123"));
        m_model->updateLanguageList(languages(2));
        // The login name is part of the user record's key, so "alice" is expected in the file
        // while the password and the passport are not.
        m_model->updateCurrentUser(user(QStringLiteral("alice"), QStringLiteral("PASSPORT-456")));
        m_model->restoreUpdates();
        const QByteArray stored = userDefaultsFile();
        QVERIFY(stored.contains("alice"));
        QVERIFY(!stored.contains("PASSWORD-123"));
        QVERIFY(!stored.contains("PASSPORT-456"));
        // A passport that found its way into the stored text is not taken from there.
        m_model->removeCurrentPassport();
        VLUserDefaults().setValue(QStringLiteral("VLCurrentUser"),
                                  QStringLiteral("{\"Account\":\"alice\",\"passport\":\"FROM-DEFAULTS\"}"));
        // The planted passport never reaches KRPassportSource.
        QCOMPARE(KRPassportSource::passport(), QString());
    }

    // The signed-in user reads back as it was stored, whatever numbers the server sent; one that
    // would not is refused where it is stored, and nobody is signed in.
    void storedUserReadsBackEqual_data()
    {
        QTest::addColumn<double>("credits");
        QTest::addColumn<bool>("stored");
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("-1") << -1.0 << true;
        // Values at the int64 limits and beyond, up to 1e300, must read back equal after a
        // restart; only NaN is refused.
        QTest::newRow("2^53+1 as the server sends it") << 9007199254740993.0 << true;
        QTest::newRow("INT64_MIN") << -9223372036854775808.0 << true;
        QTest::newRow("INT64_MAX") << 9223372036854775807.0 << true;
        QTest::newRow("1e300") << 1e300 << true;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void storedUserReadsBackEqual()
    {
        QFETCH(double, credits);
        QFETCH(bool, stored);
        // bob is signed in first, so a refused alice must also end bob's sign-in.
        m_model->setCurrentUser(user(QStringLiteral("bob"), QStringLiteral("PASSPORT-B")));
        VLUserInfo alice = user(QStringLiteral("alice"), QStringLiteral("PASSPORT-A"));
        alice.Credits = credits;
        QCOMPARE(m_model->setCurrentUser(alice), stored);
        if (!stored) {
            // Not the one before it either: nobody is signed in with another's passport.
            QVERIFY(!m_model->currentUser());
            QCOMPARE(KRPassportSource::passport(), QString());
            return;
        }
        // The restart shows that the credits came through the stored record and the passport
        // through the keyring.
        m_model = restartedModel(m_keyring);
        const std::optional<VLUserInfo> back = m_model->currentUser();
        QVERIFY(back);
        QCOMPARE(back->Credits, credits);
        QCOMPARE(back->LoginName(), QStringLiteral("alice"));
        QCOMPARE(KRPassportSource::passport(), QStringLiteral("PASSPORT-A"));
    }

    void storedUserThatDoesNotDecode()
    {
        m_model->updateLanguageList(languages(2));
        m_model->setCurrentUser(user(QStringLiteral("alice"), QStringLiteral("P")));
        // Corrupts the stored user without a restart; the reads that follow must already see it.
        VLUserDefaults().setValue(QStringLiteral("VLCurrentUser"), QStringLiteral("{not json"));
        QVERIFY(!m_model->currentUser());
        // Without a current user there is no user setting either, although languages were loaded.
        QVERIFY(!m_model->userSetting());
        QCOMPARE(KRPassportSource::passport(), QString());
    }

    void noCredentialStore()
    {
        // The keyring is set not to answer, so the fresh model must find no store.
        m_keyring->answers = false;
        m_model = freshModel(m_keyring);
        QVERIFY(!m_model->isCredentialStoreAvailable());
        // takeCredentialStoreNotice returns true once and false after that, so the notice is given
        // a single time.
        QVERIFY(m_model->takeCredentialStoreNotice());
        QVERIFY(!m_model->takeCredentialStoreNotice()); // told once
        m_model->setUserPwd(QStringLiteral("s3cret"));
        // With no store a password is not kept, even for this run.
        QCOMPARE(m_model->userPwd(), QString());
        // The signed-in user still works for this run.
        m_model->setCurrentUser(user(QStringLiteral("alice"), QStringLiteral("PASSPORT-A")));
        QCOMPARE(KRPassportSource::passport(), QStringLiteral("PASSPORT-A"));
        // No write reached the keyring and the passport stayed out of the defaults, although
        // sign-in works in memory.
        QCOMPARE(m_keyring->writes, 0);
        QVERIFY(!userDefaultsFile().contains("PASSPORT-A"));
    }

    // The remembered password is filled in only under the login name it was kept for.
    void rememberedPasswordBelongsToItsLoginName()
    {
        m_model->setUserName(QStringLiteral("alice"));
        m_model->setUserPwd(QStringLiteral("alice-pw"));
        m_model->setIsSelectSavePwd(true);
        QCOMPARE(m_model->userPwd(), QStringLiteral("alice-pw"));
        // The keyring records the login name the password was kept for, next to the password.
        QCOMPARE(m_keyring->items.value(VLMainDataModel::userPwdLoginNameItem), QStringLiteral("alice"));

        // The name changed without the password (its write never landed): nothing is filled
        // in, and the next run drops the other account's password.
        m_model->setUserName(QStringLiteral("bob"));
        QCOMPARE(m_model->userPwd(), QString());
        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->userPwd(), QString());
        // The restart removes alice's password, since the remembered name is now bob.
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::userPwdItem));

        // A password stored without the name it belongs to is never used either.
        m_keyring->items.insert(VLMainDataModel::userPwdItem, QStringLiteral("whose-pw"));
        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->userPwd(), QString());
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::userPwdItem));
    }

    // Without a store nothing is kept, so the remember flag is never stored on either.
    void rememberFlagNeedsAStore_data()
    {
        QTest::addColumn<bool>("slow");
        // The slow row makes the keyring answer after 10 seconds, longer than the model waits; the
        // other row refuses writes. Either way the restarted model has no usable store.
        QTest::newRow("store slower than the wait") << true;
        QTest::newRow("store refusing changes") << false;
    }
    void rememberFlagNeedsAStore()
    {
        QFETCH(bool, slow);
        m_model->setUserName(QStringLiteral("alice"));
        m_model->setUserPwd(QStringLiteral("alice-pw"));
        m_model->setIsSelectSavePwd(true);
        if (slow)
            m_keyring->answerDelay = std::chrono::seconds(10);
        else
            m_keyring->refusesWrites = true;
        m_model = restartedModel(m_keyring);
        m_model->setUserName(QStringLiteral("bob"));
        m_model->setUserPwd(QStringLiteral("bob-pw"));
        m_model->setIsSelectSavePwd(true);
        // The flag cannot be set without a store, and the keyring still holds alice's password.
        QVERIFY(!m_model->isSelectSavePwd());
        QCOMPARE(m_keyring->items.value(VLMainDataModel::userPwdItem), QStringLiteral("alice-pw"));

        m_keyring->answerDelay = {};
        m_keyring->refusesWrites = false;
        // With the store back, the name bob has come through the defaults, no flag was stored, and
        // alice-pw is dropped because it was kept for alice.
        m_model = restartedModel(m_keyring);
        QCOMPARE(m_model->userName(), QStringLiteral("bob"));
        QVERIFY(!m_model->isSelectSavePwd());
        QCOMPARE(m_model->userPwd(), QString());
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::userPwdItem));
    }

    void languageLookups()
    {
        QVERIFY(!m_model->getLanguageWithCode(QStringLiteral("en")));
        // Two entries share "en" and one is "EN": codes match case exactly and the first match
        // wins, so "en" gives No 2, "EN" gives 4 and "En" gives nothing.
        m_model->updateLanguageList({language(QStringLiteral("zh"), 1), language(QStringLiteral("en"), 2),
                                     language(QStringLiteral("en"), 3), language(QStringLiteral("EN"), 4)});
        QCOMPARE(m_model->getLanguageWithCode(QStringLiteral("en"))->No, 2);
        QCOMPARE(m_model->getLanguageWithCode(QStringLiteral("EN"))->No, 4);
        QVERIFY(!m_model->getLanguageWithCode(QStringLiteral("En")));
        QCOMPARE(m_model->getLanguageWithNo(3)->Code, QStringLiteral("en"));
        QVERIFY(!m_model->getLanguageWithNo(9));

        // The records ask the model for the interface language.
        VLLanguage named;
        named.Name = QStringLiteral("英语");
        named.ENName = QStringLiteral("English");
        // localName reads the interface language from the model: 1 picks Name, 2 picks ENName.
        setInterfaceLanguage(1);
        QCOMPARE(named.localName(), QStringLiteral("英语"));
        setInterfaceLanguage(2);
        QCOMPARE(named.localName(), QStringLiteral("English"));
    }

    void domainSplit_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        // With the domains from loadDomains, a level-1 code is its own first domain with no
        // second. 100040000100000 gives its level-1 parent and itself. 100090000100000 has no
        // loaded parent, so only the second is found. 123 and the level-3 code find neither.
        QTest::newRow("first level") << Q_INT64_C(100040000000000) << Q_INT64_C(100040000000000) << qint64(0);
        QTest::newRow("second level") << Q_INT64_C(100040000100000) << Q_INT64_C(100040000000000)
                                      << Q_INT64_C(100040000100000);
        QTest::newRow("second level, parent not loaded")
            << Q_INT64_C(100090000100000) << qint64(0) << Q_INT64_C(100090000100000);
        QTest::newRow("unknown") << Q_INT64_C(123) << qint64(0) << qint64(0);
        QTest::newRow("level 3") << Q_INT64_C(100040000100001) << qint64(0) << qint64(0);
    }
    void domainSplit()
    {
        QFETCH(qint64, code);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        loadDomains();
        // Both places start as a domain with code -1, so an expected 0 shows they were cleared
        // rather than left alone.
        std::optional<VLDomain> firstDomain = domain(-1, 0);
        std::optional<VLDomain> secondDomain = domain(-1, 0);
        m_model->getFirstAndSecondDomainWithCode(code, &firstDomain, &secondDomain);
        QCOMPARE(firstDomain ? firstDomain->Code : 0, first);
        QCOMPARE(secondDomain ? secondDomain->Code : 0, second);
        // Only the places given are written.
        std::optional<VLDomain> untouched = domain(-1, 0);
        // A null first place is skipped while the second is still written.
        m_model->getFirstAndSecondDomainWithCode(code, nullptr, &untouched);
        QCOMPARE(untouched ? untouched->Code : 0, second);
        // With both places null there is nothing to write; the call must just return.
        m_model->getFirstAndSecondDomainWithCode(code, nullptr, nullptr);
    }

    void domainRules()
    {
        // Before any list is loaded, lookups find nothing and a null domain has no subdomains.
        QVERIFY(!m_model->getDomainWithCode(Q_INT64_C(100040000000000)));
        QVERIFY(m_model->getSubDomainListWithDomain(nullptr).isEmpty());
        loadDomains();
        const VLDomain law = *m_model->getDomainWithCode(Q_INT64_C(100040000000000));
        // By the first five digits alone: the level-3 entry of the list belongs as well.
        QCOMPARE(m_model->getSubDomainListWithDomain(&law).size(), 3);
        QCOMPARE(m_model->getSubDomainListWithDomain(&law).at(1).Code, Q_INT64_C(100040000200000));
        const VLDomain shortCode = domain(1234, 1);
        // 1234 has fewer than five digits, so nothing shares its prefix.
        QVERIFY(m_model->getSubDomainListWithDomain(&shortCode).isEmpty());
        // 100049999999999 shares the first five digits of law, so law is its first domain.
        QCOMPARE(m_model->firstDomainForSecondDomain(domain(Q_INT64_C(100049999999999), 2))->Code,
                 Q_INT64_C(100040000000000));
        // fDomainList is searched first.
        QCOMPARE(m_model->getDomainWithCode(Q_INT64_C(100050000000000))->LV, 1);

        const VLDomain second = domain(7, 2);
        // The second domain's code wins whenever it is given, the first's is used otherwise, and 0
        // when neither is.
        QCOMPARE(m_model->domainCodeWithFirstDomain(nullptr, nullptr), qint64(0));
        QCOMPARE(m_model->domainCodeWithFirstDomain(&law, nullptr), law.Code);
        QCOMPARE(m_model->domainCodeWithFirstDomain(&law, &second), qint64(7));
        QCOMPARE(m_model->domainCodeWithFirstDomain(nullptr, &second), qint64(7));
    }

    void domainNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // Only an object under Name gives names: "en" for the English interface, "zs" for the
        // Chinese. A missing key, a Name that is a string, text that is not JSON, a JSON string
        // and no text at all give no name.
        QTest::newRow("both") << QStringLiteral("{\"Name\":{\"en\":\"Law\",\"zs\":\"法律\"}}") << "Law"
                              << "法律";
        QTest::newRow("English only") << QStringLiteral("{\"Name\":{\"en\":\"Law\"}}") << "Law"
                                      << "<none>";
        QTest::newRow("Name not an object") << QStringLiteral("{\"Name\":\"Law\"}") << "<none>"
                                            << "<none>";
        QTest::newRow("not JSON") << QStringLiteral("Law") << "<none>"
                                  << "<none>";
        QTest::newRow("a JSON text") << QStringLiteral("\"Law\"") << "<none>"
                                     << "<none>";
        QTest::newRow("absent") << QString() << "<none>"
                                << "<none>";
    }
    void domainNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        VLDomain entry;
        // isNull tells the "absent" row, which leaves Domain unset, apart from rows with text.
        if (!text.isNull())
            entry.Domain = text;
        setInterfaceLanguage(2);
        QCOMPARE(m_model->getNationalBoxName(entry).value_or(QStringLiteral("<none>")), english);
        setInterfaceLanguage(1);
        QCOMPARE(m_model->getNationalBoxName(entry).value_or(QStringLiteral("<none>")), chinese);
    }

private:
    // 100050000000000 is in both lists, at level 1 and at level 2. The second list also holds a
    // level-3 entry and a level-2 code whose level-1 parent is not loaded.
    void loadDomains()
    {
        m_model->updateFDomainList(
            {domain(Q_INT64_C(100040000000000), 1, QStringLiteral("Law"), QStringLiteral("法律")),
             domain(Q_INT64_C(100050000000000), 1)});
        m_model->updatesDomainList(
            {domain(Q_INT64_C(100040000100000), 2, QStringLiteral("Contracts"), QStringLiteral("合同")),
             domain(Q_INT64_C(100090000100000), 2), domain(Q_INT64_C(100040000200000), 2),
             domain(Q_INT64_C(100050000000000), 2), domain(Q_INT64_C(100040000100001), 3)});
    }

    // Shared by the current model and every restarted one; tests change its flags to make the
    // store absent, slow or refusing writes.
    std::shared_ptr<Keyring> m_keyring;
    VLMainDataModel *m_model = nullptr;
};

QTEST_MAIN(TestMainDataModel)
#include "tst_model.moc"
