// The second baseline of the start-up benchmark: the least a Qt client's login window does, a
// window with two fields and a button, and a network access manager that sends one request to
// the host given as the first argument before the window shows.
#include <QApplication>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QNetworkAccessManager network;
    QWidget window;
    window.resize(360, 420);
    auto *layout = new QVBoxLayout(&window);
    auto *name = new QLineEdit(&window);
    name->setPlaceholderText(QStringLiteral("Account"));
    auto *password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(name);
    layout->addWidget(password);
    layout->addWidget(new QPushButton(QStringLiteral("Sign in"), &window));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(arguments.at(1))));
        QObject::connect(reply, &QNetworkReply::finished, &window, [reply, &window] {
            reply->deleteLater();
            window.show();
        });
    } else {
        window.show();
    }
    return application.exec();
}
