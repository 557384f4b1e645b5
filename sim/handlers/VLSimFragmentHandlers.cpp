/*
 * Simulates the "api/FileFragment" sentence editor on top of the store's memories. A task's source
 * document is split into sentences, and each is pre-filled either from the account's translation
 * memory or with a marked machine translation. The sentences are cached per task, so later calls
 * see earlier edits. taskSentences builds that cache on first use from taskText, vlSimSegments and
 * memoryMatches, and the handlers reach sentences through ownSentence, which is limited to the
 * caller's account. GetFragmentBySearchVer2 filters and pages the sentences,
 * EditFileFragmentSecComs adds or removes comments, Search lists memory matches for one sentence,
 * and TransUpdate saves a translation and can write it back into a memory.
 */
#include "VLSimFragmentHandlers.h"
#include "VLSimMemoryShared.h"
#include "VLSimReferenceHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;
using namespace VLSimMemories;

namespace {

// With milliseconds and the zone, as the service dates comments.
QString stampWithZone(const QDateTime &time)
{
    // offsetFromUtc is in seconds, so this is whole minutes. For example, +19800 s gives 330
    // minutes, written +0530, and -18000 s gives -0500, with no colon between hours and minutes.
    const int offset = time.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? u'-' : u'+';
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s) + sign
        + u"%1%2"_s.arg(std::abs(offset) / 60, 2, 10, QChar(u'0')).arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
}

// How alike two sentences are, 0 to 100, by edit distance; 100 only for the same text.
int similarity(const QString &a, const QString &b)
{
    // The exact comparison runs before case folding. Texts that differ only in case reach a
    // distance of 0, but the cap at the end keeps them at 99.
    if (a == b)
        return 100;
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    const qsizetype n = x.size();
    const qsizetype m = y.size();
    // An empty side, or a side longer than 2000 characters, scores 0 without computing the
    // distance, which bounds the quadratic work.
    if (n == 0 || m == 0 || n > 2000 || m > 2000)
        return 0;
    // Edit distance kept in two rolling rows: previous holds row i-1 and starts as 0..m, the cost
    // of building each prefix of y from an empty string.
    std::vector<qsizetype> previous(m + 1);
    std::vector<qsizetype> current(m + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype substitution = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        // After the swap, previous holds the row just computed, so once the loop ends previous[m]
        // is the full distance.
        std::swap(previous, current);
    }
    const double distance = double(previous[m]);
    // Example: "cat" and "cart" have distance 1 over a longer length of 4, so floor(100 × 0.75) =
    // 75. The min with 99 keeps non-identical texts below 100.
    return std::min(99, int(std::floor(100.0 * (1.0 - distance / double(std::max(n, m))))));
}

// The service's own translation of a segment that no memory covers: the translation
// flows' mark, "[code] " before the text.
QString machineTranslation(const QString &source, const QString &targetCode)
{
    // Example: source "Hello." with target code "en" gives "[en] Hello.".
    return u"[%1] %2"_s.arg(targetCode, source);
}

