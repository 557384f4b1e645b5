/*
 * Drives the HTTP managers end to end against the simulated server that VLSimFixture sets up, one
 * slot per client workflow. The helpers in the anonymous namespace wrap each manager call in send,
 * which blocks until the completion arrives. They also build requests the way the client fills
 * them: upload files, add a project whose tasks the tests pair by index with the uploaded files,
 * read a flow's parameter list, fill it, create the flow, then poll its progress. Each slot makes
 * its own fixture and signs in before any call. It then tunes or inspects the fixture's store to
 * shape progress replies or to check what the server kept.
 */
#include "VLSimFixture.h"

#include "VLSimCodes.h"
#include "handlers/VLSimMemoryHandlers.h"
#include "handlers/VLSimProjectHandlers.h"
#include "VLSimMemoryData.h"

#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLFlowHTTPManager.h"
#include "api/managers/VLImportHTTPManager.h"
#include "api/managers/VLProgressHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "VLWaitUntil.h"

#include <QJsonDocument>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sends through the manager's own send method and waits for the completion; nullopt when
// none came (an event code, or no answer in time).
template <class Manager, class Request, class Reply>
std::optional<Reply> send(void (Manager::*method)(const Request &, KRCompletion<Reply>, KRRequestContext) const,
                          const Request &request)
{
    // The callback copies this shared pointer, so a completion that arrives after the wait gave up
    // still writes into live storage. The KRError argument is ignored, and callers judge each
    // reply by its ServiceCode.
    auto reply = std::make_shared<std::optional<Reply>>();
    (Manager().*method)(request, [reply](const Reply &r, const KRError &) { *reply = r; }, {});
    const bool arrived = vlWaitUntil([&] { return reply->has_value(); }, 10000);
    // A reply set after the timeout is not returned; the caller sees nullopt.
    return arrived ? *reply : std::nullopt;
}

// Base64-encodes the content as the upload request expects. Returns the new file's Id, or an empty
// string on no reply, a nonzero ServiceCode or a reply without Id; callers test for emptiness.
QString upload(const QString &name, const QByteArray &content)
{
    VLFileUploadFileHTTPRequest request;
    request.FileName = name;
    request.Data = content.toBase64();
    const auto reply = send(&VLFileHTTPManager::uploadFileWithRequest, request);
    return reply && reply->ServiceCode == 0 ? reply->Id.value_or(QString()) : QString();
}

// Fills a new project as the client does: source language 1, one target language 3, and the given
// file ids. MemoryId and Mails are set to empty lists rather than left unset so that they are
// still written to the body. ProjectType 6 is the type searchFiltersAndPages filters on.
std::optional<VLProjectAddProjectHTTPResponse> addProject(const QString &name, const QStringList &fileIds)
{
    VLProjectAddProjectHTTPRequest request;
    request.Project = VLProject();
    request.Project->PName = name;
    request.Project->ProjectNum = u"0001"_s;
    request.Project->ProjectType = 6;
    request.Project->CreateIP = u"localhost"_s;
    request.Project->MinMatchRate = 75;
    request.Project->RestoreMode = 2;
    request.Project->IsPublic = true;
    request.SrcLanguage = 1;
    request.TgtLanguage = QList<qint32>{3};
    request.MemoryId = QStringList();
    request.FileList = fileIds;
    request.Mails = QStringList();
    return send(&VLProjectHTTPManager::addProjectWithRequest, request);
}

// Returns an empty list on any failure; fill then changes nothing, so the fault shows up in the
// callers' size checks or createFlow results.
QList<VLParameterList> parameters(const QString &flowName)
{
    VLFlowGetFlowParameterByFlowNameHTTPRequest request;
    request.FlowName = flowName;
    const auto reply = send(&VLFlowHTTPManager::getFlowParameterByFlowNameWithRequest, request);
    return reply && reply->ServiceCode == 0 ? reply->parameterList.value_or(QList<VLParameterList>())
                                            : QList<VLParameterList>();
}

