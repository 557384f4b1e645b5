// The real dictionary view, loaded through the plugin host, against pages this test serves
// itself. Its own program: the only test that starts the web engine. Where the engine cannot
// start here it skips and says why; a page that starts and does not load fails.

#include "app/ui/VLDictionaryPluginHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "VLWaitUntil.h"

namespace {

// Engine start-up on a busy machine is slow; a page of a few bytes is not.
constexpr int kLoadTimeoutMs = 60000;

// A plain HTTP/1.0 server, so that a page can be asked for both on loopback and on an address
// of this machine that is not (or, given a TLS server, over https). It records the path of
// every request.
class PageServer : public QObject
{
public:
    explicit PageServer(QTcpServer *server = new QTcpServer) : m_server(server)
    {
        connect(m_server.get(), &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
    }

    bool listen(const QHostAddress &address) { return m_server->listen(address, 0); }
    QUrl url(const QString &host, const QString &path, const QString &scheme = QStringLiteral("http")) const
    {
        return QUrl(QStringLiteral("%1://%2:%3%4").arg(scheme, host).arg(m_server->serverPort()).arg(path));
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
                reply = "HTTP/1.0 302 Found\r\nLocation: " + m_redirects.value(path).toEncoded()
                    + "\r\nContent-Length: 0\r\n\r\n";
            } else if (m_pages.contains(path)) {
                const QByteArray body = m_pages.value(path);
                reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            } else {
                reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    std::unique_ptr<QTcpServer> m_server;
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
    void loadsALoopbackPageAndKeepsNothing();
    void reachesNoPlainHttpAddressOnTheNetwork_data();
    void reachesNoPlainHttpAddressOnTheNetwork();
    void refusesACertificateError();
    void opensNoWindow();
    void cleanupTestCase();

private:
    // Loads url and waits for its end; false when it did not end in time.
    bool loadAndWait(const QUrl &url, bool *ok);
    QUrl local(const QString &path) const { return m_server.url(QStringLiteral("127.0.0.1"), path); }
    // A page that loads: whatever an earlier page set going has been dealt with.
    void settle();

    PageServer m_server;
    QString m_remoteHost;
    std::unique_ptr<VLDictionaryPluginHost> m_host;
    std::unique_ptr<VLDictionaryView> m_view;
    int m_finishedLoads = 0;
    bool m_lastOk = false;
};

void TestDictionaryView::initTestCase()
{
    QVERIFY(m_server.listen(QHostAddress::AnyIPv4));
    m_remoteHost = nonLoopbackAddress();
    m_server.page(QStringLiteral("/after"), "<html><body>after</body></html>");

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

void TestDictionaryView::settle()
{
    bool ok = false;
    QVERIFY(loadAndWait(local(QStringLiteral("/after")), &ok));
    QVERIFY(ok);
}

void TestDictionaryView::loadsALoopbackPageAndKeepsNothing()
{
    // It also says whether the page found a bridge into the application, and leaves a cookie
    // and stored data behind, which an off-the-record profile keeps in memory only.
    m_server.page(QStringLiteral("/word"),
                  "<html><head><title>word</title></head><body>a dictionary entry<script>"
                  "document.cookie = 'seen=1; max-age=86400';"
                  "localStorage.setItem('seen', '1');"
                  "fetch('/report?bridge=' + typeof qt);"
                  "</script></body></html>");
    bool ok = false;
    QVERIFY2(loadAndWait(local(QStringLiteral("/word")), &ok),
             "the engine started but the page did not finish loading");
    QVERIFY2(ok, "the engine started but the page did not load");
    QVERIFY(vlWaitUntil([&] { return m_server.asked(QStringLiteral("/report")); }, kLoadTimeoutMs));
    QVERIFY2(m_server.requests().contains(QStringLiteral("/report?bridge=undefined")),
             qPrintable(m_server.requests().join(u' ')));

    // The test's own fresh home: the engine's profile data would lie under it.
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(!file.contains(u"QtWebEngine"), qPrintable(file));
    }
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

    bool ok = false;
    QVERIFY(loadAndWait(start == u"remote" ? remote : local(start), &ok));
    if (start == u"remote")
        QVERIFY(!ok);
    settle();
    QVERIFY2(!m_server.asked(QStringLiteral("/remote")), qPrintable(m_server.requests().join(u' ')));
}

void TestDictionaryView::refusesACertificateError()
{
    // A certificate no authority signed, on loopback: the page must not load, and no request
    // may reach the server through the refused connection.
    QFile certificate(QStringLiteral(VELORA_TLS_FIXTURES "/tls-test-cert.pem"));
    QFile key(QStringLiteral(VELORA_TLS_FIXTURES "/tls-test-key.pem"));
    QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    auto *tls = new QSslServer;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate.readAll()));
    configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    tls->setSslConfiguration(configuration);
    PageServer secure(tls);
    QVERIFY(secure.listen(QHostAddress::LocalHost));
    secure.page(QStringLiteral("/word"), "<html><body>word</body></html>");

    bool ok = true;
    QVERIFY(
        loadAndWait(secure.url(QStringLiteral("127.0.0.1"), QStringLiteral("/word"), QStringLiteral("https")), &ok));
    QVERIFY(!ok);
    QVERIFY2(secure.requests().isEmpty(), qPrintable(secure.requests().join(u' ')));
}

void TestDictionaryView::opensNoWindow()
{
    // A script's window.open, a script's click on a link to a new window, and a user's click
    // on one: none of them may open a page.
    m_server.page(QStringLiteral("/opener"),
                  "<html><body style='margin:0'>"
                  "<a id='link' href='/popup-link' target='_blank' onclick=\"fetch('/report?clicked')\""
                  " style='display:block;position:fixed;left:0;top:0;width:100%;height:100%'>link</a><script>"
                  "var opened = window.open('/popup-script');"
                  "fetch('/report?opened=' + (opened ? 'yes' : 'no'));"
                  "document.getElementById('link').click();"
                  "</script></body></html>");
    bool ok = false;
    QVERIFY(loadAndWait(local(QStringLiteral("/opener")), &ok));
    QVERIFY(ok);
    QVERIFY(vlWaitUntil([&] { return m_server.asked(QStringLiteral("/report?opened")); }, kLoadTimeoutMs));
    QVERIFY(m_server.requests().contains(QStringLiteral("/report?opened=no")));
    QVERIFY(vlWaitUntil([&] { return m_server.asked(QStringLiteral("/report?clicked")); }, kLoadTimeoutMs));

    // A user's click counts as a gesture, which the engine's own pop-up blocker lets through.
    m_server.clearRequests();
    QWidget *target = m_view->widget()->focusProxy() ? m_view->widget()->focusProxy() : m_view->widget();
    // On a busy machine the engine can drop a click that comes before its page is ready for
    // input; a person would click again, and so does the test, within half the page's time.
    bool clicked = false;
    for (int click = 0; click < 10 && !clicked; ++click) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(100, 100));
        clicked = vlWaitUntil([&] { return m_server.asked(QStringLiteral("/report?clicked")); }, kLoadTimeoutMs / 20);
    }
    QVERIFY2(clicked, "the page took no click");
    settle();
    QVERIFY2(!m_server.asked(QStringLiteral("/popup")), qPrintable(m_server.requests().join(u' ')));
}

void TestDictionaryView::cleanupTestCase()
{
    // The page goes before its profile, and both before the application.
    m_view.reset();
}

QTEST_MAIN(TestDictionaryView)
#include "tst_dictionary_view.moc"
