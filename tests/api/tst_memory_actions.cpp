/*
 * Drives the memory area's HTTP managers against a simulator that VLSimFixture starts fresh and
 * signed in for every test. It then checks both the decoded replies and the simulator's store and
 * request log. Requests go out through call, which runs a manager method with a settle hook and
 * waits for it. Each test therefore reads as a sequence of synchronous steps, and later steps use
 * ids returned by earlier ones. The builders below fill the fields the simulator checks for the
 * demo account. The tests cover lifecycles, refusals by account and by missing fields, sentence
 * paging and filters, segmentation, TMX import, notification addresses and counters.
 */
#include "VLActionRows.h"
#include "VLSimFixture.h"

#include "VLSimCodes.h"
#include "handlers/VLSimMemoryHandlers.h"

#include "api/managers/VLFeedbackHTTPManager.h"
#include "api/managers/VLFileFragmentHTTPManager.h"
#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLImportHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "api/managers/VLProgressHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/managers/VLTovikEmailHTTPManager.h"
#include "api/managers/VLUserProjectHTTPManager.h"
#include "VLWaitUntil.h"

#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sends through the manager's own send method and waits for the completion. Nothing when
// the reply became an event or nothing came.
template <class Manager, class Request, class Reply>
std::optional<Reply> call(void (Manager::*method)(const Request &, KRCompletion<Reply>, KRRequestContext) const,
                          const Request &request)
{
    // Both results live in shared_ptrs captured by value. The completion and the settle hook
    // therefore stay valid even if the wait gives up and this frame returns before they run.
    auto reply = std::make_shared<std::optional<Reply>>();
    auto settled = std::make_shared<bool>(false);
    KRRequestContext context;
    // The wait ends on settle rather than on the completion; the completion fills reply only when
    // a reply object reaches it.
    context.settle = [settled](KRSettle) { *settled = true; };
    (Manager().*method)(
        request, [reply](const Reply &r, const KRError &) { *reply = r; }, std::move(context));
    // The 10000 bound of vlWaitUntil makes a stalled request come back as nullopt instead of
    // hanging the test.
    if (!vlWaitUntil([&] { return *settled; }, 10000))
        return std::nullopt;
    return *reply;
}

// Every builder writes this account. otherAccountsAreRefused shows that naming a different account
// is refused with NotOwnAccount.
const QString demo = u"demo"_s;

// Each call gets a fresh Id128 uuid, so repeated calls create distinct memories. An empty name is
// what requiredFieldsAreChecked uses to get MissingField.
VLMemoryCreateHTTPRequest createRequest(const QString &name, qint64 domain)
{
    VLTBMemory memory;
    memory.Account = demo;
    memory.MeName = name;
    memory.Id = QUuid::createUuid().toString(QUuid::Id128);
    memory.IsDefault = 0;
    memory.CreateDate = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    memory.Domain = domain;
    memory.CompanyKey = u"company-1"_s;
    memory.MeNumber = u"2980000001234"_s;
    VLMemoryCreateHTTPRequest request;
    request.mMMemory = VLMMemory{};
    request.mMMemory->Memory = memory;
    return request;
}

// An empty id saves a new pair, while the Result of an earlier save edits that pair instead;
// memoryLifecycle relies on this to keep the count at two. The languages stay zh-cn and en unless
// the caller overrides them.
VLMemorySaveCorporaHTTPRequest pairRequest(const QString &memoryId, const QString &src, const QString &tgt,
                                           const QString &id = {})
{
    VLESCorpus pair;
    pair.IsActive = true;
    pair.Id = id;
    pair.Account = demo;
    pair.CompanyKey = u"company-1"_s;
    pair.MemoryId = memoryId;
    pair.SrcText = src;
    pair.TgtText = tgt;
    VLMemorySaveCorporaHTTPRequest request;
    request.MemoryCopus = QList<VLESCorpus>{pair};
    request.SrcLangCode = u"zh-cn"_s;
    request.TgtLangCode = u"en"_s;
    return request;
}

// Orders by CreateDate descending, which is why the newest memory comes first in memoryLifecycle,
// and asks for the first ten rows.
VLMemoryGetMemorysByPageRequest listRequest()
{
    VLMemoryGetMemorysByPageRequest request;
    request.Account = demo;
    request.Orderby = QJsonObject{{u"CreateDate"_s, -1}};
    request.From = 1;
    request.Limit = 10;
    return request;
}

