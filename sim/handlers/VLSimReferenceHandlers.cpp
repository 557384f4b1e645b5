/*
 * Answers the client's reference lookups (languages, subject domains, a small app dictionary,
 * content types and an account count) from fixed tables, and registers those routes on the main
 * host. A language's number is its table position plus one. That number fills Id, No and Sort and
 * is what vlSimLanguageCode and vlSimLanguageNumber convert, so reordering the table renumbers
 * every language. Domains are found by linear search on their code, and parent and child relations
 * are worked out from the code arithmetic rather than stored. Three routes are open before login,
 * and the rest need a passport.
 */
#include "VLSimReferenceHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Fields are UTF-8 literals, converted to QString each time a reply is built.
struct Language
{
    const char *code;
    const char *cultureCode;
    const char *name; // in Chinese
    const char *nativeName;
    const char *englishName;
};

// The order matters to the client: entries 0 and 1 are its default language pair.
// The codes are the names of the client's language icons.
const Language languages[] = {
    {"zh-cn", "zh-CN", "中文(简体)", "简体中文", "Chinese (Simplified)"},
    {"en", "en-US", "英语", "English", "English"},
    {"ja", "ja-JP", "日语", "日本語", "Japanese"},
    {"ko", "ko-KR", "韩语", "한국어", "Korean"},
    {"fr", "fr-FR", "法语", "Français", "French"},
    {"de", "de-DE", "德语", "Deutsch", "German"},
    {"es", "es-ES", "西班牙语", "Español", "Spanish"},
    {"ru", "ru-RU", "俄语", "Русский", "Russian"},
    {"pt", "pt-PT", "葡萄牙语", "Português", "Portuguese"},
    {"it", "it-IT", "意大利语", "Italiano", "Italian"},
    {"ar", "ar-SA", "阿拉伯语", "العربية", "Arabic"},
    {"th", "th-TH", "泰语", "ไทย", "Thai"},
    {"vi", "vi-VN", "越南语", "Tiếng Việt", "Vietnamese"},
    {"zh-tw", "zh-TW", "中文(繁体)", "繁體中文", "Chinese (Traditional)"},
};

QJsonObject languageJson(qsizetype index)
{
    const Language &l = languages[index];
    // Id, No and Sort all equal the position plus one, so "en" at position 1 is number 2.
    // IsDefault marks only the first two entries.
    const int number = static_cast<int>(index) + 1;
    return {
        {QStringLiteral("Id"), number},
        {QStringLiteral("Code"), QString::fromUtf8(l.code)},
        {QStringLiteral("CultureCode"), QString::fromUtf8(l.cultureCode)},
        {QStringLiteral("Name"), QString::fromUtf8(l.name)},
        {QStringLiteral("NativeName"), QString::fromUtf8(l.nativeName)},
        {QStringLiteral("ENName"), QString::fromUtf8(l.englishName)},
        {QStringLiteral("No"), number},
        {QStringLiteral("Sort"), number},
        {QStringLiteral("IsShow"), 1},
        {QStringLiteral("IsDefault"), index < 2 ? 1 : 0},
        {QStringLiteral("Passport"), QString()},
    };
}

// Domain codes have 15 digits: a first-level domain is P·10^10 (P five digits), its
// second-level domains P·10^10 + k·10^5. So a child shares its parent's first five digits
// and its code / 10^10, the two rules the client finds parents and children by.
constexpr qint64 firstLevelUnit = Q_INT64_C(10000000000);
constexpr qint64 secondLevelUnit = Q_INT64_C(100000);

struct Domain
{
    // Follows the digit rule above, so parent and child lookups can be computed from the code
    // alone.
    qint64 code;
    int level;
    const char *englishName;
    const char *chineseName;
};

constexpr qint64 first(int prefix)
{
    // Multiplying by the 64-bit unit promotes the int prefix, so 10001 × 10^10 fits without
    // overflowing int.
    return prefix * firstLevelUnit;
}
constexpr qint64 second(int prefix, int k)
{
    // Example: second(10001, 2) = 100010000000000 + 200000 = 100010000200000, a 15-digit code.
    return first(prefix) + k * secondLevelUnit;
}

const Domain domains[] = {
    {first(10001), 1, "Law", "法律"},
    {first(10002), 1, "Medicine", "医学"},
    {first(10003), 1, "Machinery", "机械"},
    {first(10004), 1, "Information technology", "信息技术"},
    {first(10005), 1, "Finance", "金融"},
    {first(10006), 1, "Energy", "能源"},
    {second(10001, 1), 2, "Civil law", "民法"},
    {second(10001, 2), 2, "Criminal law", "刑法"},
    {second(10001, 3), 2, "Contracts", "合同"},
    {second(10002, 1), 2, "Clinical medicine", "临床医学"},
    {second(10002, 2), 2, "Pharmacy", "药学"},
    {second(10003, 1), 2, "Automotive", "汽车"},
    {second(10003, 2), 2, "Manufacturing", "制造"},
    {second(10004, 1), 2, "Software", "软件"},
    {second(10004, 2), 2, "Communications", "通信"},
    {second(10005, 1), 2, "Banking", "银行"},
    {second(10005, 2), 2, "Insurance", "保险"},
    {second(10006, 1), 2, "Electric power", "电力"},
    {second(10006, 2), 2, "Petroleum", "石油"},
};

