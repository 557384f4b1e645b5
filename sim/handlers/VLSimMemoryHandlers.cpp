#include "VLSimMemoryHandlers.h"
#include "VLSimReferenceHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Another account's memories, pairs and sentences are not there for this passport.
std::optional<VLSimReply> otherAccount(const VLSimRequest &request, const std::optional<QString> &named)
{
    if (named && *named != request.account->Account)
        return VLSimReply::fail(VLSimCode::NotOwnAccount, u"The request names another account."_s);
    return std::nullopt;
}

VLSimReply unknownMemory()
{
    return VLSimReply::fail(VLSimCode::UnknownMemory, u"The memory does not exist."_s);
}

VLSimReply unknownSentence()
{
    return VLSimReply::fail(VLSimCode::UnknownSentence, u"The sentence does not exist."_s);
}

// The default memory's domain: Information technology / Software.
constexpr qint64 defaultMemoryDomain = Q_INT64_C(100040000100000);
constexpr qint64 firstLevelUnit = Q_INT64_C(10000000000);

QString newId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString stamp(const QDateTime &time = QDateTime::currentDateTime())
{
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
}

// With milliseconds and the zone, as the service dates comments.
QString stampWithZone(const QDateTime &time)
{
    const int offset = time.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? u'-' : u'+';
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s) + sign
           + u"%1%2"_s.arg(std::abs(offset) / 60, 2, 10, QChar(u'0')).arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
}

