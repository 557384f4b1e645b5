// Every window as a screen reader finds it, in English and in Chinese: the layout scenes (and
// the sign-in window) walked through the accessible tree that Qt serves to the desktop. Each
// element a person can focus or press (a button, field, box, tab, menu entry, row or cell) must
// have a name, and no name may be an image's file name. The pop-ups a scene opens (menus) are
// walked with it.
#include "VLLayoutScenes.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/VLLoginWindowController.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "editor/VLSentenceEditCellView.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "files/VLMyFileViewController.h"
#include "memory/VLAddCorpusOneByOneTableCellView.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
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

// The element a screen reader hears as focused: the window's focus child, followed down.
QAccessibleInterface *accessibleFocus(QWidget *window)
{
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(window);
    for (int depth = 0; element && depth < 40; ++depth) {
        QAccessibleInterface *next = element->focusChild();
        if (!next || next == element)
            break;
        element = next;
    }
    return element;
}

// Every (role, name) below the element, as a reader walking the tree finds them.
void collect(QAccessibleInterface *element, QList<std::pair<QAccessible::Role, QString>> &found, int depth = 0)
{
    if (!element || !element->isValid() || depth > 40)
        return;
    found.append({element->role(), element->text(QAccessible::Name)});
    for (int i = 0; i < element->childCount(); ++i)
        collect(element->child(i), found, depth + 1);
}