// The id is sent both alone and as a one-element list. An empty keyword is used in the tests below
// to list every pair in the memory.
VLMemorySearchHTTPRequest searchRequest(const QString &memoryId, const QString &keyword)
{
    VLMemorySearchHTTPRequest request;
    request.MemoryId = memoryId;
    request.MemoryIds = QStringList{memoryId};
    request.Keyword = keyword;
    request.SrcLangCode = request.KeyLangCode = u"zh-cn"_s;
    request.TgtLangCode = u"en"_s;
    request.SrcLangNo = 1;
    request.TgtLangNo = 2;
    request.PageCurrent = 1;
    request.PageSize = 10;
    request.Account = demo;
    return request;
}

// The requires-expression assigns emails only for request types that have such a member. For the
// others the argument is ignored, so one helper serves every account-only request.
template <class Request>
Request withAccount(QStringList emails = {})
{
    Request request;
    request.account = demo;
    if constexpr (requires { request.emails; })
        request.emails = emails;
    return request;
}

} // namespace

class TestMemoryActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new fixture per test keeps stores independent. Counts such as RecordCount 2 in
        // memoryLifecycle assume only the default memory exists beforehand.
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
    }
    void cleanup() { m_fixture.reset(); }

    // Every action of the area reaches its route with its method and its answer decodes,
    // also the default request the simulator refuses for missing fields.
    void everyActionAnswers_data()
    {
        // Each row is addressed by its index, because the test reads memoryActionRows again and
        // picks the row by that index.
        QTest::addColumn<int>("index");
        const QList<VLActionRow> rows = memoryActionRows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].domain + u'/' + rows[i].action)) << i;
    }
    void everyActionAnswers()
    {
        QFETCH(int, index);
        const VLActionRow row = memoryActionRows().at(index);
        std::optional<qint32> code;
        QString replyClass;
        // The callback runs asynchronously, so QTRY_VERIFY polls until code is set.
        row.send([&](const KRBasicHTTPResponseObject &reply, const KRError &) {
            code = reply.ServiceCode;
            replyClass = reply.className();
        });
        QTRY_VERIFY(code.has_value());
        QCOMPARE(replyClass, row.replyClass);
        QVERIFY2(*code != -1, "undecodable, unrouted or refused by method");
        // The simulator must have logged a request for this domain and action, on the host the row
        // expects, Main or Web.
        const auto entry = m_fixture->sim().last(row.domain, row.action);
        QVERIFY(entry);
        QCOMPARE(entry->host, row.host == VLActionRow::Host::Main ? VLSimHost::Main : VLSimHost::Web);
    }

    void memoryLifecycle()
    {
        // This domain value must come back unchanged from both the list and the search below.
        const qint64 law = Q_INT64_C(100010000100000);
        const auto created = call(&VLMemoryHTTPManager::createWithRequest, createRequest(u"Contracts"_s, law));
        QVERIFY(created && created->isCreated());
        // The create reply's Result holds the new memory's id, which every later step uses.
        const QString id = *created->Result;

        // Newest first, after it the account's default memory.
        auto list = call(&VLMemoryHTTPManager::GetMemorysByPageWithRequest, listRequest());
        QVERIFY(list && list->isSuccess());
        QCOMPARE(list->RecordCount, 2);
        QCOMPARE(list->MemoryLangList->first().Memory->Id, id);
        QCOMPARE(list->MemoryLangList->first().Memory->Domain, law);
        // A memory with no pairs yet has an empty language group.
        QVERIFY(list->MemoryLangList->first().MemoryGroup->isEmpty());
        QCOMPARE(list->MemoryLangList->at(1).Memory->IsDefault, 1);

        // Two pairs, then one edited: the memory gains its language pair and counts two.
        const auto first =
            call(&VLMemoryHTTPManager::saveCorporaWithRequest, pairRequest(id, u"合同"_s, u"contract"_s));
        const auto second =
            call(&VLMemoryHTTPManager::saveCorporaWithRequest, pairRequest(id, u"合同条款"_s, u"term"_s));
        QVERIFY(first && first->isSaved() && second && second->isSaved());
        // Passing the second pair's id makes this an edit. The memory therefore still holds two
        // pairs, and the search below finds the new target.
        const auto edited = call(&VLMemoryHTTPManager::saveCorporaWithRequest,
                                 pairRequest(id, u"合同条款"_s, u"contract term"_s, *second->Result));
        QVERIFY(edited && edited->isSaved());

        VLMemoryGetMemorysByPageRequest byLanguage = listRequest();
        byLanguage.SrcLang = 1;
        byLanguage.TgtLang = 2;
        byLanguage.DomainFirst = QString::number(Q_INT64_C(100010000000000));
        list = call(&VLMemoryHTTPManager::GetMemorysByPageWithRequest, byLanguage);
        // Only the memory that now holds a 1 to 2 language pair passes the filter.
        QVERIFY(list && list->RecordCount == 1);
        const VLTBMemoryLang &row = list->MemoryLangList->first();
        QCOMPARE(row.Memory->MemoryCorpusCount, 2);
        QCOMPARE(row.MemoryGroup->size(), 1);
        QCOMPARE(row.MemoryGroup->first().SrcLangNo, 1);
        QCOMPARE(row.MemoryGroup->first().TgtLangNo, 2);
        // Target language 3, which no pair uses, must give an empty list that is still present.
        byLanguage.TgtLang = 3;
        list = call(&VLMemoryHTTPManager::GetMemorysByPageWithRequest, byLanguage);
        QVERIFY(list && list->RecordCount == 0 && list->MemoryLangList->isEmpty());

        auto found = call(&VLMemoryHTTPManager::searchWithRequest, searchRequest(id, u"条款"_s));
        QVERIFY(found && found->isSuccess());
        // "条款" occurs only in the edited pair, whose target now reads "contract term".
        QCOMPARE(found->RecordCount, 1);
        QCOMPARE(found->CorpusList->first().TgtText, u"contract term"_s);
        QCOMPARE(found->CorpusList->first().Domain, law);

        VLMemoryRelatedSearchHTTPRequest related;
        related.Account = demo;
        related.KeyWord = u"contract"_s;
        related.Minimum = u"0"_s;
        related.PageSize = 30;
        related.PageIndex = 1;
        related.SrcLangCode = u"zh-cn"_s;
        related.TgtLangCode = u"en"_s;
        const auto relatedReply = call(&VLMemoryHTTPManager::RelatedSearchWithRequest, related);
        // The English keyword matches the targets "contract" and "contract term", hence two
        // results.
        QVERIFY(relatedReply && relatedReply->CorpusList && relatedReply->CorpusList->size() == 2);

        KRMemoryDeleteCorporaByIdsRequest remove;
        remove.Ids = QStringList{found->CorpusList->first().Id.value()};
        remove.MemoryIds = QStringList{id};
        remove.SrcLangCode = u"zh-cn"_s;
        remove.TgtLangCode = u"en"_s;
        auto removed = call(&VLMemoryHTTPManager::DeleteCorporaByIdsWithRequest, remove);
        QVERIFY(removed && removed->isSuccess());
        // An empty keyword lists all pairs left in the memory, one after the deletion.
        found = call(&VLMemoryHTTPManager::searchWithRequest, searchRequest(id, QString()));
        QVERIFY(found && found->RecordCount == 1);
        removed = call(&VLMemoryHTTPManager::DeleteCorporaByIdsWithRequest, remove);
        // Deleting the same id a second time is refused with UnknownPair.
        QVERIFY(removed && removed->ServiceCode == VLSimCode::UnknownPair);

        VLMemoryUpdateHTTPRequest rename;
        rename.MemoryId = id;
        rename.MeName = u"Contracts 2"_s;
        rename.Domain = law;
        QVERIFY(call(&VLMemoryHTTPManager::UpdateWithRequest, rename)->isSuccess());

        VLMemoryRemoveDocsHTTPRequest drop;
        drop.MemoryIds = id;
        // RemoveDocs drops the whole memory with its pairs. The list falls back to the default
        // memory alone, and the store keeps no pairs.
        QVERIFY(call(&VLMemoryHTTPManager::RemoveDocsWithRequest, drop)->isSuccess());
        list = call(&VLMemoryHTTPManager::GetMemorysByPageWithRequest, listRequest());
        QVERIFY(list && list->RecordCount == 1);
        QVERIFY(m_fixture->store().memories.corpora.empty());
        // Once removed, the memory is unknown to updates.
        QCOMPARE(call(&VLMemoryHTTPManager::UpdateWithRequest, rename)->ServiceCode, VLSimCode::UnknownMemory);
    }

    void defaultMemoryHasAWideDomain()
    {
        VLMemoryGetMemoryByMeNameHTTPRequest request;
        request.Account = demo;
        request.IsDefault = 1;
        const auto first = call(&VLMemoryHTTPManager::getMemoryByMeNameWithRequest, request);
        QVERIFY(first && first->Memory && first->Memory->Id);
        // 99999999999999 has fourteen digits, so the default memory's domain must have at least
        // fifteen.
        QVERIFY(first->Memory->Domain > Q_INT64_C(99999999999999));
        const auto again = call(&VLMemoryHTTPManager::getMemoryByMeNameWithRequest, request);
        // A second lookup returns the same id, so asking for the default does not make another
        // one.
        QCOMPARE(again->Memory->Id, first->Memory->Id);
    }

    // A request naming someone else's account, or another account's memory, changes nothing.
    void otherAccountsAreRefused()
    {
        VLSimAccount other;
        other.Account = u"other"_s;
        m_fixture->store().addAccount(other);
        VLSimMemory &theirs = vlSimDefaultMemory(m_fixture->store(), u"other"_s);
        const QString theirId = theirs.Id;

        VLMemoryGetMemorysByPageRequest list = listRequest();
        list.Account = u"other"_s;
        // Naming another account outright gives NotOwnAccount. Touching its memory from this
        // account gives UnknownMemory, so another account's memories look like missing ones.
        QCOMPARE(call(&VLMemoryHTTPManager::GetMemorysByPageWithRequest, list)->ServiceCode, VLSimCode::NotOwnAccount);
        const auto save = call(&VLMemoryHTTPManager::saveCorporaWithRequest, pairRequest(theirId, u"a"_s, u"b"_s));
        QCOMPARE(save->ServiceCode, VLSimCode::UnknownMemory);
        VLMemoryRemoveDocsHTTPRequest drop;
        drop.MemoryIds = theirId;
        QCOMPARE(call(&VLMemoryHTTPManager::RemoveDocsWithRequest, drop)->ServiceCode, VLSimCode::UnknownMemory);
        // The refused removal left their memory in the store.
        QVERIFY(m_fixture->store().memories.findMemory(theirId));
        auto info = withAccount<VLTovikEmailTovikEmailInfoHTTPRequest>();
        info.account = u"other"_s;
        QCOMPARE(call(&VLTovikEmailHTTPManager::tovikEmailInfoWithRequest, info)->ServiceCode,
                 VLSimCode::NotOwnAccount);
    }

    void requiredFieldsAreChecked()
    {
        VLMemoryCreateHTTPRequest unnamed = createRequest(QString(), 0);
        QCOMPARE(call(&VLMemoryHTTPManager::createWithRequest, unnamed)->ServiceCode, VLSimCode::MissingField);
        const auto noText = call(&VLMemoryHTTPManager::saveCorporaWithRequest, pairRequest(u"x"_s, u"a"_s, QString()));
        // The memory id "x" exists nowhere, yet the reply is MissingField. The empty target is
        // therefore caught before the memory is looked up.
        QCOMPARE(noText->ServiceCode, VLSimCode::MissingField);
        VLFileFragmentGetFragmentBySearchHTTPRequest page;
        page.TaskId = u"t"_s;
        page.SearchStatus = u"pipei_7"_s;
        QCOMPARE(call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, page)->ServiceCode,
                 VLSimCode::WrongFieldType);
    }

    void sentencePagesWithFilters()
    {
        // A memory pair that one segment matches whole and another nearly.
        const auto memory = call(&VLMemoryHTTPManager::createWithRequest, createRequest(u"Mine"_s, 0));
        VLMemorySaveCorporaHTTPRequest german =
            pairRequest(*memory->Result, u"Das ist der erste Satz."_s, u"This is the first sentence."_s);
        german.SrcLangCode = u"de"_s;
        QVERIFY(call(&VLMemoryHTTPManager::saveCorporaWithRequest, german)->isSaved());

        VLSimTaskText task;
        task.TaskId = u"task-1"_s;
        task.ProjectId = u"project-1"_s;
        task.Account = demo;
        task.FileName = u"brief.txt"_s;
        // The text splits into five segments: "Das ist der erste Satz.", "Zweiter Satz!", "Das ist
        // der erste Satz?", "Drei;" and "vier". Sentence ends, semicolons and line breaks of any
        // style all end a segment.
        task.Text = u"Das ist der erste Satz. Zweiter Satz!\n\nDas ist der erste Satz?\r\nDrei; vier"_s;
        task.SrcLangNo = 6;
        task.TgtLangNo = 2;
        // The task text goes straight into the store without an upload, so the page request can
        // name it by TaskId.
        m_fixture->store().memories.taskTexts.insert(task.TaskId, task);

        VLFileFragmentGetFragmentBySearchHTTPRequest request;
        request.ProjectId = task.ProjectId;
        request.TaskId = task.TaskId;
        request.DId = VLDoubleval{};
        request.OrderBy2 = VLOrderBy2{};
        request.OrderBy2->DId = 1;
        request.SearchStatus = QString();
        // Page 2 of size 2 holds the third and fourth segments, which the comparisons below name.
        request.PageIndex = 2;
        request.PageSize = 2;
        request.OtherTxtKey = QString();
        auto page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        QVERIFY(page && page->isPageValid());
        QCOMPARE(page->Count, 5);
        auto items = page->dataItems();
        QVERIFY(items && items->size() == 2);
        QCOMPARE(items->at(0).value(u"Fragment"_s)[u"Src"_s].toString(), u"Das ist der erste Satz?"_s);
        QCOMPARE(items->at(1).value(u"Fragment"_s)[u"Src"_s].toString(), u"Drei;"_s);

        request.PageIndex = 1;
        request.PageSize = 10;
        // pipei_100 keeps only the segment that matches the saved German pair whole. Its target is
        // prefilled from the memory, with score 100 and no comments.
        request.SearchStatus = u"pipei_100"_s;
        page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        items = page->dataItems();
        QCOMPARE(page->Count, 1);
        const QJsonObject exact = items->first().value(u"Fragment"_s).toObject();
        QCOMPARE(exact[u"Tgt"_s].toString(), u"This is the first sentence."_s);
        QCOMPARE(exact[u"Score"_s].toInt(), 100);
        QVERIFY(exact[u"SegComs"_s].isNull());
        // This sentence's id is used for the comment, the match search and the target save below.
        const QString sentenceId = items->first().value(u"Id"_s).toString();

        request.SearchStatus = u"pipei_1"_s; // the near match
        QCOMPARE(call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request)->Count, 1);
        request.SearchStatus = u"pipei_0"_s;
        // The count 3 is the five segments less the exact match and the near match.
        QCOMPARE(call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request)->Count, 3);

        // A comment, then the commented filter; the search text as typed on the page.
        VLFileFragmentEditFileFragmentSecComsHTTPRequest comment;
        comment.Id = sentenceId;
        comment.note = u"check the tense"_s;
        comment.account = demo;
        comment.isCreate = true;
        // isCreate true adds a note to the sentence. The reply's SegId later lets the same request
        // remove it with isCreate false.
        QVERIFY(call(&VLFileFragmentHTTPManager::editFileFragmentSecComsWithRequest, comment)->isSuccess());
        request.SearchStatus = u"pizhu_1"_s;
        page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        QCOMPARE(page->Count, 1);
        const QJsonArray comments = page->dataItems()->first()[u"Fragment"_s][u"SegComs"_s].toArray();
        QCOMPARE(comments.size(), 1);
        QCOMPARE(comments[0][u"Content"_s].toString(), comment.note.value());
        QCOMPARE(comments[0][u"Date"_s].toString().size(), 28); // yyyy-MM-ddTHH:mm:ss.SSS+hhmm
        comment.isCreate = false;
        comment.segId = comments[0][u"SegId"_s].toString();
        QVERIFY(call(&VLFileFragmentHTTPManager::editFileFragmentSecComsWithRequest, comment)->isSuccess());
        // With its only comment removed, the sentence no longer passes the pizhu_1 filter.
        QCOMPARE(call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request)->Count, 0);

        request.SearchStatus = QString();
        request.OtherTxtKey = u"zweiter"_s;
        // "zweiter" finds "Zweiter Satz!", so the count of 1 expects the search text to ignore
        // case.
        QCOMPARE(call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request)->Count, 1);

        // Memory matches of a sentence.
        VLFileFragmentSearchHTTPRequest matches;
        matches.fileFragmentId = sentenceId;
        // Language numbers travel as strings in this request. 6 and 2 are the task's source and
        // target.
        matches.langNo = u"6"_s;
        matches.tgtLangNo = u"2"_s;
        const auto found = call(&VLFileFragmentHTTPManager::searchWithRequest, matches);
        QVERIFY(found && found->isSuccess());
        const auto match = found->dataItems();
        QVERIFY(match && match->size() == 1);
        QCOMPARE(match->first()[u"Fragment"_s][u"CandidateTgt"_s].toString(), u"This is the first sentence."_s);
        // The match names its memory as "Mine", the memory created at the start of this test.
        QCOMPARE(match->first()[u"Fragment"_s][u"TransMemory"_s][u"Memory"_s].toString(), u"Mine"_s);

        // Saving a target: the page shows it, and the default memory learns the pair.
        VLMemoryGetMemoryByMeNameHTTPRequest byName;
        byName.Account = demo;
        byName.IsDefault = 1;
        const auto standard = call(&VLMemoryHTTPManager::getMemoryByMeNameWithRequest, byName);
        VLFileFragmentTransUpdateHTTPRequest save;
        save.Id = sentenceId;
        save.tgtText = u"That is the first sentence."_s;
        save.srcText = u"Das ist der erste Satz."_s;
        save.srcLangCode = u"de"_s;
        save.tgtLangCode = u"en"_s;
        save.srcLangNo = 6;
        save.tgtLangNo = 2;
        save.companyKey = u"company-1"_s;
        // The target is saved with the default memory's id and domain, so that memory is the one
        // that learns the pair.
        save.memoryId = standard->Memory->Id;
        save.account = demo;
        save.domain = standard->Memory->Domain;
        const auto saved = call(&VLFileFragmentHTTPManager::transUpdateWithRequest, save);
        QVERIFY(saved && saved->isSaved());
        request.OtherTxtKey = u"That is"_s;
        // The source is German, so "That is" can only match a target; only the saved sentence's
        // target has it.
        page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        QCOMPARE(page->Count, 1);
        const auto learned = call(&VLMemoryHTTPManager::searchWithRequest, [&] {
            VLMemorySearchHTTPRequest search = searchRequest(*standard->Memory->Id, u"That is"_s);
            search.SrcLangCode = u"de"_s;
            return search;
        }());
        // The default memory now holds the pair, found by its target text with German as the
        // source language.
        QCOMPARE(learned->RecordCount, 1);

        request.TaskId = u"no-such-task"_s;
        page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        // An unknown task still succeeds as a call but yields no valid page.
        QVERIFY(page && page->isSuccess() && !page->isPageValid());
    }

    // The sentences of a task are the segments of the document the task was made from.
    void taskSentencesComeFromItsDocument()
    {
        VLFileUploadFileHTTPRequest upload;
        upload.FileName = u"notes.txt"_s;
        // The upload starts with a UTF-8 byte order mark, which must not reach the first segment.
        upload.Data = QByteArray("\xEF\xBB\xBF"
                                 "First line. Second one!\n\nLast line")
                          .toBase64();
        const auto file = call(&VLFileHTTPManager::uploadFileWithRequest, upload);
        QVERIFY(file && file->isSuccess() && file->Id);

        VLProjectAddProjectHTTPRequest add;
        add.Project = VLProject();
        add.Project->PName = u"notes"_s;
        add.Project->ProjectType = 6;
        add.SrcLanguage = 2;
        add.TgtLanguage = QList<qint32>{6};
        add.FileList = QStringList{*file->Id};
        const auto project = call(&VLProjectHTTPManager::addProjectWithRequest, add);
        // One target language gives exactly one task.
        QVERIFY(project && project->isSuccess() && project->Tasks && project->Tasks->size() == 1);

        VLFileFragmentGetFragmentBySearchHTTPRequest request;
        request.ProjectId = project->Project->Id;
        request.TaskId = project->Tasks->first().Id;
        request.SearchStatus = QString();
        request.PageIndex = 1;
        request.PageSize = 10;
        const auto page = call(&VLFileFragmentHTTPManager::getFragmentBySearchWithRequest, request);
        QVERIFY(page && page->isPageValid());
        const auto items = page->dataItems();
        QVERIFY(items);
        QStringList sources;
        for (const QJsonObject &item : *items)
            sources.append(item[u"Fragment"_s][u"Src"_s].toString());
        QCOMPARE(sources, (QStringList{u"First line."_s, u"Second one!"_s, u"Last line"_s}));
        // Each new segment's target is prefilled as "[de] " plus its source, de being target
        // language 6.
        QCOMPARE(items->first()[u"Fragment"_s][u"Tgt"_s].toString(), u"[de] First line."_s);
        // TId ties each item back to the task it was read from.
        QCOMPARE(items->first()[u"TId"_s].toString(), request.TaskId.value());
    }

    // The import flow, once ended, has put the pairs of its TMX file into the memory.
    void importedPairsReachTheMemory()
    {
        // With progressPolls at 1, the test expects a single progress read to report the flow as
        // ended.
        m_fixture->store().projects.progressPolls = 1;
        const auto memory = call(&VLMemoryHTTPManager::createWithRequest, createRequest(u"Imported"_s, 0));
        VLFileUploadFileHTTPRequest upload;
        upload.FileName = u"pairs.tmx"_s;
        upload.Data =
            QByteArray(
                R"(<?xml version="1.0"?><tmx version="1.4"><body>)"
                R"(<tu><tuv xml:lang="zh-CN"><seg>你好</seg></tuv><tuv xml:lang="en"><seg>Hello</seg></tuv></tu>)"
                R"(<tu><tuv xml:lang="zh-CN"><seg>再见</seg></tuv><tuv xml:lang="en"><seg>Bye &amp; <b>see</b> you</seg></tuv></tu>)"
                R"(<tu><tuv xml:lang="zh-CN"><seg>孤</seg></tuv></tu></body></tmx>)")
                .toBase64();
        // The third unit has only a source, so only two pairs can be imported.
        const auto file = call(&VLFileHTTPManager::uploadFileWithRequest, upload);
        QVERIFY(file && file->Id);

        VLImportRunImportMemoryRequest import;
        import.FileId = file->Id;
        import.MemoryId = memory->Result;
        import.SrcLangNo = 1;
        import.TgtLangNo = 2;
        const auto flow = call(&VLImportHTTPManager::RunImportMemoryWithRequest, import);
        QVERIFY(flow && flow->isSuccess() && flow->Result);
        VLProgressesReadProgressByFlowIdHTTPRequest progress;
        progress.Id = flow->Result;
        const auto ended = call(&VLProgressHTTPManager::readProgressByFlowIdWithRequest, progress);
        QVERIFY(ended && ended->Rate == 100);

        const auto found = call(&VLMemoryHTTPManager::searchWithRequest, searchRequest(*memory->Result, QString()));
        QVERIFY(found && found->CorpusList);
        QCOMPARE(found->RecordCount, 2);
        // The pairs come back in file order. The second has its entity decoded and its inline tags
        // dropped.
        QCOMPARE(found->CorpusList->at(1).TgtText, u"Bye & see you"_s);
    }

    void segments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("segments");
        QTest::newRow("sentences") << u"One. Two! Three?"_s << QStringList{u"One."_s, u"Two!"_s, u"Three?"_s};
        // Lines are trimmed, and CRLF, LF and CR each end a segment. The empty line yields
        // nothing.
        QTest::newRow("lines") << u" a \r\n\n b\rc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("cjk") << u"第一句。第二句！"_s << QStringList{u"第一句。"_s, u"第二句！"_s};
        // The period inside 3.5 does not end a sentence.
        QTest::newRow("no end") << u"3.5 per cent"_s << QStringList{u"3.5 per cent"_s};
        // Text of whitespace alone gives no segments at all.
        QTest::newRow("blank") << u"  \n\t"_s << QStringList{};
    }
    void segments()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, segments);
        // vlSimSegments' result is converted to a QStringList so it compares against the column.
        QCOMPARE(QStringList(vlSimSegments(text)), segments);
    }

    void notificationAddresses()
    {
        using M = VLTovikEmailHTTPManager;
        // A fresh account lists only its registered address and sends to none.
        auto info = call(&M::tovikEmailInfoWithRequest, withAccount<VLTovikEmailTovikEmailInfoHTTPRequest>());
        QVERIFY(info && info->isSuccessWithCode() && info->Obj);
        const QString registered = m_fixture->sim().options().demoEmail;
        QCOMPARE(info->Obj->Emails, QStringList{registered});
        QVERIFY(info->Obj->SendEmails->isEmpty());

        const QString added = u"team+reports@velora.test"_s;
        auto append =
            call(&M::tovikEmailAppendWithRequest, withAccount<VLTovikEmailTovikEmailAppendHTTPRequest>({added}));
        QVERIFY(append && append->isSuccessWithCode());
        append = call(&M::tovikEmailAppendWithRequest, withAccount<VLTovikEmailTovikEmailAppendHTTPRequest>({added}));
        // Adding the same address again lets the call succeed while its code fails, so isSuccess
        // and isCodeSuccess are checked apart.
        QVERIFY(append && append->isSuccess() && !append->isCodeSuccess());
        const auto invalid = call(&M::tovikEmailAppendWithRequest,
                                  withAccount<VLTovikEmailTovikEmailAppendHTTPRequest>({u"not an address"_s}));
        // A string that is not an address is refused at the code level.
        QVERIFY(!invalid->isCodeSuccess());

        // Only a common address can receive notifications.
        auto send = call(&M::tovikEmailSendAppendWithRequest,
                         withAccount<VLTovikEmailTovikEmailSendAppendHTTPRequest>({u"x@velora.test"_s}));
        QVERIFY(!send->isCodeSuccess());
        send = call(&M::tovikEmailSendAppendWithRequest,
                    withAccount<VLTovikEmailTovikEmailSendAppendHTTPRequest>({added}));
        QVERIFY(send->isSuccessWithCode());
        info = call(&M::tovikEmailInfoWithRequest, withAccount<VLTovikEmailTovikEmailInfoHTTPRequest>());
        QCOMPARE(info->Obj->Emails, (QStringList{registered, added}));
        QCOMPARE(info->Obj->SendEmails, QStringList{added});

        VLTovikEmailTovikEmailUpdateSendHTTPRequest flag = withAccount<VLTovikEmailTovikEmailUpdateSendHTTPRequest>();
        flag.issend = true;
        // issend true shows up as IsSendEmail 1 in the next info read.
        QVERIFY(call(&M::tovikEmailUpdateSendWithRequest, flag)->isSuccessWithCode());
        QCOMPARE(call(&M::tovikEmailInfoWithRequest, withAccount<VLTovikEmailTovikEmailInfoHTTPRequest>())
                     ->Obj->IsSendEmail,
                 1);

        // Removing a common address takes it off the send list too.
        const auto remove =
            call(&M::tovikEmailRemoveWithRequest, withAccount<VLTovikEmailTovikEmailRemoveHTTPRequest>({added}));
        QVERIFY(remove->isSuccessWithCode());
        info = call(&M::tovikEmailInfoWithRequest, withAccount<VLTovikEmailTovikEmailInfoHTTPRequest>());
        QCOMPARE(info->Obj->Emails, QStringList{registered});
        QVERIFY(info->Obj->SendEmails->isEmpty());
        const auto sendRemove = call(&M::tovikEmailSendRemoveWithRequest,
                                     withAccount<VLTovikEmailTovikEmailSendRemoveHTTPRequest>({added}));
        // After the removal the address is no longer on the send list, so removing it from there
        // is refused at the code level.
        QVERIFY(sendRemove->isSuccess() && !sendRemove->isCodeSuccess());

        // The one GET of the area carries its fields in the query.
        const auto entry = m_fixture->sim().last(u"api/TovikEmail"_s, u"TovikEmailInfo"_s);
        QCOMPARE(entry->method, u"GET"_s);
        // The account field travels as a query parameter of the logged GET.
        QCOMPARE(entry->params.value(u"account"_s).toString(), demo);
    }

    void projectCounterAndFeedback()
    {
        using U = VLUserProjectHTTPManager;
        auto count = call(&U::getUserProjectWithRequest, withAccount<VLUserProjectGetUserProjectHTTPRequest>());
        QVERIFY(count && count->isSuccessWithCode() && count->Obj);
        // The counter starts at zero, and each update adds one, so the two calls below give 2.
        QCOMPARE(count->Obj->ProjectCount, 0);
        for (int i = 0; i < 2; ++i) {
            const auto updated = call(&U::updateUserProjectCountWithRequest,
                                      withAccount<VLUserProjectUpdateUserProjectCountHTTPRequest>());
            QVERIFY(updated && updated->isSuccessWithCode());
        }
        count = call(&U::getUserProjectWithRequest, withAccount<VLUserProjectGetUserProjectHTTPRequest>());
        QCOMPARE(count->Obj->ProjectCount, 2);

        VLFeedbackUploadHTTPRequest feedback = withAccount<VLFeedbackUploadHTTPRequest>();
        feedback.Title = u"Export"_s;
        feedback.Detail = u"The archive had no PDF."_s;
        feedback.Type = u"Bug"_s;
        feedback.CreateDate = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // A picture's text above the size that is built off the main thread.
        feedback.Data = QByteArray(1024 * 1024 + 1, 'A');
        const auto sent = call(&VLFeedbackHTTPManager::uploadWithRequest, feedback);
        QVERIFY(sent && sent->isSuccessWithCode());
        QCOMPARE(m_fixture->store().memories.feedback.size(), 1);
        // The store records the size of the uploaded data, 1048577 bytes.
        QCOMPARE(m_fixture->store().memories.feedback.first().dataSize, 1024 * 1024 + 1);
        const auto entry = m_fixture->sim().last(u"api/Feeaback"_s, u"Upload"_s);
        // Feedback is logged on the Web host, not the main one.
        QCOMPARE(entry->host, VLSimHost::Web);
    }

private:
    // Created in init and destroyed in cleanup, so each test gets its own simulator and store.
    std::unique_ptr<VLSimFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestMemoryActions)
#include "tst_memory_actions.moc"