int wordCount(const QString &text)
{
    static const QRegularExpression words(u"\\S+"_s);
    int count = 0;
    for (auto it = words.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

QString hashCode(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// How alike two sentences are, 0 to 100, by edit distance; 100 only for the same text.
int similarity(const QString &a, const QString &b)
{
    if (a == b)
        return 100;
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    const qsizetype n = x.size();
    const qsizetype m = y.size();
    if (n == 0 || m == 0 || n > 2000 || m > 2000)
        return 0;
    std::vector<qsizetype> previous(m + 1);
    std::vector<qsizetype> current(m + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype substitution = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    const double distance = double(previous[m]);
    return std::min(99, int(std::floor(100.0 * (1.0 - distance / double(std::max(n, m))))));
}

// The service's own translation of a segment that no memory covers: the translation
// flows' mark, "[code] " before the text.
QString machineTranslation(const QString &source, const QString &targetCode)
{
    return u"[%1] %2"_s.arg(targetCode, source);
}

// ---- records as the service writes them

QJsonObject envelopeFields()
{
    return {{u"ErrorResult"_s, QString()}, {u"ServiceCode"_s, 0}, {u"Result"_s, QString()}};
}

// The list shape: Price a whole number, ContentType and TransferWords text.
QJsonObject tbMemoryJson(const VLSimMemory &memory, qsizetype pairs)
{
    QJsonObject object = envelopeFields();
    object.insert(u"Id"_s, memory.Id);
    object.insert(u"Account"_s, memory.Account);
    object.insert(u"MeName"_s, memory.MeName);
    object.insert(u"CreateDate"_s, memory.CreateDate);
    object.insert(u"UpdateTime"_s, memory.UpdateTime);
    object.insert(u"CreateIP"_s, u"127.0.0.1"_s);
    object.insert(u"PublicLV"_s, 0);
    object.insert(u"Price"_s, 0);
    object.insert(u"Description"_s, QString());
    object.insert(u"Domain"_s, memory.Domain);
    object.insert(u"CompanyKey"_s, memory.CompanyKey);
    object.insert(u"MeNumber"_s, memory.MeNumber);
    object.insert(u"ContentType"_s, QString());
    object.insert(u"MemoryCorpusCount"_s, qint64(pairs));
    object.insert(u"TransferCount"_s, 0);
    object.insert(u"TransferWords"_s, u"0"_s);
    object.insert(u"MemoryLevel"_s, 0);
    object.insert(u"CollectCount"_s, 0);
    object.insert(u"ApprovalStatus"_s, 0);
    object.insert(u"GoodRating"_s, 0.0);
    object.insert(u"TransferPrice"_s, 0.0);
    object.insert(u"IsDefault"_s, memory.IsDefault);
    return object;
}

// The single-memory shape: Price a real number, ContentType and TransferWords numbers.
QJsonObject memoryJson(const VLSimMemory &memory, qsizetype pairs)
{
    QJsonObject object = tbMemoryJson(memory, pairs);
    object.insert(u"Price"_s, 0.5);
    object.insert(u"ContentType"_s, 0);
    object.insert(u"TransferWords"_s, 0);
    return object;
}

QJsonArray groupsJson(const VLSimMemory &memory)
{
    QJsonArray groups;
    for (qsizetype i = 0; i < memory.groups.size(); ++i) {
        QJsonObject group = envelopeFields();
        group.insert(u"Id"_s, u"%1-%2"_s.arg(memory.Id).arg(i + 1));
        group.insert(u"MemoryId"_s, memory.Id);
        group.insert(u"SrcLangNo"_s, vlSimLanguageNumber(memory.groups[i].SrcLangCode));
        group.insert(u"TgtLangNo"_s, vlSimLanguageNumber(memory.groups[i].TgtLangCode));
        groups.append(group);
    }
    return groups;
}

QJsonObject corpusJson(const VLSimCorpus &corpus)
{
    return {
        {u"Account"_s, corpus.Account},
        {u"CompanyKey"_s, corpus.CompanyKey},
        {u"Count"_s, 0},
        {u"Id"_s, corpus.Id},
        {u"IsActive"_s, corpus.IsActive},
        {u"MemoryId"_s, corpus.MemoryId},
        {u"SHCode"_s, hashCode(corpus.SrcText)},
        {u"ShardKey"_s, 0.0},
        {u"THCode"_s, hashCode(corpus.TgtText)},
        {u"SrcTokNum"_s, wordCount(corpus.SrcText)},
        {u"TgtTokNum"_s, wordCount(corpus.TgtText)},
        {u"Domain"_s, corpus.Domain},
        {u"IsPrivate"_s, corpus.IsPrivate},
        {u"SrcText"_s, corpus.SrcText},
        {u"TgtText"_s, corpus.TgtText},
    };
}

QJsonArray page(const QJsonArray &all, qint64 pageNumber, qint64 pageSize)
{
    if (pageSize <= 0)
        return all;
    const qint64 start = (std::max<qint64>(pageNumber, 1) - 1) * pageSize;
    QJsonArray result;
    for (qint64 i = start; i < all.size() && i < start + pageSize; ++i)
        result.append(all.at(i));
    return result;
}

void addGroup(VLSimMemory &memory, const VLSimLanguagePair &languages)
{
    if (!languages.SrcLangCode.isEmpty() && !languages.TgtLangCode.isEmpty() && !memory.groups.contains(languages))
        memory.groups.append(languages);
}

VLSimMemory *ownMemory(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimMemory *memory = store.memories.findMemory(id);
    return memory && memory->Account == request.account->Account ? memory : nullptr;
}

// ---- memories

struct ListFilter
{
    QString account;
    QString meName;
    QString srcCode; // "" any
    QString tgtCode;
    bool languageChosen = false;
    std::optional<qint64> domainFirst;
    std::optional<qint64> domainSecond;
    QDate start;
    QDate endExclusive;
    qint64 from = 1;
    qint64 limit = 0;
    int order = 0; // CreateDate: -1 newest first, 1 oldest first, 0 as created
};

std::optional<QDate> readDate(VLSimFields &fields, const QString &key)
{
    const std::optional<QString> text = fields.text(key, VLSimFields::Optional);
    if (!text || text->isEmpty())
        return QDate();
    for (const QString &format : {u"yyyy-MM-dd"_s, u"yyyy/MM/dd"_s, u"yyyy/M/d"_s, u"yyyy-M-d"_s}) {
        const QDate date = QDate::fromString(text->left(10).trimmed(), format);
        if (date.isValid())
            return date;
    }
    fields.wrongType(key);
    return std::nullopt;
}

std::optional<qint64> readCodeText(VLSimFields &fields, const QString &key)
{
    const std::optional<QString> text = fields.text(key, VLSimFields::Optional);
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 code = text->toLongLong(&ok);
    if (!ok)
        fields.wrongType(key);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

std::optional<VLSimReply> readListFilter(const VLSimRequest &request, ListFilter &filter)
{
    VLSimFields fields(request);
    const std::optional<QString> account = fields.text(u"Account"_s, VLSimFields::Optional);
    filter.meName = fields.text(u"MeName"_s, VLSimFields::Optional).value_or(QString());
    const qint64 src = fields.integer(u"SrcLang"_s, VLSimFields::Optional).value_or(0);
    const qint64 tgt = fields.integer(u"TgtLang"_s, VLSimFields::Optional).value_or(0);
    filter.domainFirst = readCodeText(fields, u"DomainFirst"_s);
    filter.domainSecond = readCodeText(fields, u"DomainSecond"_s);
    const std::optional<QDate> start = readDate(fields, u"StartTime"_s);
    const std::optional<QDate> end = readDate(fields, u"EndTime"_s);
    const std::optional<QJsonObject> orderBy = fields.object(u"Orderby"_s, VLSimFields::Optional);
    filter.from = fields.integer(u"From"_s, VLSimFields::Optional).value_or(1);
    filter.limit = fields.integer(u"Limit"_s, VLSimFields::Optional).value_or(0);
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;
    filter.account = request.account->Account;
    filter.languageChosen = src != 0 || tgt != 0;
    filter.srcCode = src ? vlSimLanguageCode(src) : QString();
    filter.tgtCode = tgt ? vlSimLanguageCode(tgt) : QString();
    if ((src && filter.srcCode.isEmpty()) || (tgt && filter.tgtCode.isEmpty()))
        filter.srcCode = filter.tgtCode = u"-"_s; // a language nobody has
    filter.start = start.value_or(QDate());
    filter.endExclusive = end.value_or(QDate());
    if (orderBy) {
        const QJsonValue created = orderBy->value(u"CreateDate"_s);
        filter.order = created.isDouble() ? (created.toDouble() < 0 ? -1 : 1) : 0;
    }
    return std::nullopt;
}

bool matches(const ListFilter &filter, const VLSimMemory &memory)
{
    if (memory.Account != filter.account)
        return false;
    if (!filter.meName.isEmpty() && !memory.MeName.contains(filter.meName, Qt::CaseInsensitive))
        return false;
    if (filter.languageChosen) {
        const bool any = std::any_of(memory.groups.begin(), memory.groups.end(), [&](const VLSimLanguagePair &g) {
            return (filter.srcCode.isEmpty() || g.SrcLangCode == filter.srcCode)
                   && (filter.tgtCode.isEmpty() || g.TgtLangCode == filter.tgtCode);
        });
        if (!any)
            return false;
    }
    if (filter.domainFirst && memory.Domain / firstLevelUnit != *filter.domainFirst / firstLevelUnit)
        return false;
    if (filter.domainSecond && memory.Domain != *filter.domainSecond)
        return false;
    const QDate created = QDate::fromString(memory.CreateDate.left(10), u"yyyy-MM-dd"_s);
    if (filter.start.isValid() && created < filter.start)
        return false;
    if (filter.endExclusive.isValid() && created >= filter.endExclusive)
        return false;
    return true;
}

QList<const VLSimMemory *> listMemories(VLSimStore &store, const ListFilter &filter)
{
    QList<const VLSimMemory *> list;
    for (const VLSimMemory &memory : store.memories.memories) {
        if (matches(filter, memory))
            list.append(&memory);
    }
    if (filter.order != 0) {
        std::stable_sort(list.begin(), list.end(), [&](const VLSimMemory *a, const VLSimMemory *b) {
            if (a->CreateDate != b->CreateDate)
                return filter.order < 0 ? a->CreateDate > b->CreateDate : a->CreateDate < b->CreateDate;
            return filter.order < 0 ? a->sequence > b->sequence : a->sequence < b->sequence;
        });
    }
    return list;
}

VLSimReply getMemoryByMeName(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> account = fields.text(u"Account"_s, VLSimFields::Optional);
    const qint64 isDefault = fields.integer(u"IsDefault"_s, VLSimFields::Optional).value_or(0);
    const std::optional<QString> name = fields.text(u"MeName"_s, VLSimFields::Optional);
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;

    const VLSimMemory *found = nullptr;
    if (isDefault == 1) {
        found = &vlSimDefaultMemory(store, request.account->Account);
    } else if (name && !name->isEmpty()) {
        for (const VLSimMemory &memory : store.memories.memories) {
            if (memory.Account == request.account->Account && memory.MeName == *name) {
                found = &memory;
                break;
            }
        }
    }
    if (!found)
        return VLSimReply::ok();
    return VLSimReply::ok({{u"Memory"_s, memoryJson(*found, store.memories.corpusCount(found->Id))}});
}

VLSimReply findAll(const VLSimRequest &request, VLSimStore &store)
{
    ListFilter filter;
    if (auto refused = readListFilter(request, filter))
        return *refused;
    QJsonArray all;
    for (const VLSimMemory *memory : listMemories(store, filter)) {
        QJsonObject item = envelopeFields();
        item.insert(u"Memory"_s, tbMemoryJson(*memory, store.memories.corpusCount(memory->Id)));
        item.insert(u"MemoryGroupList"_s, groupsJson(*memory));
        item.insert(u"MemoryImageList"_s, QJsonArray());
        all.append(item);
    }
    return VLSimReply::ok({{u"MMemoryList"_s, page(all, filter.from, filter.limit)},
                           {u"RecordCount"_s, all.size()}});
}

VLSimReply getMemorysByPage(const VLSimRequest &request, VLSimStore &store)
{
    ListFilter filter;
    if (auto refused = readListFilter(request, filter))
        return *refused;
    QJsonArray langs;
    QJsonArray memories;
    for (const VLSimMemory *memory : listMemories(store, filter)) {
        const QJsonObject record = tbMemoryJson(*memory, store.memories.corpusCount(memory->Id));
        langs.append(QJsonObject{{u"Memory"_s, record}, {u"MemoryGroup"_s, groupsJson(*memory)}});
        memories.append(record);
    }
    return VLSimReply::ok({{u"MemoryLangList"_s, page(langs, filter.from, filter.limit)},
                           {u"MMemoryList"_s, page(memories, filter.from, filter.limit)},
                           {u"RecordCount"_s, langs.size()}});
}

VLSimReply create(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QJsonObject> mMemory = fields.object(u"mMMemory"_s);
    if (!fields.ok())
        return fields.error();
    VLSimFields outer(*mMemory, false, u"mMMemory."_s);
    const std::optional<QJsonObject> body = outer.object(u"Memory"_s);
    const std::optional<QJsonArray> groups = outer.array(u"MemoryGroupList"_s, VLSimFields::Optional);
    if (!outer.ok())
        return outer.error();
    VLSimFields inner(*body, false, u"mMMemory.Memory."_s);
    const std::optional<QString> id = inner.text(u"Id"_s, VLSimFields::Optional);
    const std::optional<QString> name = inner.text(u"MeName"_s, VLSimFields::NonEmpty);
    const std::optional<QString> account = inner.text(u"Account"_s, VLSimFields::Optional);
    const std::optional<QString> companyKey = inner.text(u"CompanyKey"_s, VLSimFields::Optional);
    const std::optional<QString> number = inner.text(u"MeNumber"_s, VLSimFields::Optional);
    const qint64 domain = inner.integer(u"Domain"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    inner.integer(u"IsDefault"_s, VLSimFields::Optional);
    inner.text(u"CreateDate"_s, VLSimFields::Optional);
    if (!inner.ok())
        return inner.error();
    if (auto refused = otherAccount(request, account))
        return *refused;

    QList<VLSimLanguagePair> languages;
    for (qsizetype i = 0; groups && i < groups->size(); ++i) {
        if (!groups->at(i).isObject())
            return VLSimReply::fail(VLSimCode::WrongFieldType, u"The field mMMemory.MemoryGroupList has the wrong type."_s);
        VLSimFields group(groups->at(i).toObject(), false, u"mMMemory.MemoryGroupList[%1]."_s.arg(i));
        const qint64 src = group.integer(u"SrcLangNo"_s, VLSimFields::Optional).value_or(0);
        const qint64 tgt = group.integer(u"TgtLangNo"_s, VLSimFields::Optional).value_or(0);
        if (!group.ok())
            return group.error();
        languages.append({vlSimLanguageCode(src), vlSimLanguageCode(tgt)});
    }

    VLSimMemory memory;
    memory.Id = id && !id->isEmpty() ? *id : newId();
    if (store.memories.findMemory(memory.Id))
        return VLSimReply::fail(VLSimCode::MemoryExists, u"A memory with this Id exists already."_s);
    memory.Account = request.account->Account;
    memory.CompanyKey = companyKey.value_or(request.account->Companykey);
    memory.MeName = *name;
    memory.MeNumber = number.value_or(QString());
    memory.Domain = domain;
    // The account's default memory is the service's own; a client makes plain ones.
    memory.IsDefault = 0;
    memory.CreateDate = memory.UpdateTime = stamp();
    memory.sequence = ++store.memories.lastMemorySequence;
    for (const VLSimLanguagePair &pair : languages)
        addGroup(memory, pair);
    store.memories.memories.push_back(memory);
    return VLSimReply::ok({{u"Result"_s, memory.Id}});
}

VLSimReply update(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> id = fields.text(u"MemoryId"_s, VLSimFields::NonEmpty);
    const std::optional<QString> name = fields.text(u"MeName"_s, VLSimFields::NonEmpty);
    const std::optional<qint64> domain = fields.integer(u"Domain"_s, VLSimFields::Optional, VLSimFields::Int64);
    if (!fields.ok())
        return fields.error();
    VLSimMemory *memory = ownMemory(store, request, *id);
    if (!memory)
        return unknownMemory();
    memory->MeName = *name;
    if (domain)
        memory->Domain = *domain;
    memory->UpdateTime = stamp();
    return VLSimReply::ok();
}

VLSimReply removeDocs(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> text = fields.text(u"MemoryIds"_s, VLSimFields::NonEmpty);
    if (!fields.ok())
        return fields.error();
    QStringList ids;
    for (const QString &part : text->split(u','))
        if (!part.trimmed().isEmpty())
            ids.append(part.trimmed());
    // All or nothing.
    for (const QString &id : ids) {
        if (!ownMemory(store, request, id))
            return unknownMemory();
    }
    auto &memories = store.memories.memories;
    memories.erase(std::remove_if(memories.begin(), memories.end(),
                                  [&](const VLSimMemory &m) { return ids.contains(m.Id); }),
                   memories.end());
    auto &corpora = store.memories.corpora;
    corpora.erase(std::remove_if(corpora.begin(), corpora.end(),
                                 [&](const VLSimCorpus &c) { return ids.contains(c.MemoryId); }),
                  corpora.end());
    return VLSimReply::ok();
}

// ---- sentence pairs

VLSimReply saveCorpora(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QJsonArray> pairs = fields.array(u"MemoryCopus"_s, VLSimFields::NonEmpty);
    const std::optional<QString> src = fields.text(u"SrcLangCode"_s, VLSimFields::NonEmpty);
    const std::optional<QString> tgt = fields.text(u"TgtLangCode"_s, VLSimFields::NonEmpty);
    if (!fields.ok())
        return fields.error();

    // Everything is checked before anything is saved.
    QList<VLSimCorpus> checked;
    for (qsizetype i = 0; i < pairs->size(); ++i) {
        const QString prefix = u"MemoryCopus[%1]."_s.arg(i);
        if (!pairs->at(i).isObject())
            return VLSimReply::fail(VLSimCode::WrongFieldType, u"The field MemoryCopus has the wrong type."_s);
        VLSimFields pair(pairs->at(i).toObject(), false, prefix);
        VLSimCorpus corpus;
        corpus.Id = pair.text(u"Id"_s, VLSimFields::Optional).value_or(QString());
        corpus.MemoryId = pair.text(u"MemoryId"_s, VLSimFields::NonEmpty).value_or(QString());
        corpus.SrcText = pair.text(u"SrcText"_s, VLSimFields::NonEmpty).value_or(QString());
        corpus.TgtText = pair.text(u"TgtText"_s, VLSimFields::NonEmpty).value_or(QString());
        const std::optional<QString> account = pair.text(u"Account"_s, VLSimFields::Optional);
        corpus.CompanyKey = pair.text(u"CompanyKey"_s, VLSimFields::Optional).value_or(request.account->Companykey);
        const std::optional<qint64> domain = pair.integer(u"Domain"_s, VLSimFields::Optional, VLSimFields::Int64);
        corpus.IsActive = pair.boolean(u"IsActive"_s, VLSimFields::Optional).value_or(true);
        corpus.IsPrivate = pair.boolean(u"IsPrivate"_s, VLSimFields::Optional).value_or(true);
        if (!pair.ok())
            return pair.error();
        if (auto refused = otherAccount(request, account))
            return *refused;
        const VLSimMemory *memory = ownMemory(store, request, corpus.MemoryId);
        if (!memory)
            return unknownMemory();
        if (!corpus.Id.isEmpty()) {
            const VLSimCorpus *old = store.memories.findCorpus(corpus.Id);
            if (!old || old->MemoryId != corpus.MemoryId)
                return VLSimReply::fail(VLSimCode::UnknownPair, u"The sentence pair does not exist."_s);
        }
        corpus.Account = request.account->Account;
        corpus.Domain = domain && *domain ? *domain : memory->Domain;
        corpus.languages = {*src, *tgt};
        checked.append(corpus);
    }

    QStringList saved;
    for (VLSimCorpus &corpus : checked) {
        if (corpus.Id.isEmpty()) {
            corpus.Id = newId();
            store.memories.corpora.push_back(corpus);
        } else {
            *store.memories.findCorpus(corpus.Id) = corpus;
        }
        addGroup(*store.memories.findMemory(corpus.MemoryId), corpus.languages);
        saved.append(corpus.Id);
    }
    return VLSimReply::ok({{u"Result"_s, saved.join(u',')}});
}

struct PairQuery
{
    QStringList memoryIds; // empty: every memory of the account
    QString keyword;
    QString srcCode;
    QString tgtCode;
};

QJsonArray findPairs(VLSimStore &store, const VLSimRequest &request, const PairQuery &query)
{
    QJsonArray found;
    for (const VLSimCorpus &corpus : store.memories.corpora) {
        if (corpus.Account != request.account->Account)
            continue;
        if (!query.memoryIds.isEmpty() && !query.memoryIds.contains(corpus.MemoryId))
            continue;
        if (!query.srcCode.isEmpty() && corpus.languages.SrcLangCode != query.srcCode)
            continue;
        if (!query.tgtCode.isEmpty() && corpus.languages.TgtLangCode != query.tgtCode)
            continue;
        if (!query.keyword.isEmpty() && !corpus.SrcText.contains(query.keyword, Qt::CaseInsensitive)
            && !corpus.TgtText.contains(query.keyword, Qt::CaseInsensitive))
            continue;
        found.append(corpusJson(corpus));
    }
    return found;
}

VLSimReply search(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> memoryId = fields.text(u"MemoryId"_s, VLSimFields::Optional);
    const std::optional<QStringList> memoryIds = fields.texts(u"MemoryIds"_s, VLSimFields::Optional);
    const std::optional<QString> account = fields.text(u"Account"_s, VLSimFields::Optional);
    fields.text(u"CompanyKey"_s, VLSimFields::Optional);
    fields.text(u"KeyLangCode"_s, VLSimFields::Optional);
    fields.object(u"Orderby"_s, VLSimFields::Optional);
    fields.integer(u"Minimum"_s, VLSimFields::Optional);
    PairQuery query;
    query.keyword = fields.text(u"Keyword"_s, VLSimFields::Optional).value_or(QString()).trimmed();
    query.srcCode = fields.text(u"SrcLangCode"_s, VLSimFields::Optional).value_or(QString());
    query.tgtCode = fields.text(u"TgtLangCode"_s, VLSimFields::Optional).value_or(QString());
    const qint64 srcNo = fields.integer(u"SrcLangNo"_s, VLSimFields::Optional).value_or(0);
    const qint64 tgtNo = fields.integer(u"TgtLangNo"_s, VLSimFields::Optional).value_or(0);
    const qint64 pageNumber = fields.integer(u"PageCurrent"_s, VLSimFields::Optional).value_or(1);
    const qint64 pageSize = fields.integer(u"PageSize"_s, VLSimFields::Optional).value_or(0);
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;
    if (query.srcCode.isEmpty() && srcNo)
        query.srcCode = vlSimLanguageCode(srcNo);
    if (query.tgtCode.isEmpty() && tgtNo)
        query.tgtCode = vlSimLanguageCode(tgtNo);
    query.memoryIds = memoryIds.value_or(QStringList());
    if (memoryId && !memoryId->isEmpty() && !query.memoryIds.contains(*memoryId))
        query.memoryIds.append(*memoryId);
    if (query.memoryIds.isEmpty()) {
        // An empty list is there but holds nothing to search.
        if (memoryIds)
            fields.wrongType(u"MemoryIds"_s);
        else
            fields.missing(u"MemoryIds"_s);
        return fields.error();
    }
    for (const QString &id : query.memoryIds) {
        if (!ownMemory(store, request, id))
            return unknownMemory();
    }
    const QJsonArray all = findPairs(store, request, query);
    return VLSimReply::ok({{u"CorpusList"_s, page(all, pageNumber, pageSize)}, {u"RecordCount"_s, all.size()}});
}

VLSimReply relatedSearch(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> account = fields.text(u"Account"_s, VLSimFields::Optional);
    const std::optional<QString> keyword = fields.text(u"KeyWord"_s);
    fields.integer(u"MemoryId"_s, VLSimFields::Optional);
    fields.text(u"Minimum"_s, VLSimFields::Optional);
    const qint64 pageSize = fields.integer(u"PageSize"_s, VLSimFields::Optional).value_or(0);
    const qint64 pageIndex = fields.integer(u"PageIndex"_s, VLSimFields::Optional).value_or(1);
    PairQuery query;
    query.srcCode = fields.text(u"SrcLangCode"_s, VLSimFields::Optional).value_or(QString());
    query.tgtCode = fields.text(u"TgtLangCode"_s, VLSimFields::Optional).value_or(QString());
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;
    query.keyword = keyword->trimmed();
    if (query.keyword.isEmpty())
        return VLSimReply::ok({{u"CorpusList"_s, QJsonArray()}, {u"RecordCount"_s, 0}});
    const QJsonArray all = findPairs(store, request, query);
    return VLSimReply::ok({{u"CorpusList"_s, page(all, pageIndex, pageSize)}, {u"RecordCount"_s, all.size()}});
}

VLSimReply deleteCorporaByIds(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QStringList> ids = fields.texts(u"Ids"_s, VLSimFields::NonEmpty);
    const std::optional<QStringList> memoryIds = fields.texts(u"MemoryIds"_s, VLSimFields::NonEmpty);
    fields.text(u"SrcLangCode"_s, VLSimFields::Optional);
    fields.text(u"TgtLangCode"_s, VLSimFields::Optional);
    if (!fields.ok())
        return fields.error();
    for (const QString &id : *memoryIds) {
        if (!ownMemory(store, request, id))
            return unknownMemory();
    }
    for (const QString &id : *ids) {
        const VLSimCorpus *corpus = store.memories.findCorpus(id);
        if (!corpus || !memoryIds->contains(corpus->MemoryId))
            return VLSimReply::fail(VLSimCode::UnknownPair, u"The sentence pair does not exist."_s);
    }
    auto &corpora = store.memories.corpora;
    corpora.erase(std::remove_if(corpora.begin(), corpora.end(),
                                 [&](const VLSimCorpus &c) { return ids->contains(c.Id); }),
                  corpora.end());
    return VLSimReply::ok();
}

// ---- the sentences of a task

QString accountName(VLSimStore &store, const QString &accountId)
{
    for (const VLSimAccount &account : store.accounts()) {
        if (account.Id == accountId)
            return account.Account;
    }
    return {};
}

// The document's text, when it is a text document in UTF-8; "" for the others, which the
// service does not segment.
QString documentText(const VLSimFile &file)
{
    static const QStringList textSuffixes{u"txt"_s, u"text"_s, u"md"_s};
    if (!textSuffixes.contains(file.extension()))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(file.Content);
    if (decoder.hasError())
        return {};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<VLSimTaskText> taskText(VLSimStore &store, const QString &taskId)
{
    const auto handed = store.memories.taskTexts.constFind(taskId);
    if (handed != store.memories.taskTexts.constEnd())
        return *handed;
    const VLSimTask *task = store.projects.task(taskId);
    const VLSimProject *project = task ? store.projects.project(task->ProjectId) : nullptr;
    const VLSimFile *file = task ? store.projects.file(task->SourceFileId) : nullptr;
    if (!project || !file)
        return std::nullopt;
    VLSimTaskText text;
    text.TaskId = task->Id;
    text.ProjectId = project->Id;
    text.Account = accountName(store, project->Owner);
    text.FileName = file->Name;
    text.Text = documentText(*file);
    text.SrcLangNo = task->SrcLangNo;
    text.TgtLangNo = task->TgtLangNo;
    return text;
}

struct Match
{
    const VLSimCorpus *corpus = nullptr;
    int score = 0;
};

// The account's pairs of that language pair, best first, at least `minimum` alike.
QList<Match> memoryMatches(VLSimStore &store, const QString &account, const VLSimLanguagePair &languages,
                           const QString &source, int minimum)
{
    QList<Match> matches;
    for (const VLSimCorpus &corpus : store.memories.corpora) {
        if (corpus.Account != account || !corpus.IsActive || !(corpus.languages == languages))
            continue;
        const int score = similarity(source, corpus.SrcText);
        if (score >= minimum)
            matches.append({&corpus, score});
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) { return a.score > b.score; });
    return matches;
}

QString memoryName(VLSimStore &store, const QString &memoryId)
{
    const VLSimMemory *memory = store.memories.findMemory(memoryId);
    return memory ? memory->MeName : QString();
}

VLSimTaskSentences *taskSentences(VLSimStore &store, const QString &taskId)
{
    auto it = store.memories.taskSentences.find(taskId);
    if (it != store.memories.taskSentences.end())
        return &*it;
    const std::optional<VLSimTaskText> text = taskText(store, taskId);
    if (!text)
        return nullptr;
    VLSimTaskSentences entry;
    entry.task = *text;
    const VLSimLanguagePair languages{vlSimLanguageCode(text->SrcLangNo), vlSimLanguageCode(text->TgtLangNo)};
    for (const QString &segment : vlSimSegments(text->Text)) {
        VLSimSentence sentence;
        sentence.Id = u"f%1"_s.arg(store.nextId(u"fragment"_s));
        sentence.Src = segment;
        const QList<Match> matches = memoryMatches(store, text->Account, languages, segment, 75);
        if (!matches.isEmpty()) {
            sentence.Score = matches.first().score;
            sentence.MatchMemory = memoryName(store, matches.first().corpus->MemoryId);
        }
        sentence.Tgt = sentence.Score == 100 ? matches.first().corpus->TgtText
                                             : machineTranslation(segment, languages.TgtLangCode);
        sentence.OriginalTgt = sentence.Tgt;
        entry.sentences.append(sentence);
    }
    return &*store.memories.taskSentences.insert(taskId, entry);
}

struct SentenceRef
{
    VLSimTaskSentences *task = nullptr;
    VLSimSentence *sentence = nullptr;
};

SentenceRef ownSentence(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    for (VLSimTaskSentences &task : store.memories.taskSentences) {
        if (task.task.Account != request.account->Account)
            continue;
        for (VLSimSentence &sentence : task.sentences) {
            if (sentence.Id == id)
                return {&task, &sentence};
        }
    }
    return {};
}

QJsonValue commentsJson(const VLSimSentence &sentence)
{
    if (sentence.comments.isEmpty())
        return QJsonValue::Null;
    QJsonArray comments;
    for (const VLSimComment &comment : sentence.comments) {
        comments.append(QJsonObject{{u"SegId"_s, comment.SegId},
                                    {u"Content"_s, comment.Content},
                                    {u"Date"_s, stampWithZone(comment.Date)},
                                    {u"Account"_s, comment.Account}});
    }
    return comments;
}

QJsonObject sentenceJson(const VLSimTaskSentences &task, const VLSimSentence &sentence, int number)
{
    const QJsonObject cache{{u"ConvertedText"_s, sentence.Src},
                            {u"TokNum"_s, wordCount(sentence.Src)},
                            {u"TagList"_s, QJsonArray()},
                            {u"TypeList"_s, QJsonArray()}};
    const QJsonValue memory = sentence.MatchMemory.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                             : QJsonValue(QJsonObject{{u"Memory"_s, sentence.MatchMemory}});
    const QJsonObject fragment{
        {u"HasFY"_s, !sentence.Tgt.isEmpty()},
        {u"HasCheck"_s, false},
        {u"HasQA"_s, false},
        {u"HasChild"_s, false},
        {u"HasMerge"_s, false},
        {u"Mid"_s, QString()},
        {u"Src"_s, sentence.Src},
        {u"Tgt"_s, sentence.Tgt},
        {u"Score"_s, sentence.Score},
        {u"CandidateTgt"_s, sentence.OriginalTgt},
        {u"SrcConvertCache"_s, cache},
        {u"TUResType"_s, QString()},
        {u"TUId"_s, sentence.Id},
        {u"OriginalFile"_s, task.task.FileName},
        {u"SegComs"_s, commentsJson(sentence)},
        {u"TranslationType"_s, sentence.Score > 0 ? u"TM"_s : u"MT"_s},
        {u"TransMemory"_s, memory},
        {u"OriginalTgtText"_s, sentence.OriginalTgt},
        {u"OriginalSrcText"_s, sentence.Src},
        {u"IsLock"_s, false},
        {u"IsRepeation"_s, false},
    };
    return {
        {u"Id"_s, sentence.Id},
        {u"SubPId"_s, QString()},
        {u"DId"_s, QString::number(number)},
        {u"CorpusId"_s, QString()},
        {u"PId"_s, task.task.ProjectId},
        {u"TId"_s, task.task.TaskId},
        {u"FileName"_s, task.task.FileName},
        {u"Fragment"_s, fragment},
    };
}

// The status filter values of the sentence pages.
std::optional<std::function<bool(const VLSimSentence &)>> statusFilter(const QString &status)
{
    using Test = std::function<bool(const VLSimSentence &)>;
    if (status.isEmpty())
        return Test([](const VLSimSentence &) { return true; });
    if (status == "pipei_0"_L1)
        return Test([](const VLSimSentence &s) { return s.Score < 75; });
    if (status == "pipei_100"_L1)
        return Test([](const VLSimSentence &s) { return s.Score >= 100; });
    if (status == "pipei_1"_L1)
        return Test([](const VLSimSentence &s) { return s.Score >= 75 && s.Score < 100; });
    if (status == "pizhu_1"_L1)
        return Test([](const VLSimSentence &s) { return !s.comments.isEmpty(); });
    if (status == "pizhu_0"_L1)
        return Test([](const VLSimSentence &s) { return s.comments.isEmpty(); });
    // Plain text keeps no markup, so every segment passes the format check.
    if (status == "geshi_1"_L1)
        return Test([](const VLSimSentence &) { return true; });
    if (status == "geshi_0"_L1)
        return Test([](const VLSimSentence &) { return false; });
    return std::nullopt;
}

bool containsText(const QString &text, const QString &key, bool caseSensitive)
{
    return key.isEmpty() || text.contains(key, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

VLSimReply getFragmentBySearch(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> projectId = fields.text(u"ProjectId"_s, VLSimFields::Optional);
    const std::optional<QString> taskId = fields.text(u"TaskId"_s, VLSimFields::NonEmpty);
    fields.text(u"SubPId"_s, VLSimFields::Optional);
    const std::optional<QJsonObject> range = fields.object(u"DId"_s, VLSimFields::Optional);
    const QString srcKey = fields.text(u"SrcTextKey"_s, VLSimFields::Optional).value_or(QString());
    const QString tgtKey = fields.text(u"TgtTextKey"_s, VLSimFields::Optional).value_or(QString());
    const QString otherKey = fields.text(u"OtherTxtKey"_s, VLSimFields::Optional).value_or(QString());
    const QString status = fields.text(u"SearchStatus"_s, VLSimFields::Optional).value_or(QString());
    const bool sensitive = fields.boolean(u"IsSensitive"_s, VLSimFields::Optional).value_or(false);
    const qint64 targetEmpty = fields.integer(u"IsTgtEmpty"_s, VLSimFields::Optional).value_or(0);
    const qint64 pageIndex = fields.integer(u"PageIndex"_s, VLSimFields::Optional).value_or(1);
    const qint64 pageSize = fields.integer(u"PageSize"_s, VLSimFields::Optional).value_or(0);
    fields.object(u"Orderby"_s, VLSimFields::Optional);
    const std::optional<QJsonObject> orderBy2 = fields.object(u"OrderBy2"_s, VLSimFields::Optional);
    if (!fields.ok())
        return fields.error();
    double first = 0;
    double last = 0;
    if (range) {
        VLSimFields bounds(*range, false, u"DId."_s);
        first = bounds.number(u"StarValue"_s).value_or(0);
        last = bounds.number(u"EndValue"_s).value_or(0);
        if (!bounds.ok())
            return bounds.error();
    }
    bool descending = false;
    if (orderBy2) {
        VLSimFields order(*orderBy2, false, u"OrderBy2."_s);
        descending = order.integer(u"DId"_s).value_or(1) < 0;
        if (!order.ok())
            return order.error();
    }
    const auto test = statusFilter(status);
    if (!test)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"The field SearchStatus has an unknown value."_s);

    VLSimTaskSentences *task = taskSentences(store, *taskId);
    if (!task || task->task.Account != request.account->Account
        || (projectId && !projectId->isEmpty() && !task->task.ProjectId.isEmpty() && *projectId != task->task.ProjectId)) {
        return VLSimReply::ok({{u"ErrorCode"_s, u"1"_s},
                               {u"ErrorMsg"_s, u"The task does not exist."_s},
                               {u"Count"_s, 0},
                               {u"Data"_s, u"[]"_s}});
    }

    QJsonArray all;
    for (qsizetype i = 0; i < task->sentences.size(); ++i) {
        const VLSimSentence &sentence = task->sentences.at(i);
        const int number = int(i) + 1;
        if (last > 0 && (number < first || number > last))
            continue;
        if (!(*test)(sentence) || (targetEmpty == 1 && !sentence.Tgt.isEmpty()))
            continue;
        if (!containsText(sentence.Src, srcKey, sensitive) || !containsText(sentence.Tgt, tgtKey, sensitive))
            continue;
        if (!otherKey.isEmpty() && !containsText(sentence.Src, otherKey, sensitive)
            && !containsText(sentence.Tgt, otherKey, sensitive))
            continue;
        all.append(sentenceJson(*task, sentence, number));
    }
    if (descending) {
        QJsonArray reversed;
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            reversed.append(all.at(i));
        all = reversed;
    }
    const QByteArray data = QJsonDocument(page(all, pageIndex, pageSize)).toJson(QJsonDocument::Compact);
    return VLSimReply::ok({{u"ErrorCode"_s, u"0"_s},
                           {u"ErrorMsg"_s, QString()},
                           {u"Count"_s, all.size()},
                           {u"Data"_s, QString::fromUtf8(data)}});
}

VLSimReply editFileFragmentSecComs(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> id = fields.text(u"Id"_s, VLSimFields::NonEmpty);
    const std::optional<QString> account = fields.text(u"account"_s, VLSimFields::Optional);
    const std::optional<bool> isCreate = fields.boolean(u"isCreate"_s);
    if (!fields.ok())
        return fields.error();
    const std::optional<QString> note = *isCreate ? fields.text(u"note"_s, VLSimFields::NonEmpty) : fields.text(u"note"_s, VLSimFields::Optional);
    const std::optional<QString> segId = *isCreate ? fields.text(u"segId"_s, VLSimFields::Optional)
                                                   : fields.text(u"segId"_s, VLSimFields::NonEmpty);
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;
    const SentenceRef ref = ownSentence(store, request, *id);
    if (!ref.sentence)
        return unknownSentence();

    if (*isCreate) {
        VLSimComment comment;
        comment.SegId = newId();
        comment.Account = request.account->Account;
        comment.Content = *note;
        comment.Date = QDateTime::currentDateTime();
        ref.sentence->comments.append(comment);
        return VLSimReply::ok({{u"Result"_s, comment.SegId}});
    }
    const qsizetype removed = ref.sentence->comments.removeIf([&](const VLSimComment &c) { return c.SegId == *segId; });
    if (!removed)
        return VLSimReply::fail(VLSimCode::UnknownSentence, u"The comment does not exist."_s);
    return VLSimReply::ok();
}

std::optional<qint64> numberText(VLSimFields &fields, const QString &key)
{
    const std::optional<QString> text = fields.text(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 number = text->toLongLong(&ok);
    if (!ok) {
        fields.wrongType(key);
        return std::nullopt;
    }
    return number;
}

VLSimReply fragmentSearch(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> id = fields.text(u"fileFragmentId"_s, VLSimFields::NonEmpty);
    const std::optional<qint64> src = numberText(fields, u"langNo"_s);
    const std::optional<qint64> tgt = numberText(fields, u"tgtLangNo"_s);
    if (!fields.ok())
        return fields.error();
    const SentenceRef ref = ownSentence(store, request, *id);
    if (!ref.sentence)
        return unknownSentence();

    QJsonArray items;
    const VLSimLanguagePair languages{vlSimLanguageCode(*src), vlSimLanguageCode(*tgt)};
    for (const Match &match : memoryMatches(store, request.account->Account, languages, ref.sentence->Src, 50)) {
        if (items.size() == 10)
            break;
        const QJsonObject cache{{u"ConvertedText"_s, match.corpus->SrcText},
                                {u"TokNum"_s, wordCount(match.corpus->SrcText)},
                                {u"TagList"_s, QJsonArray()},
                                {u"TypeList"_s, QJsonArray()}};
        const QJsonObject fragment{{u"Src"_s, match.corpus->SrcText},
                                   {u"SrcConvertCache"_s, cache},
                                   {u"CandidateTgt"_s, match.corpus->TgtText},
                                   {u"TransMemory"_s, QJsonObject{{u"Memory"_s, memoryName(store, match.corpus->MemoryId)}}},
                                   {u"Score"_s, match.score}};
        items.append(QJsonObject{{u"Id"_s, match.corpus->Id}, {u"Fragment"_s, fragment}});
    }
    return VLSimReply::ok({{u"ErrorCode"_s, u"0"_s},
                           {u"ErrorMsg"_s, QString()},
                           {u"Count"_s, items.size()},
                           {u"Data"_s, QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))}});
}

VLSimReply transUpdate(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> id = fields.text(u"Id"_s, VLSimFields::NonEmpty);
    const std::optional<QString> target = fields.text(u"tgtText"_s, VLSimFields::NonEmpty);
    fields.text(u"srcText"_s, VLSimFields::Optional);
    QString srcCode = fields.text(u"srcLangCode"_s, VLSimFields::Optional).value_or(QString());
    QString tgtCode = fields.text(u"tgtLangCode"_s, VLSimFields::Optional).value_or(QString());
    const qint64 srcNo = fields.integer(u"srcLangNo"_s, VLSimFields::Optional).value_or(0);
    const qint64 tgtNo = fields.integer(u"tgtLangNo"_s, VLSimFields::Optional).value_or(0);
    fields.text(u"companyKey"_s, VLSimFields::Optional);
    const QString memoryId = fields.text(u"memoryId"_s, VLSimFields::Optional).value_or(QString());
    const std::optional<QString> account = fields.text(u"account"_s, VLSimFields::Optional);
    const qint64 domain = fields.integer(u"domain"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    if (!fields.ok())
        return fields.error();
    if (auto refused = otherAccount(request, account))
        return *refused;
    const SentenceRef ref = ownSentence(store, request, *id);
    if (!ref.sentence)
        return unknownSentence();
    VLSimMemory *memory = nullptr;
    if (!memoryId.isEmpty() && !(memory = ownMemory(store, request, memoryId)))
        return unknownMemory();

    ref.sentence->Tgt = *target;
    // The saved sentence also goes into the memory it names, as a pair of the task's languages.
    if (memory) {
        if (srcCode.isEmpty())
            srcCode = vlSimLanguageCode(srcNo ? srcNo : ref.task->task.SrcLangNo);
        if (tgtCode.isEmpty())
            tgtCode = vlSimLanguageCode(tgtNo ? tgtNo : ref.task->task.TgtLangNo);
        const VLSimLanguagePair languages{srcCode, tgtCode};
        VLSimCorpus *existing = nullptr;
        for (VLSimCorpus &corpus : store.memories.corpora) {
            if (corpus.MemoryId == memory->Id && corpus.languages == languages && corpus.SrcText == ref.sentence->Src) {
                existing = &corpus;
                break;
            }
        }
        if (existing) {
            existing->TgtText = *target;
        } else if (!srcCode.isEmpty() && !tgtCode.isEmpty()) {
            VLSimCorpus corpus;
            corpus.Id = newId();
            corpus.MemoryId = memory->Id;
            corpus.Account = request.account->Account;
            corpus.CompanyKey = request.account->Companykey;
            corpus.languages = languages;
            corpus.SrcText = ref.sentence->Src;
            corpus.TgtText = *target;
            corpus.Domain = domain ? domain : memory->Domain;
            store.memories.corpora.push_back(corpus);
            addGroup(*memory, languages);
        }
    }
    return VLSimReply::ok({{u"Result"_s, u"success"_s}});
}

// ---- the memory import flow

// The pairs of a TMX document: of each translation unit its first two variants, source
// first. Nothing when the document is not well-formed.
QList<QPair<QString, QString>> tmxPairs(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    QList<QPair<QString, QString>> pairs;
    QStringList unit;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == "tu"_L1) {
            unit.clear();
        } else if (xml.isStartElement() && xml.name() == "seg"_L1) {
            unit.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        } else if (xml.isEndElement() && xml.name() == "tu"_L1) {
            if (unit.size() >= 2 && !unit[0].isEmpty() && !unit[1].isEmpty())
                pairs.append({unit[0], unit[1]});
        }
    }
    return xml.hasError() ? QList<QPair<QString, QString>>() : pairs;
}

// Run when an import flow has ended: its file's pairs go into its memory, in the flow's
// languages. Spreadsheets are not read.
void importMemory(VLSimStore &store, VLSimFlow &flow)
{
    const VLSimFile *file = store.projects.file(flow.Parameters.value(u"FileId"_s));
    VLSimMemory *memory = store.memories.findMemory(flow.Parameters.value(u"MemoryId"_s));
    const QString owner = accountName(store, flow.Owner);
    if (!file || file->Owner != flow.Owner || !memory || memory->Account != owner || file->extension() != "tmx"_L1)
        return;
    const VLSimLanguagePair languages{vlSimLanguageCode(flow.Parameters.value(u"SrcLangNo"_s).toLongLong()),
                                      vlSimLanguageCode(flow.Parameters.value(u"TgtLangNo"_s).toLongLong())};
    const VLSimAccount *account = store.findAccount(owner);
    const QList<QPair<QString, QString>> pairs = tmxPairs(file->Content);
    for (const auto &[source, target] : pairs) {
        VLSimCorpus corpus;
        corpus.Id = newId();
        corpus.MemoryId = memory->Id;
        corpus.Account = owner;
        corpus.CompanyKey = account ? account->Companykey : QString();
        corpus.languages = languages;
        corpus.SrcText = source;
        corpus.TgtText = target;
        corpus.Domain = memory->Domain;
        store.memories.corpora.push_back(corpus);
    }
    if (!pairs.isEmpty())
        addGroup(*memory, languages);
}

} // namespace

QList<QString> vlSimSegments(const QString &text)
{
    static const QRegularExpression sentenceEnd(u"(?<=[.!?;])\\s+|(?<=[。！？；])"_s);
    QList<QString> segments;
    for (const QString &line : text.split(QRegularExpression(u"\r\n|\n|\r"_s))) {
        for (const QString &part : line.split(sentenceEnd)) {
            const QString segment = part.trimmed();
            if (!segment.isEmpty())
                segments.append(segment);
        }
    }
    return segments;
}

VLSimMemory &vlSimDefaultMemory(VLSimStore &store, const QString &account)
{
    for (VLSimMemory &memory : store.memories.memories) {
        if (memory.Account == account && memory.IsDefault == 1)
            return memory;
    }
    const VLSimAccount *owner = store.findAccount(account);
    VLSimMemory memory;
    memory.Id = newId();
    memory.Account = account;
    memory.CompanyKey = owner ? owner->Companykey : QString();
    memory.MeName = u"Default memory"_s;
    memory.MeNumber = QString::number(store.nextId(u"memoryNumber"_s));
    memory.Domain = defaultMemoryDomain;
    memory.IsDefault = 1;
    memory.CreateDate = memory.UpdateTime = stamp();
    memory.sequence = ++store.memories.lastMemorySequence;
    store.memories.memories.push_back(memory);
    return store.memories.memories.back();
}

void registerMemoryRoutes(VLSimulator &simulator)
{
    // The service gives every account its default memory when the account is made; here it
    // comes before the account's first memory action.
    const auto post = [&](const QString &controller, const QString &action, VLSimHandler handler) {
        VLSimHandler withDefault = [handler = std::move(handler)](const VLSimRequest &request, VLSimStore &store) {
            vlSimDefaultMemory(store, request.account->Account);
            return handler(request, store);
        };
        simulator.addRoute(VLSimHost::Main, controller, action, std::move(withDefault), VLSimAccess::Passport,
                           VLSimMethod::Post);
    };
    const QString memory = u"api/Memory"_s;
    post(memory, u"GetMemoryByMeName"_s, getMemoryByMeName);
    post(memory, u"FindAll"_s, findAll);
    post(memory, u"GetMemorysByPage"_s, getMemorysByPage);
    post(memory, u"RelatedSearch"_s, relatedSearch);
    post(memory, u"SaveCorpora"_s, saveCorpora);
    post(memory, u"Create"_s, create);
    post(memory, u"RemoveDocs"_s, removeDocs);
    post(memory, u"Update"_s, update);
    post(memory, u"Search"_s, search);
    post(memory, u"DeleteCorporaByIds"_s, deleteCorporaByIds);

    simulator.store().projects.flowFinishers.insert(u"ImportMemory"_s, importMemory);

    const QString fragment = u"api/FileFragment"_s;
    post(fragment, u"GetFragmentBySearchVer2"_s, getFragmentBySearch);
    post(fragment, u"EditFileFragmentSecComs"_s, editFileFragmentSecComs);
    post(fragment, u"Search"_s, fragmentSearch);
    post(fragment, u"TransUpdate"_s, transUpdate);
}
