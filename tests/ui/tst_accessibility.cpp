// Every window as a screen reader finds it, in English and in Chinese: the layout scenes (and
// the sign-in window) walked through the accessible tree that Qt serves to the desktop. Each
// element a person can focus or press (a button, field, box, tab, menu entry, row or cell) must
// have a name, and no name may be an image's file name. The pop-ups a scene opens (menus) are
// walked with it.
#include "VLLayoutScenes.h"
#include "VLScriptedModalHost.h"

#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLLoginWindowController.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace VLLayoutScenes;

namespace {

// The names of the images the client ships, with and without their suffix.
const QSet<QString> &imageNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const QStringList files = QDir(u":/images"_s).entryList(QDir::Files);
        for (const QString &file : files) {
            found.insert(file);
            found.insert(QFileInfo(file).completeBaseName());
            found.insert(QFileInfo(file).baseName());
        }
        return found;
    }();
    return names;
}

bool isFileName(const QString &name)
{
    static const QRegularExpression suffix(u"\\.(png|svg|jpe?g|gif|ico|bmp)$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return suffix.match(name).hasMatch() || imageNames().contains(name);
}

bool isPressable(QAccessibleInterface *element)
{
    QAccessibleActionInterface *actions = element->actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction())
        || names.contains(QAccessibleActionInterface::toggleAction())
        || names.contains(QAccessibleActionInterface::showMenuAction());
}

QString describe(QAccessibleInterface *element, const QString &path)
{
    QString where = path;
    if (QObject *object = element->object()) {
        where += u" "_s + QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            where += u" '"_s + object->objectName() + u"'"_s;
    }
    return where + u" (role 0x%1)"_s.arg(int(element->role()), 0, 16);
}

void walk(QAccessibleInterface *element, const QString &path, int depth, QStringList &findings)
{
    if (!element || !element->isValid() || depth > 40)
        return;
    const QAccessible::State state = element->state();
    if (state.invisible || state.offscreen)
        return;
    // Qt gives every table cell a toggle action: a cell counts when it can take the focus.
    const bool reachable = state.focusable || (element->role() != QAccessible::Cell && isPressable(element));
    const QString name = element->text(QAccessible::Name).trimmed();
    // A window's title is its name; a table or a list is read by its cells and rows.
    static const QSet<QAccessible::Role> containers{QAccessible::Window, QAccessible::Dialog, QAccessible::Table,
                                                    QAccessible::List, QAccessible::Tree};
    if (reachable && !containers.contains(element->role())) {
        if (name.isEmpty())
            findings.append(u"no name: "_s + describe(element, path));
        else if (isFileName(name))
            findings.append(u"named after a file (\"%1\"): "_s.arg(name) + describe(element, path));
    }
    const int count = element->childCount();
    for (int i = 0; i < count; ++i)
        walk(element->child(i), path + u"/"_s + QString::number(i), depth + 1, findings);
}

QStringList findingsOf(QWidget *window)
{
    QStringList findings;
    walk(QAccessible::queryAccessibleInterface(window), window->objectName(), 0, findings);
    return findings;
}

} // namespace

class tst_accessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        registerPages();
        QVERIFY(!imageNames().isEmpty());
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

    void everyControlIsNamed_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<qint64>("language");
        for (int scene = -1; scene < scenes().size(); ++scene) {
            for (const qint64 language : {qint64(2), qint64(1)}) {
                const QString name = scene < 0 ? u"login"_s : scenes().at(scene).name;
                QTest::newRow(qPrintable(u"%1-%2"_s.arg(name, languageName(language)))) << scene << language;
            }
        }
    }
    void everyControlIsNamed()
    {
        QFETCH(int, scene);
        QFETCH(qint64, language);
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        Context context;
        context.sim = m_sim.get();
        context.size = QSize(1100, 720);
        QWidget *window = nullptr;
        if (scene < 0) {
            auto login = std::make_unique<VLLoginWindowController>();
            login->showWindow();
            window = login->window();
            context.owned.push_back(std::move(login));
        } else {
            window = scenes().at(scene).open(context);
        }
        QVERIFY2(window, "the window did not open");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
        QStringList findings = findingsOf(window);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && top->windowType() == Qt::Popup)
                findings += findingsOf(top);
        }
        for (const QString &finding : std::as_const(findings))
            qWarning().noquote() << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(u"%1 findings, listed above"_s.arg(findings.size())));
    }
};

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
