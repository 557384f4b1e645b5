/*
 * Drives the translation service through whole drops against a simulated server, then checks the
 * exact order of requests in the simulator's journal, the progress values and the ending reported
 * to a recording delegate, the alerts and dialogs seen by a scripted modal host, and the archive
 * written under the user's Documents folder. initTestCase signs in once for all tests. init then
 * builds a fresh host, delegate and temporary folder, resets the default service and empties the
 * journal, scripts and faults, and cleanup undoes request hooks and delays. A test steers one
 * request through onRequest, which runs its work when the n-th request of an action arrives, then
 * runs the drop with translate and checks the ending with VERIFY_ENDED_ONCE.
 */
#include "VLScriptedModalHost.h"
#include "VLTranslationTestState.h"
#include "VLWaitUntil.h"

#include "VLSimReply.h"
#include "api/http/KRSession.h"
#include "app/VLBusyStateOwner.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/VLAlert.h"
#include "handlers/VLSimProjectHandlers.h"
#include "translation/service/VLDifferentLanguageWindowController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Controller paths of the simulator. Scripts, delays, faults, counts and sim().last are keyed by
// controller plus action, so each constant must equal the path the service sends that action to.
const QString web = u"api/TovikEmail"_s;
const QString counter = u"api/UserProject"_s;
const QString file = u"api/File"_s;
const QString flow = u"api/Flow"_s;
const QString progress = u"api/Progress"_s;
const QString project = u"api/Project"_s;
const QString memory = u"api/Memory"_s;
// Used two ways: answerDialog picks the dialog to answer by this class name, and
// "<class>_Localization" names the table holding the dialog's expected texts.
const QString dialogClass = u"VLDifferentLanguageWindowController"_s;

// Every progress value the delegate hears in a successful run, in order. failingStep cuts this
// list at the last value a failing run reaches, and unreadableArchive and saveFails expect all of
// it because they fail only after 100.
const QList<qint64> fullProgress{0, 10, 15, 20, 25, 30, 35, 40, 60, 65, 100};

// Builds the whole journal of a successful run. It holds the optional state read, the update, one
// UploadFile per document, then the verify flow (parameters, creation, three progress reads,
// results), counter, memory, address read, project, counter update, and the translation flow with
// its own three reads, tasks and archive. For example, successActions(2) has 22 entries. The three
// reads per flow match progressPolls = 3 set in init. withStateRead is false only for
// emailQuestion, where the question takes the state read's place.
QStringList successActions(int files, bool withStateRead = true)
{
    QStringList actions;
    if (withStateRead)
        actions << u"TovikEmailInfo"_s;
    actions << u"TovikEmailUpdateSend"_s;
    for (int i = 0; i < files; ++i)
        actions << u"UploadFile"_s;
    actions << u"GetFlowParameterByFlowName"_s << u"CreateFlowComprehensive"_s << u"ReadProgressByFlowId"_s
            << u"ReadProgressByFlowId"_s << u"ReadProgressByFlowId"_s << u"GetFlowResults"_s << u"GetUserProject"_s
            << u"GetMemoryByMeName"_s << u"TovikEmailInfo"_s << u"AddProject"_s << u"UpdateUserProjectCount"_s
            << u"GetFlowParameterByFlowName"_s << u"CreateFlowComprehensive"_s << u"ReadProgressByFlowId"_s
            << u"ReadProgressByFlowId"_s << u"ReadProgressByFlowId"_s << u"FindProjectTaskF"_s
            << u"ReaderZipByProjectId"_s;
    return actions;
}

// Project names begin with the current date as eight digits, year first. The expected names are
// built from it when the checks run.
QString today()
{
    return QDate::currentDate().toString(u"yyyyMMdd"_s);
}

// Expected texts are read from the same localization table the code under test uses, so checks do
// not hard-code wording. The key is taken as Latin-1.
QString tableText(const QString &table, const char *key)
{
    return VLLocalizationService::serviceForResourceName(table)->localizedStringForKey(QLatin1String(key));
}

// Global because a Qt message handler is a plain function with no context of its own. Cleared
// before each capture.
QStringList capturedLog;

// Keeps only the message text and does not pass it on. While this handler is installed, log output
// is recorded but not printed.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
}

} // namespace