qsizetype domainIndex(qint64 code)
{
    // Linear scan returning -1 for unknown codes, including the 0 a missing field leaves behind.
    for (qsizetype i = 0; i < qsizetype(std::size(domains)); ++i) {
        if (domains[i].code == code)
            return i;
    }
    return -1;
}

QString domainNames(const Domain &d)
{
    // The Domain field is JSON text holding {"Name":{"en":…,"zs":…}}, not a nested object.
    const QJsonObject names{{QStringLiteral("en"), QString::fromUtf8(d.englishName)},
                            {QStringLiteral("zs"), QString::fromUtf8(d.chineseName)}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("Name"), names}}).toJson(QJsonDocument::Compact));
}

QJsonObject domainJson(qsizetype index)
{
    const Domain &d = domains[index];
    // In list entries Code is a number and Id is text of the position plus one.
    return {
        {QStringLiteral("Domain"), domainNames(d)},
        {QStringLiteral("Code"), d.code},
        {QStringLiteral("Id"), QString::number(index + 1)},
        {QStringLiteral("LV"), d.level},
    };
}

// The single-domain replies carry Code and LV as text.
VLSimReply singleDomainReply(qsizetype index)
{
    // An unknown code gets a success envelope with no domain fields.
    if (index < 0)
        return VLSimReply::ok();
    const Domain &d = domains[index];
    return VLSimReply::ok({
        {QStringLiteral("Id"), QString::number(index + 1)},
        {QStringLiteral("Code"), QString::number(d.code)},
        {QStringLiteral("LV"), QString::number(d.level)},
        {QStringLiteral("Domain"), domainNames(d)},
    });
}

qsizetype parentIndex(qsizetype index)
{
    if (index < 0 || domains[index].level != 2)
        return -1;
    // Integer division drops the second-level digits: 100010000200000 / 10^10 = 10001, and × 10^10
    // gives 100010000000000, the Law entry. First-level and unknown entries have no parent.
    return domainIndex(domains[index].code / firstLevelUnit * firstLevelUnit);
}

// Every domain (level 0), or those of one level, or the children of one domain.
VLSimReply domainListReply(int level = 0, qsizetype parent = -1)
{
    QJsonArray list;
    for (qsizetype i = 0; i < qsizetype(std::size(domains)); ++i) {
        // Level 0 disables the level filter and a negative parent disables the parent filter.
        // getChildByCode combines level 2 with a parent position.
        if ((level && domains[i].level != level) || (parent >= 0 && parentIndex(i) != parent))
            continue;
        list.append(domainJson(i));
    }
    return VLSimReply::ok({{QStringLiteral("DomainList"), list}});
}

// The fields of the domain POST actions: `code` is required, the others travel as declared.
struct DomainFields
{
    qint64 code = 0;
    QString langCode;
};

std::optional<VLSimReply> readDomainFields(const VLSimRequest &request, DomainFields &out)
{
    VLSimFields in(request);
    // A missing or mistyped code records an error in `in`. value_or(0) keeps out.code defined
    // until the caller checks.
    out.code = in.integer(QStringLiteral("code"), VLSimFields::Required, VLSimFields::Int64).value_or(0);
    // lv is read only so that its type is checked; its value is not kept.
    in.integer(QStringLiteral("lv"), VLSimFields::Optional, VLSimFields::Int64);
    out.langCode = in.text(QStringLiteral("langCode"), VLSimFields::Optional).value_or(QString());
    // nullopt means the fields were valid. Otherwise the caller returns the error reply as it
    // stands.
    return in.ok() ? std::nullopt : std::optional<VLSimReply>(in.error());
}

VLSimReply getByAll(const VLSimRequest &, VLSimStore &)
{
    QJsonArray list;
    // The whole table is sent in table order, which keeps the default pair first.
    for (qsizetype i = 0; i < qsizetype(std::size(languages)); ++i)
        list.append(languageJson(i));
    return VLSimReply::ok({{QStringLiteral("ShareList"), list}});
}

// The language's fields at the top level of the reply; nothing when there is no such language.
VLSimReply languageReply(qsizetype index)
{
    return index < 0 ? VLSimReply::ok() : VLSimReply::ok(languageJson(index));
}

