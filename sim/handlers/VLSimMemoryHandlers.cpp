/*
 * Serves the "api/Memory" actions over the simulator's store. That store holds translation
 * memories, each with its language-pair groups, and their sentence pairs (corpora). Each handler
 * reads its fields through VLSimFields and stops at the first failed check. It then checks the
 * account with otherAccount or ownMemory, and either changes store.memories or builds JSON records
 * in the shapes the service writes. Memory listings run readListFilter, then matches and
 * listMemories, then page. Pair lookups fill a PairQuery and run findPairs, which marks hits with
 * markKeyword. vlSimDefaultMemory creates an account's default memory the first time it is asked
 * for. Registration also hooks finishImport to "ImportMemory" flows and registers the file
 * fragment routes.
 */
#include "VLSimMemoryHandlers.h"
#include "VLSimMemoryShared.h"
#include "VLSimReferenceHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using namespace VLSimMemories;

namespace {

// The default memory's domain: Information technology / Software.
constexpr qint64 defaultMemoryDomain = Q_INT64_C(100040000100000);
// Domain codes are compared at the first level by integer division by this unit. For example,
// 100040000100000 / 10000000000 = 10004, so two domains share a first level when their quotients
// are equal.
constexpr qint64 firstLevelUnit = Q_INT64_C(10000000000);

// Computes the MD5 of the text's UTF-8 bytes as lowercase hex. It fills the SHCode and THCode of
// each sentence-pair record.
QString hashCode(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// ---- records as the service writes them

QJsonObject envelopeFields()
{
    // Each record object starts with the reply envelope fields set to empty or zero, because the
    // service's records carry them too.
    return {{u"ErrorResult"_s, QString()}, {u"ServiceCode"_s, 0}, {u"Result"_s, QString()}};
}

// The list shape: Price a whole number, ContentType and TransferWords text.
QJsonObject tbMemoryJson(const VLSimMemory &memory, qsizetype pairs)
{
    // Only the fields stored in VLSimMemory and the pair count come from real data. Every other
    // field is a fixed value, the same for every memory.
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
    // Starts from the list shape and overwrites three keys. QJsonObject::insert replaces an
    // existing key, so the two shapes differ only in these values.
    QJsonObject object = tbMemoryJson(memory, pairs);
    object.insert(u"Price"_s, 0.5);
    object.insert(u"ContentType"_s, 0);
    object.insert(u"TransferWords"_s, 0);
    return object;
}

QJsonArray groupsJson(const VLSimMemory &memory)
{
    // Groups have no stored Id. Each one gets the memory Id, a dash and its 1-based position, for
    // example "abc-2" for the second group, so the Id depends on the group's place in the list.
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
    // Count and ShardKey are fixed. The hashes and token counts are computed on each call from the
    // two texts.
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

// ---- memories

struct ListFilter
{
    // Always set to the caller's own account, so a listing never crosses accounts.
    QString account;
    QString meName;
    // An empty code matches any language on that side. The value "-" is used to match nothing.
    QString srcCode; // "" any
    QString tgtCode;
    // True when either language number was non-zero. Only then are the groups checked, so a filter
    // with no language numbers accepts memories that have no groups.
    bool languageChosen = false;
    // First-level domain filter. Only the quotient by firstLevelUnit is compared.
    std::optional<qint64> domainFirst;
    // Exact domain filter. It is checked in addition to domainFirst when both are given.
    std::optional<qint64> domainSecond;
    // An invalid QDate means no lower bound.
    QDate start;
    // The memory's creation date must fall before this date. An invalid QDate means no upper
    // bound.
    QDate endExclusive;
    // Passed unchanged to page together with limit.
    qint64 from = 1;
    qint64 limit = 0;
    int order = 0; // CreateDate: -1 newest first, 1 oldest first, 0 as created
};

// An absent or empty field gives an invalid QDate, which means "no bound", not nullopt. nullopt is
// returned only after wrongType has been recorded, and the caller's fields.ok() check catches it.
std::optional<QDate> readDate(VLSimFields &fields, const QString &key)
{
    const std::optional<QString> text = fields.text(key, VLSimFields::Optional);
    if (!text || text->isEmpty())
        return QDate();
    // Only the first ten characters are parsed, so any time part after the date is ignored. The
    // four formats are tried in order, and the first valid date wins.
    for (const QString &format : {u"yyyy-MM-dd"_s, u"yyyy/MM/dd"_s, u"yyyy/M/d"_s, u"yyyy-M-d"_s}) {
        const QDate date = QDate::fromString(text->left(10).trimmed(), format);
        if (date.isValid())
            return date;
    }
    fields.wrongType(key);
    return std::nullopt;
}

// Domain codes arrive as text. Absent or empty text gives nullopt, meaning no filter. Non-numeric
// text also gives nullopt, but only after recording wrongType.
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

// Returns a reply only when the request is refused. nullopt means filter has been filled in.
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
    // The Account field is only used to refuse a request for another account. The filter always
    // takes the caller's account, as the next line shows.
    if (auto refused = otherAccount(request, account))
        return *refused;
    filter.account = request.account->Account;
    filter.languageChosen = src != 0 || tgt != 0;
    filter.srcCode = src ? vlSimLanguageCode(src) : QString();
    filter.tgtCode = tgt ? vlSimLanguageCode(tgt) : QString();
    // An unknown language number must narrow the list, not widen it to "any". Setting both codes
    // to "-" makes no group match, so the listing comes back empty.
    if ((src && filter.srcCode.isEmpty()) || (tgt && filter.tgtCode.isEmpty()))
        filter.srcCode = filter.tgtCode = u"-"_s; // a language nobody has
    // Both dates passed the fields.ok() check, so they hold a value here. value_or only unwraps
    // it.
    filter.start = start.value_or(QDate());
    filter.endExclusive = end.value_or(QDate());
    if (orderBy) {
        const QJsonValue created = orderBy->value(u"CreateDate"_s);
        // Only the sign of a numeric CreateDate order matters: negative gives newest first, zero
        // or positive gives oldest first. A non-numeric value leaves the store order.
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
        // A memory passes when at least one of its groups fits both sides of the filter. An empty
        // side matches any code.
        const bool any = std::any_of(memory.groups.begin(), memory.groups.end(), [&](const VLSimLanguagePair &g) {
            return (filter.srcCode.isEmpty() || g.SrcLangCode == filter.srcCode)
                && (filter.tgtCode.isEmpty() || g.TgtLangCode == filter.tgtCode);
        });
        if (!any)
            return false;
    }
    // For example, DomainFirst 100040000000000 accepts memory domain 100040000100000, because both
    // divide to 10004.
    if (filter.domainFirst && memory.Domain / firstLevelUnit != *filter.domainFirst / firstLevelUnit)
        return false;
    if (filter.domainSecond && memory.Domain != *filter.domainSecond)
        return false;
    // The first ten characters of CreateDate are read as yyyy-MM-dd. start is inclusive and
    // endExclusive is exclusive.
    const QDate created = QDate::fromString(memory.CreateDate.left(10), u"yyyy-MM-dd"_s);
    if (filter.start.isValid() && created < filter.start)
        return false;
    if (filter.endExclusive.isValid() && created >= filter.endExclusive)
        return false;
    return true;
}

// Returns pointers into store.memories.memories. Both callers use them right away, before anything
// changes the store.
QList<const VLSimMemory *> listMemories(VLSimStore &store, const ListFilter &filter)
{
    QList<const VLSimMemory *> list;
    for (const VLSimMemory &memory : store.memories.memories) {
        if (matches(filter, memory))
            list.append(&memory);
    }
    if (filter.order != 0) {
        // CreateDate is compared as a string. Ties, such as two memories stamped in the same
        // instant, are broken by sequence, the creation counter, so the order is always defined.
        std::stable_sort(list.begin(), list.end(), [&](const VLSimMemory *a, const VLSimMemory *b) {
            if (a->CreateDate != b->CreateDate)
                return filter.order < 0 ? a->CreateDate > b->CreateDate : a->CreateDate < b->CreateDate;
            return filter.order < 0 ? a->sequence > b->sequence : a->sequence < b->sequence;
        });
    }
    return list;
}

// IsDefault 1 takes precedence over MeName and creates the default memory if the account has none
// yet. Otherwise the name must match exactly, case-sensitively, and the first match in store order
// wins. With no match the reply is a success with no Memory key.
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

// Each item wraps the list-shape record with its groups and an empty image list. RecordCount is
// the number of matches before paging.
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
    return VLSimReply::ok({{u"MMemoryList"_s, page(all, filter.from, filter.limit)}, {u"RecordCount"_s, all.size()}});
}

// Builds two parallel arrays from the same matches and pages both with the same From and Limit, so
// entries at the same index describe the same memory.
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

// The body is read at three nesting levels, each VLSimFields given the path prefix of its object,
// so a failing field is reported under its full nested path.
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
    // IsDefault and CreateDate are read and their results discarded. IsDefault is forced to 0 and
    // CreateDate is stamped below.
    inner.integer(u"IsDefault"_s, VLSimFields::Optional);
    inner.text(u"CreateDate"_s, VLSimFields::Optional);
    if (!inner.ok())
        return inner.error();
    if (auto refused = otherAccount(request, account))
        return *refused;