// Sets Value on every entry whose Key matches, so duplicate keys all change. A key absent from the
// list changes nothing, and the list is neither extended nor checked.
void fill(QList<VLParameterList> &list, const QString &key, const QString &value)
{
    for (VLParameterList &parameter : list) {
        if (parameter.Key == key)
            parameter.Value = value;
    }
}

// Compact encoding so the whole array fits into one parameter Value string.
QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Returns the new flow id from Result, or an empty string on any failure. When serviceCode is
// given it receives the reply's code, or -99999 if no reply came, so a test can tell a refusal
// from silence.
QString createFlow(const QString &name, const QString &businessId, const QStringList &tasks,
                   const QList<VLParameterList> &list, int *serviceCode = nullptr)
{
    VLFlowCreateFlowComprehensiveHTTPRequest request;
    request.FlowName = name;
    request.BusinessId = businessId;
    request.Tasks = tasks;
    request.Parameters = VLParameters();
    request.Parameters->ParameterList = list;
    const auto reply = send(&VLFlowHTTPManager::createFlowComprehensiveWithRequest, request);
    if (serviceCode)
        *serviceCode = reply ? reply->ServiceCode : -99999;
    return reply && reply->ServiceCode == 0 ? reply->Result.value_or(QString()) : QString();
}

// One progress read with no waiting between reads; the simulated server decides what each read
// reports.
std::optional<VLProgressesReadProgressByFlowIdHTTPResponse> poll(const QString &flowId)
{
    VLProgressesReadProgressByFlowIdHTTPRequest request;
    request.Id = flowId;
    return send(&VLProgressHTTPManager::readProgressByFlowIdWithRequest, request);
}

// Polls as the client's flow runs do, until the flow ends; the rates seen, in order.
QList<int> pollToEnd(const QString &flowId, int *status)
{
    QList<int> rates;
    // At most 20 reads, so a flow that never ends stops the loop instead of hanging; the rate
    // comparison then fails.
    for (int i = 0; i < 20; ++i) {
        const auto reply = poll(flowId);
        // A missing reply or an error code ends the loop without recording a rate, and *status
        // keeps its last value.
        if (!reply || reply->ServiceCode != 0)
            break;
        rates.append(reply->Rate);
        *status = reply->Status;
        // Any nonzero Status ends the polling, as does a rate of 100. Example: reads of 33, 66 and
        // 100 with Status 0 give {33, 66, 100}; reads of (50, Status 0) then (50, Status 5) give
        // {50, 50} with status 5.
        if (reply->Status != 0 || reply->Rate >= 100)
            break;
    }
    return rates;
}

// The translation parameters as the client fills them for a project's tasks.
QList<VLParameterList> translationParameters(const QString &flowName, const QString &projectId,
                                             const QStringList &fileIds, const QStringList &taskIds, int restoreMode)
{
    // Each array gets one entry per task, paired by index with fileIds, so fileIds must hold at
    // least as many ids as taskIds. The languages are fixed at en to de.
    QJsonArray converter, parser, restore, tasks;
    for (qsizetype i = 0; i < taskIds.size(); ++i) {
        converter.append(
            QJsonObject{{u"FileID"_s, fileIds[i]}, {u"TaskID"_s, taskIds[i]}, {u"PDF_Languages"_s, u"en"_s}});
        parser.append(QJsonObject{{u"FileID"_s, fileIds[i]}, {u"TaskID"_s, taskIds[i]}, {u"SrcLang"_s, u"en"_s}});
        restore.append(QJsonObject{{u"FileID"_s, fileIds[i]},
                                   {u"TaskID"_s, taskIds[i]},
                                   {u"SrcLang"_s, u"en"_s},
                                   {u"TgtLang"_s, u"de"_s},
                                   {u"RestoreMode"_s, restoreMode}});
        tasks.append(
            QJsonObject{{u"OriginalFile"_s, fileIds[i]}, {u"TaskId"_s, taskIds[i]}, {u"TgtLangCode"_s, u"de"_s}});
    }
    // Starts from the server's own list so keys, defaults and descriptions stay as the server gave
    // them; only the values below change.
    QList<VLParameterList> list = parameters(flowName);
    // Only the PDF flow gets converter parameters; for the other flow ConverterParams keeps its
    // returned value.
    if (flowName == u"PDFTranslateRestore"_s)
        fill(list, u"ConverterParams"_s, json(converter));
    fill(list, u"ParserParams"_s, json(parser));
    fill(list, u"proj_project_id"_s, projectId);
    fill(list, u"Trans_ProjectId"_s, projectId);
    fill(list, u"Trans_SrcLangCode"_s, u"en"_s);
    fill(list, u"Trans_Tasks"_s, json(tasks));
    fill(list, u"RestoreParams"_s, json(restore));
    return list;
}

