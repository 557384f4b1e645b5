#include "VLActionRows.h"

#include "api/http/KRReplyRegistry.h"
#include "api/http/VLConfiguration.h"

#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include <QTest>

namespace {

QList<VLActionRow> allRows()
{
    return referenceActionRows() + accountActionRows() + projectActionRows() + memoryActionRows();
}

} // namespace

// Every action of the API: where it goes, how, and which reply class reads its answer. A typo
// in any irregular class name or action text shows here.
class TestActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        VLConfiguration::current().mainHost = QStringLiteral("https://main.invalid");
        VLConfiguration::current().webHost = QStringLiteral("https://web.invalid");
    }

    void definition_data()
    {
        QTest::addColumn<VLActionRow>("row");
        for (const VLActionRow &row : allRows())
            QTest::newRow(qPrintable(row.domain + u'/' + row.action)) << row;
    }
    void definition()
    {
        QFETCH(VLActionRow, row);
        const auto request = row.makeRequest();
        const auto manager = row.makeManager();
        QCOMPARE(request->className(), row.requestClass);
        QCOMPARE(manager->host(),
                 row.host == VLActionRow::Host::Main ? VLConfiguration::current().mainHost
                                                     : VLConfiguration::current().webHost);
        QCOMPARE(manager->domain(), row.domain);
        QCOMPARE(request->action(), row.action);
        QCOMPARE(request->isGetMethod(), row.isGet);
        QCOMPARE(request->responseClassName(), row.replyClass);
        QVERIFY2(KRReplyRegistry::shared().contains(row.replyClass), qPrintable(row.replyClass));
    }

    // The simulator serves every action, and every answer decodes into its reply class. A
    // default request may be refused for a missing field: that reply decodes all the same.
    void sentToTheSimulator_data() { definition_data(); }
    void sentToTheSimulator()
    {
        QFETCH(VLActionRow, row);
        VLSimFixture fixture;
        fixture.signIn();
        bool done = false;
        KRError error;
        QString replyClass;
        row.send([&](const KRBasicHTTPResponseObject &reply, const KRError &e) {
            done = true;
            error = e;
            replyClass = reply.className();
        });
        QTRY_VERIFY(done);
        QVERIFY2(!error, qPrintable(error ? error->localizedDescription : QString()));
        QCOMPARE(replyClass, row.replyClass);
        QCOMPARE(fixture.sim().journal().size(), 1);
        QCOMPARE(fixture.sim().journal().first().method, row.isGet ? QStringLiteral("GET") : QStringLiteral("POST"));
        QCOMPARE(fixture.sim().journal().first().host == VLSimHost::Web, row.host == VLActionRow::Host::Web);
    }
};

QTEST_GUILESS_MAIN(TestActions)
#include "tst_actions.moc"
