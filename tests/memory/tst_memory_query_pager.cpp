// The memory query panel's search field and pager under a person's hands: Return searches, and
// a later page whose result count differs gets a pager for the new count.
#include "VLScriptedModalHost.h"
#include "VLSentenceTestHost.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "api/http/KRSession.h"
#include "editor/VLMemoryStoreQueryTableCellView.h"
#include "editor/VLMemoryStoreQueryViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMemoryQueryPager : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    std::unique_ptr<VLQueryPanelWindow> m_window;
    VLMemoryStoreQueryViewController *m_panel = nullptr;

    int searches() { return m_sim->sim().count(u"api/Memory"_s, u"RelatedSearch"_s); }
    void seed(int count) { VLSentenceTest::seedApples(m_sim->sim(), count); }
    QPushButton *pageButton(qint64 page) const { return VLSentenceTest::pageButton(m_panel->tabController(), page); }

private Q_SLOTS:
    void init()
    {
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        VLSentenceTest::signIn(*m_sim);
        m_window = std::make_unique<VLQueryPanelWindow>();
        m_panel = m_window->panel;
        QVERIFY(VLUserInput::showWindow(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_panel = nullptr;
        KRSession::endCurrent();
        m_modal.reset();
        m_sim.reset();
    }

    // Return in the keyword field searches; page 3 asked for after the results shrank shows the
    // new last page under a pager of the new count.
    void laterPageWithAnotherCount()
    {
        seed(25);
        VLUserInput::click(m_panel->keywordTextField());
        VLUserInput::type(u"apple"_s);
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(vlWaitUntil([&] { return searches() == 1 && !m_panel->isSearching(); }));
        QCOMPARE(m_panel->tabController()->pages(), qint64(3));

        m_sim->sim().store().memories.corpora.resize(12);
        QPushButton *third = pageButton(3);
        QVERIFY(third);
        VLUserInput::click(third);
        QVERIFY(vlWaitUntil([&] { return searches() == 2 && !m_panel->isSearching(); }));
        QVERIFY(vlWaitUntil([&] { return m_panel->tabController() && m_panel->tabController()->pages() == 2; }));
        QCOMPARE(m_panel->tabController()->selectIndex(), qint64(2));
        QCOMPARE(m_panel->numberOfRowsInTableView(), 2);
        QVERIFY(m_panel->tabController()->view()->isVisible());
    }
};

QTEST_MAIN(TestMemoryQueryPager)
#include "tst_memory_query_pager.moc"
