/*
 * Exercises per-class localization: each VLLocalizable subclass declared with VL_LOCALIZED gets a
 * service for its own resource, named after the class with a _Localization suffix, and a lookup
 * goes from the class table to the global one and finally to the key itself. The four local
 * classes cover a class table, a subclass with a table of its own, a table that is not valid JSON,
 * and no table at all. Lookups are repeated after setInterfaceLanguage to show that the language
 * is read at every lookup. Images, content types, the sharing of services, a first load from many
 * threads, language names and the parsing of locale variables are checked next to the text
 * lookups.
 */
#include "VLAppTestState.h"

#include "app/l10n/VLLocalizable.h"
#include "app/l10n/VLPreferredLanguages.h"

#include <QtConcurrent>
#include <QTest>

namespace {

class TstTitleView : public VLLocalizable
{
    VL_LOCALIZED(TstTitleView)
};

// Derives from a class with a table but has its own.
class TstSubTitleView : public TstTitleView
{
    VL_LOCALIZED(TstSubTitleView)
};

// Its table is not valid JSON.
class TstBrokenView : public VLLocalizable
{
    VL_LOCALIZED(TstBrokenView)
};

// No table at all.
class TstPlainView : public VLLocalizable
{
    VL_LOCALIZED(TstPlainView)
};

// Builds a fresh instance of the named class for every lookup; any name not listed ends up at
// TstPlainView.
QString lookUp(const QString &className, const QString &key)
{
    if (className == u"TstTitleView")
        return TstTitleView().localizedStringForKey(key);
    if (className == u"TstSubTitleView")
        return TstSubTitleView().localizedStringForKey(key);
    if (className == u"TstBrokenView")
        return TstBrokenView().localizedStringForKey(key);
    return TstPlainView().localizedStringForKey(key);
}

// Reads the pixel at (1, 1) of a 16 by 16 rendering, which is enough to tell the images of the two
// languages apart by colour.
QColor colourOf(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().pixelColor(1, 1);
}

constexpr qint64 chinese = VLLanguagePresentation::SimplifiedChinese;
constexpr qint64 english = VLLanguagePresentation::English;

} // namespace