QString cellText(QAccessibleInterface *table, int row, int column, QAccessible::Text which = QAccessible::Name)
{
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface *cell = cells ? cells->cellAt(row, column) : nullptr;
    return cell ? cell->text(which) : u"<no cell>"_s;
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
        // A target left in its edit is saved as its page goes: the next scene starts once the
        // server has answered it, as a page switch waits for a save on its way.
        QVERIFY(vlWaitUntil([] { return VLOpenWork::shared()->savesInFlight() == 0; }));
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

    // The task page with a target being edited: its editor is an editable text named for its
    // sentence and holding the typed text, and it is the accessible focus; every cell of the
    // row says what it is. The editor is a cell widget, which Qt 6.4 leaves out of a table's
    // tree: the target's cell carries its name and its text too.
    void taskPageReadsTheTranslation()
    {
        Context context;
        context.sim = m_sim.get();
        context.size = QSize(1100, 720);
        QWidget *window = nullptr;
        for (const Scene &scene : scenes()) {
            if (scene.name == u"my-file")
                window = scene.open(context);
        }
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto *page = qobject_cast<VLMyFileViewController *>(context.home->myFileViewController());
        QVERIFY(page && page->tableController());
        VLTaskDetailTableViewController *table = page->tableController();
        VLTextView *target = table->cellForSentence(0, true)->labelTextView();
        QVERIFY(VLUserInput::clickWhenShown(target));
        QVERIFY(target->hasStartedEdit());
        VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
        VLUserInput::type(u" edited"_s);
        const QString typed = target->text();
        QVERIFY2(typed.endsWith(u" edited"_s), qPrintable(typed));

        QAccessibleInterface *focus = accessibleFocus(window);
        QVERIFY(focus);
        QCOMPARE(focus->object(), target);
        QCOMPARE(focus->role(), QAccessible::EditableText);
        QCOMPARE(focus->text(QAccessible::Name), u"Target of sentence 1"_s);
        QVERIFY(focus->state().focused);
        QVERIFY(focus->textInterface());
        QCOMPARE(focus->textInterface()->text(0, focus->textInterface()->characterCount()), typed);

        QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(table->tableView());
        const QString source = table->sentencePage()->taskTableSource.at(0).Src;
        QCOMPARE(cellText(cells, 0, 0), u"Sentence 1"_s);
        QCOMPARE(cellText(cells, 0, 1), source);
        QCOMPARE(cellText(cells, 0, 1, QAccessible::Description), u"Source of sentence 1"_s);
        QCOMPARE(cellText(cells, 0, 2), u"Target of sentence 1"_s);
        QCOMPARE(cellText(cells, 0, 2, QAccessible::Description), typed);
        QVERIFY(cellText(cells, 0, 3).startsWith(u"Match "_s));
    }

    // The sentence-pair page: the table is a Tab stop, its current row the focused cell, and
    // each cell reads as what it shows; the row's buttons are named in its last cell (Qt 6.4
    // leaves cell widgets out of a table's tree).
    void pairPageReadsItsPairs()
    {
        Context context;
        context.sim = m_sim.get();
        context.size = QSize(1100, 720);
        QWidget *window = nullptr;
        for (const Scene &scene : scenes()) {
            if (scene.name == u"sentence-pairs")
                window = scene.open(context);
        }
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        auto *list = qobject_cast<VLPersonalMemoryViewController *>(context.home->personalMemoryViewController());
        auto *detail = list
            ? qobject_cast<VLPersonalMemoryDetailViewController *>(list->personalMemoryDetailViewController())
            : nullptr;
        QVERIFY(detail);
        QTableView *table = detail->view()->findChild<QTableView *>();
        QVERIFY(table);
        VLUserInput::click(detail->view()->findChild<QLineEdit *>(u"keywordTextField"_s));
        for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != table; ++tabs)
            VLUserInput::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        const VLESCorpus first = detail->lastResponse()->CorpusList.value_or(QList<VLESCorpus>()).value(0);
        QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(cellText(cells, 0, 0), first.SrcText.value_or(QString()));
        QCOMPARE(cellText(cells, 0, 1), first.TgtText.value_or(QString()));
        QVERIFY(!cellText(cells, 0, 2).isEmpty());
        QAccessibleInterface *focus = accessibleFocus(window);
        QVERIFY(focus);
        QCOMPARE(focus->role(), QAccessible::Cell);
        QCOMPARE(focus->text(QAccessible::Name), first.SrcText.value_or(QString()));
    }

    // "Add sentence pairs": each row's boxes, fields and button are in the tree, named for the
    // row, and a field that takes the focus is the accessible focus.
    void addPairsRowIsInTheTree()
    {
        Context context;
        context.sim = m_sim.get();
        context.size = QSize(1100, 720);
        QWidget *window = nullptr;
        for (const Scene &scene : scenes()) {
            if (scene.name == u"add-pairs")
                window = scene.open(context);
        }
        QVERIFY(window && VLUserInput::showWindow(window));
        QList<std::pair<QAccessible::Role, QString>> found;
        collect(QAccessible::queryAccessibleInterface(window), found);
        const QList<std::pair<QAccessible::Role, QString>> expected{{QAccessible::EditableText,
                                                                     u"Source text of pair 1"_s},
                                                                    {QAccessible::EditableText,
                                                                     u"Target text of pair 1"_s},
                                                                    {QAccessible::Button, u"Add a sentence pair"_s}};
        for (const auto &element : expected)
            QVERIFY2(found.contains(element), qPrintable(element.second));
        auto *cell = window->findChild<VLAddCorpusOneByOneTableCellView *>();
        QVERIFY(cell);
        // On Linux Qt reads a combo box's value as its name; its label comes by a relation.
        for (QComboBox *box : {cell->srcLanguageCombobox(), cell->tgtLanguageCombobox()}) {
            QAccessibleInterface *element = QAccessible::queryAccessibleInterface(box);
            QVERIFY(found.contains(std::pair(QAccessible::ComboBox, element->text(QAccessible::Name))));
            const auto labels = element->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.constFirst().first->text(QAccessible::Name),
                     box == cell->srcLanguageCombobox() ? cell->srcLanguageLabel()->text()
                                                        : cell->tgtLanguageLabel()->text());
        }
        VLUserInput::click(cell->srcContentTextField());
        QCOMPARE(QApplication::focusWidget(), cell->srcContentTextField());
        QAccessibleInterface *focus = accessibleFocus(window);
        QVERIFY(focus);
        QCOMPARE(focus->object(), cell->srcContentTextField());
    }
};

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