// ---- the sentences of a task
// The document's text, when it is a text document in UTF-8; "" for the others, which the
// service does not segment.
QString documentText(const VLSimFile &file)
{
    // Only the extensions txt, text and md are read; contains() compares case-sensitively against
    // these lower-case entries.
    static const QStringList textSuffixes{u"txt"_s, u"text"_s, u"md"_s};
    if (!textSuffixes.contains(file.extension()))
        return {};
    // A stateless UTF-8 decode. Any invalid byte sets hasError, and then the whole document yields
    // no text and therefore no sentences.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(file.Content);
    if (decoder.hasError())
        return {};
    // A leading byte-order mark is removed so that it does not become part of the first sentence.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<VLSimTaskText> taskText(VLSimStore &store, const QString &taskId)
{
    // Text handed in through taskTexts takes precedence over the task's stored source file.
    const auto handed = store.memories.taskTexts.constFind(taskId);
    if (handed != store.memories.taskTexts.constEnd())
        return *handed;
    const VLSimTask *task = store.projects.task(taskId);
    const VLSimProject *project = task ? store.projects.project(task->ProjectId) : nullptr;
    const VLSimFile *file = task ? store.projects.file(task->SourceFileId) : nullptr;
    // A missing task, project or source file gives no text, which taskSentences turns into a null
    // result. A non-text document still gives a text, but an empty one.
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

// One memory pair found for a sentence. corpus points into store.memories.corpora rather than
// holding a copy.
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
    // Only active pairs from the same account with the exact same language pair are scored.
    for (const VLSimCorpus &corpus : store.memories.corpora) {
        if (corpus.Account != account || !corpus.IsActive || !(corpus.languages == languages))
            continue;
        const int score = similarity(source, corpus.SrcText);
        if (score >= minimum)
            matches.append({&corpus, score});
    }
    // stable_sort keeps equal scores in corpus order, so a tie goes to the pair stored earlier.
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
    // Sentences are built once per task and cached. Later calls return the cached entry with its
    // edits and comments, even if the memories have changed since then.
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
        // Only matches of 75 or more count when pre-filling; the best one sets Score and the name
        // of the matching memory.
        const QList<Match> matches = memoryMatches(store, text->Account, languages, segment, 75);
        if (!matches.isEmpty()) {
            sentence.Score = matches.first().score;
            sentence.MatchMemory = memoryName(store, matches.first().corpus->MemoryId);
        }
        // The memory's target text is used only for an exact 100 match. Any lower match, or no
        // match, gets the machine translation, while a fuzzy match still keeps its score: a 90
        // match yields Score 90 with a "[code] " translation.
        sentence.Tgt = sentence.Score == 100 ? matches.first().corpus->TgtText
                                             : machineTranslation(segment, languages.TgtLangCode);
        // OriginalTgt keeps this first translation, so sentenceJson still reports it as
        // CandidateTgt and OriginalTgtText after TransUpdate changes Tgt.
        sentence.OriginalTgt = sentence.Tgt;
        entry.sentences.append(sentence);
    }
    // Returns a pointer to the element stored in the cache, not to the local entry.
    return &*store.memories.taskSentences.insert(taskId, entry);
}

// Both pointers point into store.memories.taskSentences. task is kept so that TransUpdate can fall
// back on the task's language numbers.
struct SentenceRef
{
    VLSimTaskSentences *task = nullptr;
    VLSimSentence *sentence = nullptr;
};

// Only cached tasks of the caller's account are searched. A sentence is therefore found only after
// a search has built its task's cache, and another account's id returns both pointers null.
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

// No comments gives JSON null rather than an empty array.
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