// A task without Id adds an empty string, which keeps the result aligned by index with the reply's
// Tasks.
QStringList taskIdsOf(const VLProjectAddProjectHTTPResponse &reply)
{
    QStringList ids;
    for (const VLTask &task : reply.Tasks.value_or(QList<VLTask>()))
        ids.append(task.Id.value_or(QString()));
    return ids;
}

} // namespace

class TestProjectActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The translation workflow's road: upload, project, file check, translation, progress,
    // task list, archive. Both translation flows translate text documents; other documents
    // come back as they went.
    void translationRoundTrip_data()
    {
        QTest::addColumn<QString>("flowName");
        QTest::addColumn<int>("restoreMode");
        QTest::addColumn<QByteArray>("translated");
        // In every row the PDF must come back byte for byte; only the text document changes.
        // Restore mode 2 in the bilingual row keeps each source line above its translation.
        QTest::newRow("TranslateRestore") << u"TranslateRestore"_s << 0 << QByteArray("[de] Hello\r\n\r\n[de] World");
        QTest::newRow("PDFTranslateRestore")
            << u"PDFTranslateRestore"_s << 0 << QByteArray("[de] Hello\r\n\r\n[de] World");
        QTest::newRow("bilingual") << u"PDFTranslateRestore"_s << 2
                                   << QByteArray("Hello\r\n[de] Hello\r\n\r\nWorld\n[de] World");
    }
    void translationRoundTrip()
    {
        QFETCH(QString, flowName);
        QFETCH(int, restoreMode);
        QFETCH(QByteArray, translated);
        VLSimFixture fixture;
        fixture.signIn();
        // Bytes outside printable text check that upload, archive and restore keep binary content
        // unchanged.
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4 \x01\x02\xff binary");

        const QString textId = upload(u"report.txt"_s, "Hello\r\n\r\nWorld");
        const QString pdfId = upload(u"scan.pdf"_s, pdf);
        QVERIFY(!textId.isEmpty() && !pdfId.isEmpty());
        const auto project = addProject(u"20240105_5"_s, {textId, pdfId});
        QVERIFY(project && project->ServiceCode == 0);
        const QString projectId = project->Project->Id.value_or(QString());
        const QStringList taskIds = taskIdsOf(*project);
        // Two uploaded files give two tasks, in upload order.
        QCOMPARE(taskIds.size(), 2);

        QList<VLParameterList> verify = parameters(u"FileVerify"_s);
        // FileVerify's list holds exactly the two keys filled below.
        QCOMPARE(verify.size(), 2);
        fill(verify, u"verity_src_lang"_s, u"en"_s);
        fill(verify, u"verity_files"_s, textId + u',' + pdfId);
        // The verify flow has no project, so it gets a fresh uppercase UUID as BusinessId and no
        // tasks.
        const QString verifyId =
            createFlow(u"FileVerify"_s, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), {}, verify);
        QVERIFY(!verifyId.isEmpty());
        int status = -1;
        // With progressPolls left at the store's setting, the flow reports three steps before it
        // ends.
        QCOMPARE(pollToEnd(verifyId, &status), (QList<int>{33, 66, 100}));
        QCOMPARE(status, 0);
        VLFlowGetFlowResultsHTTPRequest resultsRequest;
        resultsRequest.Id = verifyId;
        const auto results = send(&VLFlowHTTPManager::getFlowResultWithRequest, resultsRequest);
        QVERIFY(results && results->FlowResults && !results->FlowResults->isEmpty());
        // FlowResults maps a name to a string that itself holds JSON, so the first value is parsed
        // again to reach VerificationOuts.
        const QJsonArray outs = QJsonDocument::fromJson(results->FlowResults->begin()->toString().toUtf8())
                                    .object()
                                    .value(u"VerificationOuts"_s)
                                    .toArray();
        QCOMPARE(outs.size(), 2);
        QCOMPARE(outs[0].toObject().value(u"FileId"_s).toString(), textId);
        QCOMPARE(outs[0].toObject().value(u"Result"_s), QJsonValue(true));
        // The entry for the PDF carries Error as JSON null, not a missing key.
        QCOMPARE(outs[1].toObject().value(u"Error"_s), QJsonValue(QJsonValue::Null));

        // The translation flow takes the project id as BusinessId and the project's task ids.
        const QString flowId =
            createFlow(flowName, projectId, taskIds,
                       translationParameters(flowName, projectId, {textId, pdfId}, taskIds, restoreMode));
        QVERIFY(!flowId.isEmpty());
        QCOMPARE(pollToEnd(flowId, &status), (QList<int>{33, 66, 100}));
        QCOMPARE(status, 0);

        VLProjectFindProjectTaskFHTTPRequest find;
        find.PId = projectId;
        const auto taskList = send(&VLProjectHTTPManager::findProjectTaskFWithRequest, find);
        QVERIFY(taskList && taskList->TaskFileL);
        QCOMPARE(taskList->TaskFileL->size(), 2);
        for (const VLSearchTaskF &entry : *taskList->TaskFileL) {
            // After the flow ends, every task must be Finished and have a restored file.
            QVERIFY(entry.TaskInfo->state() == VLStateCode::TaskState::Finished);
            QVERIFY(entry.RestoreFileInfo && entry.RestoreFileInfo->Id);
        }
        QCOMPARE(taskList->TaskFileL->first().TaskInfo->PId, projectId);

        VLProjectReaderZipByProjectIdHTTPRequest zipRequest;
        // The archive is requested by the PId read back from the task list, which also checks that
        // the PId round-trips.
        zipRequest.Id = taskList->TaskFileL->first().TaskInfo->PId;
        const auto zip = send(&VLProjectHTTPManager::readerZipByProjectIdWithRequest, zipRequest);
        QVERIFY(zip && zip->ServiceCode == 0 && zip->hasContent());
        const auto entries = vlSimUnzip(QByteArray::fromBase64(*zip->Result));
        QVERIFY(entries);
        // The archive holds one entry per file, in upload order, named as uploaded.
        QCOMPARE(entries->size(), 2);
        QCOMPARE(entries->at(0).name, u"report.txt"_s);
        QCOMPARE(entries->at(0).data, translated);
        QCOMPARE(entries->at(1).name, u"scan.pdf"_s);
        QCOMPARE(entries->at(1).data, pdf);

        VLProjectGetRestoreFileByTaskIdHTTPRequest restored;
        // The first task belongs to the text file, so its restored file is the translated text.
        restored.Id = taskIds.first();
        const auto file = send(&VLProjectHTTPManager::getRestoreFileByTaskIdWithRequest, restored);
        QVERIFY(file && file->hasContent());
        QCOMPARE(QByteArray::fromBase64(*file->Result), translated);
        QCOMPARE(file->Name, u"report.txt"_s);
    }

    // The download windows restore one task again with the user's compare choice.
    void restoreFlowRewritesTheTask()
    {
        VLSimFixture fixture;
        fixture.signIn();
        // One progress poll per flow, so the flow finishes on its first read and pollToEnd sees
        // {100}.
        fixture.store().projects.progressPolls = 1;
        const QString fileId = upload(u"a.txt"_s, "One\nTwo");
        const auto project = addProject(u"P"_s, {fileId});
        QVERIFY(project);
        const QString projectId = *project->Project->Id;
        const QStringList taskIds = taskIdsOf(*project);
        QList<VLParameterList> restore = parameters(u"Restore"_s);
        const QJsonArray restoreList{QJsonObject{{u"FileID"_s, fileId},
                                                 {u"TaskID"_s, taskIds.first()},
                                                 {u"SrcLang"_s, u"en"_s},
                                                 {u"TgtLang"_s, u"fr"_s},
                                                 {u"RestoreMode"_s, 1}}};
        // Only RestoreParams is filled, so the first creation below is expected to be refused.
        fill(restore, u"RestoreParams"_s, json(restoreList));
        int code = -1;
        // A refused creation returns no flow id, and the code goes through the optional out
        // parameter.
        QVERIFY(createFlow(u"Restore"_s, projectId, taskIds, restore, &code).isEmpty());
        QCOMPARE(code, VLSimCode::MissingField); // proj_project_id is not filled yet
        fill(restore, u"proj_project_id"_s, projectId);
        const QString flowId = createFlow(u"Restore"_s, projectId, taskIds, restore);
        QVERIFY(!flowId.isEmpty());
        int status = -1;
        QCOMPARE(pollToEnd(flowId, &status), QList<int>{100});
        QCOMPARE(status, 0);

        VLProjectGetRestoreFileByTaskIdHTTPRequest request;
        request.Id = taskIds.first();
        const auto file = send(&VLProjectHTTPManager::getRestoreFileByTaskIdWithRequest, request);
        QVERIFY(file && file->hasContent());
        // Restore mode 1 with target fr is expected to put each translated line under its source
        // line.
        QCOMPARE(QByteArray::fromBase64(*file->Result), QByteArray("One\n[fr] One\nTwo\n[fr] Two"));
    }

    void uploadRefusesLooseBase64_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("serviceCode");
        // The simulated server accepts only padded standard base64; line breaks, blanks, missing
        // padding, the URL-safe alphabet and other text are refused with InvalidBase64.
        QTest::newRow("empty file") << QByteArray("") << VLSimCode::Success;
        QTest::newRow("padded") << QByteArray("QUJDRA==") << VLSimCode::Success;
        QTest::newRow("line break") << QByteArray("QUJD\nREVG") << VLSimCode::InvalidBase64;
        QTest::newRow("blank") << QByteArray("QUJD REVG") << VLSimCode::InvalidBase64;
        QTest::newRow("no padding") << QByteArray("QUJDRA") << VLSimCode::InvalidBase64;
        QTest::newRow("url alphabet") << QByteArray("QUJD-_==") << VLSimCode::InvalidBase64;
        QTest::newRow("not base64") << QByteArray("not base64!") << VLSimCode::InvalidBase64;
    }
    void uploadRefusesLooseBase64()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, serviceCode);
        VLSimFixture fixture;
        fixture.signIn();
        VLFileUploadFileHTTPRequest request;
        request.FileName = u"a.txt"_s;
        // Set raw instead of through upload(), so the malformed text reaches the server as given.
        request.Data = data;
        const auto reply = send(&VLFileHTTPManager::uploadFileWithRequest, request);
        QVERIFY(reply);
        QCOMPARE(reply->ServiceCode, serviceCode);
        // A refused upload must store nothing; an accepted one stores exactly one file.
        QCOMPARE(fixture.store().projects.files.size(), size_t(serviceCode == 0 ? 1 : 0));
        if (serviceCode == 0) {
            QCOMPARE(reply->Id, fixture.store().projects.files.front().Id);
            // The store keeps the decoded bytes, not the base64 text.
            QCOMPARE(fixture.store().projects.files.front().Content, QByteArray::fromBase64(data));
        }
    }

    // A flow can be made to end in a failure Status: the client's polling then stops, and the
    // tasks show as failed while the project shows as over.
    void progressEndsInFailure()
    {
        VLSimFixture fixture;
        fixture.signIn();
        // Two polls ending in Status 5: both reads report 50, and the second also carries the
        // failure status, which stops pollToEnd.
        fixture.store().projects.progressPolls = 2;
        fixture.store().projects.progressFailStatus = 5;
        const QString fileId = upload(u"a.txt"_s, "line");
        const auto project = addProject(u"P"_s, {fileId});
        QVERIFY(project);
        const QString projectId = *project->Project->Id;
        const QStringList taskIds = taskIdsOf(*project);
        const QString flowId =
            createFlow(u"TranslateRestore"_s, projectId, taskIds,
                       translationParameters(u"TranslateRestore"_s, projectId, {fileId}, taskIds, 0));
        int status = 0;
        QCOMPARE(pollToEnd(flowId, &status), (QList<int>{50, 50}));
        QCOMPARE(status, 5);
        // A later read still shows Status 5 and a rate below 100, so the failure persists and does
        // not reset or finish.
        const auto again = poll(flowId);
        QVERIFY(again && again->Status == 5 && again->Rate < 100);
        QCOMPARE(again->TaskProgresses->first().Status, 5);

        VLProjectFindProjectTaskFHTTPRequest find;
        find.PId = projectId;
        const auto tasks = send(&VLProjectHTTPManager::findProjectTaskFWithRequest, find);
        QVERIFY(tasks && tasks->TaskFileL);
        QVERIFY(tasks->TaskFileL->first().TaskInfo->state() == VLStateCode::TaskState::Failed);
        QVERIFY(!tasks->TaskFileL->first().RestoreFileInfo);
        // Status 400 and above is where stateCodes marks a project as finished.
        QVERIFY(fixture.store().projects.project(projectId)->Status >= 400);

        VLProjectReaderZipByProjectIdHTTPRequest zipRequest;
        zipRequest.Id = projectId;
        const auto zip = send(&VLProjectHTTPManager::readerZipByProjectIdWithRequest, zipRequest);
        // The archive call itself succeeds; it just carries no content.
        QVERIFY(zip && zip->ServiceCode == 0 && !zip->hasContent());
    }

    // One parameter without "Must" spoils the whole list for the client.
    void incompleteParameterListIsUndecodable()
    {
        VLSimFixture fixture;
        fixture.signIn();
        // Removes Must from the second element of the reply body; the test expects the manager to
        // report the undecodable reply as ServiceCode -1 with no list.
        fixture.sim().injectMissingKey(u"api/Flow"_s, u"GetFlowParameterByFlowName"_s, u"parameterList[1].Must"_s);
        VLFlowGetFlowParameterByFlowNameHTTPRequest request;
        request.FlowName = u"Restore"_s;
        const auto reply = send(&VLFlowHTTPManager::getFlowParameterByFlowNameWithRequest, request);
        QVERIFY(reply);
        QCOMPARE(reply->ServiceCode, -1);
        QVERIFY(!reply->parameterList);
    }

    void searchFiltersAndPages()
    {
        VLSimFixture fixture;
        fixture.signIn();
        const QString fileId = upload(u"notes.txt"_s, "x");
        // Eleven Alpha projects plus Beta make 12 for the demo account. The other account's
        // project must not be counted.
        for (int i = 1; i <= 11; ++i)
            QVERIFY(addProject(u"Alpha %1"_s.arg(i), {fileId}));
        QVERIFY(addProject(u"Beta"_s, {upload(u"Quarterly.txt"_s, "y")}));
        // Another account's project never shows.
        VLSimAccount other;
        other.Account = u"other"_s;
        other.Passport = u"other-passport"_s;
        fixture.store().addAccount(other);
        fixture.setPassport(other.Passport);
        QVERIFY(addProject(u"Alpha other"_s, {upload(u"o.txt"_s, "z")}));
        // Switches back to the demo account so that the searches run as the owner of the 12
        // projects.
        fixture.setPassport(fixture.store().findAccount(fixture.sim().options().demoAccount)->Passport);

        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QString tomorrow = QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd"_s);
        struct Case
        {
            QString text;
            int page;
            int pageSize;
            QString start, end;
            int recordCount;
            QStringList names;
        };
        // Results come newest first. Page 1 of size 5 is Beta and Alpha 11 down to 8; page 3
        // covers items 11 and 12, Alpha 2 and Alpha 1; page 4 is past the end but still reports
        // 12. The text "alpha 1" matches Alpha 1, 10 and 11 regardless of case.
        const QList<Case> cases{
            {{}, 1, 5, {}, {}, 12, {u"Beta"_s, u"Alpha 11"_s, u"Alpha 10"_s, u"Alpha 9"_s, u"Alpha 8"_s}},
            {{}, 3, 5, {}, {}, 12, {u"Alpha 2"_s, u"Alpha 1"_s}},
            {{}, 4, 5, {}, {}, 12, {}},
            {u"alpha 1"_s, 1, 10, {}, {}, 3, {u"Alpha 11"_s, u"Alpha 10"_s, u"Alpha 1"_s}},
            {u"quarterly"_s, 1, 10, {}, {}, 1, {u"Beta"_s}}, // by a task's name
            {{}, 1, 1, today, tomorrow, 12, {u"Beta"_s}},
            {{}, 1, 1, {}, today, 0, {}}, // the end date is the day after the last one
        };
        for (const Case &c : cases) {
            VLProjectSearchProjectByParasHTTPRequest request;
            // Empty filters stay unset, so they are left out of the request body rather than sent
            // as empty strings.
            if (!c.text.isEmpty())
                request.Seartxt = c.text;
            request.ProjectType = 6;
            if (!c.start.isEmpty())
                request.StartCreateDate = c.start;
            if (!c.end.isEmpty())
                request.EndCreateDate = c.end;
            request.Page = c.page;
            request.PageSize = c.pageSize;
            const auto reply = send(&VLProjectHTTPManager::searchProjectByParasWithRequest, request);
            QVERIFY(reply && reply->ServiceCode == 0);
            QCOMPARE(reply->RecordCount, c.recordCount);
            QStringList names;
            for (const SearchPTask &entry : reply->JsonData->ProjectList.value_or(QList<SearchPTask>())) {
                names.append(entry.Project->PName.value_or(QString()));
                // Each project was added with one file, so each has exactly one task.
                QCOMPARE(entry.TaskFileL->size(), 1);
            }
            QCOMPARE(names, c.names);
        }
    }

    // Deletes touch only the caller's projects, and a list with one unknown id deletes none.
    void deletesAreOwnAndAllOrNothing()
    {
        VLSimFixture fixture;
        fixture.signIn();
        const QString fileId = upload(u"a.txt"_s, "a");
        const QString first = *addProject(u"One"_s, {fileId})->Project->Id;
        const QString second = *addProject(u"Two"_s, {fileId})->Project->Id;

        VLProjectRemoveProjectListHTTPRequest list;
        // The unknown id 999 makes the whole list fail with NotFound, and both projects must
        // remain.
        list.Ids = QStringList{first, u"999"_s};
        auto reply = send(&VLProjectHTTPManager::removeProjectListWithRequest, list);
        QVERIFY(reply);
        QCOMPARE(reply->ServiceCode, VLSimCode::NotFound);
        QCOMPARE(fixture.store().projects.projects.size(), size_t(2));

        VLSimAccount other;
        other.Account = u"other"_s;
        other.Passport = u"other-passport"_s;
        fixture.store().addAccount(other);
        fixture.setPassport(other.Passport);
        VLProjectRemoveProjectInfoByPIdHTTPRequest foreign;
        foreign.Id = first;
        // Another account's project is reported as NotFound, the same code as a missing one.
        const auto refused = send(&VLProjectHTTPManager::removeProjectInfoByPIdWithRequest, foreign);
        QVERIFY(refused);
        QCOMPARE(refused->ServiceCode, VLSimCode::NotFound);
        fixture.setPassport(fixture.store().findAccount(fixture.sim().options().demoAccount)->Passport);

        list.Ids = QStringList{first, second};
        reply = send(&VLProjectHTTPManager::removeProjectListWithRequest, list);
        QVERIFY(reply && reply->ServiceCode == 0);
        QVERIFY(fixture.store().projects.projects.empty());
        // Removing the projects also removes their tasks.
        QVERIFY(fixture.store().projects.tasks.empty());
        QVERIFY(fixture.store().projects.file(fileId)); // the upload stays
    }

    void archiveEntryNamesAreSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::newRow("plain") << u"report.txt"_s << u"report.txt"_s;
        // Each character that could leave the archive's folder becomes an underscore: "../../" is
        // six characters and gives six underscores, then the slash before passwd becomes one more.
        QTest::newRow("parent") << u"../../etc/passwd"_s << u"______etc_passwd"_s;
        QTest::newRow("absolute") << u"/tmp/x.txt"_s << u"_tmp_x.txt"_s;
        QTest::newRow("backslash") << u"..\\x.txt"_s << u"___x.txt"_s;
        QTest::newRow("dot dot") << u".."_s << u"__"_s;
        QTest::newRow("control") << u"a\nb\x01.txt"_s << u"a_b_.txt"_s;
        // A name with nothing left becomes "untitled".
        QTest::newRow("empty") << QString() << u"untitled"_s;
    }
    void archiveEntryNamesAreSafe()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QCOMPARE(vlSimSafeEntryName(name), entry);
        // Two entries with the same name: the second must get a different name but keep its own
        // data.
        const auto entries = vlSimUnzip(vlSimZip({{name, "a"}, {name, "b"}}));
        QVERIFY(entries);
        QCOMPARE(entries->size(), 2);
        QCOMPARE(entries->at(0).name, entry);
        QVERIFY(entries->at(1).name != entry);
        QCOMPARE(entries->at(1).data, QByteArray("b"));
    }

    // The memory import starts a flow that the ordinary progress read follows.
    void importMemoryStartsAFlow()
    {
        VLSimFixture fixture;
        fixture.signIn();
        // One poll, so the import's flow reports a rate of 100 on its first read.
        fixture.store().projects.progressPolls = 1;
        VLImportRunImportMemoryRequest request;
        request.MemoryId = vlSimDefaultMemory(fixture.store(), fixture.sim().options().demoAccount).Id;
        request.FileId = upload(u"pairs.tmx"_s, "<tmx/>");
        request.SrcLangNo = 1;
        request.TgtLangNo = 2;
        const auto reply = send(&VLImportHTTPManager::RunImportMemoryWithRequest, request);
        QVERIFY(reply && reply->ServiceCode == 0 && reply->Result && !reply->Result->isEmpty());
        // The import's Result is a flow id that the ordinary progress read accepts.
        const auto progress = poll(*reply->Result);
        QVERIFY(progress && progress->ServiceCode == 0);
        QCOMPARE(progress->Rate, 100);

        request.FileId = u"404"_s;
        const auto noFile = send(&VLImportHTTPManager::RunImportMemoryWithRequest, request);
        QVERIFY(noFile);
        QCOMPARE(noFile->ServiceCode, VLSimCode::NotFound);
        // With both ids unknown, the test expects UnknownMemory rather than NotFound.
        request.MemoryId = u"404"_s;
        const auto noMemory = send(&VLImportHTTPManager::RunImportMemoryWithRequest, request);
        QVERIFY(noMemory);
        QCOMPARE(noMemory->ServiceCode, VLSimCode::UnknownMemory);
    }
};

QTEST_GUILESS_MAIN(TestProjectActions)
#include "tst_project_actions.moc"
