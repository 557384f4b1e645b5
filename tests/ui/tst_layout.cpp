// Every window and page, shown with long fixture data in English and in Chinese, at the home
// window's own size and at its minimum: texts whole or elided with their tooltip, nothing
// overlapping, disabled controls drawn as disabled, server texts never markup. The menus a
// scene opens are checked with it. The scenes are in VLLayoutScenes.cpp.
//
// VELORA_SCREENSHOTS=<folder> saves each scene checked as <scene>-<language>-<size>.png there
// (scripts/screenshots).
#include "VLLayoutCheck.h"
#include "VLLayoutScenes.h"
#include "VLScriptedModalHost.h"

#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace VLLayoutScenes;

class tst_layout : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        registerPages();
    }
    void init()
    {
        KREventService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        prepare(*m_sim);
    }
    void cleanup()
    {
        m_modal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sim.reset();
    }

    void windowLooksFinished_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<qint64>("language");
        QTest::addColumn<QSize>("size");
        const QList<std::pair<QString, QSize>> sizes{{u"default"_s, QSize(1100, 720)}, {u"minimum"_s, QSize(960, 650)}};
        for (int scene = 0; scene < scenes().size(); ++scene) {
            for (const qint64 language : {qint64(2), qint64(1)}) {
                for (const auto &[sizeName, size] : sizes) {
                    if (!scenes().at(scene).home && sizeName != u"default"_s)
                        continue;
                    const QString row = scenes().at(scene).home
                        ? u"%1-%2-%3"_s.arg(scenes().at(scene).name, languageName(language), sizeName)
                        : u"%1-%2"_s.arg(scenes().at(scene).name, languageName(language));
                    QTest::newRow(qPrintable(row)) << scene << language << size;
                }
            }
        }
    }
    void windowLooksFinished()
    {
        QFETCH(int, scene);
        QFETCH(qint64, language);
        QFETCH(QSize, size);
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        Context context;
        context.sim = m_sim.get();
        context.size = size;
        QWidget *window = scenes().at(scene).open(context);
        QVERIFY2(window, "the window did not open");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Layouts settle over a few event-loop turns (deferred layouts, rows built in batches).
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
        // The pop-ups open in the scene (a menu and its submenu) are part of it.
        QList<QWidget *> windows{window};
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && top->windowType() == Qt::Popup)
                windows.append(top);
        }
        const QByteArray folder = qgetenv("VELORA_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            picture(windows).save(QString::fromLocal8Bit(folder) + u"/"_s + QString::fromLatin1(QTest::currentDataTag())
                                      + u".png"_s,
                                  "PNG", 0);
        }
        QStringList findings;
        for (QWidget *shown : std::as_const(windows))
            findings += VLLayoutCheck::findings(shown);
        for (const QString &finding : findings)
            qWarning().noquote() << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(u"%1 findings, listed above"_s.arg(findings.size())));
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