// number is the sentence's 1-based position in the task and is sent as DId text. The check, QA,
// child, merge, lock and repetition flags are always false.
QJsonObject sentenceJson(const VLSimTaskSentences &task, const VLSimSentence &sentence, int number)
{
    const QJsonObject cache{{u"ConvertedText"_s, sentence.Src},
                            {u"TokNum"_s, wordCount(sentence.Src)},
                            {u"TagList"_s, QJsonArray()},
                            {u"TypeList"_s, QJsonArray()}};
    // TransMemory is null when no memory matched during pre-fill.
    const QJsonValue memory = sentence.MatchMemory.isEmpty()
        ? QJsonValue(QJsonValue::Null)
        : QJsonValue(QJsonObject{{u"Memory"_s, sentence.MatchMemory}});
    // TranslationType is TM for any score above 0. That includes a fuzzy match whose text came
    // from machine translation, because only a score of 100 takes the memory's target.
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
    // An empty status accepts every sentence. An unknown value gives no filter at all, which the
    // search reports as a wrong field type.
    if (status.isEmpty())
        return Test([](const VLSimSentence &) { return true; });
    // These three bands split sentences by Score: below 75, 100 and above, and 75 to 99.
    // Pre-filling keeps only matches of 75 or more, so the first band holds exactly the sentences
    // with no match.
    if (status == "pipei_0"_L1)
        return Test([](const VLSimSentence &s) { return s.Score < 75; });
    if (status == "pipei_100"_L1)
        return Test([](const VLSimSentence &s) { return s.Score >= 100; });
    if (status == "pipei_1"_L1)
        return Test([](const VLSimSentence &s) { return s.Score >= 75 && s.Score < 100; });
    // These two split sentences by whether they have any comments.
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
    // An empty key matches everything, so search keys that were not sent do not filter.
    return key.isEmpty() || text.contains(key, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

VLSimReply getFragmentBySearch(const VLSimRequest &request, VLSimStore &store)
{
    // TaskId must be present and non-empty. All other fields are optional, and Orderby is read
    // only to check its type.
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
    // DId gives a 1-based range that applies only when EndValue is above 0. Example: StarValue 3
    // with EndValue 5 keeps sentences 3, 4 and 5.
    double first = 0;
    double last = 0;
    if (range) {
        VLSimFields bounds(*range, false, u"DId."_s);
        first = bounds.number(u"StarValue"_s).value_or(0);
        last = bounds.number(u"EndValue"_s).value_or(0);
        if (!bounds.ok())
            return bounds.error();
    }
    // Inside OrderBy2, DId is required, and a negative value reverses the order.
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

    // An unknown task, another account's task, or a ProjectId that contradicts the task's all
    // still answer ok, with ErrorCode "1" and an empty Data list. An empty ProjectId on either
    // side skips the project comparison.
    VLSimTaskSentences *task = taskSentences(store, *taskId);
    if (!task || task->task.Account != request.account->Account
        || (projectId && !projectId->isEmpty() && !task->task.ProjectId.isEmpty()
            && *projectId != task->task.ProjectId)) {
        return VLSimReply::ok({{u"ErrorCode"_s, u"1"_s},
                               {u"ErrorMsg"_s, u"The task does not exist."_s},
                               {u"Count"_s, 0},
                               {u"Data"_s, u"[]"_s}});
    }

    QJsonArray all;
    // Filters apply in this order: range, status, empty target, then the source and target keys,
    // then the other key, which passes when it is found in either text.
    for (qsizetype i = 0; i < task->sentences.size(); ++i) {
        const VLSimSentence &sentence = task->sentences.at(i);
        const int number = int(i) + 1;
        if (last > 0 && (number < first || number > last))
            continue;
        // IsTgtEmpty 1 keeps only sentences with an empty target; any other value keeps all of
        // them.
        if (!(*test)(sentence) || (targetEmpty == 1 && !sentence.Tgt.isEmpty()))
            continue;
        if (!containsText(sentence.Src, srcKey, sensitive) || !containsText(sentence.Tgt, tgtKey, sensitive))
            continue;
        if (!otherKey.isEmpty() && !containsText(sentence.Src, otherKey, sensitive)
            && !containsText(sentence.Tgt, otherKey, sensitive))
            continue;
        all.append(sentenceJson(*task, sentence, number));
    }
    // Reversal happens after filtering and before paging, so in descending order page 1 holds the
    // last matching sentences.
    if (descending) {
        QJsonArray reversed;
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            reversed.append(all.at(i));
        all = reversed;
    }
    // Count is the number of matches before paging, while Data holds the page that page() cuts
    // out, serialised as compact JSON text inside the reply.
    const QByteArray data = QJsonDocument(page(all, pageIndex, pageSize)).toJson(QJsonDocument::Compact);
    return VLSimReply::ok({{u"ErrorCode"_s, u"0"_s},
                           {u"ErrorMsg"_s, QString()},
                           {u"Count"_s, all.size()},
                           {u"Data"_s, QString::fromUtf8(data)}});
}

VLSimReply editFileFragmentSecComs(const VLSimRequest &request, VLSimStore &store)
{
    // isCreate is required and decides which field must be non-empty: note when creating a
    // comment, segId when deleting one.
    VLSimFields fields(request);
    const std::optional<QString> id = fields.text(u"Id"_s, VLSimFields::NonEmpty);
    const std::optional<QString> account = fields.text(u"account"_s, VLSimFields::Optional);
    const std::optional<bool> isCreate = fields.boolean(u"isCreate"_s);
    if (!fields.ok())
        return fields.error();
    // This second field pass runs only after the first has confirmed isCreate is present, since
    // isCreate is dereferenced here to choose the rules.
    const std::optional<QString> note =
        *isCreate ? fields.text(u"note"_s, VLSimFields::NonEmpty) : fields.text(u"note"_s, VLSimFields::Optional);
    const std::optional<QString> segId =
        *isCreate ? fields.text(u"segId"_s, VLSimFields::Optional) : fields.text(u"segId"_s, VLSimFields::NonEmpty);
    if (!fields.ok())
        return fields.error();
    // A refusal from otherAccount is returned as-is, before the sentence is looked up.
    if (auto refused = otherAccount(request, account))
        return *refused;
    const SentenceRef ref = ownSentence(store, request, *id);
    if (!ref.sentence)
        return unknownSentence();

    if (*isCreate) {
        VLSimComment comment;
        // The new comment gets a fresh id, which is returned as Result so it can be deleted later.
        comment.SegId = newId();
        comment.Account = request.account->Account;
        comment.Content = *note;
        comment.Date = QDateTime::currentDateTime();
        ref.sentence->comments.append(comment);
        return VLSimReply::ok({{u"Result"_s, comment.SegId}});
    }
    // Deletion removes every comment with that SegId. When none is removed, the reply is
    // UnknownSentence with a comment-specific message.
    const qsizetype removed = ref.sentence->comments.removeIf([&](const VLSimComment &c) { return c.SegId == *segId; });
    if (!removed)
        return VLSimReply::fail(VLSimCode::UnknownSentence, u"The comment does not exist."_s);
    return VLSimReply::ok();
}

// Reads a required field sent as text and parses it as a whole number. Text that does not parse
// marks the field as a wrong type; for example "2052" gives 2052, while "2052a" fails.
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

// The language numbers arrive as text and come from the request, not from the sentence's task.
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
    // Uses a lower threshold of 50 than the 75 used for pre-filling, and stops at 10 items; the
    // matches are already sorted best first.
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
                                   {u"TransMemory"_s,
                                    QJsonObject{{u"Memory"_s, memoryName(store, match.corpus->MemoryId)}}},
                                   {u"Score"_s, match.score}};
        // Each item's Id is the memory pair's id, not a sentence id.
        items.append(QJsonObject{{u"Id"_s, match.corpus->Id}, {u"Fragment"_s, fragment}});
    }
    return VLSimReply::ok({{u"ErrorCode"_s, u"0"_s},
                           {u"ErrorMsg"_s, QString()},
                           {u"Count"_s, items.size()},
                           {u"Data"_s, QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))}});
}

