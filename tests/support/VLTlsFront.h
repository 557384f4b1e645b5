#pragma once

// TLS fronts for the tests: certificates made by the openssl program in a folder of their own,
// and a server on loopback that takes the handshake with one of them.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

// Certificates made for the test by the openssl program: a trusted authority, one nobody
// trusts, and the server certificates they sign.
class VLTestCertificates
{
public:
    // Stops at the first step that fails and leaves the later files unmade, so a caller must check
    // the result before reading any certificate. Relative file names resolve in the temporary
    // folder because run() starts openssl there.
    bool make()
    {
        // An invalid QTemporaryDir means the folder could not be made, so nothing can be written.
        if (!m_folder.isValid())
            return false;
        // [ca_ext] lets the authorities sign. [leaf_ext] makes server certificates whose
        // alternative names come from the SAN variable that each run sets. [test_ca] points
        // `openssl ca` at the index and serial files written below. unique_subject = no lets
        // several certificates share the subject CN=127.0.0.1.
        const QByteArray config = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[leaf_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = $ENV::SAN
[ca]
default_ca = test_ca
[test_ca]
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
)";
        // True only when the file opened and every byte was written.
        const auto write = [this](const char *name, const QByteArray &content) {
            QFile file(m_folder.filePath(QLatin1String(name)));
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        // A fresh P-256 EC key, stored unencrypted (-nodes) so key() can load it without a
        // passphrase.
        const QStringList newKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        const QString loopback = QStringLiteral("IP:127.0.0.1");
        // Makes name.crt and name.key, self-signed. SAN gets a value here too because the
        // configuration refers to it, though ca_ext adds no alternative names.
        const auto authority = [&](const QString &name) {
            return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"),
                        QStringLiteral("test.cnf"), QStringLiteral("-extensions"), QStringLiteral("ca_ext")},
                       loopback,
                       newKey
                           + QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                                         QStringLiteral("-out"), name + QStringLiteral(".crt"), QStringLiteral("-subj"),
                                         QStringLiteral("/CN=Velora test ") + name, QStringLiteral("-days"),
                                         QStringLiteral("3650")});
        };
        // Signs leaf.csr with the authority `by` into out.crt. `san` becomes its alternative
        // names, and `dates` gives either a number of days or explicit start and end dates.
        const auto sign = [&](const QString &by, const QString &out, const QString &san, const QStringList &dates) {
            return run({QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"),
                        QStringLiteral("-config"), QStringLiteral("test.cnf"), QStringLiteral("-extensions"),
                        QStringLiteral("leaf_ext"), QStringLiteral("-cert"), by + QStringLiteral(".crt"),
                        QStringLiteral("-keyfile"), by + QStringLiteral(".key"), QStringLiteral("-in"),
                        QStringLiteral("leaf.csr"), QStringLiteral("-out"), out + QStringLiteral(".crt")},
                       san, dates);
        };
        const QStringList valid{QStringLiteral("-days"), QStringLiteral("3650")};
        return write("test.cnf", config) && write("index.txt", {}) && write("serial", "1000\n")
            && authority(QStringLiteral("ca")) && authority(QStringLiteral("unknown"))
            && run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-config"),
                    QStringLiteral("test.cnf")},
                   loopback,
                   newKey
                       + QStringList{QStringLiteral("-keyout"), QStringLiteral("leaf.key"), QStringLiteral("-out"),
                                     QStringLiteral("leaf.csr"), QStringLiteral("-subj"),
                                     QStringLiteral("/CN=127.0.0.1")})
            && run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"),
                    QStringLiteral("test.cnf"), QStringLiteral("-extensions"), QStringLiteral("leaf_ext")},
                   loopback,
                   {QStringLiteral("-key"), QStringLiteral("leaf.key"), QStringLiteral("-out"),
                    QStringLiteral("self-signed.crt"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                    QStringLiteral("-days"), QStringLiteral("3650")})
            && sign(QStringLiteral("ca"), QStringLiteral("good"), loopback, valid)
            && sign(QStringLiteral("ca"), QStringLiteral("expired"), loopback,
                    {QStringLiteral("-startdate"), QStringLiteral("20200101000000Z"), QStringLiteral("-enddate"),
                     QStringLiteral("20200201000000Z")})
            && sign(QStringLiteral("unknown"), QStringLiteral("unknown-issuer"), loopback, valid)
            // Qt matches a certificate's common name as well as its alternative names.
            && run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-config"),
                    QStringLiteral("test.cnf")},
                   loopback,
                   {QStringLiteral("-key"), QStringLiteral("leaf.key"), QStringLiteral("-out"),
                    QStringLiteral("leaf.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=other.example.org")})
            && sign(QStringLiteral("ca"), QStringLiteral("other-host"), QStringLiteral("DNS:other.example.org"), valid);
    }

    // For example, certificate("good") reads good.crt. A file that cannot be opened yields a null
    // certificate.
    QSslCertificate certificate(const QString &name) const
    {
        QFile file(m_folder.filePath(name + QStringLiteral(".crt")));
        return file.open(QIODevice::ReadOnly) ? QSslCertificate(&file, QSsl::Pem) : QSslCertificate();
    }
    // The single EC key behind every leaf certificate; null when leaf.key cannot be opened.
    QSslKey key() const
    {
        QFile file(m_folder.filePath(QStringLiteral("leaf.key")));
        return file.open(QIODevice::ReadOnly) ? QSslKey(&file, QSsl::Ec, QSsl::Pem) : QSslKey();
    }

private:
    // `more` is appended after `command`, and only `command` appears in the warning. Failure
    // covers not starting, not finishing within 30 seconds, a crash, or a nonzero exit code, and
    // it logs openssl's standard error.
    bool run(const QStringList &command, const QString &san, const QStringList &more)
    {
        QProcess openssl;
        openssl.setWorkingDirectory(m_folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SAN"), san);
        openssl.setProcessEnvironment(environment);
        openssl.start(QStringLiteral("openssl"), command + more);
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
            || openssl.exitCode() != 0) {
            qWarning("openssl %s: %s", qPrintable(command.join(u' ')), openssl.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // Removed with its files when this object is destroyed, so the certificates last only as long
    // as the object.
    QTemporaryDir m_folder;
};

// A TLS server on loopback that speaks no HTTP: it counts what arrives once a handshake has
// succeeded, which would be a request that reached it.
class VLTlsFront : public QTcpServer
{
public:
    // Applied to every accepted connection, so it must already hold the certificate and key the
    // test chose.
    explicit VLTlsFront(QSslConfiguration configuration) : m_configuration(std::move(configuration)) {}
    // Grows by one for each readyRead that brings data on an encrypted socket; stays 0 when no
    // handshake succeeds.
    int receivedRequests = 0;

protected:
    // The configuration is set before startServerEncryption() so the handshake uses the chosen
    // certificate. A descriptor the socket cannot take is dropped.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_configuration);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            if (!socket->readAll().isEmpty() && socket->isEncrypted())
                ++receivedRequests;
        });
        // Frees each socket when its client goes, rather than keeping it as a child of the server
        // until the server is destroyed.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QSslConfiguration m_configuration;
};
