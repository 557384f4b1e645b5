#include "api/http/JSONRecord.h"

#include <QJsonDocument>
#include <QTest>

class TestJSONRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestJSONRecord)
#include "tst_jsonrecord.moc"