    QList<VLSimLanguagePair> languages;
    // A missing group list means no groups. A non-object entry fails the whole create before
    // anything is stored.
    for (qsizetype i = 0; groups && i < groups->size(); ++i) {
        if (!groups->at(i).isObject())
            return VLSimReply::fail(VLSimCode::WrongFieldType,
                                    u"The field mMMemory.MemoryGroupList has the wrong type."_s);
        VLSimFields group(groups->at(i).toObject(), false, u"mMMemory.MemoryGroupList[%1]."_s.arg(i));
        const qint64 src = group.integer(u"SrcLangNo"_s, VLSimFields::Optional).value_or(0);
        const qint64 tgt = group.integer(u"TgtLangNo"_s, VLSimFields::Optional).value_or(0);
        if (!group.ok())
            return group.error();
        languages.append({vlSimLanguageCode(src), vlSimLanguageCode(tgt)});
    }

    VLSimMemory memory;
    // A non-empty client Id is kept, otherwise a new one is made. findMemory gets only the Id, so
    // a clash with any memory, whatever its account, is refused.
    memory.Id = id && !id->isEmpty() ? *id : newId();
    if (store.memories.findMemory(memory.Id))
        return VLSimReply::fail(VLSimCode::MemoryExists, u"A memory with this Id exists already."_s);
    memory.Account = request.account->Account;
    // An absent CompanyKey falls back to the caller's account's key.
    memory.CompanyKey = companyKey.value_or(request.account->Companykey);
    memory.MeName = *name;
    memory.MeNumber = number.value_or(QString());
    memory.Domain = domain;
    // The account's default memory is the service's own; a client makes plain ones.
    memory.IsDefault = 0;
    memory.CreateDate = memory.UpdateTime = stamp();
    // The counter gives each memory a unique sequence. listMemories uses it to break CreateDate
    // ties.
    memory.sequence = ++store.memories.lastMemorySequence;
    for (const VLSimLanguagePair &pair : languages)
        addGroup(memory, pair);
    store.memories.memories.push_back(memory);
    return VLSimReply::ok({{u"Result"_s, memory.Id}});
}