VLSimReply getLanguageByCode(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const std::optional<QString> code = in.text(QStringLiteral("Code"));
    if (!in.ok())
        return in.error();
    for (qsizetype i = 0; i < qsizetype(std::size(languages)); ++i) {
        // Codes match exactly and by case: "EN" matches nothing, and the reply is an empty
        // envelope.
        if (QString::fromUtf8(languages[i].code) == *code)
            return languageReply(i);
    }
    return languageReply(-1);
}

VLSimReply getLanguageByNo(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const std::optional<qint64> no = in.integer(QStringLiteral("No"), VLSimFields::Required, VLSimFields::Int64);
    if (!in.ok())
        return in.error();
    // Numbers are 1-based: No 1 maps to position 0 ("zh-cn"). Zero, negative numbers and anything
    // above the table's 14 entries get the empty reply.
    return languageReply(*no >= 1 && *no <= qint64(std::size(languages)) ? *no - 1 : -1);
}

VLSimReply getChildByCode(const VLSimRequest &request, VLSimStore &)
{
    DomainFields fields;
    if (const auto bad = readDomainFields(request, fields))
        return *bad;
    const qsizetype index = domainIndex(fields.code);
    // Second-level and unknown codes get an empty DomainList rather than GetByCode's bare
    // envelope.
    if (index < 0 || domains[index].level != 1)
        return VLSimReply::ok({{QStringLiteral("DomainList"), QJsonArray()}});
    return domainListReply(2, index);
}

VLSimReply getDomainByCode(const VLSimRequest &request, VLSimStore &)
{
    DomainFields fields;
    if (const auto bad = readDomainFields(request, fields))
        return *bad;
    return singleDomainReply(domainIndex(fields.code));
}

VLSimReply getParentByCode(const VLSimRequest &request, VLSimStore &)
{
    DomainFields fields;
    if (const auto bad = readDomainFields(request, fields))
        return *bad;
    // A first-level or unknown code has no parent and gets the bare envelope.
    return singleDomainReply(parentIndex(domainIndex(fields.code)));
}

// Result: the names from the first level down, in Chinese for a Chinese langCode.
VLSimReply getPathNameByCode(const VLSimRequest &request, VLSimStore &)
{
    DomainFields fields;
    if (const auto bad = readDomainFields(request, fields))
        return *bad;
    // Any langCode starting "zh", such as "zh-tw", picks Chinese. An empty or other code gives
    // English.
    const bool chinese = fields.langCode.startsWith(u"zh");
    const qsizetype index = domainIndex(fields.code);
    if (index < 0)
        return VLSimReply::ok();
    QStringList path;
    // Parent first, then the domain itself. second(10001, 2) with "en" gives "Law/Criminal law",
    // and a first-level code gives just its own name.
    for (qsizetype i : {parentIndex(index), index}) {
        if (i >= 0)
            path.append(QString::fromUtf8(chinese ? domains[i].chineseName : domains[i].englishName));
    }
    return VLSimReply::ok({{QStringLiteral("Result"), path.join(u'/')}});
}

struct DictionaryEntry
{
    const char *key;
    const char *value;
    int type;
};

// Type groups the entries: 1 for project statuses, 2 for task statuses.
const DictionaryEntry dictionary[] = {
    {"ProjectStatus", "Created", 1}, {"ProjectStatus", "Translating", 1}, {"ProjectStatus", "Finished", 1},
    {"ProjectStatus", "Failed", 1},  {"TaskStatus", "Waiting", 2},        {"TaskStatus", "Running", 2},
    {"TaskStatus", "Done", 2},
};

VLSimReply dictionaryReply(const std::optional<QString> &key)
{
    QJsonArray list;
    for (qsizetype i = 0; i < qsizetype(std::size(dictionary)); ++i) {
        const DictionaryEntry &e = dictionary[i];
        // With no key every entry is listed, and a key that matches none gives an empty list. Ids
        // keep the table position, so filtering by "TaskStatus" gives Ids 5, 6 and 7.
        if (key && QString::fromUtf8(e.key) != *key)
            continue;
        list.append(QJsonObject{
            {QStringLiteral("Id"), QString::number(i + 1)},
            {QStringLiteral("AppId"), QLatin1String(VLSimIdentity::AppId)},
            {QStringLiteral("DicKey"), QString::fromUtf8(e.key)},
            {QStringLiteral("DicValue"), QString::fromUtf8(e.value)},
            {QStringLiteral("Type"), e.type},
            {QStringLiteral("State"), 1},
        });
    }
    return VLSimReply::ok({{QStringLiteral("AppDictionaryList"), list}});
}

VLSimReply getDictionaryListByKey(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const std::optional<QString> key = in.text(QStringLiteral("key"));
    if (!in.ok())
        return in.error();
    return dictionaryReply(key);
}