class TestLocalization : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { freshModel(); }

    void stringLookups_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // Each row gives the class, the key, then the expected English and the expected Chinese
        // text.
        QTest::newRow("class table") << u"TstTitleView"_qs << u"Title"_qs << u"Title of the view"_qs << u"视图标题"_qs;
        QTest::newRow("one value for both")
            << u"TstTitleView"_qs << u"Single"_qs << u"Same everywhere"_qs << u"Same everywhere"_qs;
        // An empty array in the class table counts as absent, so the global table answers for this
        // key.
        QTest::newRow("empty array falls through to global")
            << u"TstTitleView"_qs << u"TaskStateFalse"_qs << u"Failed"_qs << u"失败"_qs;
        QTest::newRow("class before global")
            << u"TstTitleView"_qs << u"Other"_qs << u"Other of the view"_qs << u"视图的其他"_qs;
        QTest::newRow("nowhere gives the key")
            << u"TstTitleView"_qs << u"NoSuchKey"_qs << u"NoSuchKey"_qs << u"NoSuchKey"_qs;
        // Tables are not inherited: TstSubTitleView sees only its own table and the global one, so
        // Title comes back as the bare key.
        QTest::newRow("subclass does not see its base's table")
            << u"TstSubTitleView"_qs << u"Title"_qs << u"Title"_qs << u"Title"_qs;
        QTest::newRow("subclass's own table")
            << u"TstSubTitleView"_qs << u"Subtitle"_qs << u"Subtitle"_qs << u"副标题"_qs;
        // A table that fails to parse answers no key, but the lookup still goes on to the global
        // table.
        QTest::newRow("broken table answers nothing")
            << u"TstBrokenView"_qs << u"Title"_qs << u"Title"_qs << u"Title"_qs;
        QTest::newRow("broken table, global still answers")
            << u"TstBrokenView"_qs << u"Other"_qs << u"Other"_qs << u"其他"_qs;
        QTest::newRow("no table, global answers")
            << u"TstPlainView"_qs << u"ProjectStateFinished"_qs << u"Finished"_qs << u"已完成"_qs;
    }
    void stringLookups()
    {
        QFETCH(QString, className);
        QFETCH(QString, key);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // The data columns english and chinese shadow the namespace constants here, hence the
        // global-scope qualifier.
        setInterfaceLanguage(::english);
        QCOMPARE(lookUp(className, key), english);
        setInterfaceLanguage(::chinese);
        QCOMPARE(lookUp(className, key), chinese);
    }

    void languageSwitchAppliesToTheNextLookup()
    {
        const TstTitleView view;
        setInterfaceLanguage(chinese);
        QCOMPARE(view.localizedStringForKey(u"Title"_qs), u"视图标题"_qs);
        setInterfaceLanguage(english);
        QCOMPARE(view.localizedStringForKey(u"Title"_qs), u"Title of the view"_qs);
        // A language that is neither reads the first value.
        setInterfaceLanguage(7);
        QCOMPARE(view.localizedStringForKey(u"Title"_qs), u"Title of the view"_qs);
    }

    void contentTypes()
    {
        VLLocalizationService *service = TstTitleView().localizationService();
        setInterfaceLanguage(chinese);
        QCOMPARE(service->contentForKey(u"Mark"_qs, VLLocalizationService::Images), u"tst-mark-zh"_qs);
        QCOMPARE(service->contentForKey(u"Mark"_qs, 0), QString());
        QCOMPARE(service->contentForKey(u"Title"_qs, 5), u"视图标题"_qs);
        QCOMPARE(service->contentForKey(u"Title"_qs, VLLocalizationService::Images), QString());
        // The service alone does not fall back to the key.
        QCOMPARE(service->localizedStringForKey(u"NoSuchKey"_qs), QString());
    }

    void imageLookups()
    {
        const TstTitleView view;
        setInterfaceLanguage(english);
        QCOMPARE(colourOf(view.localizedImageForKey(u"Mark"_qs)), QColor(0x00, 0x9D, 0xEC));
        setInterfaceLanguage(chinese);
        QCOMPARE(colourOf(view.localizedImageForKey(u"Mark"_qs)), QColor(0xE6, 0x00, 0x12));
        // Both a key with no image in the table and an unknown key give a null icon, and the
        // subclass has no Mark of its own.
        QVERIFY(view.localizedImageForKey(u"Missing"_qs).isNull());
        QVERIFY(view.localizedImageForKey(u"NoSuchKey"_qs).isNull());
        QVERIFY(TstSubTitleView().localizedImageForKey(u"Mark"_qs).isNull());
    }

    void servicesPerClass()
    {
        // The service is shared by every instance of a class, and another class's service stays
        // distinct from it even after that class's instance has been destroyed.
        VLLocalizationService *first = TstTitleView().localizationService();
        QCOMPARE(TstTitleView().localizationService(), first);
        QCOMPARE(first->resourceName(), u"TstTitleView_Localization"_qs);
        VLLocalizationService *other;
        {
            auto later = std::make_unique<TstSubTitleView>();
            other = later->localizationService();
        }
        QVERIFY(other != first);
        QCOMPARE(TstPlainView().localizationService()->resourceName(), u"TstPlainView_Localization"_qs);
        QVERIFY(TstPlainView().localizationService() != other);
        // The global service is the one registered under the resource name Localization.
        QCOMPARE(VLLocalizable::globalLocalizationService(), VLLocalizationService::globalLocalizationService());
        QCOMPARE(VLLocalizationService::serviceForResourceName(u"Localization"_qs),
                 VLLocalizationService::globalLocalizationService());
    }

    void firstLoadFromManyThreads()
    {
        setInterfaceLanguage(chinese);
        // Not yet loaded: every thread may be the one that reads the file.
        const VLLocalizationService service(u"TstTitleView_Localization"_qs);
        // The 16 dummy entries make blockingMapped run the lambda 16 times on the thread pool;
        // each result must be the Chinese Title joined with Single.
        QList<int> runs(16);
        const QList<QString> texts = QtConcurrent::blockingMapped(runs, [&service](int) {
            return service.localizedStringForKey(u"Title"_qs) + service.localizedStringForKey(u"Single"_qs);
        });
        for (const QString &text : texts)
            QCOMPARE(text, u"视图标题Same everywhere"_qs);
    }

    void languageNames()
    {
        // A default VLLanguage gives an empty name; an English name found in the table gives its
        // translation, while an unknown one gives an empty string, not the name.
        VLLanguage language;
        QCOMPARE(VLLocalizable::languageLocalizedNameForLanguage(language), QString());
        language.ENName = u"Other"_qs;
        setInterfaceLanguage(chinese);
        QCOMPARE(VLLocalizable::languageLocalizedNameForLanguage(language), u"其他"_qs);
        language.ENName = u"Klingon"_qs;
        QCOMPARE(VLLocalizable::languageLocalizedNameForLanguage(language), QString());
    }

    void preferredLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("expected");
        // Columns are LANGUAGE, LC_ALL and LANG, and the expected tags use hyphens; a C locale
        // gives nothing, even when LANGUAGE is set.
        QTest::newRow("nothing set") << QString() << QString() << QString() << QStringList{};
        QTest::newRow("C locale") << QString() << QString() << u"C.UTF-8"_qs << QStringList{};
        QTest::newRow("C locale ignores LANGUAGE") << u"zh_CN"_qs << QString() << u"C"_qs << QStringList{};
        // Chinese regions map to script tags: CN and SG give zh-Hans, TW and HK give zh-Hant,
        // whatever the encoding suffix.
        QTest::newRow("mainland") << QString() << QString() << u"zh_CN.UTF-8"_qs << QStringList{u"zh-Hans"_qs};
        QTest::newRow("Singapore") << QString() << QString() << u"zh_SG.GB2312"_qs << QStringList{u"zh-Hans"_qs};
        QTest::newRow("Taiwan") << QString() << QString() << u"zh_TW.UTF-8"_qs << QStringList{u"zh-Hant"_qs};
        QTest::newRow("Hong Kong") << QString() << QString() << u"zh_HK"_qs << QStringList{u"zh-Hant"_qs};
        QTest::newRow("script tags") << u"zh-Hant-TW:zh-Hans-CN"_qs << QString() << u"en_US.UTF-8"_qs
                                     << QStringList{u"zh-Hant"_qs, u"zh-Hans"_qs, u"en-US"_qs};
        // LC_ALL wins over LANG and its @euro modifier is dropped; LANGUAGE entries come first and
        // repeats are dropped, so fr_FR:en_GB:fr_FR gives fr-FR, en-GB.
        QTest::newRow("LC_ALL before LANG")
            << QString() << u"de_DE@euro"_qs << u"zh_CN.UTF-8"_qs << QStringList{u"de-DE"_qs};
        QTest::newRow("LANGUAGE first, no repeats")
            << u"fr_FR:en_GB:fr_FR"_qs << QString() << u"en_GB.UTF-8"_qs << QStringList{u"fr-FR"_qs, u"en-GB"_qs};
    }
    void preferredLanguages()
    {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lang);
        QFETCH(QStringList, expected);
        // The third locale variable is passed empty in every row.
        QCOMPARE(VLPreferredLanguages::fromLocaleVariables(language, lcAll, QString(), lang), expected);
    }
};

QTEST_MAIN(TestLocalization)
#include "tst_l10n.moc"