// MeName is required and replaces the old one. An absent Domain keeps the old domain. Only
// UpdateTime is restamped; CreateDate stays.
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
    // For example, "a, ,b" gives the Ids a and b. A text of only commas and spaces gives no Ids,
    // and the reply is a plain success that removes nothing.
    for (const QString &part : text->split(u','))
        if (!part.trimmed().isEmpty())
            ids.append(part.trimmed());
    // All or nothing.
    for (const QString &id : ids) {
        // Every Id is checked before anything is erased, so one unknown or foreign Id leaves all
        // memories in place.
        if (!ownMemory(store, request, id))
            return unknownMemory();
    }
    auto &memories = store.memories.memories;
    memories.erase(std::remove_if(memories.begin(), memories.end(),
                                  [&](const VLSimMemory &m) { return ids.contains(m.Id); }),
                   memories.end());
    // The removed memories' sentence pairs go too, so no pair is left pointing at a missing
    // memory.
    auto &corpora = store.memories.corpora;
    corpora.erase(std::remove_if(corpora.begin(), corpora.end(),
                                 [&](const VLSimCorpus &c) { return ids.contains(c.MemoryId); }),
                  corpora.end());
    return VLSimReply::ok();
}

// ---- sentence pairs

VLSimReply saveCorpora(const VLSimRequest &request, VLSimStore &store)
{
    // Runs in two passes. The first validates every pair into checked and returns on the first
    // failure. Only the second pass writes to the store, so a failing request changes nothing.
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
        // Blanks are text: only an empty side is refused.
        corpus.SrcText = pair.text(u"SrcText"_s, VLSimFields::Required).value_or(QString());
        corpus.TgtText = pair.text(u"TgtText"_s, VLSimFields::Required).value_or(QString());
        for (const auto &[key, text] :
             {std::pair{u"SrcText"_s, corpus.SrcText}, std::pair{u"TgtText"_s, corpus.TgtText}}) {
            // The pair.ok() guard keeps an earlier error in place instead of adding a second one
            // for the empty side.
            if (pair.ok() && text.isEmpty())
                pair.missing(key);
        }
        const std::optional<QString> account = pair.text(u"Account"_s, VLSimFields::Optional);
        corpus.CompanyKey = pair.text(u"CompanyKey"_s, VLSimFields::Optional).value_or(request.account->Companykey);
        const std::optional<qint64> domain = pair.integer(u"Domain"_s, VLSimFields::Optional, VLSimFields::Int64);
        corpus.IsActive = pair.boolean(u"IsActive"_s, VLSimFields::Optional).value_or(true);
        corpus.IsPrivate = pair.boolean(u"IsPrivate"_s, VLSimFields::Optional).value_or(true);
        if (!pair.ok())
            return pair.error();
        // The account is checked per pair, so one foreign Account anywhere refuses the whole
        // request.
        if (auto refused = otherAccount(request, account))
            return *refused;
        const VLSimMemory *memory = ownMemory(store, request, corpus.MemoryId);
        if (!memory)
            return unknownMemory();
        // A given Id must name an existing pair in the same memory. Moving a pair to another
        // memory this way is refused.
        if (!corpus.Id.isEmpty()) {
            const VLSimCorpus *old = store.memories.findCorpus(corpus.Id);
            if (!old || old->MemoryId != corpus.MemoryId)
                return VLSimReply::fail(VLSimCode::UnknownPair, u"The sentence pair does not exist."_s);
        }
        corpus.Account = request.account->Account;
        // An absent Domain, or a Domain of 0, takes the memory's domain.
        corpus.Domain = domain && *domain ? *domain : memory->Domain;
        // Every pair in the request is filed under the request's single language pair.
        corpus.languages = {*src, *tgt};
        checked.append(corpus);
    }

    QStringList saved;
    // The lookups are dereferenced without checks. This relies on the first pass, which proved
    // that each Id and MemoryId exists.
    for (VLSimCorpus &corpus : checked) {
        if (corpus.Id.isEmpty()) {
            corpus.Id = newId();
            store.memories.corpora.push_back(corpus);
        } else {
            *store.memories.findCorpus(corpus.Id) = corpus;
        }
        // Saving a pair also passes its language pair to addGroup for the owning memory.
        addGroup(*store.memories.findMemory(corpus.MemoryId), corpus.languages);
        saved.append(corpus.Id);
    }
    // The Ids are joined in request order, with new Ids included.
    return VLSimReply::ok({{u"Result"_s, saved.join(u',')}});
}