VLSimReply findAllContentTypes(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    // All three fields are read only so their types are checked. The list is the same whatever
    // they hold.
    in.integer(QStringLiteral("lv"), VLSimFields::Optional, VLSimFields::Int64);
    in.integer(QStringLiteral("code"), VLSimFields::Optional, VLSimFields::Int64);
    in.text(QStringLiteral("langCode"), VLSimFields::Optional);
    if (!in.ok())
        return in.error();
    QJsonArray list;
    int id = 0;
    // Ids are "1" to "4" in this order.
    for (const char *type : {"General", "Technical", "Legal", "Marketing"}) {
        list.append(QJsonObject{{QStringLiteral("Id"), QString::number(++id)},
                                {QStringLiteral("ContentType"), QString::fromUtf8(type)}});
    }
    return VLSimReply::ok({{QStringLiteral("ContentTypeList"), list}});
}

VLSimReply accountCount(const VLSimRequest &, VLSimStore &store)
{
    // The count is sent as text, not as a number.
    return VLSimReply::ok({{QStringLiteral("Result"), QString::number(store.accounts().size())}});
}

// The statistics the simulator keeps nothing for: an envelope without a Result.
VLSimReply noStatistics(const VLSimRequest &, VLSimStore &)
{
    return VLSimReply::ok();
}

} // namespace

void registerReferenceRoutes(VLSimulator &simulator)
{
    // Every route here goes on the main host. Controller and action names are given as Latin-1
    // literals.
    const auto route = [&simulator](const char *controller, const char *action, VLSimHandler handler,
                                    VLSimAccess access, VLSimMethod method) {
        simulator.addRoute(VLSimHost::Main, QString::fromLatin1(controller), QString::fromLatin1(action),
                           std::move(handler), access, method);
    };
    using A = VLSimAccess;
    using M = VLSimMethod;

    // The three start-up reads come before any login.
    route("api/Language", "GetByAll", getByAll, A::Open, M::Get);
    route(
        "api/Domain", "GetByDomain", [](const VLSimRequest &, VLSimStore &) { return domainListReply(); }, A::Open,
        M::Get);
    // The version is copied when routes are registered, and the lambda keeps that copy for every
    // reply.
    const QString version = simulator.options().clientVersion;
    route(
        "api/Publicity", "GetMACVersionInfo",
        [version](const VLSimRequest &, VLSimStore &) {
            return VLSimReply::ok({{QStringLiteral("LastVersion"), version},
                                   {QStringLiteral("Link"), QStringLiteral("https://www.velora.test/download")}});
        },
        A::Open, M::Get);

    route("api/Language", "GetByCode", getLanguageByCode, A::Passport, M::Post);
    route("api/Language", "GetByNo", getLanguageByNo, A::Passport, M::Post);

    route(
        "api/Domain", "GetByLV", [](const VLSimRequest &, VLSimStore &) { return domainListReply(1); }, A::Passport,
        M::Get);
    route("api/Domain", "GetChildByCode", getChildByCode, A::Passport, M::Post);
    route("api/Domain", "GetByCode", getDomainByCode, A::Passport, M::Post);
    route("api/Domain", "GetParentByCode", getParentByCode, A::Passport, M::Post);
    route("api/Domain", "GetPathNameByCode", getPathNameByCode, A::Passport, M::Post);

    route("api/Common", "GetAccountCount", accountCount, A::Passport, M::Get);
    route("api/Common", "GetMemoryStatistics", noStatistics, A::Passport, M::Get);
    route("api/Common", "GetGlossaryStatistics", noStatistics, A::Passport, M::Get);
    route("api/Common", "GetParallelDocStatistics", noStatistics, A::Passport, M::Get);

    route(
        "api/Dictionary", "GetAllDictionary",
        [](const VLSimRequest &, VLSimStore &) { return dictionaryReply(std::nullopt); }, A::Passport, M::Get);
    // The client's action text carries "?key=ProjectStatus": the route is the path alone.
    route("api/Dictionary", "GetDictionaryListByKey", getDictionaryListByKey, A::Passport, M::Get);

    route("api/ ContentType", "FindAll", findAllContentTypes, A::Passport, M::Post);
}

QString vlSimLanguageCode(qint64 number)
{
    // Inverse of vlSimLanguageNumber: 2 gives "en", and numbers outside 1 to 14 give an empty
    // string.
    if (number < 1 || number > qint64(std::size(languages)))
        return {};
    return QString::fromUtf8(languages[number - 1].code);
}

int vlSimLanguageNumber(const QString &code)
{
    for (qsizetype i = 0; i < qsizetype(std::size(languages)); ++i) {
        // Exact, case-sensitive match. An unknown code gives 0, which no language has because
        // numbering starts at 1.
        if (code == QLatin1String(languages[i].code))
            return int(i) + 1;
    }
    return 0;
}
