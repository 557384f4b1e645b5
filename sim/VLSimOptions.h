#pragma once

#include <QString>
#include <QtGlobal>

// Start-up settings of the simulator. The demo credentials are the simulator's own test
// and demo account, documented here; they are no secret of the client.
struct VLSimOptions
{
    QString demoAccount = QStringLiteral("demo");
    QString demoPassword = QStringLiteral("velora-demo");
    QString demoEmail = QStringLiteral("demo@velora.test");
    qint64 demoWordsLeft = 100000;
    QString clientVersion = QStringLiteral("1.0.0"); // the LastVersion the service announces
    // Every translated document is random bytes of its source's size: an archive that does
    // not compress, to measure the download of documents as large as they come.
    bool randomDocuments = false;
};
