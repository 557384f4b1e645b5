/*
 * Tests VLFlowRun and VLTranslationFlows against the in-process simulator. The pure helpers
 * (filling parameter lists, splitting regions, building the JSON parameter arrays, making names,
 * reading file-verification results) are called directly. The networked operations (progress
 * polling, parameter fetch, flow creation) run as the single step of a KRChain inside FlowStep.
 * The simulator's scripted answers, delays and faults decide their path, and VLScriptedModalHost
 * records any alert instead of showing it. Each test starts with a new host, a simulator with an
 * empty journal, scripts and faults, and a request time-out of five seconds, scaled.
 */
#include "VLScriptedModalHost.h"
#include "VLTranslationTestState.h"

#include "VLSimReply.h"
#include "api/http/KRChain.h"
#include "api/http/KRSession.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/services/VLFlowRun.h"
#include "translation/service/VLTranslationFlows.h"
#include "VLWaitUntil.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The controller and action names the simulator scripts and counts requests by.
const QString flowController = u"api/Flow"_s;
const QString progressController = u"api/Progress"_s;
const QString readProgress = u"ReadProgressByFlowId"_s;

// One entry per key, each valued "server", so a test can tell changed entries from untouched ones;
// duplicate keys give duplicate entries.
QList<VLParameterList> parameters(const QStringList &keys)
{
    QList<VLParameterList> list;
    for (const QString &key : keys) {
        VLParameterList entry;
        entry.Key = key;
        entry.Value = u"server"_s;
        entry.Default = u"server"_s;
        entry.Description = QString();
        entry.Must = u"0"_s;
        list.append(entry);
    }
    return list;
}

// Anything that is not a JSON array becomes a one-element array holding a marker string, so a
// malformed result fails the comparison instead of matching an empty array.
QJsonArray parsedArray(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && document.isArray() ? document.array()
                                                                         : QJsonArray{u"not a JSON array"_s};
}

// One chain with one step that runs a flow operation and records how it went.
struct FlowStep
{
    // flow is declared after chain, so it is built with the chain already made.
    QPointer<KRChain> chain = new KRChain;
    VLFlowRun flow{chain};
    // Unset until the completion from recorder() runs, which does not happen when the chain ends
    // some other way.
    std::optional<bool> result;
    // Set by the chain's end handler; run() waits for it.
    std::optional<KRChain::End> end;

    // The handlers capture this, so a FlowStep must stay where it was made while its chain runs.
    // The operation runs when the chain reaches its one step.
    explicit FlowStep(std::function<void(FlowStep &)> operation)
    {
        chain->setOnEnd([this](KRChain::End e) { end = e; });
        chain->then([this, operation] { operation(*this); });
    }
    // The completion handed to a flow operation. It records the outcome, then moves the chain on
    // or fails it; either way the chain ends and end is set.
    VLFlowRun::StepCompletion recorder()
    {
        return [this](bool success) {
            result = success;
            success ? chain->next() : chain->fail();
        };
    }
    // False when the chain has not ended within 10 seconds, scaled.
    bool run()
    {
        chain->start();
        return vlWaitUntil([this] { return end.has_value(); }, 10000);
    }
};

} // namespace

class TestFlowRun : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<VLSimFixture> m_fixture;
    std::unique_ptr<VLScriptedModalHost> m_host;

    VLSimulator &sim() { return m_fixture->sim(); }
    // The script keys of the alerts the host recorded, in order. The polling rows compare them
    // with a status or service code written as text.
    QStringList alertKeys() const
    {
        QStringList keys;
        for (const auto &run : m_host->alerts())
            keys.append(run.request.scriptKey());
        return keys;
    }