VLSimReply transUpdate(const VLSimRequest &request, VLSimStore &store)
{
    // Only Id and tgtText are required. srcText and companyKey are read only to check their types.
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
    // An empty memoryId saves the sentence alone. A memoryId the caller does not own refuses the
    // whole update, before Tgt changes.
    VLSimMemory *memory = nullptr;
    if (!memoryId.isEmpty() && !(memory = ownMemory(store, request, memoryId)))
        return unknownMemory();

    ref.sentence->Tgt = *target;
    // The saved sentence also goes into the memory it names, as a pair of the task's languages.
    if (memory) {
        // Language codes are taken from the request first, then from its language numbers, then
        // from the task's; a number of 0 counts as not sent.
        if (srcCode.isEmpty())
            srcCode = vlSimLanguageCode(srcNo ? srcNo : ref.task->task.SrcLangNo);
        if (tgtCode.isEmpty())
            tgtCode = vlSimLanguageCode(tgtNo ? tgtNo : ref.task->task.TgtLangNo);
        const VLSimLanguagePair languages{srcCode, tgtCode};
        VLSimCorpus *existing = nullptr;
        // A pair with the same memory, languages and source text is updated in place rather than
        // duplicated.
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

} // namespace

// Splits on any line break first, then at sentence punctuation. The ASCII marks . ! ? ; split only
// when whitespace follows, and the split consumes that whitespace; the full-width marks split
// right after themselves with no space needed. Example: "Hi. Yes!No" gives "Hi." and "Yes!No".
// Pieces that are empty after trimming are dropped.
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

// Binds the four FileFragment action names to their handlers.
void registerFileFragmentRoutes(VLSimulator &simulator)
{
    const QString fragment = u"api/FileFragment"_s;
    addAction(simulator, fragment, u"GetFragmentBySearchVer2"_s, getFragmentBySearch);
    addAction(simulator, fragment, u"EditFileFragmentSecComs"_s, editFileFragmentSecComs);
    addAction(simulator, fragment, u"Search"_s, fragmentSearch);
    addAction(simulator, fragment, u"TransUpdate"_s, transUpdate);
}
