// The sentence-pair page against the in-process simulator: what it searches, the language
// boxes, row heights, and edit, delete and the reloads that follow them.
#include "VLPairTestSupport.h"
#include "VLScriptedModalHost.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "editor/VLMemoryStoreQueryTableCellView.h"
#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace VLMemoryTest;
using namespace VLPairTest;
using namespace Qt::StringLiterals;

// Each test gets a fresh simulator with a signed-in user, a company key and a "Contracts" store.
// The page is opened on demand inside a sized host widget, so its rows get real widths.
class TestMemoryPairs : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    // The host widget gives the page a real, shown layout. Row heights depend on column widths.
    std::unique_ptr<QWidget> m_host;
    // QPointer turns null if the page is destroyed elsewhere, so the delete in cleanup is then a
    // no-op.
    QPointer<VLPersonalMemoryDetailViewController> m_page;
    QString m_memoryId;

    // Runs `action` and waits until the search it asks for has been shown.
    bool loadBy(const std::function<void()> &action)
    {
        // Search answers are counted before the action, so an earlier answer is not mistaken for
        // the one the action asks for.
        const int before = answered(*m_sim, u"Search"_s);
        action();
        return shownAfter(before);
    }
    // Waits for a search answered after `before` searches, and its page on show.
    bool shownAfter(int before, int timeoutMs = 5000)
    {
        // Two waits run in turn. The first waits for one more answered search, up to timeoutMs.
        // The second waits until neither the host nor the page view is covered, using
        // vlWaitUntil's own limit.
        return vlWaitUntil([&] { return answered(*m_sim, u"Search"_s) > before; }, timeoutMs)
            && vlWaitUntil([&] { return !covered(m_host.get()) && !covered(m_page->view()); });
    }
    void openPage()
    {
        // The host is sized, shown and exposed before the page is added, so the first layout
        // already has its final width.
        m_host = std::make_unique<QWidget>();
        m_host->resize(1100, 700);
        auto *layout = new QVBoxLayout(m_host.get());
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        const VLSimMemory *memory = m_sim->store().memories.findMemory(m_memoryId);
        m_page = new VLPersonalMemoryDetailViewController(memoryLangOf(*memory));
        // Adding the page view to the layout is expected to start the first search. loadBy waits
        // for it to be shown.
        QVERIFY(loadBy([&] { layout->addWidget(m_page->view()); }));
        QVERIFY(vlWaitUntil([&] { return m_page->lastResponse().has_value(); }));
    }
    VLPersonalMemoryStoreOperationTableCellView *operations(int row) const
    {
        // Returns null if the operation column's cell is not the expected widget type.
        return qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(
            m_page->cellAt(row, VLPersonalMemoryDetailViewController::OperationColumn));
    }
    int rowOf(const QString &source) const
    {
        for (int row = 0; row < m_page->tableModel()->rowCount(); ++row) {
            if (m_page->cellText(row, 0) == source)
                return row;
        }
        return -1;
    }
    QStringList shownSources() const
    {
        // Column 0 texts, in table order.
        QStringList texts;
        for (int row = 0; row < m_page->tableModel()->rowCount(); ++row)
            texts.append(m_page->cellText(row, 0));
        return texts;
    }
    void goToPage(qint64 page)
    {
        // The page's search for the given page is run and shown first. The pager selection is
        // moved afterwards and checked against the page number.
        QVERIFY(loadBy([&] { m_page->getProjectWith(m_page->tabController(), page, m_page->pageSize()); }));
        m_page->tabController()->moveSelectPageWithIndex(page, 0);
        QCOMPARE(m_page->tabController()->selectIndex(), page);
    }
    void addPairs(int count)
    {
        // Two-digit padding gives, for example, i=3 as "source 03" and i=10 as "source 10".
        for (int i = 0; i < count; ++i)
            addPair(*m_sim, m_memoryId, u"source %1"_s.arg(i, 2, 10, '0'_L1), u"target %1"_s.arg(i, 2, 10, '0'_L1));
    }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        signIn(*m_sim);
        VLMainDataModel *model = VLMainDataModel::shareModel();
        VLUserInfo user = *model->currentUser();
        // The simulator account's company key is copied into the current user so that searches
        // carry a non-empty CompanyKey. The account lookup is dereferenced unchecked.
        user.Companykey = m_sim->store().findAccount(user.Account.value_or(QString()))->Companykey;
        model->updateCurrentUser(user);
        m_memoryId = addStore(*m_sim, u"Contracts"_s).Id;
    }
    void cleanup()
    {
        // The page is deleted first, then its host, then the modal host, then the simulator.
        delete m_page;
        m_host.reset();
        m_modal.reset();
        m_sim.reset();
    }

    // The first search: the first two languages, an empty keyword, one store id.
    void firstRequest()
    {
        openPage();
        const QString companyKey = VLMainDataModel::shareModel()->currentUser()->Companykey.value_or(QString());
        QVERIFY(!companyKey.isEmpty());
        // The whole object is compared, so any extra or missing field fails the test. PageSize 10
        // is also why 25 pairs make three pages in reloads.
        const QJsonObject expected{{u"MemoryId"_s, m_memoryId},
                                   {u"CompanyKey"_s, companyKey},
                                   {u"Keyword"_s, QString()},
                                   {u"MemoryIds"_s, QJsonArray{m_memoryId}},
                                   {u"SrcLangNo"_s, 1},
                                   {u"SrcLangCode"_s, u"zh-cn"_s},
                                   {u"TgtLangNo"_s, 2},
                                   {u"TgtLangCode"_s, u"en"_s},
                                   {u"KeyLangCode"_s, u"zh-cn"_s},
                                   {u"PageCurrent"_s, 1},
                                   {u"PageSize"_s, 10},
                                   {u"Minimum"_s, 0},
                                   {u"Account"_s, u"demo"_s}};
        QCOMPARE(lastParams(*m_sim, u"Search"_s), expected);
        QCOMPARE(m_page->titleLabel()->text(), u"Contracts"_s);
        QCOMPARE(m_page->sourceLanguageComboBox()->currentIndex(), 0);
        QCOMPARE(m_page->targetLanguageComboBox()->currentIndex(), 1);

        // The keyword and the pair chosen reach the next search, the key language with them.
        m_page->keywordTextField()->setText(u"rent + lease"_s);
        // Index 4 is French. The request numbers languages from 1, so it sends SrcLangNo 5, just
        // as indexes 0 and 1 sent 1 and 2.
        m_page->sourceLanguageComboBox()->setCurrentIndex(4);
        QVERIFY(loadBy([&] { m_page->searchButton()->click(); }));
        const QJsonObject sent = lastParams(*m_sim, u"Search"_s);
        QCOMPARE(sent.value(u"Keyword"_s).toString(), u"rent + lease"_s);
        QCOMPARE(sent.value(u"SrcLangCode"_s).toString(), u"fr"_s);
        // The key language follows the source language.
        QCOMPARE(sent.value(u"KeyLangCode"_s).toString(), u"fr"_s);
        QCOMPARE(sent.value(u"SrcLangNo"_s).toInt(), 5);
        QVERIFY(m_modal->alerts().isEmpty());
    }

    // Choosing in one box the language the other shows swaps them; nothing is searched.
    void languageSwap_data()
    {
        QTest::addColumn<bool>("sourceBox");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        // Choosing the target's index 1 in the source box swaps the two: source 1, target 0.
        QTest::newRow("source takes the target's") << true << 1 << 1 << 0;
        QTest::newRow("target takes the source's") << false << 0 << 1 << 0;
        // A language the other box does not show is simply taken: source 5, target stays 1.
        QTest::newRow("source takes another") << true << 5 << 5 << 1;
        QTest::newRow("target takes another") << false << 7 << 0 << 7;
    }
    void languageSwap()
    {
        QFETCH(bool, sourceBox);
        QFETCH(int, index);
        openPage();
        const int searches = m_sim->sim().count(u"api/Memory"_s, u"Search"_s);
        (sourceBox ? m_page->sourceLanguageComboBox() : m_page->targetLanguageComboBox())->setCurrentIndex(index);
        QTEST(m_page->sourceLanguageComboBox()->currentIndex(), "source");
        QTEST(m_page->targetLanguageComboBox()->currentIndex(), "target");
        // The stored previous indexes follow the boxes, so the next swap compares against the new
        // pair.
        QTEST(int(m_page->previousSourceIndex()), "source");
        QTEST(int(m_page->previousTargetIndex()), "target");
        // Any queued search gets a chance to start before counting that none was added.
        QTest::qWait(0);
        QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"Search"_s), searches);

        // A second swap puts the first pair back.
        if (index <= 1) {
            m_page->targetLanguageComboBox()->setCurrentIndex(1);
            QCOMPARE(m_page->sourceLanguageComboBox()->currentIndex(), 0);
            QCOMPARE(m_page->targetLanguageComboBox()->currentIndex(), 1);
        }
    }

    // A text that wraps makes its row taller than 44; short pairs keep 44. Without a keyword
    // nothing was marked by the search: a pair's own "<em>" is its text.
    void rowHeights()
    {
        // 80 copies of an 11-character word give 880 characters, which must wrap at the 1100-pixel
        // width.
        const QString longText = QString(u"abcdefghij "_s).repeated(80);
        addPair(*m_sim, m_memoryId, u"short"_s, u"kurz"_s);
        addPair(*m_sim, m_memoryId, longText, u"lang"_s);
        addPair(*m_sim, m_memoryId, u"a <em>marked</em> word"_s, u"ein <em>markiertes</em> Wort"_s);
        openPage();
        QCOMPARE(m_page->tableModel()->rowCount(), 3);
        QHeaderView *rows = m_page->tableView()->verticalHeader();
        // Heights settle after layout, so the test waits. More than 3×44 means the long text takes
        // more than three short rows' height.
        QVERIFY(vlWaitUntil([&] { return rows->sectionSize(1) > 3 * 44; }));
        QCOMPARE(rows->sectionSize(0), 44);
        QCOMPARE(rows->sectionSize(2), 44);
        // With no keyword, the pair's own <em> is shown literally and nothing is highlighted.
        QCOMPARE(m_page->cellText(2, 0), u"a <em>marked</em> word"_s);
        QCOMPARE(m_page->cellText(2, 1), u"ein <em>markiertes</em> Wort"_s);
        auto *own = qobject_cast<VLMemoryStoreQueryTableCellView *>(m_page->cellAt(2, 0));
        QVERIFY(own);
        QVERIFY(own->contentLabel()->highlightedText().hits.isEmpty());
        // An empty text needs no height at a width of 100.
        QCOMPARE(VLPersonalMemoryDetailViewController::columnHeightWithText(QString(), 100), 0.0);

        // Wider columns wrap the long text into fewer lines.
        const int narrow = rows->sectionSize(1);
        // A wider host wraps the long text into fewer lines, though still more than one.
        m_host->resize(1800, 700);
        QVERIFY(vlWaitUntil([&] { return rows->sectionSize(1) < narrow; }));
        QVERIFY(rows->sectionSize(1) > 44);
        QCOMPARE(rows->sectionSize(0), 44);
    }

    // Only OK deletes; Cancel, Escape and closing the question keep the pair.
    void deleteAnswers_data()
    {
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<bool>("deletes");
        // Answers are stored as qint64 so that the modal responses and the scripted host's special
        // answers fit one column.
        QTest::newRow("OK") << qint64(VLModalResponse::FirstButton) << true;
        QTest::newRow("Cancel") << qint64(VLModalResponse::SecondButton) << false;
        QTest::newRow("Escape") << qint64(VLScriptedModalHost::PressEscape) << false;
        QTest::newRow("close") << qint64(VLScriptedModalHost::CloseWindow) << false;
    }
    void deleteAnswers()
    {
        QFETCH(qint64, answer);
        QFETCH(bool, deletes);
        addPairs(2);
        openPage();
        // The answer to the confirmation is set up before the click that raises it.
        m_modal->answerAlert(u"SureDelectSent"_s, answer);
        // This is the id of row 1, which is "source 01".
        const QString doomed = m_page->corpusList().at(1).Id.value_or(QString());
        const int searches = answered(*m_sim, u"Search"_s);
        operations(1)->deleteButton()->click();
        QVERIFY(vlWaitUntil([&] { return !m_modal->alerts().isEmpty(); }));
        QCOMPARE(m_modal->alerts().first().request.key, u"SureDelectSent"_s);
        if (deletes) {
            // Deleting reloads the page, so the test waits for that search to be shown.
            QVERIFY(shownAfter(searches));
            QCOMPARE(m_modal->alerts().last().request.key, u"DelectSentenceSuccess"_s);
            const QJsonObject sent = lastParams(*m_sim, u"DeleteCorporaByIds"_s);
            QCOMPARE(sent.value(u"Ids"_s).toArray(), QJsonArray{doomed});
            QCOMPARE(sent.value(u"MemoryIds"_s).toArray(), QJsonArray{m_memoryId});
            QCOMPARE(shownSources(), QStringList{u"source 00"_s});
        } else {
            // After a refused question, the test waits briefly and then checks that no delete was
            // sent and only the question was alerted.
            QTest::qWait(20);
            QCOMPARE(m_modal->alerts().size(), 1);
            QCOMPARE(m_sim->sim().count(u"api/Memory"_s, u"DeleteCorporaByIds"_s), 0);
        }
        QCOMPARE(pairsOf(*m_sim, m_memoryId).size(), deletes ? 1 : 2);
    }

    // After a box change without a search, edit and delete still act in the language pair of
    // the rows on screen, and the store changes accordingly.
    void actionsUseShownLanguages_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("delete") << false;
        QTest::newRow("edit") << true;
    }
    void actionsUseShownLanguages()
    {
        QFETCH(bool, edit);
        addPair(*m_sim, m_memoryId, u"合同"_s, u"contract"_s);
        // This Japanese–English pair is not returned by the first Chinese–English search.
        addPair(*m_sim, m_memoryId, u"契約"_s, u"contract"_s, u"ja"_s, u"en"_s);
        openPage();
        QCOMPARE(shownSources(), QStringList{u"合同"_s});
        // Japanese to German, not searched.
        m_page->sourceLanguageComboBox()->setCurrentIndex(2);
        m_page->targetLanguageComboBox()->setCurrentIndex(5);
        // The id of the shown Chinese pair, checked in the store after the edit.
        const QString id = m_page->corpusList().first().Id.value_or(QString());

        const int searches = answered(*m_sim, u"Search"_s);
        if (edit) {
            operations(0)->editButton()->click();
            VLMemoryDetailEditWindowController *window = m_page->detailEditWindowController();
            QVERIFY(window && window->window()->isVisible());
            // The edit window labels its languages from the rows on screen, not from the boxes.
            QCOMPARE(window->srcLanguageLabel()->text(), u"Chinese"_s);
            QCOMPARE(window->tgtLanguageLabel()->text(), u"English"_s);
            window->tgtTextView()->setPlainText(u"agreement"_s);
            window->confirmButton()->click();
        } else {
            operations(0)->deleteButton()->click();
        }
        QVERIFY(shownAfter(searches));
        // Both kinds of request name the language pair of the shown rows.
        const QJsonObject sent = lastParams(*m_sim, edit ? u"SaveCorpora"_s : u"DeleteCorporaByIds"_s);
        QCOMPARE(sent.value(u"SrcLangCode"_s).toString(), u"zh-cn"_s);
        QCOMPARE(sent.value(u"TgtLangCode"_s).toString(), u"en"_s);

        const QList<VLSimCorpus> pairs = pairsOf(*m_sim, m_memoryId);
        if (edit) {
            // The edit changes the pair in place and keeps its zh-cn/en pair, so the count stays
            // 2.
            QCOMPARE(pairs.size(), 2);
            const VLSimCorpus *saved = m_sim->store().memories.findCorpus(id);
            QVERIFY(saved);
            QCOMPARE(saved->TgtText, u"agreement"_s);
            QCOMPARE(saved->languages, (VLSimLanguagePair{u"zh-cn"_s, u"en"_s}));
        } else {
            // Only the Chinese pair was deleted.
            QCOMPARE(pairs.size(), 1);
            QCOMPARE(pairs.first().SrcText, u"契約"_s);
        }
        // The reload asks for what the boxes show now.
        QCOMPARE(lastParams(*m_sim, u"Search"_s).value(u"SrcLangCode"_s).toString(), u"ja"_s);
    }

    // The service finds a pair only under its own language pair: a delete that names another
    // pair keeps it and still answers success. This is what the page must not run into.
    void deleteNamesLanguagePair()
    {
        const QString id = addPair(*m_sim, m_memoryId, u"合同"_s, u"contract"_s).Id;
        // Calls the manager directly, without the page, with a chosen language pair. It returns
        // the reply's ServiceCode, or -1 if no reply came in time.
        const auto remove = [&](const QString &src, const QString &tgt) {
            KRMemoryDeleteCorporaByIdsRequest request;
            request.Ids = QStringList{id};
            request.MemoryIds = QStringList{m_memoryId};
            request.SrcLangCode = src;
            request.TgtLangCode = tgt;
            std::optional<qint32> code;
            VLMemoryHTTPManager().DeleteCorporaByIdsWithRequest(request,
                                                                [&](const KRMemoryDeleteCorporaByIdsResponse &reply,
                                                                    const KRError &) { code = reply.ServiceCode; });
            return vlWaitUntil([&] { return code.has_value(); }) ? code.value_or(-1) : -1;
        };
        // Naming the wrong language pair still answers 0, yet the pair stays in the store.
        QCOMPARE(remove(u"ja"_s, u"en"_s), 0);
        QVERIFY(m_sim->store().memories.findCorpus(id));
        // With the pair's own languages, the same delete removes it.
        QCOMPARE(remove(u"zh-cn"_s, u"en"_s), 0);
        QVERIFY(!m_sim->store().memories.findCorpus(id));
    }

    // The page an action reloads: page 1 after an edit, the selected page otherwise.
    void reloads_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        // After an edit, page 1 is reloaded. After the other actions, the selected page 2 is
        // reloaded.
        QTest::newRow("edit") << u"edit"_s << 1;
        QTest::newRow("delete") << u"delete"_s << 2;
        QTest::newRow("import") << u"import"_s << 2;
        QTest::newRow("added pairs") << u"add"_s << 2;
    }
    void reloads()
    {
        QFETCH(QString, action);
        // 25 pairs at 10 per page make three pages, and page 2 starts at "source 10".
        addPairs(25);
        openPage();
        goToPage(2);
        QCOMPARE(shownSources().first(), u"source 10"_s);
        // The temporary folder and the TMX file written into it are removed when the test returns.
        QTemporaryDir folder;
        const int searches = answered(*m_sim, u"Search"_s);
        if (action == u"edit"_s) {
            operations(0)->editButton()->click();
            m_page->detailEditWindowController()->confirmButton()->click();
        } else if (action == u"delete"_s) {
            operations(0)->deleteButton()->click();
        } else if (action == u"import"_s) {
            const QString path = folder.filePath(u"pairs.tmx"_s);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A minimal TMX file with one zh-cn/en unit.
            file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="zh-cn"/><body>
<tu><tuv xml:lang="zh-cn"><seg>租金</seg></tuv><tuv xml:lang="en"><seg>rent</seg></tuv></tu>
</body></tmx>
)");
            file.close();
            m_page->importCFileButton()->click();
            VLCreateMemoryWindowController *window = m_page->createMemoryWindowController();
            QVERIFY(window && window->isImportMode());
            // The path is handed to the window directly, with no file dialog.
            window->takePickedFile(path);
            window->confirmButtonAction();
        } else {
            m_page->importCSentenceButton()->click();
            VLAddCorpusOneByOneWindowController *window = m_page->addCorpusOneByOneWindowController();
            QVERIFY(window);
            window->cellAt(0)->srcContentTextField()->setText(u"租金"_s);
            window->cellAt(0)->tgtContentTextField()->setText(u"rent"_s);
            window->onConfirmButtonAction();
        }
        // Imports and added pairs can take longer, so this wait allows 10000 ms.
        QVERIFY(shownAfter(searches, 10000));
        QTEST(lastParams(*m_sim, u"Search"_s).value(u"PageCurrent"_s).toInt(), "page");
        // The test waits until no import is running, so none is still reading the file when the
        // temporary folder is removed.
        QVERIFY(vlWaitUntil([&] { return VLCreateMemoryWindowController::runningImports() == 0; }, 10000));
    }

    // Deleting the one pair of the last page shows the page before it with a pager that ends there.
    void deleteEmptiesLastPage()
    {
        // 11 pairs at 10 per page leave a single pair, "source 10", on page 2.
        addPairs(11);
        openPage();
        QCOMPARE(m_page->tabController()->pages(), qint64(2));
        goToPage(2);
        QCOMPARE(shownSources(), QStringList{u"source 10"_s});
        const int searches = answered(*m_sim, u"Search"_s);
        operations(0)->deleteButton()->click();
        // The reload of page 2, then page 1.
        QVERIFY(shownAfter(searches + 1));
        QCOMPARE(lastParams(*m_sim, u"Search"_s).value(u"PageCurrent"_s).toInt(), 1);
        QCOMPARE(m_page->tableModel()->rowCount(), 10);
        // The pager shrinks to one page, and that page is selected.
        QCOMPARE(m_page->tabController()->pages(), qint64(1));
        QCOMPARE(m_page->tabController()->selectIndex(), qint64(1));
    }

    // A failed search alerts and leaves the rows as they were; a reply without a list shows none.
    void searchReplies()
    {
        addPairs(3);
        openPage();
        QCOMPARE(m_page->tableModel()->rowCount(), 3);
        // A scripted failure still counts as an answered search, so loadBy returns. The alert
        // carries the code, and the three rows stay.
        m_sim->sim().script(u"api/Memory"_s, u"Search"_s, VLSimReply::fail(1001, u"Nope"_s));
        QVERIFY(loadBy([&] { m_page->searchButton()->click(); }));
        QCOMPARE(m_modal->alerts().size(), 1);
        QVERIFY(m_modal->lastAlert().request.messageText.contains(u"[ErrorCode:1001]"_s));
        QCOMPARE(m_page->tableModel()->rowCount(), 3);

        // An HTTP 500 fault also alerts and keeps the rows.
        m_sim->sim().injectFault(u"api/Memory"_s, u"Search"_s, VLSimFault::Http500);
        QVERIFY(loadBy([&] { m_page->searchButton()->click(); }));
        QCOMPARE(m_modal->alerts().size(), 2);
        QCOMPARE(m_page->tableModel()->rowCount(), 3);

        // An OK reply with RecordCount 0 and no list clears the table without an alert.
        m_sim->sim().script(u"api/Memory"_s, u"Search"_s, VLSimReply::ok({{u"RecordCount"_s, 0}}));
        QVERIFY(loadBy([&] { m_page->searchButton()->click(); }));
        QCOMPARE(m_modal->alerts().size(), 2);
        QCOMPARE(m_page->tableModel()->rowCount(), 0);
    }

    // With a single language the boxes have no pair to show: no codes are sent.
    void singleLanguage()
    {
        // With only the first language listed, the target box has nothing to select.
        VLMainDataModel::shareModel()->updateLanguageList({numberedLanguages().first()});
        openPage();
        QCOMPARE(m_page->targetLanguageComboBox()->currentIndex(), -1);
        const QJsonObject sent = lastParams(*m_sim, u"Search"_s);
        // None of the three language codes is sent, and SrcLangNo is 0.
        for (const QString &key : {u"SrcLangCode"_s, u"TgtLangCode"_s, u"KeyLangCode"_s})
            QVERIFY2(!sent.contains(key), qPrintable(key));
        QCOMPARE(sent.value(u"SrcLangNo"_s).toInt(), 0);
    }
};

// Creates the application and runs the private slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMemoryPairs)
#include "tst_memory_pairs.moc"