private Q_SLOTS:
    // Signs the model and the simulator in once, for every test.
    void initTestCase()
    {
        signedInModel();
        m_fixture = std::make_unique<VLSimFixture>();
        m_fixture->signIn();
    }

    void init()
    {
        m_host = std::make_unique<VLScriptedModalHost>();
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
        // Restores the time-out that the fault rows of polling() lower.
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(5.0);
    }

    // A new host per test keeps one test's alerts out of the next.
    void cleanup() { m_host.reset(); }

    void fillByKey_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("values");
        // Each row gives the keys, the key to fill with "new", and the values expected afterwards:
        // every entry with that exact key changes, and nothing is added.
        QTest::newRow("every entry of the key") << QStringList{u"Trans_ProjectId"_s, u"a"_s, u"Trans_ProjectId"_s}
                                                << u"Trans_ProjectId"_s << QStringList{u"new"_s, u"server"_s, u"new"_s};
        QTest::newRow("missing key adds nothing")
            << QStringList{u"a"_s} << u"mail_to_list"_s << QStringList{u"server"_s};
        // Matching is case-sensitive, so "restoreparams" leaves "RestoreParams" alone.
        QTest::newRow("case counts") << QStringList{u"RestoreParams"_s} << u"restoreparams"_s
                                     << QStringList{u"server"_s};
    }

    void fillByKey()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(QStringList, values);
        QList<VLParameterList> list = parameters(keys);
        VLFlowRun::setDictionary(list, key, u"new"_s);
        QStringList filled;
        for (const VLParameterList &entry : list)
            filled.append(entry.Value.value_or(QString()));
        QCOMPARE(filled, values);
        // setDictionary changes values in place and never adds entries.
        QCOMPARE(list.size(), keys.size());
    }

    void regionList_data()
    {
        QTest::addColumn<QString>("cultureCode");
        QTest::addColumn<QStringList>("regions");
        // The culture code splits at each bar and empty parts are dropped: "|fr-FR|" gives one
        // region, an empty code none.
        QTest::newRow("two parts") << u"zh-CN|zh-SG"_s << QStringList{u"zh-CN"_s, u"zh-SG"_s};
        QTest::newRow("one part") << u"de-DE"_s << QStringList{u"de-DE"_s};
        QTest::newRow("outer bars") << u"|fr-FR|"_s << QStringList{u"fr-FR"_s};
        QTest::newRow("none") << QString() << QStringList();
    }

    void regionList()
    {
        QFETCH(QString, cultureCode);
        QFETCH(QStringList, regions);
        QCOMPARE(VLTranslationFlows::regionList(testLanguage(u"zh"_s, 2, cultureCode)), regions);
        // taskParams carries the same region list under TgtRegion.
        const QJsonArray tasks =
            parsedArray(VLTranslationFlows::taskParams({u"f1"_s}, {u"t1"_s}, testLanguage(u"zh"_s, 2, cultureCode)));
        QCOMPARE(tasks.at(0).toObject().value(u"TgtRegion").toArray(), QJsonArray::fromStringList(regions));
    }

    // Task i goes with file i; the value types are the server's.
    void parameterLists()
    {
        const QStringList files{u"f1"_s, u"f2"_s};
        const QStringList tasks{u"t1"_s, u"t2"_s};
        const VLLanguage source = testLanguage(u"en"_s, 1, u"en-US"_s);
        const VLLanguage target = testLanguage(u"zh"_s, 2, u"zh-CN|zh-SG"_s);

        // One object per file; index 1 pairs the second file with the second task. The expected
        // objects show which values must stay JSON numbers and booleans rather than strings.
        const QJsonArray converter = parsedArray(VLTranslationFlows::converterParams(files, tasks, source));
        QCOMPARE(converter.size(), 2);
        QCOMPARE(converter.at(1).toObject(),
                 (QJsonObject{{u"FileID"_s, u"f2"_s},
                              {u"TaskID"_s, u"t2"_s},
                              {u"PDF_Languages"_s, u"en"_s},
                              {u"PDF_OutputFormat"_s, 3},
                              {u"PDF_Profile"_s, 1},
                              {u"Account"_s, u""_s},
                              {u"Password"_s, u""_s}}));
        const QJsonArray parser = parsedArray(VLTranslationFlows::parserParams(files, tasks, source));
        QCOMPARE(parser.at(0).toObject(),
                 (QJsonObject{{u"FileID"_s, u"f1"_s},
                              {u"TaskID"_s, u"t1"_s},
                              {u"SrcLang"_s, u"en"_s},
                              {u"IsIgnoreStyle"_s, true}}));
        const QJsonArray restore = parsedArray(VLTranslationFlows::restoreParams(files, tasks, source, target, 3));
        QCOMPARE(restore.at(1).toObject(),
                 (QJsonObject{{u"FileID"_s, u"f2"_s},
                              {u"TaskID"_s, u"t2"_s},
                              {u"SrcLang"_s, u"en"_s},
                              {u"TgtLang"_s, u"zh"_s},
                              {u"RestoreMode"_s, 3},
                              {u"IsIgnoreStyle"_s, true}}));
        const QJsonArray task = parsedArray(VLTranslationFlows::taskParams(files, tasks, target));
        QCOMPARE(task.at(0).toObject(),
                 (QJsonObject{{u"OriginalFile"_s, u"f1"_s},
                              {u"SubProjectId"_s, u"1"_s},
                              {u"TaskId"_s, u"t1"_s},
                              {u"TgtLangCode"_s, u"zh"_s},
                              {u"TgtLangNo"_s, 2},
                              {u"TgtRegion"_s, QJsonArray{u"zh-CN"_s, u"zh-SG"_s}}}));
        // Ids that need escaping stay data.
        const QJsonArray quoted = parsedArray(VLTranslationFlows::parserParams({u"a\"b"_s}, {u"t\\1"_s}, source));
        QCOMPARE(quoted.at(0).toObject().value(u"FileID").toString(), u"a\"b"_s);
        QCOMPARE(quoted.at(0).toObject().value(u"TaskID").toString(), u"t\\1"_s);

        // No memory ids give the text "[]". Of two ids, only the first is expected in the list,
        // with its quote kept as data.
        QCOMPARE(VLTranslationFlows::usedMemoryIds({}), u"[]"_s);
        QCOMPARE(parsedArray(VLTranslationFlows::usedMemoryIds({u"m\"1"_s, u"m2"_s})), QJsonArray{u"m\"1"_s});
    }

    void names_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("number");
        // The last days of December belong to the calendar year, not the next week-based one.
        QTest::newRow("week 1 of next year")
            << QDate(2024, 12, 30) << qint64(5) << u"20241230_5"_s << u"20241230My_document5"_s << u"0005"_s;
        // Counts shorter than four digits are zero-padded (5 gives "0005"), while 12345 keeps all
        // five digits. The project name joins date and count with an underscore; the flow name
        // puts My_document between them.
        QTest::newRow("five digits") << QDate(2023, 1, 1) << qint64(12345) << u"20230101_12345"_s
                                     << u"20230101My_document12345"_s << u"12345"_s;
    }

    void names()
    {
        QFETCH(QDate, date);
        QFETCH(qint64, count);
        QFETCH(QString, project);
        QFETCH(QString, flow);
        QFETCH(QString, number);
        QCOMPARE(VLTranslationFlows::projectName(date, count), project);
        QCOMPARE(VLTranslationFlows::flowProjectName(date, count), flow);
        QCOMPARE(VLTranslationFlows::projectNumber(count), number);
    }

    void fileVerifyFindings_data()
    {
        // outs is the VerificationOuts list, or an object or string standing for a result without
        // one. out() leaves Result or Error out when given an undefined value.
        QTest::addColumn<QJsonValue>("outs");
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QStringList>("mismatch");
        QTest::addColumn<std::optional<QString>>("lastError");
        const auto out = [](const QString &id, const QJsonValue &result, const QJsonValue &error) {
            QJsonObject entry{{u"FileId"_s, id}};
            if (!result.isUndefined())
                entry.insert(u"Result"_s, result);
            if (!error.isUndefined())
                entry.insert(u"Error"_s, error);
            return entry;
        };
        // An undefined value drops the member; null keeps it as JSON null.
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("all pass") << QJsonValue(QJsonArray{out(u"1"_s, true, null)}) << QStringList() << QStringList()
                                  << std::optional<QString>();
        // Per these rows: a failed result with a null error is a mismatch; the error text of this
        // row marks an empty file; any other text is neither. lastError holds the last failing
        // entry's error: empty for null, unset when that entry has no Error.
        QTest::newRow("mismatch and empty")
            << QJsonValue(QJsonArray{out(u"1"_s, false, null), out(u"2"_s, false, u"11199"_s)})
            << QStringList{u"b.txt"_s} << QStringList{u"a.txt"_s} << std::optional<QString>(u"11199"_s);
        QTest::newRow("missing Result fails") << QJsonValue(QJsonArray{out(u"1"_s, none, null)}) << QStringList()
                                              << QStringList{u"a.txt"_s} << std::optional<QString>(u""_s);
        QTest::newRow("other error text") << QJsonValue(QJsonArray{out(u"2"_s, false, u"4201"_s)}) << QStringList()
                                          << QStringList() << std::optional<QString>(u"4201"_s);
        QTest::newRow("missing Error clears the text")
            << QJsonValue(QJsonArray{out(u"1"_s, false, u"4201"_s), out(u"2"_s, false, none)}) << QStringList()
            << QStringList() << std::optional<QString>();
        QTest::newRow("unknown id named by id") << QJsonValue(QJsonArray{out(u"99"_s, false, null)}) << QStringList()
                                                << QStringList{u"99"_s} << std::optional<QString>(u""_s);
        QTest::newRow("not JSON") << QJsonValue(u"{oops"_s) << QStringList() << QStringList()
                                  << std::optional<QString>();
        QTest::newRow("no list") << QJsonValue(QJsonObject{{u"Other"_s, 1}}) << QStringList() << QStringList()
                                 << std::optional<QString>();
    }

    void fileVerifyFindings()
    {
        QFETCH(QJsonValue, outs);
        QFETCH(QStringList, empty);
        QFETCH(QStringList, mismatch);
        QFETCH(std::optional<QString>, lastError);
        const QHash<QString, QString> names{{u"1"_s, u"a.txt"_s}, {u"2"_s, u"b.txt"_s}};
        // Arrays are wrapped under VerificationOuts and objects go as they are, both serialized to
        // text; a string is passed unchanged.
        QJsonValue text = outs;
        if (outs.isArray())
            text = QString::fromUtf8(QJsonDocument(QJsonObject{{u"VerificationOuts"_s, outs}}).toJson());
        else if (outs.isObject())
            text = QString::fromUtf8(QJsonDocument(outs.toObject()).toJson());
        // The map names files by id; an id missing from it is reported by the id itself.
        const auto findings = VLTranslationFlows::fileVerifyFindings({{u"FileVerify"_s, text}}, names);
        QCOMPARE(findings.emptyFileNames, empty);
        QCOMPARE(findings.mismatchNames, mismatch);
        QCOMPARE(findings.lastError, lastError);
    }

    void polling_data()
    {
        QTest::addColumn<QList<QJsonObject>>("answers");
        QTest::addColumn<int>("fault"); // -1: none; else a VLSimFault after the scripted answers
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("end");
        // A progress answer with the given rate and status.
        const auto rate = [](int r, int status = 0) {
            return QJsonObject{{u"ServiceCode"_s, 0}, {u"Rate"_s, r}, {u"Status"_s, status}};
        };
        const int succeeded = int(KRChain::End::Succeeded);
        const int failed = int(KRChain::End::Failed);
        const int byEvent = int(KRChain::End::EndedByEvent);
        // Polling continues until a rate of 100 or more: 30, 70 and 100 take three reads, and 130
        // ends at the first.
        QTest::newRow("30 70 100") << QList<QJsonObject>{rate(30), rate(70), rate(100)} << -1 << true << QString() << 3
                                   << succeeded;
        QTest::newRow("over 100") << QList<QJsonObject>{rate(130)} << -1 << true << QString() << 1 << succeeded;
        // A nonzero status fails the step and alerts with the status as key; a nonzero service
        // code does the same with the code.
        QTest::newRow("status 5") << QList<QJsonObject>{rate(30), rate(50, 5)} << -1 << false << u"5"_s << 2 << failed;
        QTest::newRow("service code") << QList<QJsonObject>{QJsonObject{{u"ServiceCode"_s, 4444}}} << -1 << false
                                      << u"4444"_s << 1 << failed;
        // A read with no answer times out after 0.3 seconds, scaled, and alerts with key -1001.
        // The two service-code faults end the chain by event, with no alert and no result.
        QTest::newRow("time-out") << QList<QJsonObject>{rate(30)} << int(VLSimFault::NoAnswer) << false << u"-1001"_s
                                  << 2 << failed;
        QTest::newRow("passport expired")
            << QList<QJsonObject>{rate(30)} << int(VLSimFault::ServiceCode1202) << false << QString() << 2 << byEvent;
        QTest::newRow("maintenance") << QList<QJsonObject>{rate(30)} << int(VLSimFault::ServiceCode1101) << false
                                     << QString() << 2 << byEvent;
    }

    void polling()
    {
        QFETCH(QList<QJsonObject>, answers);
        QFETCH(int, fault);
        QFETCH(bool, success);
        QFETCH(QString, alert);
        QFETCH(int, requests);
        QFETCH(int, end);
        // Scripted answers are used in order, one per read.
        for (const QJsonObject &answer : answers)
            sim().script(progressController, readProgress, VLSimReply::json(answer));
        if (fault >= 0) {
            // Short, so the unanswered read fails quickly; init() restores it.
            VLConfiguration::current().timeoutInterval = vlScaledSeconds(0.3);
            // The script is used up first; the fault then meets the next read.
            connect(&sim(), &VLSimulator::requestReceived, this, [this, n = qsizetype(answers.size()), fault] {
                // The count already includes the read being received, so n + 1 is the first read
                // past the scripts. With one scripted answer, the fault meets the second read.
                if (sim().count(progressController, readProgress) == n + 1)
                    sim().injectFault(progressController, readProgress, VLSimFault(fault));
            });
        }
        QList<qint32> seen;
        // The step names the flow, collects each reported rate, and polls with the recorder as
        // completion.
        FlowStep step([&seen](FlowStep &self) {
            self.flow.setFlowId(u"flow-1"_s);
            VLFlowPollOptions options;
            options.onProgress = [&seen](const VLProgressesReadProgressByFlowIdHTTPResponse &reply) {
                seen.append(reply.Rate);
            };
            self.flow.getFlowProgresses(self.recorder(), options);
        });
        QVERIFY(step.run());
        // Removes the fault trigger so it cannot fire in later rows.
        disconnect(&sim(), &VLSimulator::requestReceived, this, nullptr);
        QCOMPARE(int(*step.end), end);
        // An end by event never calls the completion, so result stays unset for those rows.
        QCOMPARE(step.result, end == int(KRChain::End::EndedByEvent) ? std::optional<bool>() : std::optional(success));
        QCOMPARE(sim().count(progressController, readProgress), requests);
        // Each read sends the flow id set in the step.
        QCOMPARE(sim().last(progressController, readProgress)->params.value(u"Id").toString(), u"flow-1"_s);
        QCOMPARE(alertKeys(), alert.isEmpty() ? QStringList() : QStringList{alert});
        // A successful run reports one rate fewer than it reads: three reads give two rates.
        if (success)
            QCOMPARE(seen.size(), requests - 1);
    }

    void pollingAlertForms_data()
    {
        QTest::addColumn<bool>("codeTextOnly");
        QTest::addColumn<qint32>("status");
        QTest::addColumn<QString>("message");
        const auto text = [](const QString &key) {
            return VLLocalizationService::globalLocalizationService()->localizedStringForKey(key);
        };
        // The usual alert appends [ErrorCode:status] to the status's text, and codeTextOnly drops
        // that suffix. A code without its own text falls back to the general error text with the
        // suffix.
        QTest::newRow("usual form") << false << 3 << text(u"3"_s) + u"[ErrorCode:3]"_s;
        QTest::newRow("code text alone") << true << 3 << text(u"3"_s);
        // A code without a text never shows an empty alert.
        QTest::newRow("code without a text") << true << 4321 << text(u"AlertGeneralError"_s) + u"[ErrorCode:4321]"_s;
    }

    void pollingAlertForms()
    {
        QFETCH(bool, codeTextOnly);
        QFETCH(qint32, status);
        QFETCH(QString, message);
        // One answer is enough, since a nonzero status ends the polling.
        sim().script(progressController, readProgress,
                     VLSimReply::json({{u"ServiceCode"_s, 0}, {u"Rate"_s, 10}, {u"Status"_s, status}}));
        FlowStep step([codeTextOnly](FlowStep &self) {
            self.flow.setFlowId(u"flow-1"_s);
            VLFlowPollOptions options;
            options.alertsCodeTextOnly = codeTextOnly;
            self.flow.getFlowProgresses(self.recorder(), options);
        });
        QVERIFY(step.run());
        QCOMPARE(alertKeys(), QStringList{QString::number(status)});
        QCOMPARE(m_host->lastAlert().request.messageText, message);
    }

    // A logout while a read is out ends the chain; nothing more is sent.
    void pollingEndsAtLogout()
    {
        // The read is held 200 ms so the session can end while it is still out.
        sim().setDelay(progressController, readProgress, 200);
        // The session ends on the next turn of the loop after the read arrives, not inside the
        // simulator's signal.
        connect(&sim(), &VLSimulator::requestReceived, this,
                [] { QTimer::singleShot(0, [] { KRSession::endCurrent(); }); });
        FlowStep step([](FlowStep &self) {
            self.flow.setFlowId(u"flow-1"_s);
            self.flow.getFlowProgresses(self.recorder());
        });
        QVERIFY(step.run());
        disconnect(&sim(), &VLSimulator::requestReceived, this, nullptr);
        // Restores the delay so later tests are answered at once.
        sim().setDelay(progressController, readProgress, 0);
        QCOMPARE(*step.end, KRChain::End::Cancelled);
        QVERIFY(!step.result);
        // Waiting past the delay shows that no second read followed the cancel.
        QTest::qWait(vlScaledTimeout(300));
        QCOMPARE(sim().count(progressController, readProgress), 1);
        QVERIFY(m_host->alerts().isEmpty());
    }

    void parameterFetch_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QString>("alert");
        // A parameter entry as the server sends it, every value a string.
        const QJsonObject entry{{u"Key"_s, u"verity_files"_s},
                                {u"Value"_s, u""_s},
                                {u"Default"_s, u""_s},
                                {u"Description"_s, u"d"_s},
                                {u"Must"_s, u"1"_s}};
        QTest::newRow("list") << QJsonObject{{u"ServiceCode"_s, 0}, {u"parameterList"_s, QJsonArray{entry}}} << true
                              << true << QString();
        // A success without parameterList still fails the step, quietly.
        QTest::newRow("no list, no alert") << QJsonObject{{u"ServiceCode"_s, 0}} << false << false << QString();
        QTest::newRow("refused") << QJsonObject{{u"ServiceCode"_s, 4444}} << false << false << u"4444"_s;
    }

    void parameterFetch()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, success);
        QFETCH(bool, hasList);
        QFETCH(QString, alert);
        sim().script(flowController, u"GetFlowParameterByFlowName"_s, VLSimReply::json(answer));
        FlowStep step([](FlowStep &self) {
            // A list set beforehand. The rows without a list expect paraList() empty after the
            // fetch, so the reply replaces it.
            self.flow.setParaList(parameters({u"left over"_s}));
            self.flow.getFlowParametersWithFlowName(u"FileVerify"_s, self.recorder());
        });
        QVERIFY(step.run());
        QCOMPARE(step.result, std::optional(success));
        QCOMPARE(step.flow.paraList().has_value(), hasList);
        QCOMPARE(sim().last(flowController, u"GetFlowParameterByFlowName"_s)->params.value(u"FlowName").toString(),
                 u"FileVerify"_s);
        QCOMPARE(alertKeys(), alert.isEmpty() ? QStringList() : QStringList{alert});
    }

    // The whole list goes back, filled or not; a reply without the flow id, or with an empty
    // one (nothing could be polled by it), fails quietly.
    void flowCreation()
    {
        // Three scripted replies, used one per round below: a flow id, no Result, and an empty
        // Result.
        sim().script(flowController, u"CreateFlowComprehensive"_s, VLSimReply::ok({{u"Result"_s, u"flow-9"_s}}));
        sim().script(flowController, u"CreateFlowComprehensive"_s, VLSimReply::ok());
        sim().script(flowController, u"CreateFlowComprehensive"_s, VLSimReply::ok({{u"Result"_s, u""_s}}));
        // named says whether that round's reply carries a usable id.
        for (const bool named : {true, false, false}) {
            FlowStep step([](FlowStep &self) {
                self.flow.setParaList(parameters({u"a"_s, u"b"_s}));
                self.flow.setDictionary(u"a"_s, u"filled"_s);
                self.flow.createFlowWithParameters(u"FileVerify"_s, u"BID"_s, {}, self.recorder());
            });
            QVERIFY(step.run());
            QCOMPARE(step.result, std::optional(named));
            if (named)
                QCOMPARE(step.flow.flowId(), std::optional<QString>(u"flow-9"_s));
            else
                QVERIFY(step.flow.flowId().value_or(QString()).isEmpty());
            const QJsonObject sent = sim().last(flowController, u"CreateFlowComprehensive"_s)->params;
            // No tasks were given, so an empty Tasks array is sent.
            QCOMPARE(sent.value(u"Tasks"), QJsonValue(QJsonArray()));
            QCOMPARE(sent.value(u"BusinessId").toString(), u"BID"_s);
            // Only a is filled; b keeps its value, and both are sent.
            QCOMPARE(sentParameters(sent), (QHash<QString, QString>{{u"a"_s, u"filled"_s}, {u"b"_s, u"server"_s}}));
        }
        // None of the three rounds shows an alert.
        QVERIFY(m_host->alerts().isEmpty());
    }
};

QTEST_MAIN(TestFlowRun)
#include "tst_flow_run.moc"