struct PairQuery
{
    // A non-empty list limits the search to those memories.
    QStringList memoryIds; // empty: every memory of the account
    // Empty means no text filter. Otherwise the keyword is matched case-insensitively against
    // either side.
    QString keyword;
    QString srcCode;
    QString tgtCode;
};

// Each occurrence of the keyword, in any case, between "<em>" and "</em>", as the service marks
// its hits. Only replies carry the marks.
QString markKeyword(const QString &text, const QString &keyword)
{
    // An empty keyword must return early. indexOf of an empty string would match at from every
    // time, and the loop would never advance.
    if (keyword.isEmpty())
        return text;
    QString marked;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(keyword, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(keyword, from, Qt::CaseInsensitive)) {
        // The hit is copied from text, so its original case is kept. For example, "Abc abc" with
        // keyword "abc" gives "<em>Abc</em> <em>abc</em>".
        marked += text.mid(from, at - from) + u"<em>"_s + text.mid(at, keyword.size()) + u"</em>"_s;
        // The search resumes after the whole hit, so hits never overlap.
        from = at + keyword.size();
    }
    return marked + text.mid(from);
}

// Walks the pairs in store order and keeps only the caller's own. The keyword may hit either side,
// but both sides are marked in the reply. The stored texts stay unmarked.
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
        QJsonObject json = corpusJson(corpus);
        json.insert(u"SrcText"_s, markKeyword(corpus.SrcText, query.keyword));
        json.insert(u"TgtText"_s, markKeyword(corpus.TgtText, query.keyword));
        found.append(json);
    }
    return found;
}

