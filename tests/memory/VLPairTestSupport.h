#pragma once

// What the sentence-pair tests share: pairs straight into the simulator's store, the store as
// the pages get it, and waits on the simulator's answers. Header-only.

#include "VLMemoryTestSupport.h"
#include "VLWaitUntil.h"

#include "api/records/VLMemoryRecords.h"
#include "app/ui/ProgressOverlay.h"

#include <QObject>

#include <functional>
#include <memory>

namespace VLPairTest {

inline VLSimCorpus &addPair(VLSimFixture &simulator, const QString &memoryId, const QString &source,
                            const QString &target, const QString &srcCode = QStringLiteral("zh-cn"),
                            const QString &tgtCode = QStringLiteral("en"))
{
    VLSimStore &store = simulator.store();
    VLSimCorpus corpus;
    corpus.Id = QStringLiteral("P%1").arg(store.memories.corpora.size() + 1, 5, 10, QLatin1Char('0'));
    corpus.MemoryId = memoryId;
    corpus.Account = simulator.sim().options().demoAccount;
    corpus.SrcText = source;
    corpus.TgtText = target;
    corpus.Domain = VLMemoryTest::software;
    corpus.languages = {srcCode, tgtCode};
    store.memories.corpora.push_back(corpus);
    return store.memories.corpora.back();
}

inline QList<VLSimCorpus> pairsOf(VLSimFixture &simulator, const QString &memoryId)
{
    QList<VLSimCorpus> pairs;
    for (const VLSimCorpus &corpus : simulator.store().memories.corpora) {
        if (corpus.MemoryId == memoryId)
            pairs.append(corpus);
    }
    return pairs;
}

inline VLTBMemoryLang memoryLangOf(const VLSimMemory &memory)
{
    VLTBMemory store;
    store.Id = memory.Id;
    store.MeName = memory.MeName;
    store.Domain = memory.Domain;
    VLTBMemoryLang memoryLang;
    memoryLang.Memory = store;
    return memoryLang;
}

// Requests of the memory action that have been answered.
inline int answered(VLSimFixture &simulator, const QString &action)
{
    int count = 0;
    for (const VLSimJournalEntry &entry : simulator.sim().journal())
        count += entry.controller == QLatin1String("api/Memory") && entry.action == action && entry.httpStatus != 0;
    return count;
}

inline QJsonObject lastParams(VLSimFixture &simulator, const QString &action)
{
    const std::optional<VLSimJournalEntry> entry = simulator.sim().last(QStringLiteral("api/Memory"), action);
    return entry ? VLMemoryTest::ownFields(entry->params) : QJsonObject();
}

inline bool covered(const QWidget *view)
{
    const ProgressOverlay *overlay = view ? ProgressOverlay::overlayForView(view) : nullptr;
    return overlay && overlay->isCovering();
}

// Runs `work` when the nth request of the memory action arrives, before it is answered: a
// script or a fault set there answers that very request.
inline std::shared_ptr<QMetaObject::Connection> onCall(VLSimFixture &simulator, const QString &action, int n,
                                                       std::function<void()> work)
{
    auto seen = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(&simulator.sim(), &VLSimulator::requestReceived, &simulator.sim(),
                         [seen, n, action, work](const QString &controller, const QString &received) {
                             if (controller == QLatin1String("api/Memory") && received == action && ++*seen == n)
                                 work();
                         });
    return connection;
}

} // namespace VLPairTest
