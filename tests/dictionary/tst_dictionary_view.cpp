// The real dictionary view, loaded through the plugin host, against pages this test serves
// itself. Its own program: the only test that starts the web engine. Where the engine cannot
// start here it skips and says why; a page that starts and does not load fails.

#include "app/ui/VLDictionaryPluginHost.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "VLWaitUntil.h"

namespace {

// Engine start-up on a busy machine is slow; a page of a few bytes is not.
constexpr int kLoadTimeoutMs = 60000;

// A plain HTTP/1.0 server on every address, so that a page can be asked for both on loopback
// and on an address of this machine that is not. It records the path of every request.
class PageServer : public QObject
{
public:
    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool listen() { return m_server.listen(QHostAddress::AnyIPv4, 0); }
    QUrl url(const QString &host, const QString &path) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(m_server.serverPort()).arg(path));
    }
    void page(const QString &path, const QByteArray &html) { m_pages.insert(path, html); }
    void redirect(const QString &path, const QUrl &to) { m_redirects.insert(path, to); }
    QStringList requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    bool asked(const QString &prefix) const
    {
        for (const QString &request : m_requests)
            if (request.startsWith(prefix))
                return true;
        return false;
    }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine() || socket->property("served").toBool())
                return;
            socket->setProperty("served", true);
            const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
            m_requests.append(path);
            QByteArray reply;
            if (m_redirects.contains(path)) {
                reply = "HTTP/1.0 302 Found\r\nLocation: " + m_redirects.value(path).toEncoded() + "\r\n";
            } else if (m_pages.contains(path)) {
                const QByteArray body = m_pages.value(path);
                reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            } else {
                reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            if (!reply.contains("\r\n\r\n"))
                reply += "Content-Length: 0\r\n\r\n";
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_pages;
    QHash<QString, QUrl> m_redirects;
    QStringList m_requests;
};

QString nonLoopbackAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return {};
}

} // namespace

class TestDictionaryView : public QObject
{
    Q_OBJECT

public:
    // As main() does: the engine started from a plugin needs shared GL contexts.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase();
    void init() { m_server.clearRequests(); }
    void loadsALoopbackPage();
    void reachesNoPlainHttpAddressOnTheNetwork_data();
    void reachesNoPlainHttpAddressOnTheNetwork();
    void opensNoWindow();
    void cleanupTestCase();

private:
    // Loads url and waits for its end; false when it did not end in time.
    bool loadAndWait(const QUrl &url, bool *ok);

    PageServer m_server;
    QString m_remoteHost;
    std::unique_ptr<VLDictionaryPluginHost> m_host;
    std::unique_ptr<VLDictionaryView> m_view;
    int m_finishedLoads = 0;
    bool m_lastOk = false;
};

void TestDictionaryView::initTestCase()
{
    QVERIFY(m_server.listen());
    m_remoteHost = nonLoopbackAddress();

    VLDictionaryPluginHost::Environment environment = VLDictionaryPluginHost::Environment::ofProcess();
    environment.folders = {QStringLiteral(VELORA_DICTIONARY_PLUGIN_DIR)};
    m_host = std::make_unique<VLDictionaryPluginHost>(environment);
    m_view = m_host->createDictionaryView();
    if (!m_view)
        QSKIP(qPrintable(QStringLiteral("the web engine cannot start here: %1").arg(m_host->unavailableReason())));
    m_view->setLoadFinishedHandler([this](bool ok) {
        ++m_finishedLoads;
        m_lastOk = ok;
    });
    QWidget *widget = m_view->widget();
    QVERIFY(widget);
    widget->resize(480, 360);
    widget->show();
}

bool TestDictionaryView::loadAndWait(const QUrl &url, bool *ok)
{
    const int before = m_finishedLoads;
    m_view->load(url);
    const bool ended = vlWaitUntil([&] { return m_finishedLoads > before; }, kLoadTimeoutMs);
    *ok = m_lastOk;
    return ended;
}

void TestDictionaryView::loadsALoopbackPage()
{
    m_server.page(QStringLiteral("/word"),
                  "<html><head><title>word</title></head><body>a dictionary entry</body></html>");
    bool ok = false;
    QVERIFY2(loadAndWait(m_server.url(QStringLiteral("127.0.0.1"), QStringLiteral("/word")), &ok),
             "the engine started but the page did not finish loading");
    QVERIFY2(ok, "the engine started but the page did not load");
    QVERIFY(m_server.asked(QStringLiteral("/word")));
}

void TestDictionaryView::reachesNoPlainHttpAddressOnTheNetwork_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("asked for directly") << "remote";
    QTest::newRow("redirected to") << "/redirect";
    QTest::newRow("sent there by the page's script") << "/scripted";
    QTest::newRow("in a frame") << "/framed";
}

void TestDictionaryView::reachesNoPlainHttpAddressOnTheNetwork()
{
    QFETCH(QString, start);
    if (m_remoteHost.isEmpty())
        QSKIP("this machine has no address besides loopback");
    const QUrl remote = m_server.url(m_remoteHost, QStringLiteral("/remote"));
    // The same server answers there: a request that got through would show in its record.
    m_server.page(QStringLiteral("/remote"), "<html><body>remote</body></html>");
    m_server.redirect(QStringLiteral("/redirect"), remote);
    m_server.page(QStringLiteral("/scripted"),
                  "<html><body><script>location.href = '" + remote.toEncoded() + "';</script></body></html>");
    m_server.page(QStringLiteral("/framed"),
                  "<html><body><iframe src='" + remote.toEncoded() + "'></iframe></body></html>");
    m_server.page(QStringLiteral("/after"), "<html><body>after</body></html>");

    bool ok = false;
    const QUrl url = start == u"remote" ? remote : m_server.url(QStringLiteral("127.0.0.1"), start);
    QVERIFY(loadAndWait(url, &ok));
    if (start == u"remote")
        QVERIFY(!ok);
    // A later page that loads: whatever the first one set going has been dealt with.
    QVERIFY(loadAndWait(m_server.url(QStringLiteral("127.0.0.1"), QStringLiteral("/after")), &ok));
    QVERIFY(ok);
    QVERIFY2(!m_server.asked(QStringLiteral("/remote")), qPrintable(m_server.requests().join(u' ')));
}

void TestDictionaryView::opensNoWindow()
{
    m_server.page(QStringLiteral("/opener"),
                  "<html><body><a id='link' href='/popup-link' target='_blank'>link</a><script>"
                  "var opened = window.open('/popup-script');"
                  "document.getElementById('link').click();"
                  "fetch('/report?opened=' + (opened ? 'yes' : 'no'));"
                  "</script></body></html>");
    m_server.page(QStringLiteral("/after"), "<html><body>after</body></html>");
    bool ok = false;
    QVERIFY(loadAndWait(m_server.url(QStringLiteral("127.0.0.1"), QStringLiteral("/opener")), &ok));
    QVERIFY(ok);
    QVERIFY(vlWaitUntil([&] { return m_server.asked(QStringLiteral("/report")); }, kLoadTimeoutMs));
    QVERIFY(m_server.requests().contains(QStringLiteral("/report?opened=no")));
    QVERIFY(loadAndWait(m_server.url(QStringLiteral("127.0.0.1"), QStringLiteral("/after")), &ok));
    QVERIFY2(!m_server.asked(QStringLiteral("/popup")), qPrintable(m_server.requests().join(u' ')));
}

void TestDictionaryView::cleanupTestCase()
{
    // The page goes before its profile, and both before the application.
    m_view.reset();
}

QTEST_MAIN(TestDictionaryView)
#include "tst_dictionary_view.moc"