VLSimReply search(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    const std::optional<QString> memoryId = fields.text(u"MemoryId"_s, VLSimFields::Optional);
    const std::optional<QStringList> memoryIds = fields.texts(u"MemoryIds"_s, VLSimFields::Optional);
    const std::optional<QString> account = fields.text(u"Account"_s, VLSimFields::Optional);
    // CompanyKey, KeyLangCode, Orderby and Minimum are read and their results discarded.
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
    // A text code takes precedence. The language number is used only when the matching code is
    // empty.
    if (query.srcCode.isEmpty() && srcNo)
        query.srcCode = vlSimLanguageCode(srcNo);
    if (query.tgtCode.isEmpty() && tgtNo)
        query.tgtCode = vlSimLanguageCode(tgtNo);
    query.memoryIds = memoryIds.value_or(QStringList());
    // MemoryId is merged into MemoryIds unless it is already listed, so a memory is never searched
    // twice.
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
    // Every listed memory must belong to the caller before any search runs.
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
    // MemoryId and Minimum are read and their results discarded. With no memory Ids, findPairs
    // searches every memory of the account.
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
    // KeyWord is read without a mode and dereferenced here, after the ok() check.
    query.keyword = keyword->trimmed();
    // A blank keyword gives an empty answer rather than every pair the account has.
    if (query.keyword.isEmpty())
        return VLSimReply::ok({{u"CorpusList"_s, QJsonArray()}, {u"RecordCount"_s, 0}});
    const QJsonArray all = findPairs(store, request, query);
    return VLSimReply::ok({{u"CorpusList"_s, page(all, pageIndex, pageSize)}, {u"RecordCount"_s, all.size()}});
}

VLSimReply deleteCorporaByIds(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields fields(request);
    // Both lists must be non-empty.
    const std::optional<QStringList> ids = fields.texts(u"Ids"_s, VLSimFields::NonEmpty);
    const std::optional<QStringList> memoryIds = fields.texts(u"MemoryIds"_s, VLSimFields::NonEmpty);
    const std::optional<QString> src = fields.text(u"SrcLangCode"_s, VLSimFields::Optional);
    const std::optional<QString> tgt = fields.text(u"TgtLangCode"_s, VLSimFields::Optional);
    if (!fields.ok())
        return fields.error();
    // The memories are checked first, then each pair must exist and lie in one of the listed
    // memories. Any failure returns before anything is erased.
    for (const QString &id : *memoryIds) {
        if (!ownMemory(store, request, id))
            return unknownMemory();
    }
    for (const QString &id : *ids) {
        const VLSimCorpus *corpus = store.memories.findCorpus(id);
        if (!corpus || !memoryIds->contains(corpus->MemoryId))
            return VLSimReply::fail(VLSimCode::UnknownPair, u"The sentence pair does not exist."_s);
    }
    // Pairs are kept per language pair: one filed under another pair than the request names
    // is not found there and stays, and the answer is still a success, as the service gives it.
    const auto named = [&](const VLSimCorpus &c) {
        return (!src || c.languages.SrcLangCode == *src) && (!tgt || c.languages.TgtLangCode == *tgt);
    };
    auto &corpora = store.memories.corpora;
    corpora.erase(std::remove_if(corpora.begin(), corpora.end(),
                                 [&](const VLSimCorpus &c) { return ids->contains(c.Id) && named(c); }),
                  corpora.end());
    return VLSimReply::ok();
}

} // namespace

// Returns the account's memory with IsDefault 1, creating it if there is none. create() always
// stores IsDefault 0, so in this file this function is the only place that sets IsDefault to 1.
// The returned reference points into the container, and getMemoryByMeName uses it right away.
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
    // For an account the store does not know, the CompanyKey is left empty.
    memory.CompanyKey = owner ? owner->Companykey : QString();
    memory.MeName = u"Default memory"_s;
    // MeNumber comes from the store's "memoryNumber" counter.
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
    const QString memory = u"api/Memory"_s;
    // Each action is registered under "api/Memory" by its name.
    for (const auto &[action, handler] : std::initializer_list<std::pair<QString, VLSimHandler>>{
             {u"GetMemoryByMeName"_s, getMemoryByMeName},
             {u"FindAll"_s, findAll},
             {u"GetMemorysByPage"_s, getMemorysByPage},
             {u"RelatedSearch"_s, relatedSearch},
             {u"SaveCorpora"_s, saveCorpora},
             {u"Create"_s, create},
             {u"RemoveDocs"_s, removeDocs},
             {u"Update"_s, update},
             {u"Search"_s, search},
             {u"DeleteCorporaByIds"_s, deleteCorporaByIds},
         }) {
        addAction(simulator, memory, action, handler);
    }
    // Import flows named "ImportMemory" are finished by finishImport. The fragment routes are
    // registered here along with the memory routes.
    simulator.store().projects.flowFinishers.insert(u"ImportMemory"_s, finishImport);
    registerFileFragmentRoutes(simulator);
}
