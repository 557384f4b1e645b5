/*
 * Checks the JSON encoding and decoding of the API message types with no server involved. Request
 * bodies are written with toJSONData and parsed back through QJsonDocument; replies are decoded
 * from literal JSON with fillFromJSONData, which returns whether the whole decode succeeded. The
 * tests pin the rules the senders and the end-to-end tests rely on: a decode fails as a whole when
 * any nested element is malformed, set lists are written even when empty, unset optionals are left
 * out, numbers are written, and the parameter reply and the flow request spell the list key
 * differently. State codes are mapped to task and project states by range.
 */
#include "api/messages/VLFileMessages.h"
#include "api/messages/VLFlowMessages.h"
#include "api/messages/VLImportMessages.h"
#include "api/messages/VLProgressMessages.h"
#include "api/messages/VLProjectMessages.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Writes the record and parses it back so that the tests can inspect the body's keys and values.
QJsonObject bodyOf(const JSONRecord &record)
{
    return QJsonDocument::fromJson(record.toJSONData()).object();
}

// The elements are inserted as raw text, so a test can place malformed JSON inside an otherwise
// valid success reply.
QByteArray parameterReply(const QString &elements)
{
    return QString::fromUtf8(R"({"ServiceCode":0,"parameterList":[%1]})").arg(elements).toUtf8();
}

// Carries all five keys, the only shape of element that the tests below decode successfully.
const QString completeParameter =
    QStringLiteral(R"({"Key":"verity_files","Value":"","Default":"","Description":"files","Must":"1"})");

} // namespace

class TestProjectMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every parameter key is required: one incomplete entry spoils the whole reply, so a
    // flow is never created from a list with a hole in it.
    void parameterListIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("complete") << completeParameter << true;
        // Each failing row breaks the second element in one way: a missing key, a null Value, or
        // an element that is not an object.
        QTest::newRow("no Must") << QString::fromUtf8(R"({"Key":"a","Value":"","Default":"","Description":""})")
                                 << false;
        QTest::newRow("Value null") << QString::fromUtf8(
            R"({"Key":"a","Value":null,"Default":"","Description":"","Must":"0"})")
                                    << false;
        QTest::newRow("no Key") << QString::fromUtf8(R"({"Value":"","Default":"","Description":"","Must":"0"})")
                                << false;
        QTest::newRow("not an object") << QString::fromUtf8(R"("Key")") << false;
    }
    void parameterListIsAllOrNothing()
    {
        QFETCH(QString, second);
        QFETCH(bool, decodes);
        VLFlowGetFlowParameterByFlowNameHTTPResponse reply;
        // The first element is always complete, so the result depends only on the second.
        QCOMPARE(reply.fillFromJSONData(parameterReply(completeParameter + u',' + second)), decodes);
        if (decodes) {
            QCOMPARE(reply.parameterList->size(), 2);
            QCOMPARE(reply.parameterList->at(0).Key, QStringLiteral("verity_files"));
            QCOMPARE(reply.parameterList->at(0).Must, QStringLiteral("1"));
        }
    }

    // The reply says "parameterList", the flow creation sends "ParameterList" back.
    void parameterListKeys()
    {
        VLFlowGetFlowParameterByFlowNameHTTPResponse reply;
        // The capitalised key is not the reply's key: the decode still succeeds but leaves
        // parameterList unset.
        QVERIFY(reply.fillFromJSONData(QString::fromUtf8(R"({"ParameterList":[%1]})").arg(completeParameter).toUtf8()));
        QVERIFY(!reply.parameterList);
        // The same object is filled again; this time the list is set.
        QVERIFY(reply.fillFromJSONData(parameterReply(completeParameter)));
        QVERIFY(reply.parameterList);

        VLFlowCreateFlowComprehensiveHTTPRequest request;
        request.FlowName = QStringLiteral("FileVerify");
        request.Parameters = VLParameters();
        request.Parameters->ParameterList = reply.parameterList;
        request.Parameters->ParameterList->first().Value = QStringLiteral("7,8");
        const QJsonObject parameters = bodyOf(request).value(u"Parameters").toObject();
        // The request writes the list only under the capitalised key.
        QCOMPARE(parameters.keys(), QStringList{QStringLiteral("ParameterList")});
        const QJsonObject sent = parameters.value(u"ParameterList").toArray().at(0).toObject();
        QCOMPARE(sent.value(u"Value").toString(), QStringLiteral("7,8"));
        // Five keys per entry, matching Key, Value, Default, Description and Must.
        QCOMPARE(sent.keys().size(), 5);

        VLParameters back;
        QVERIFY(back.fillFromDictionary(parameters));
        // VLParameters reads only the capitalised key and refuses the reply's spelling.
        QVERIFY(!back.fillFromDictionary(QJsonObject{{QStringLiteral("parameterList"), QJsonArray()}}));
    }

    // What the senders rely on: a set list is written even when empty, an unset field is
    // left out, numbers are always written.
    void writingRules()
    {
        VLFlowCreateFlowComprehensiveHTTPRequest verify;
        verify.Tasks = QStringList();
        QCOMPARE(bodyOf(verify).value(u"Tasks"), QJsonValue(QJsonArray()));
        // An unset Tasks is omitted entirely, unlike the empty list above, which is written as [].
        QVERIFY(!bodyOf(VLFlowCreateFlowComprehensiveHTTPRequest()).contains(u"Tasks"));

        VLProjectAddProjectHTTPRequest add;
        add.Project = VLProject();
        add.Project->PName = QStringLiteral("20240105_5");
        add.Project->MinMatchRate = 75;
        add.Project->RestoreMode = 2;
        add.Project->IsPublic = true;
        add.TgtLanguage = QList<qint32>{2};
        add.MemoryId = QStringList();
        const QJsonObject body = bodyOf(add);
        // The request's own MinMatchRate and RestoreMode are never set but are written as 0, while
        // the Project copies carry 75 and 2.
        QCOMPARE(body.value(u"MinMatchRate"), QJsonValue(0));
        QCOMPARE(body.value(u"RestoreMode"), QJsonValue(0));
        QVERIFY(!body.contains(u"GlossaryId"));
        QVERIFY(!body.contains(u"FileList"));
        QCOMPARE(body.value(u"MemoryId"), QJsonValue(QJsonArray()));
        QCOMPARE(body.value(u"TgtLanguage"), QJsonValue(QJsonArray{2}));
        const QJsonObject project = body.value(u"Project").toObject();
        QCOMPARE(project.value(u"MinMatchRate"), QJsonValue(75));
        QCOMPARE(project.value(u"RestoreMode"), QJsonValue(2));
        QCOMPARE(project.value(u"IsPublic"), QJsonValue(true));
        // An unset Id is left out, so a new project is sent without one.
        QVERIFY(!project.contains(u"Id"));

        VLProjectFindProjectTaskFHTTPRequest find;
        find.PId = QStringLiteral("12");
        QVERIFY(!bodyOf(find).contains(u"CompanyKey"));

        VLImportRunImportMemoryRequest import;
        import.SrcLangNo = 1;
        import.TgtLangNo = 2;
        // Language numbers set on the import request must appear in its body as numbers.
        QCOMPARE(bodyOf(import).value(u"SrcLangNo"), QJsonValue(1));
        QCOMPARE(bodyOf(import).value(u"TgtLangNo"), QJsonValue(2));
    }

    // Documents travel as base64 held in bytes; a large one must come through whole.
    void largeTextRoundTrip()
    {
        // 3 MiB plus one byte: 3145729 bytes leave a remainder of 1 when divided by 3, so the
        // base64 text is 4194308 characters and ends in two padding characters.
        QByteArray document(3 * 1024 * 1024 + 1, '\0');
        for (qsizetype i = 0; i < document.size(); ++i)
            document[i] = char(i * 31 % 251);
        const QByteArray base64 = document.toBase64();

        VLFileUploadFileHTTPRequest upload;
        upload.Data = base64;
        upload.FileName = QStringLiteral("report.txt");
        const QByteArray body = upload.toJSONData();
        // The base64 must appear in the body as written, with nothing escaped or split.
        QVERIFY(body.contains(base64));
        QCOMPARE(QJsonDocument::fromJson(body).object().value(u"Data").toString().toLatin1(), base64);

        QJsonObject reply{{QStringLiteral("ServiceCode"), 0},
                          {QStringLiteral("Name"), QStringLiteral("Q.zip")},
                          {QStringLiteral("Size"), double(document.size())},
                          {QStringLiteral("Result"), QString::fromLatin1(base64)}};
        VLProjectReaderZipByProjectIdHTTPResponse zip;
        QVERIFY(zip.fillFromJSONData(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        QVERIFY(zip.hasContent());
        QCOMPARE(QByteArray::fromBase64(*zip.Result), document);
        QCOMPARE(zip.fileInfo().Name, QStringLiteral("Q.zip"));
        QCOMPARE(zip.fileInfo().Size, qint64(document.size()));
        QVERIFY(bodyOf(zip).value(u"Result").toString().toLatin1() == base64);

        // An empty Result still decodes, but hasContent reports no content.
        reply[QStringLiteral("Result")] = QString();
        VLProjectGetRestoreFileByTaskIdHTTPResponse restored;
        QVERIFY(restored.fillFromJSONData(QJsonDocument(reply).toJson()));
        QVERIFY(!restored.hasContent());
    }

    void nestedListsDecodeOrFailWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        // A JsonData without ProjectList decodes and leaves the list unset.
        QTest::newRow("search without ProjectList") << QByteArray(R"({"RecordCount":3,"JsonData":{}})") << true;
        QTest::newRow("search page") << QByteArray(R"({"RecordCount":3,"JsonData":{"ProjectList":[
            {"Project":{"Id":"5","PName":"P","Status":900},"TaskFileL":[{"TaskInfo":{"Id":"9","PId":"5"}}]}]}})")
                                     << true;
        // A non-object element at either nesting level fails the whole decode.
        QTest::newRow("search element not an object")
            << QByteArray(R"({"JsonData":{"ProjectList":[{"Project":{}}, 7]}})") << false;
        QTest::newRow("task element not an object")
            << QByteArray(R"({"JsonData":{"ProjectList":[{"TaskFileL":["x"]}]}})") << false;
    }
    void nestedListsDecodeOrFailWhole()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        VLProjectSearchProjectByParasHTTPResponse reply;
        QCOMPARE(reply.fillFromJSONData(body), decodes);
        if (!decodes)
            return;
        QCOMPARE(reply.RecordCount, 3);
        if (QTest::currentDataTag() == QByteArrayLiteral("search page")) {
            const SearchPTask &first = reply.JsonData->ProjectList->first();
            QCOMPARE(first.Project->PName, QStringLiteral("P"));
            // Project Status 900 counts as finished, matching the 900 row of stateCodes.
            QVERIFY(first.Project->isFinished());
            QCOMPARE(first.TaskFileL->first().TaskInfo->PId, QStringLiteral("5"));
        } else {
            QVERIFY(!reply.JsonData->ProjectList);
        }
    }

    void progressReplies()
    {
        const QByteArray snapshot = R"({"Rate":40,"Status":0,"TaskProgresses":[
            {"Id":"t","Rate":40,"PartialProgresses":[{"PartialStepIndex":2,"Percent":40}]}]})";
        VLProgressesReadProgressByFlowIdHTTPResponse progress;
        QVERIFY(progress.fillFromJSONData(snapshot));
        QCOMPARE(progress.Rate, 40);
        QCOMPARE(progress.TaskProgresses->first().PartialProgresses->first().PartialStepIndex, 2);
        const QByteArray badElement = R"({"Rate":40,"TaskProgresses":[{"Id":"t"}, "done"]})";
        // One string element among the task progresses fails the whole reply.
        QVERIFY(!progress.fillFromJSONData(badElement));

        // A rate holds the rates of its parts, to any depth.
        const QByteArray nested = R"({"ServiceCode":0,"Rate":0.5,"TaskRates":{"Rate":0.5,"TaskId":[
            {"Rate":1,"TaskId":[{"Rate":0.25,"Error":"e"}]}]}})";
        VLProgressesReadProgressHTTPResponse rates;
        QVERIFY(rates.fillFromJSONData(nested));
        QCOMPARE(rates.TaskRates->TaskId->first().TaskId->first().Rate, 0.25);
        QCOMPARE(rates.TaskRates->TaskId->first().TaskId->first().Error, QStringLiteral("e"));
        // Writing the decoded object back must reproduce the input exactly, with no key added or
        // dropped at any depth.
        QCOMPARE(bodyOf(rates), QJsonDocument::fromJson(nested).object());

        const QString verification = QString::fromUtf8(R"({"VerificationOuts":[]})");
        const QJsonObject flowResults{
            {QStringLiteral("FlowResults"), QJsonObject{{QStringLiteral("FileVerify"), verification}}}};
        VLFlowGetFlowResultsHTTPResponse results;
        QVERIFY(results.fillFromJSONData(QJsonDocument(flowResults).toJson()));
        // Each FlowResults value stays a string holding JSON; it is not parsed.
        QCOMPARE(results.FlowResults->value(u"FileVerify").toString(), verification);
    }

    void stateCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("projectFinished");
        using S = VLStateCode::TaskState;
        QTest::newRow("0") << 0 << int(S::Translating) << false;
        QTest::newRow("100") << 100 << int(S::Translating) << false;
        QTest::newRow("329") << 329 << int(S::Translating) << false;
        // Only 330 marks a task Finished within 300 to 399, and it does not finish the project.
        // Codes 400 to 499 fail the task and finish the project; 900 finishes both; every other
        // code shown here leaves the task Translating.
        QTest::newRow("330") << 330 << int(S::Finished) << false;
        QTest::newRow("399") << 399 << int(S::Translating) << false;
        QTest::newRow("400") << 400 << int(S::Failed) << true;
        QTest::newRow("450") << 450 << int(S::Failed) << true;
        QTest::newRow("499") << 499 << int(S::Failed) << true;
        QTest::newRow("500") << 500 << int(S::Translating) << false;
        QTest::newRow("899") << 899 << int(S::Translating) << false;
        QTest::newRow("900") << 900 << int(S::Finished) << true;
        QTest::newRow("-1") << -1 << int(S::Translating) << false;
    }
    void stateCodes()
    {
        QFETCH(int, code);
        QFETCH(int, task);
        QFETCH(bool, projectFinished);
        QCOMPARE(int(VLStateCode::taskState(code)), task);
        QCOMPARE(VLStateCode::isProjectFinished(code), projectFinished);
    }
};

QTEST_GUILESS_MAIN(TestProjectMessages)
#include "tst_project_messages.moc"