// A failed check of the helper ends the test as a failed check of its own would: what follows
// relies on the run having ended that way.
#define VERIFY_ENDED_ONCE(succeeded)    \
    do {                                \
        verifyEndedOnce(succeeded);     \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

class TestTranslationService : public QObject
{
    Q_OBJECT
private:
    // Made once in initTestCase and kept for every test. It owns the simulator and its store, so
    // store contents are not reset between tests.
    std::unique_ptr<VLSimFixture> m_fixture;
    // Recreated by init for each test and released in cleanup. It records every alert and dialog
    // and answers them from the answers queued by the test.
    std::unique_ptr<VLScriptedModalHost> m_host;
    // Recreated by init. compareQuestionAcrossRuns and logout also replace it between runs, so
    // that VERIFY_ENDED_ONCE counts one ending per run.
    std::unique_ptr<VLRecordingTranslationDelegate> m_delegate;
    // Each test writes its documents here. Replacing it in the next init removes the previous
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Returned by the sign-in. It is used only to check that no captured log line contains it.
    QString m_passport;

    VLSimulator &sim() { return m_fixture->sim(); }
    VLSimStore &store() { return m_fixture->store(); }
    // Fetched anew on each call and never kept, since init and cleanup reset the default service.
    VLTranslationService *service() { return VLTranslationService::defaultService(); }

    // A short or failed write aborts the whole test program through qFatal instead of failing one
    // test, since no check could be trusted without the document.
    QString document(const QString &name, const QByteArray &content)
    {
        const QString path = m_folder->filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // A sparse file of that size.
    QString sized(const QString &name, qint64 size)
    {
        // Creates the empty file first, then resize extends it with zero bytes. This gives, for
        // example, a file of exactly maxFileSize bytes without writing its content.
        const QString path = document(name, {});
        QFile out(path);
        if (!out.resize(size))
            qFatal("cannot size %s", qPrintable(path));
        return path;
    }
    // Documents doc1.txt to docN.txt, each holding "Line i" and a second line.
    // translatesTwoDocuments expects doc1's translation to be each of these lines with "[zh] " in
    // front.
    QStringList texts(int n)
    {
        QStringList paths;
        for (int i = 1; i <= n; ++i)
            paths.append(document(u"doc%1.txt"_s.arg(i), u"Line %1\nsecond line\n"_s.arg(i).toUtf8()));
        return paths;
    }

    // Runs the drop to its end, and a little longer, to see that nothing more is sent.
    bool translate(const QStringList &paths, int timeout = 20000)
    {
        // A false result means no ending was heard within the timeout. The extra scaled 30 ms wait
        // then does not run.
        if (!vlTranslateToEnd(*m_delegate, paths, timeout))
            return false;
        QTest::qWait(vlScaledTimeout(30));
        return true;
    }

    // Action names in the order the simulator received them, from any controller. This is the form
    // compared whole against successActions.
    QStringList actions() const
    {
        QStringList list;
        for (const VLSimJournalEntry &entry : m_fixture->sim().journal())
            list.append(entry.action);
        return list;
    }
    // Matches by action only, in arrival order. So entries(u"CreateFlowComprehensive").at(0) is
    // the verify flow and at(1) is the translation flow.
    QList<VLSimJournalEntry> entries(const QString &action) const
    {
        QList<VLSimJournalEntry> list;
        for (const VLSimJournalEntry &entry : m_fixture->sim().journal()) {
            if (entry.action == action)
                list.append(entry);
        }
        return list;
    }
    // Script keys of every alert the host showed, in order. An empty list means the run showed no
    // alert.
    QStringList alertKeys() const
    {
        QStringList keys;
        for (const auto &run : m_host->alerts())
            keys.append(run.request.scriptKey());
        return keys;
    }
    // Runs `work` when the n-th request of the action arrives, before it is answered: a
    // script or fault given there meets that very request.
    void onRequest(const QString &action, int n, std::function<void()> work)
    {
        // The count lives outside the lambda, in a shared int kept alive by the connection. work
        // runs only when the count equals n, so later matches of the action go past n and never
        // run it again. The connection stays until cleanup disconnects every requestReceived
        // connection to this object.
        auto seen = std::make_shared<int>(0);
        connect(&sim(), &VLSimulator::requestReceived, this,
                [action, n, seen, work](const QString &, const QString &received) {
                    // The controller argument is ignored, so n counts the action across
                    // controllers. For example, TovikEmailInfo with n = 2 is the address read, not
                    // the state read.
                    if (received == action && ++*seen == n)
                        work();
                });
    }
    // Checks exactly one ending of the expected kind, and that the service is idle afterwards. It
    // also checks that the delegate recorded no ending while busy, none off the main thread and no
    // error object. A failing QCOMPARE here returns only from this helper, which is why tests call
    // it through VERIFY_ENDED_ONCE.
    void verifyEndedOnce(bool succeeded)
    {
        QCOMPARE(m_delegate->successes, succeeded ? 1 : 0);
        QCOMPARE(m_delegate->failures, succeeded ? 0 : 1);
        QVERIFY(!service()->isBusy());
        QVERIFY(!m_delegate->busyWhenTold);
        QVERIFY(!m_delegate->offMainThread);
        QVERIFY(!m_delegate->errorGiven);
    }
    // For example, name "<date>_1" gives Documents/…/download/<date>_1/<date>_1.zip. The folder
    // and the archive both take the project name.
    QString archivePath(const QString &name) const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + u"/Velora/download/%1/%1.zip"_s.arg(name);
    }

private Q_SLOTS:
    // Runs once before every test. The model is signed in, the fixture signs in and keeps the
    // passport for the log check, and the system language is set to English.
    void initTestCase()
    {
        signedInModel();
        m_fixture = std::make_unique<VLSimFixture>();
        m_passport = m_fixture->signIn();
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(VLLanguagePresentation::English);
    }

    void init()
    {
        m_host = std::make_unique<VLScriptedModalHost>();
        m_delegate = std::make_unique<VLRecordingTranslationDelegate>();
        m_folder = std::make_unique<QTemporaryDir>();
        // The default service is reset first so that the delegate and type below go to the service
        // this test will use. Type 0 is the plain document flow, and pdfFlowWithNotification
        // switches to type 1.
        VLTranslationService::resetDefaultServiceForTesting();
        service()->setDelegate(m_delegate.get());
        service()->setType(0);
        // Tests change the compare setting and the email-question flag through the user setting.
        // This runs before each test, ahead of any such change.
        resetUserSetting();
        // Only this test's requests appear in actions(). A script or fault left by a previous test
        // cannot meet one of this test's requests.
        sim().clearJournal();
        sim().clearScripts();
        sim().clearFaults();
        // Puts back the poll count and fail status the expected journals rely on: three progress
        // reads per flow. So occurrence 2 of ReadProgressByFlowId falls in the verify flow and
        // occurrence 5 in the translation flow.
        store().projects.progressPolls = 3;
        store().projects.progressFailStatus = 0;
        // Removes the output folder, and also a plain file of the same name such as the one
        // saveFails leaves as a blocker. removeRecursively does not remove a plain file.
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/Velora"_s).removeRecursively();
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/Velora"_s);
    }

    void cleanup()
    {
        // Drops every onRequest hook so it cannot fire in a later test. The delays set by
        // busyDropOnlyAlerts, uploadAnswersOutOfOrder and logout are put back to zero even when a
        // check in those tests failed first.
        disconnect(&sim(), &VLSimulator::requestReceived, this, nullptr);
        sim().setDelay(file, u"UploadFile"_s, 0);
        sim().setDelay(project, u"AddProject"_s, 0);
        // The busy state is read before the reset, since afterwards it is the new service's state
        // that would be read.
        const bool cutShort = service()->isBusy();
        VLTranslationService::resetDefaultServiceForTesting();
        // A run left by a failed check may still have an upload on its way.
        if (cutShort)
            QVERIFY(m_fixture->restart());
        m_host.reset();
    }

    // The road of one drop: two documents become one translated archive on disk.
    void translatesTwoDocuments()
    {
        // The handler is installed only around the drop, and the previous one comes back before
        // any check. A failing check then prints through the normal handler.
        capturedLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        const QStringList paths = texts(2);
        const bool ended = translate(paths);
        qInstallMessageHandler(previous);
        QVERIFY(ended);
        VERIFY_ENDED_ONCE(true);
        QCOMPARE(m_delegate->progress, fullProgress);
        QCOMPARE(actions(), successActions(2));
        QVERIFY(m_host->alerts().isEmpty());
        QVERIFY(m_host->dialogs().isEmpty());

        // With no count stored for the account the suffix is _1. In projectCountNames a stored
        // count of 4 gives "_5" and ProjectNum "0005": the count plus one, padded to four digits
        // in ProjectNum.
        const QString name = today() + u"_1"_s;
        QCOMPARE(service()->projectName(), name);
        QCOMPARE(m_delegate->paths, QStringList{archivePath(name)});
        QFile saved(archivePath(name));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const auto entries = vlSimUnzip(saved.readAll());
        QVERIFY(entries);
        QCOMPARE(entries->size(), 2);
        // Uploads run side by side, so neither the archive nor the journal keeps the drop's order.
        const auto first = std::find_if(entries->cbegin(), entries->cend(),
                                        [](const VLSimZipEntry &entry) { return entry.name.startsWith(u"doc1"); });
        QVERIFY(first != entries->cend());
        QCOMPARE(first->data, QByteArray("[zh] Line 1\n[zh] second line\n"));

        // Each upload carries its document whole and its own name.
        const QList<VLSimJournalEntry> uploads = this->entries(u"UploadFile"_s);
        const auto upload = std::find_if(uploads.cbegin(), uploads.cend(), [](const VLSimJournalEntry &entry) {
            return entry.params.value(u"FileName").toString() == u"doc1.txt";
        });
        QVERIFY(upload != uploads.cend());
        // Data holds the base64 of the file's raw bytes, compared here as Latin-1 text.
        QCOMPARE(upload->params.value(u"Data").toString(),
                 QString::fromLatin1(QByteArray("Line 1\nsecond line\n").toBase64()));

        const QStringList files = service()->fileList();
        // The first creation is the verify flow. Its BusinessId must be an uppercase GUID without
        // braces, and it carries no tasks.
        const QJsonObject verify = this->entries(u"CreateFlowComprehensive"_s).at(0).params;
        QCOMPARE(verify.value(u"FlowName").toString(), u"FileVerify"_s);
        QCOMPARE(verify.value(u"Tasks"), QJsonValue(QJsonArray()));
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(verify.value(u"BusinessId").toString())
                    .hasMatch());
        // verity_files lists the uploaded file ids in fileList order, joined with commas and no
        // spaces.
        QCOMPARE(sentParameters(verify).value(u"verity_files"_s), files.join(u','));
        QCOMPARE(sentParameters(verify).value(u"verity_src_lang"_s), u"en"_s);

        // The project request is compared field by field with the literal values below. The name
        // and ProjectNum come from the counter, and GlossaryId must be left out entirely.
        const QJsonObject added = sim().last(project, u"AddProject"_s)->params;
        const QJsonObject newProject = added.value(u"Project").toObject();
        QCOMPARE(newProject.value(u"PName").toString(), name);
        QCOMPARE(newProject.value(u"ProjectNum").toString(), u"0001"_s);
        QCOMPARE(newProject.value(u"ProjectType").toInt(), 6);
        QCOMPARE(newProject.value(u"Account").toString(), u"demo"_s);
        QCOMPARE(newProject.value(u"CompanyKey").toString(), u"company-1"_s);
        QCOMPARE(newProject.value(u"CreateIP").toString(), u"localhost"_s);
        QCOMPARE(newProject.value(u"MinMatchRate").toInt(), 75);
        QCOMPARE(newProject.value(u"RestoreMode").toInt(), 2);
        QCOMPARE(newProject.value(u"IsPublic"), QJsonValue(true));
        QCOMPARE(added.value(u"SrcLanguage").toInt(), 1);
        QCOMPARE(added.value(u"TgtLanguage"), QJsonValue(QJsonArray{2}));
        QCOMPARE(added.value(u"FileList"), QJsonValue(QJsonArray::fromStringList(files)));
        QCOMPARE(added.value(u"Mails"), QJsonValue(QJsonArray{u"demo@velora.test"_s}));
        QVERIFY(!added.contains(u"GlossaryId"));
        // Exactly one memory id comes from GetMemoryByMeName. It goes to the project as a JSON
        // array and to the flow as the JSON text of that array.
        QCOMPARE(service()->memoryList().size(), 1);
        QCOMPARE(added.value(u"MemoryId"), QJsonValue(QJsonArray::fromStringList(service()->memoryList())));

        // The second creation is the translation flow. It is keyed by the project id and carries
        // the task ids the project returned.
        const QJsonObject translation = this->entries(u"CreateFlowComprehensive"_s).at(1).params;
        const QHash<QString, QString> sent = sentParameters(translation);
        QCOMPARE(translation.value(u"FlowName").toString(), u"TranslateRestore"_s);
        QCOMPARE(translation.value(u"BusinessId").toString(), service()->projectId());
        QCOMPARE(translation.value(u"Tasks"), QJsonValue(QJsonArray::fromStringList(service()->taskList())));
        QCOMPARE(sent.value(u"ConverterParams"_s), u"[]"_s); // the server's own for this flow
        // The flow's project name differs from PName: "<date>My_document1" here against
        // "<date>_1", with the same counter number.
        QCOMPARE(sent.value(u"Trans_ProjectName"_s), today() + u"My_document1"_s);
        QCOMPARE(sent.value(u"mail_project_name"_s), today() + u"My_document1"_s);
        QCOMPARE(sent.value(u"Trans_UsedMemoryIds"_s), u"[\"%1\"]"_s.arg(service()->memoryList().at(0)));
        QCOMPARE(sent.value(u"Trans_ProjectId"_s), service()->projectId());
        QCOMPARE(sent.value(u"proj_project_id"_s), service()->projectId());
        QCOMPARE(sent.value(u"Trans_SrcLangNo"_s), u"1"_s);
        QCOMPARE(sent.value(u"Trans_SrcLangCode"_s), u"en"_s);
        QCOMPARE(sent.value(u"Trans_CurrentOperator"_s), u"demo"_s);
        QCOMPARE(sent.value(u"Trans_CompanyKey"_s), u"company-1"_s);
        QCOMPARE(sent.value(u"mail_to_list"_s), QString()); // no notice wanted: the server's value
        // One restore entry per task, each pairing the task with the file at the same index.
        // RestoreMode 0 is what the default compare setting gives.
        const QJsonArray restore = QJsonDocument::fromJson(sent.value(u"RestoreParams"_s).toUtf8()).array();
        QCOMPARE(restore.size(), 2);
        QCOMPARE(restore.at(1).toObject().value(u"TaskID").toString(), service()->taskList().at(1));
        QCOMPARE(restore.at(1).toObject().value(u"FileID").toString(), files.at(1));
        QCOMPARE(restore.at(1).toObject().value(u"RestoreMode").toInt(), 0);
        QCOMPARE(sim().last(project, u"ReaderZipByProjectId"_s)->params.value(u"Id").toString(),
                 service()->projectId());

        // The one line the workflow logs, and no secret in it.
        const QStringList requestLines = capturedLog.filter(u"reqData:"_s);
        QCOMPARE(requestLines.size(), 1);
        QVERIFY(requestLines.at(0).contains(u"\"account\": \"demo\""_s));
        QVERIFY(!capturedLog.join(u'\n').contains(m_passport));
    }

    // A drop of the widget (type 1) runs the PDF flow; a notice wanted by the account goes to
    // its addresses and the user's own.
    void pdfFlowWithNotification()
    {
        // Stored under account "demo" before the run. The account's SendEmails address is expected
        // first and the user's own address after it, in both mail_to_list and the project's Mails.
        VLSimEmailSettings settings;
        settings.Id = u"settings-1"_s;
        settings.IsSendEmail = true;
        settings.Emails = {u"demo@velora.test"_s, u"team@velora.test"_s};
        settings.SendEmails = {u"team@velora.test"_s};
        store().memories.emailSettings.insert(u"demo"_s, settings);
        service()->setType(1);
        QVERIFY(translate(texts(1)));
        // Removed before any check, so a failing check below cannot leave these settings in the
        // store for later tests.
        store().memories.emailSettings.remove(u"demo"_s);
        VERIFY_ENDED_ONCE(true);
        QCOMPARE(sim().last(web, u"TovikEmailUpdateSend"_s)->params.value(u"issend"), QJsonValue(true));
        const QJsonObject created = this->entries(u"CreateFlowComprehensive"_s).at(1).params;
        QCOMPARE(created.value(u"FlowName").toString(), u"PDFTranslateRestore"_s);
        const QHash<QString, QString> sent = sentParameters(created);
        QCOMPARE(sent.value(u"mail_to_list"_s), u"team@velora.test,demo@velora.test"_s);
        // In the PDF flow ConverterParams holds one entry whose PDF_Languages is the source code
        // "en". The plain flow sends "[]" instead.
        const QJsonArray converter = QJsonDocument::fromJson(sent.value(u"ConverterParams"_s).toUtf8()).array();
        QCOMPARE(converter.size(), 1);
        QCOMPARE(converter.at(0).toObject().value(u"PDF_Languages").toString(), u"en"_s);
        QCOMPARE(sim().last(project, u"AddProject"_s)->params.value(u"Mails"),
                 QJsonValue(QJsonArray{u"team@velora.test"_s, u"demo@velora.test"_s}));
    }

    void projectCountNames()
    {
        // A stored count of 4 gives the name and number for project 5, and the run writes 5 back
        // to the store.
        store().memories.projectCounters[u"demo"_s].ProjectCount = 4;
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(true);
        const QString name = today() + u"_5"_s;
        const QJsonObject newProject = sim().last(project, u"AddProject"_s)->params.value(u"Project").toObject();
        QCOMPARE(newProject.value(u"PName").toString(), name);
        QCOMPARE(newProject.value(u"ProjectNum").toString(), u"0005"_s);
        QCOMPARE(sentParameters(sim().last(flow, u"CreateFlowComprehensive"_s)->params).value(u"Trans_ProjectName"_s),
                 today() + u"My_document5"_s);
        QCOMPARE(store().memories.projectCounters.value(u"demo"_s).ProjectCount, 5);
        QVERIFY(QFile::exists(archivePath(name)));
    }

    // The drop's file checks, judged from the file system before anything is read: what is
    // not a regular, readable file goes to the "empty or cannot be read" list; a refusal reads
    // and sends nothing.
    void dropFileChecks_data()
    {
        // Each dropped path by its kind: "regular", "empty", "fifo", "directory", "dangling",
        // "loop", "unreadable", "missing", or a size in bytes.
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QStringList>("listed");
        // The exact limit must pass and one byte more must fail. Listed names follow the position
        // in the drop: f2.bin is the second path.
        const QString limit = QString::number(VLTranslationService::maxFileSize);
        const QString overLimit = QString::number(VLTranslationService::maxFileSize + 1);
        QTest::newRow("regular") << QStringList{u"regular"_s} << true << QString() << QStringList();
        QTest::newRow("exactly at the limit") << QStringList{limit} << true << QString() << QStringList();
        QTest::newRow("over the limit by one byte")
            << QStringList{u"regular"_s, overLimit} << false << u"cannotExceed"_s << QStringList();
        QTest::newRow("empty") << QStringList{u"regular"_s, u"empty"_s} << false << QString()
                               << QStringList{u"f2.bin"_s};
        QTest::newRow("FIFO") << QStringList{u"fifo"_s} << false << QString() << QStringList{u"f1.bin"_s};
        QTest::newRow("directory") << QStringList{u"regular"_s, u"directory"_s} << false << QString()
                                   << QStringList{u"f2.bin"_s};
        QTest::newRow("dangling link") << QStringList{u"dangling"_s} << false << QString() << QStringList{u"f1.bin"_s};
        QTest::newRow("link loop") << QStringList{u"loop"_s, u"regular"_s} << false << QString()
                                   << QStringList{u"f1.bin"_s};
        QTest::newRow("unreadable") << QStringList{u"unreadable"_s} << false << QString() << QStringList{u"f1.bin"_s};
        QTest::newRow("missing path") << QStringList{u"missing"_s} << false << QString() << QStringList{u"f1.bin"_s};
        // An over-limit first file and an empty second file give the empty-file dialog listing
        // f2.bin and no cannotExceed alert. The empty check is decided ahead of the size.
        QTest::newRow("empty wins over too large")
            << QStringList{overLimit, u"empty"_s} << false << QString() << QStringList{u"f2.bin"_s};
        // Six paths bring the moreThanFive alert and no dialog. A drop of five or fewer passes
        // this check.
        QTest::newRow("six files") << QStringList(6, u"regular"_s) << false << u"moreThanFive"_s << QStringList();
        // An empty drop is refused with no alert and no dialog.
        QTest::newRow("nothing") << QStringList() << false << QString() << QStringList();
    }
    void dropFileChecks()
    {
        QFETCH(QStringList, kinds);
        QFETCH(bool, accepted);
        QFETCH(QString, alert);
        QFETCH(QStringList, listed);
        // The unreadable case would pass for root, so it is skipped rather than reported as a
        // failure.
        if (kinds.contains(u"unreadable"_s) && ::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        QStringList paths;
        for (int i = 0; i < kinds.size(); ++i) {
            const QString &kind = kinds.at(i);
            // The path is built for every kind. For "missing" nothing is ever created at it.
            const QString path = m_folder->filePath(u"f%1.bin"_s.arg(i + 1));
            bool isSize = false;
            // Each kind is tried as a number first. Word kinds fail the conversion and fall
            // through to the names below.
            const qint64 size = kind.toLongLong(&isSize);
            if (isSize)
                sized(u"f%1.bin"_s.arg(i + 1), size);
            else if (kind == u"regular")
                document(u"f%1.bin"_s.arg(i + 1), "A line to translate.\n");
            else if (kind == u"empty")
                document(u"f%1.bin"_s.arg(i + 1), {});
            else if (kind == u"fifo")
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else if (kind == u"directory")
                QVERIFY(QDir(m_folder->path()).mkdir(u"f%1.bin"_s.arg(i + 1)));
            else if (kind == u"dangling")
                QVERIFY(QFile::link(m_folder->filePath(u"gone.bin"_s), path));
            else if (kind == u"loop")
                QVERIFY(QFile::link(path + u".other"_s, path) && QFile::link(path, path + u".other"_s));
            else if (kind == u"unreadable")
                QVERIFY(QFile(document(u"f%1.bin"_s.arg(i + 1), "secret\n")).setPermissions(QFileDevice::WriteOwner));
            paths.append(path);
        }
        // The longer timeout covers the row whose single file is exactly maxFileSize bytes and is
        // uploaded whole.
        QVERIFY(translate(paths, 60000));
        VERIFY_ENDED_ONCE(accepted);
        if (accepted) {
            // Sent whole, as it was judged.
            QVERIFY(m_host->dialogs().isEmpty());
            QCOMPARE(service()->fileList().size(), 1);
            const VLSimFile *sent = store().projects.file(service()->fileList().at(0));
            QVERIFY(sent);
            // The stored upload must match the size on disk, so nothing was cut from the file.
            QCOMPARE(sent->Content.size(), QFileInfo(paths.at(0)).size());
            return;
        }
        // A refused drop leaves the journal and the progress list both empty, not even 0. Compare
        // this with the declined email question, which reports 0.
        QVERIFY(sim().journal().isEmpty());
        QVERIFY(m_delegate->progress.isEmpty());
        QCOMPARE(alertKeys(), alert.isEmpty() ? QStringList() : QStringList{alert});
        // At most one dialog. When one is shown it holds the empty-file text and every listed
        // name.
        QCOMPARE(m_host->dialogs().size(), listed.isEmpty() ? 0 : 1);
        if (!listed.isEmpty()) {
            const QStringList shown = m_host->dialogs().at(0).texts;
            QVERIFY(shown.contains(tableText(dialogClass + u"_Localization"_s, "emptyFile")));
            for (const QString &name : listed)
                QVERIFY2(shown.contains(name), qPrintable(name));
        }
    }

    void busyDropOnlyAlerts()
    {
        // The 200 ms delay keeps the first run busy while the second drop arrives.
        sim().setDelay(file, u"UploadFile"_s, 200);
        service()->translateWithFileUrlList(texts(1));
        // Waits until the first upload has reached the simulator, so the second drop surely meets
        // a busy service.
        QVERIFY(vlWaitUntil([this] { return sim().count(file, u"UploadFile"_s) == 1; }, 5000));
        // The second drop only brings the beingTRanslated alert, the key spelled as it stands. The
        // journal check below shows it sent nothing.
        service()->translateWithFileUrlList({document(u"other.txt"_s, "other\n")});
        QTest::qWait(10);
        QVERIFY(service()->isBusy());
        QCOMPARE(alertKeys(), QStringList{u"beingTRanslated"_s});
        QVERIFY(vlWaitUntil([this] { return m_delegate->ends() > 0; }, 20000));
        VERIFY_ENDED_ONCE(true);
        QCOMPARE(actions(), successActions(1));
    }

    // The answer is asked anew in every run.
    void compareQuestionAcrossRuns()
    {
        // With the compare setting at 3 the question is asked in each run. Answers are queued in
        // order: run one gets the second button ("No") and run two the first ("Yes"), which gives
        // RestoreMode 0 and then 3.
        VLMainDataModel::shareModel()->userSetting()->setCompareSetting(3);
        m_host->answerAlert(u"Whetherbilingual"_s, VLModalResponse::SecondButton);
        m_host->answerAlert(u"Whetherbilingual"_s, VLModalResponse::FirstButton);
        QList<int> modes;
        for (int run = 0; run < 2; ++run) {
            // A fresh delegate per run, so each run's ending is counted alone.
            m_delegate = std::make_unique<VLRecordingTranslationDelegate>();
            service()->setDelegate(m_delegate.get());
            QVERIFY(translate(texts(1)));
            VERIFY_ENDED_ONCE(true);
            const QString restore =
                sentParameters(sim().last(flow, u"CreateFlowComprehensive"_s)->params).value(u"RestoreParams"_s);
            modes.append(
                QJsonDocument::fromJson(restore.toUtf8()).array().at(0).toObject().value(u"RestoreMode").toInt());
        }
        QCOMPARE(modes, (QList<int>{0, 3}));
        QCOMPARE(alertKeys(), (QStringList{u"Whetherbilingual"_s, u"Whetherbilingual"_s}));
        const VLAlertRequest &question = m_host->alerts().at(0).request;
        QCOMPARE(question.buttons, (QStringList{u"Yes"_s, u"No"_s}));
        QCOMPARE(question.messageText, tableText(u"Localization"_s, "Whetherbilingual"));
    }

    void compareQuestionRefusesEscape_data()
    {
        QTest::addColumn<qint64>("gesture");
        QTest::addColumn<bool>("answeredAfter");
        // Escape is refused and the question stays open, so the queued Yes then answers it and
        // gives mode 3. A window close with nothing queued after it leaves the question
        // unanswered, and the run ends.
        QTest::newRow("escape, then Yes") << VLScriptedModalHost::PressEscape << true;
        QTest::newRow("window close, never answered") << VLScriptedModalHost::CloseWindow << false;
    }
    // Both answers act, so Escape and a window close pick neither: the question stays until
    // answered, and one that goes away unanswered ends the run before any request.
    void compareQuestionRefusesEscape()
    {
        QFETCH(qint64, gesture);
        QFETCH(bool, answeredAfter);
        VLMainDataModel::shareModel()->userSetting()->setCompareSetting(3);
        m_host->answerAlert(u"Whetherbilingual"_s, gesture);
        if (answeredAfter)
            m_host->answerAlert(u"Whetherbilingual"_s, VLModalResponse::FirstButton);
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(answeredAfter);
        // For both rows, the last alert offers no stop response and the host recorded that the
        // gesture was refused.
        QVERIFY(!m_host->lastAlert().request.stopResponse());
        QVERIFY(m_host->lastAlert().refusedStop);
        if (!answeredAfter) {
            QVERIFY(sim().journal().isEmpty());
            return;
        }
        const QString restore =
            sentParameters(sim().last(flow, u"CreateFlowComprehensive"_s)->params).value(u"RestoreParams"_s);
        QCOMPARE(QJsonDocument::fromJson(restore.toUtf8()).array().at(0).toObject().value(u"RestoreMode").toInt(), 3);
    }

    void emailQuestion_data()
    {
        QTest::addColumn<qint64>("response");
        QTest::addColumn<QList<qint32>>("clicks");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("issend");
        QTest::addColumn<bool>("asksAgain");
        // Declining in any of three ways runs nothing and keeps the question on. The first button
        // runs with the notice on. The same button, clicked together with the EmailNoTag and
        // NeverNotificationTag controls, runs without a notice and turns the question off.
        QTest::newRow("cancelled") << VLModalResponse::SecondButton << QList<qint32>() << false << false << true;
        QTest::newRow("closed") << VLModalResponse::Stop << QList<qint32>() << false << false << true;
        QTest::newRow("escape") << VLScriptedModalHost::PressEscape << QList<qint32>() << false << false << true;
        QTest::newRow("notice") << VLModalResponse::FirstButton << QList<qint32>() << true << true << true;
        QTest::newRow("no notice, never ask")
            << VLModalResponse::FirstButton << QList<qint32>{VLAlert::EmailNoTag, VLAlert::NeverNotificationTag} << true
            << false << false;
    }

    // The question replaces the state read; declining it sends nothing.
    void emailQuestion()
    {
        QFETCH(qint64, response);
        QFETCH(QList<qint32>, clicks);
        QFETCH(bool, runs);
        QFETCH(bool, issend);
        QFETCH(bool, asksAgain);
        VLMainDataModel::shareModel()->userSetting()->setIsShowEmailAlert(true);
        m_host->answerAlert(u"EmailNotification"_s, VLScriptedModalHost::AlertAnswer{response, clicks});
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(runs);
        QCOMPARE(alertKeys(), QStringList{u"EmailNotification"_s});
        QCOMPARE(VLMainDataModel::shareModel()->userSetting()->isShowEmailAlert(), asksAgain);
        if (!runs) {
            QVERIFY(sim().journal().isEmpty());
            // A declined question leaves the delegate with only the 0 it heard before asking.
            QCOMPARE(m_delegate->progress, QList<qint64>{0});
            return;
        }
        // The journal is the successful one without the opening TovikEmailInfo.
        QCOMPARE(actions(), successActions(1, false));
        QCOMPARE(sim().last(web, u"TovikEmailUpdateSend"_s)->params.value(u"issend"), QJsonValue(issend));
        const QString list =
            sentParameters(sim().last(flow, u"CreateFlowComprehensive"_s)->params).value(u"mail_to_list"_s);
        QCOMPARE(list, issend ? u"demo@velora.test"_s : QString());
    }

    void failingStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QList<qint64>>("progress");
        // refused fails the ServiceCode check, so the alert key is "4444". ok() adds ServiceCode
        // 0, so its reply passes that check and fails on its own fields, such as a Code or a
        // missing id.
        const QJsonObject refused{{u"ServiceCode"_s, 4444}, {u"ErrorResult"_s, u"refused"_s}};
        // upTo keeps fullProgress up to and including the given value. For example, upTo(20) gives
        // {0, 10, 15, 20}.
        const auto upTo = [](qint64 last) {
            QList<qint64> list;
            for (const qint64 value : fullProgress) {
                list.append(value);
                if (value == last)
                    break;
            }
            return list;
        };
        const auto ok = [](QJsonObject fields) {
            fields.insert(u"ServiceCode"_s, 0);
            return fields;
        };
        // Row names start with the step number. A refused first state read ends with no alert, yet
        // a Code of "2" under ServiceCode 0 is alerted as "2".
        QTest::newRow("0 state, quietly") << u"TovikEmailInfo"_s << 1 << refused << QString() << upTo(0);
        QTest::newRow("0 state, Code") << u"TovikEmailInfo"_s << 1 << ok({{u"Code"_s, u"2"_s}}) << u"2"_s << upTo(0);
        QTest::newRow("1 update") << u"TovikEmailUpdateSend"_s << 1 << refused << u"4444"_s << upTo(0);
        QTest::newRow("1 update, Code") << u"TovikEmailUpdateSend"_s << 1 << ok({{u"Code"_s, u"3"_s}}) << u"3"_s
                                        << upTo(0);
        QTest::newRow("2 upload") << u"UploadFile"_s << 1 << refused << u"4444"_s << upTo(0);
        QTest::newRow("3 parameters") << u"GetFlowParameterByFlowName"_s << 1 << refused << u"4444"_s << upTo(10);
        QTest::newRow("3 creation") << u"CreateFlowComprehensive"_s << 1 << refused << u"4444"_s << upTo(10);
        QTest::newRow("3 progress") << u"ReadProgressByFlowId"_s << 2 << refused << u"4444"_s << upTo(10);
        // A progress read with status 7 and rate 50 ends the run with alert "7". This is the
        // second read, still in the verify flow.
        QTest::newRow("3 progress status")
            << u"ReadProgressByFlowId"_s << 2 << ok({{u"Rate"_s, 50}, {u"Status"_s, 7}}) << u"7"_s << upTo(10);
        QTest::newRow("3 result") << u"GetFlowResults"_s << 1 << refused << u"4444"_s << upTo(10);
        QTest::newRow("4 counter") << u"GetUserProject"_s << 1 << refused << u"4444"_s << upTo(10);
        QTest::newRow("5 memory") << u"GetMemoryByMeName"_s << 1 << refused << u"4444"_s << upTo(15);
        QTest::newRow("6 addresses") << u"TovikEmailInfo"_s << 2 << refused << u"4444"_s << upTo(20);
        QTest::newRow("6 addresses, Code")
            << u"TovikEmailInfo"_s << 2 << ok({{u"Code"_s, u"5"_s}}) << u"5"_s << upTo(20);
        QTest::newRow("7 project") << u"AddProject"_s << 1 << refused << u"4444"_s << upTo(20);
        // A project reply without an id ends the run with no alert.
        QTest::newRow("7 project without id") << u"AddProject"_s << 1 << ok({}) << QString() << upTo(20);
        QTest::newRow("8 counter update") << u"UpdateUserProjectCount"_s << 1 << refused << u"4444"_s << upTo(25);
        QTest::newRow("8 counter update, Code")
            << u"UpdateUserProjectCount"_s << 1 << ok({{u"Code"_s, 0}}) << u"0"_s << upTo(25);
        QTest::newRow("9 parameters") << u"GetFlowParameterByFlowName"_s << 2 << refused << u"4444"_s << upTo(30);
        QTest::newRow("9 no list") << u"GetFlowParameterByFlowName"_s << 2 << ok({}) << QString() << upTo(30);
        QTest::newRow("10 creation") << u"CreateFlowComprehensive"_s << 2 << refused << u"4444"_s << upTo(35);
        QTest::newRow("10 no flow id") << u"CreateFlowComprehensive"_s << 2 << ok({}) << QString() << upTo(35);
        QTest::newRow("11 progress") << u"ReadProgressByFlowId"_s << 5 << refused << u"4444"_s << upTo(40);
        QTest::newRow("12 tasks") << u"FindProjectTaskF"_s << 1 << refused << u"4444"_s << upTo(60);
        QTest::newRow("12 no list") << u"FindProjectTaskF"_s << 1 << ok({}) << QString() << upTo(60);
        // An empty task list ends quietly after 100. FindProjectTaskF is the last action, so the
        // archive is never asked for.
        QTest::newRow("13 empty task list")
            << u"FindProjectTaskF"_s << 1 << ok({{u"TaskFileL"_s, QJsonArray()}}) << QString() << upTo(100);
        QTest::newRow("13 archive") << u"ReaderZipByProjectId"_s << 1 << refused << u"4444"_s << upTo(100);
        // An archive reply with an empty Result ends quietly at 100, and no archive is written.
        QTest::newRow("13 empty archive")
            << u"ReaderZipByProjectId"_s << 1 << ok({{u"Result"_s, u""_s}}) << QString() << upTo(100);
    }

    // Each step that fails ends the run there: its alert (or none), the failure report, and no
    // further request.
    void failingStep()
    {
        QFETCH(QString, action);
        QFETCH(int, occurrence);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, alert);
        QFETCH(QList<qint64>, progress);
        // The reply is scripted when the chosen request arrives, on the controller that request
        // went to. Earlier requests of the same action keep their normal replies.
        onRequest(action, occurrence, [this, action, reply] {
            const VLSimJournalEntry &entry = sim().journal().constLast();
            sim().script(entry.controller, action, VLSimReply::json(reply));
        });
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(alertKeys(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(m_delegate->progress, progress);
        // The failing action is the last one received, and it arrived exactly occurrence times, so
        // nothing was sent again.
        QCOMPARE(actions().constLast(), action);
        QCOMPARE(sim().count(sim().journal().constLast().controller, action), occurrence);
        // When the tasks or the archive fail, no archive file is left on disk.
        if (action == u"ReaderZipByProjectId"_s || action == u"FindProjectTaskF"_s)
            QVERIFY(!QFile::exists(archivePath(service()->projectName())));
    }

    // The server drops the connection at one step of the run, after it has done that step's
    // work: the request is not sent again, the run ends there once, and the service holds
    // one project, upload, counter update or flow per request it received.
    void droppedConnectionAtEachStep_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<qint64>("lastProgress");
        // Step table crossed with both faults. A dropped connection is alerted as "-1", except the
        // first state read, which fails quietly as it does with refused.
        const QList<std::tuple<const char *, QString, int, QString, qint64>> steps{
            {"0 state", u"TovikEmailInfo"_s, 1, QString(), 0},
            {"1 update", u"TovikEmailUpdateSend"_s, 1, u"-1"_s, 0},
            {"2 upload", u"UploadFile"_s, 1, u"-1"_s, 0},
            {"3 parameters", u"GetFlowParameterByFlowName"_s, 1, u"-1"_s, 10},
            {"3 creation", u"CreateFlowComprehensive"_s, 1, u"-1"_s, 10},
            {"3 progress", u"ReadProgressByFlowId"_s, 2, u"-1"_s, 10},
            {"3 result", u"GetFlowResults"_s, 1, u"-1"_s, 10},
            {"4 counter", u"GetUserProject"_s, 1, u"-1"_s, 10},
            {"5 memory", u"GetMemoryByMeName"_s, 1, u"-1"_s, 15},
            {"6 addresses", u"TovikEmailInfo"_s, 2, u"-1"_s, 20},
            {"7 project", u"AddProject"_s, 1, u"-1"_s, 20},
            {"8 counter update", u"UpdateUserProjectCount"_s, 1, u"-1"_s, 25},
            {"9 parameters", u"GetFlowParameterByFlowName"_s, 2, u"-1"_s, 30},
            {"10 creation", u"CreateFlowComprehensive"_s, 2, u"-1"_s, 35},
            {"11 progress", u"ReadProgressByFlowId"_s, 5, u"-1"_s, 40},
            {"12 tasks", u"FindProjectTaskF"_s, 1, u"-1"_s, 60},
            {"13 archive", u"ReaderZipByProjectId"_s, 1, u"-1"_s, 100},
        };
        // 17 steps times 2 faults gives 34 rows, each named "<step>, <fault>".
        for (const auto &[fault, faultName] : {std::pair{VLSimFault::CloseBeforeReply, "closed before any reply"},
                                               std::pair{VLSimFault::CloseMidReply, "closed mid-reply"}}) {
            for (const auto &[name, action, occurrence, alert, lastProgress] : steps) {
                QTest::addRow("%s, %s", name, faultName) << int(fault) << action << occurrence << alert << lastProgress;
            }
        }
    }
    void droppedConnectionAtEachStep()
    {
        QFETCH(int, fault);
        QFETCH(QString, action);
        QFETCH(int, occurrence);
        QFETCH(QString, alert);
        QFETCH(qint64, lastProgress);
        VLSimProjectData &data = store().projects;
        // Documents the service took in: its files that are not a task's translated result.
        const auto uploadedFiles = [&data] {
            QSet<QString> restored;
            for (const VLSimTask &task : data.tasks)
                restored.insert(task.RestoreFileId);
            return qsizetype(std::count_if(data.files.begin(), data.files.end(),
                                           [&](const VLSimFile &f) { return !restored.contains(f.Id); }));
        };
        // Taken before the run because the store keeps data from earlier tests. Only this run's
        // growth is compared below.
        const qsizetype uploadsBefore = uploadedFiles();
        const auto projectsBefore = data.projects.size();
        const auto flowsBefore = data.flows.size();
        // Zero when the account has no counter entry yet.
        const auto countOf = [this] {
            const auto it = store().memories.projectCounters.constFind(u"demo"_s);
            return it == store().memories.projectCounters.constEnd() ? 0 : it->ProjectCount;
        };
        const auto countBefore = countOf();
        onRequest(action, occurrence, [this, action, fault] {
            // The fault goes to the same controller as the request that triggered it, so that very
            // request loses its connection.
            sim().injectFault(sim().journal().constLast().controller, action, VLSimFault(fault));
        });

        QVERIFY(translate(texts(1)));
        // A second request of the faulted step would have arrived within this wait, and the count
        // check below would then see it.
        QTest::qWait(vlScaledTimeout(100)); // a resend would have arrived by now
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(alertKeys(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(m_delegate->progress.constLast(), lastProgress);
        QCOMPARE(actions().constLast(), action);
        QCOMPARE(sim().count(sim().journal().constLast().controller, action), occurrence);

        // Checked on the store, not only the journal.
        QCOMPARE(uploadedFiles() - uploadsBefore, qsizetype(sim().count(file, u"UploadFile"_s)));
        QCOMPARE(qsizetype(data.projects.size() - projectsBefore), qsizetype(sim().count(project, u"AddProject"_s)));
        QCOMPARE(qsizetype(data.flows.size() - flowsBefore),
                 qsizetype(sim().count(flow, u"CreateFlowComprehensive"_s)));
        QCOMPARE(countOf() - countBefore, sim().count(counter, u"UpdateUserProjectCount"_s));
        QVERIFY(!QFile::exists(archivePath(service()->projectName())));
    }

    // Three uploads, one answered without an id: the alert of code 0; the others stay uploaded.
    void uploadWithoutId()
    {
        // The second upload gets an ok reply without an id. All three are sent, two are stored,
        // and the service keeps the two ids it got. The failure is alerted with code "0".
        const qsizetype before = store().projects.files.size();
        onRequest(u"UploadFile"_s, 2, [this] { sim().script(file, u"UploadFile"_s, VLSimReply::ok()); });
        QVERIFY(translate(texts(3)));
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(alertKeys(), QStringList{u"0"_s});
        QCOMPARE(sim().count(file, u"UploadFile"_s), 3);
        QCOMPARE(actions().constLast(), u"UploadFile"_s);
        QCOMPARE(store().projects.files.size(), std::size_t(before + 2));
        QCOMPARE(service()->fileList().size(), 2);
    }

    // A large document sent first answers after a small one sent later: ids still name their
    // own files, and the list keeps the order of the answers.
    void uploadAnswersOutOfOrder()
    {
        // The first upload is answered late, the second at once.
        onRequest(u"UploadFile"_s, 1, [this] { sim().setDelay(file, u"UploadFile"_s, 400); });
        onRequest(u"UploadFile"_s, 2, [this] { sim().setDelay(file, u"UploadFile"_s, 0); });
        QVERIFY(translate({document(u"first.txt"_s, "first\n"), document(u"second.txt"_s, "second\n")}));
        VERIFY_ENDED_ONCE(true);
        const QStringList files = service()->fileList();
        QCOMPARE(files.size(), 2);
        // fileList follows the answers, so second.txt comes first even though it was dropped
        // second.
        QCOMPARE(store().projects.file(files.at(0))->Name, u"second.txt"_s);
        for (const QString &id : files)
            QCOMPARE(service()->fileIdDictionary().value(id), store().projects.file(id)->Name);
        QCOMPARE(sim().last(project, u"AddProject"_s)->params.value(u"FileList"),
                 QJsonValue(QJsonArray::fromStringList(files)));
    }

    void noDefaultMemory()
    {
        // An ok memory reply with no memory leaves both memory lists empty, and the run still
        // succeeds.
        sim().script(memory, u"GetMemoryByMeName"_s, VLSimReply::ok());
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(true);
        QCOMPARE(sim().last(project, u"AddProject"_s)->params.value(u"MemoryId"), QJsonValue(QJsonArray()));
        QCOMPARE(sentParameters(sim().last(flow, u"CreateFlowComprehensive"_s)->params).value(u"Trans_UsedMemoryIds"_s),
                 u"[]"_s);
    }

    // Task i needs file i: a project with more tasks than files stops before the flow.
    void moreTasksThanFiles()
    {
        // A project reply with two tasks for one uploaded file. The run ends quietly at 35, after
        // the second parameter read and before the second creation.
        const QJsonObject reply{{u"Project"_s, QJsonObject{{u"Id"_s, u"p-x"_s}}},
                                {u"Tasks"_s,
                                 QJsonArray{QJsonObject{{u"Id"_s, u"t1"_s}}, QJsonObject{{u"Id"_s, u"t2"_s}}}}};
        sim().script(project, u"AddProject"_s, VLSimReply::ok(reply));
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        QVERIFY(m_host->alerts().isEmpty());
        QCOMPARE(m_delegate->progress.constLast(), 35);
        QCOMPARE(actions().constLast(), u"GetFlowParameterByFlowName"_s);
        QCOMPARE(sim().count(flow, u"CreateFlowComprehensive"_s), 1);
    }

    void eventDuringPolling_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("passport expired") << int(VLSimFault::ServiceCode1202);
        QTest::newRow("maintenance") << int(VLSimFault::ServiceCode1101);
    }

    // The run ends quietly where the event came; nothing more is sent.
    void eventDuringPolling()
    {
        QFETCH(int, fault);
        // The fault meets the fifth progress read, the second read of the translation flow. The
        // last progress is therefore 40.
        onRequest(u"ReadProgressByFlowId"_s, 5,
                  [this, fault] { sim().injectFault(progress, u"ReadProgressByFlowId"_s, VLSimFault(fault)); });
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        QVERIFY(m_host->alerts().isEmpty());
        QCOMPARE(m_delegate->progress.constLast(), 40);
        QCOMPARE(actions().constLast(), u"ReadProgressByFlowId"_s);
        QCOMPARE(sim().count(progress, u"ReadProgressByFlowId"_s), 5);
    }

    void logout_data()
    {
        QTest::addColumn<bool>("clearFirst");
        QTest::newRow("session ends") << false;
        QTest::newRow("busy state cleared") << true;
    }

    // A logout while the project request is out: the run ends, nothing more is sent, and the
    // next user's drop runs.
    void logout()
    {
        QFETCH(bool, clearFirst);
        // The 200 ms delay keeps AddProject pending. The logout is posted with a zero timer so
        // that it runs from the event loop while the request is still out.
        sim().setDelay(project, u"AddProject"_s, 200);
        onRequest(u"AddProject"_s, 1, [this, clearFirst] {
            QTimer::singleShot(0, this, [this, clearFirst] {
                // What the application does at logout, in either order.
                if (clearFirst)
                    VLBusyStateOwner::installed()->clearBusyStatus();
                KRSession::endCurrent();
                if (!clearFirst)
                    VLBusyStateOwner::installed()->clearBusyStatus();
            });
        });
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        // Waits past the end to see that nothing more is sent and that no second ending is
        // reported.
        QTest::qWait(vlScaledTimeout(300));
        QCOMPARE(actions().constLast(), u"AddProject"_s);
        QVERIFY(m_host->alerts().isEmpty());
        QCOMPARE(m_delegate->ends(), 1);

        // Hook and delay removed before the second drop, which must then run to success on the
        // same service.
        disconnect(&sim(), &VLSimulator::requestReceived, this, nullptr);
        sim().setDelay(project, u"AddProject"_s, 0);
        m_delegate = std::make_unique<VLRecordingTranslationDelegate>();
        service()->setDelegate(m_delegate.get());
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(true);
    }

    // A logout while a question is open: the answer starts nothing.
    void logoutDuringQuestion()
    {
        VLMainDataModel::shareModel()->userSetting()->setIsShowEmailAlert(true);
        // The session ends while the email question is open. The hook is cleared right after the
        // drop so that later modals do not run it.
        m_host->setDuringModal([] { KRSession::endCurrent(); });
        QVERIFY(translate(texts(1)));
        m_host->setDuringModal({});
        VERIFY_ENDED_ONCE(false);
        QVERIFY(sim().journal().isEmpty());
    }

    void languageMismatch_data()
    {
        QTest::addColumn<QString>("button"); // empty: the dialog is closed
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("continue") << u"buttonOK"_s << true;
        QTest::newRow("cancel") << u"buttonCancel"_s << false;
        QTest::newRow("closed") << QString() << false;
    }

    void languageMismatch()
    {
        QFETCH(QString, button);
        QFETCH(bool, succeeds);
        // When the verify flow is created, every stored file is marked "de", so the check finds a
        // language mismatch. The marks are cleared right after the drop.
        onRequest(u"CreateFlowComprehensive"_s, 1, [this] {
            for (VLSimFile &stored : store().projects.files)
                stored.Language = u"de"_s;
        });
        // The dialog's result is Rejected whatever is clicked. The named button is clicked by
        // object name, and an empty name just closes the dialog.
        m_host->answerDialog(dialogClass, {QDialog::Rejected, [button](QDialog *dialog) {
                                               if (!button.isEmpty())
                                                   dialog->findChild<QPushButton *>(button)->click();
                                           }});
        QVERIFY(translate(texts(2)));
        for (VLSimFile &stored : store().projects.files)
            stored.Language.clear();
        VERIFY_ENDED_ONCE(succeeds);
        QVERIFY(m_host->alerts().isEmpty());
        QCOMPARE(m_host->dialogs().size(), 1);
        const QStringList shown = m_host->dialogs().at(0).texts;
        QVERIFY(shown.contains(tableText(dialogClass + u"_Localization"_s, "dontMatch")));
        QVERIFY(shown.contains(u"doc1.txt"_s) && shown.contains(u"doc2.txt"_s));
        // A refused mismatch ends right after GetFlowResults.
        if (!succeeds)
            QCOMPARE(actions().constLast(), u"GetFlowResults"_s);
    }

    // An empty document found by the check: the empty-file notice, and the run ends.
    void emptyFileFound()
    {
        // doc2's stored content is emptied when the verify flow is created. The dialog then lists
        // doc2.txt and not doc1.txt.
        onRequest(u"CreateFlowComprehensive"_s, 1, [this] {
            for (const QString &id : service()->fileList()) {
                if (VLSimFile *stored = store().projects.file(id); stored->Name == u"doc2.txt"_s)
                    stored->Content.clear();
            }
        });
        m_host->answerDialog(dialogClass, {QDialog::Accepted, {}});
        QVERIFY(translate(texts(2)));
        VERIFY_ENDED_ONCE(false);
        QVERIFY(m_host->alerts().isEmpty());
        QCOMPARE(m_host->dialogs().size(), 1);
        const QStringList shown = m_host->dialogs().at(0).texts;
        QVERIFY(shown.contains(tableText(dialogClass + u"_Localization"_s, "emptyFile")));
        QVERIFY(shown.contains(u"doc2.txt"_s));
        QVERIFY(!shown.contains(u"doc1.txt"_s));
        QCOMPARE(actions().constLast(), u"GetFlowResults"_s);
    }

    // Another error text of the check is shown as the text of that key; a key without a text
    // of its own shows the general text with the code, never the bare code.
    void otherCheckError_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("known") << u"7100"_s << tableText(u"Localization"_s, "7100");
        QTest::newRow("unknown") << u"12345"_s
                                 << tableText(u"Localization"_s, "AlertGeneralError") + u"[ErrorCode:12345]"_s;
        // The server's own words stand as they are, never framed as a code.
        QTest::newRow("server text") << u"Some server text"_s << u"Some server text"_s;
    }
    void otherCheckError()
    {
        QFETCH(QString, error);
        QFETCH(QString, text);
        // The verify result is itself JSON text: VerificationOuts is serialized and placed as the
        // string value of FileVerify in FlowResults.
        const QString outs = QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{u"VerificationOuts"_s,
                             QJsonArray{QJsonObject{{u"FileId"_s, u"x"_s}, {u"Result"_s, false}, {u"Error"_s, error}}}}})
                .toJson());
        sim().script(flow, u"GetFlowResults"_s,
                     VLSimReply::ok({{u"FlowResults"_s, QJsonObject{{u"FileVerify"_s, outs}}}}));
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        // The alert's key is the error string itself.
        QCOMPARE(alertKeys(), QStringList{error});
        QCOMPARE(m_host->lastAlert().request.messageText, text);
        QCOMPARE(actions().constLast(), u"GetFlowResults"_s);
    }

    // A web-host Code that has no text of its own: the server's reason where it gives one,
    // else the general text, each with the code.
    void webHostCodeWithoutText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("text");
        const QString general = tableText(u"Localization"_s, "AlertGeneralError");
        // The reason and code are joined as "<reason>[ErrorCode:<code>]". A "success" ErrorResult
        // counts as no reason, a missing Code gives the general text alone, and a numeric Code 9
        // still shows as "9".
        QTest::newRow("0 state") << u"TovikEmailInfo"_s << 1 << QJsonObject{{u"ServiceCode"_s, 0}, {u"Code"_s, u"7"_s}}
                                 << general + u"[ErrorCode:7]"_s;
        QTest::newRow("0 state, reason") << u"TovikEmailInfo"_s << 1
                                         << QJsonObject{{u"ServiceCode"_s, 0},
                                                        {u"Code"_s, u"7"_s},
                                                        {u"Message"_s, u"Mailbox closed"_s}}
                                         << u"Mailbox closed[ErrorCode:7]"_s;
        // The web host's "success" beside a failing Code is no reason for the failure.
        QTest::newRow("0 state, success text")
            << u"TovikEmailInfo"_s << 1
            << QJsonObject{{u"ServiceCode"_s, 0}, {u"Code"_s, u"7"_s}, {u"ErrorResult"_s, u"success"_s}}
            << general + u"[ErrorCode:7]"_s;
        QTest::newRow("0 state, no code") << u"TovikEmailInfo"_s << 1 << QJsonObject{{u"ServiceCode"_s, 0}} << general;
        QTest::newRow("1 update") << u"TovikEmailUpdateSend"_s << 1
                                  << QJsonObject{{u"ServiceCode"_s, 0}, {u"Code"_s, u"8"_s}}
                                  << general + u"[ErrorCode:8]"_s;
        QTest::newRow("8 counter update")
            << u"UpdateUserProjectCount"_s << 1
            << QJsonObject{{u"ServiceCode"_s, 0}, {u"Code"_s, 9}, {u"ErrorResult"_s, u"Counter locked"_s}}
            << u"Counter locked[ErrorCode:9]"_s;
    }
    void webHostCodeWithoutText()
    {
        QFETCH(QString, action);
        QFETCH(int, occurrence);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, text);
        // The reply is scripted at the arrival of the chosen request, on its own controller.
        onRequest(action, occurrence, [this, action, reply] {
            sim().script(sim().journal().constLast().controller, action, VLSimReply::json(reply));
        });
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(m_host->alerts().size(), 1);
        QCOMPARE(m_host->lastAlert().request.messageText, text);
    }

    // An archive the server sent that is not strict base64 is refused with its own text, not
    // the disk's.
    void unreadableArchive()
    {
        onRequest(u"ReaderZipByProjectId"_s, 1, [this] {
            sim().script(project, u"ReaderZipByProjectId"_s, VLSimReply::ok({{u"Result"_s, u"UEsD\nBA=="_s}}));
        });
        QVERIFY(translate(texts(1)));
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(alertKeys(), QStringList{u"unreadableArchive"_s});
        QCOMPARE(m_host->lastAlert().request.messageText,
                 tableText(u"VLTranslationService_Localization"_s, "unreadableArchive"));
        // All progress values arrive before the archive is judged, so the run fails only after
        // 100.
        QCOMPARE(m_delegate->progress, fullProgress);
        QVERIFY(!QFile::exists(archivePath(service()->projectName())));
    }

    // The disk service never alerts; the workflow does, after which the run fails at 100.
    void saveFails()
    {
        // A plain file with the output folder's name stops the folder from being made. It is
        // removed right after the run, before any check.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(documents);
        QFile blocker(documents + u"/Velora"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(translate(texts(1)));
        QFile::remove(documents + u"/Velora"_s);
        VERIFY_ENDED_ONCE(false);
        QCOMPARE(alertKeys(), QStringList{u"saveArchiveFailed"_s});
        QCOMPARE(m_host->lastAlert().request.messageText,
                 tableText(u"VLTranslationService_Localization"_s, "saveArchiveFailed"));
        QCOMPARE(m_delegate->progress, fullProgress);
    }
};

QTEST_MAIN(TestTranslationService)
#include "tst_translation_service.moc"
