#pragma once

// Shared state of the memory tests: a signed-in model with numbered languages (Id and No as
// the simulator numbers them) and a small two-level domain list. Header-only.

#include "VLFreshModel.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWidgetFixture.h"

#include "VLSimStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace VLMemoryTest {

inline VLDomain domain(qint64 code, qint32 level, const QString &english)
{
    VLDomain d;
    d.Code = code;
    d.LV = level;
    d.Id = QString::number(code);
    const QJsonObject name{
        {QStringLiteral("Name"),
         QJsonObject{{QStringLiteral("en"), english}, {QStringLiteral("zs"), english + QStringLiteral("-zh")}}}};
    d.Domain = QString::fromUtf8(QJsonDocument(name).toJson(QJsonDocument::Compact));
    return d;
}

// Law (two sub-domains), Medicine (none), IT (one).
inline constexpr qint64 law = 100010000000000;
inline constexpr qint64 contracts = 100010000100000;
inline constexpr qint64 patents = 100010000200000;
inline constexpr qint64 medicine = 100020000000000;
inline constexpr qint64 it = 100030000000000;
inline constexpr qint64 software = 100030000100000;

inline void installDomains(VLMainDataModel *model, bool empty = false)
{
    if (empty) {
        model->updateFDomainList({});
        model->updatesDomainList({});
        return;
    }
    model->updateFDomainList({domain(law, 1, QStringLiteral("Law")), domain(medicine, 1, QStringLiteral("Medicine")),
                              domain(it, 1, QStringLiteral("IT"))});
    model->updatesDomainList({domain(contracts, 2, QStringLiteral("Contracts")),
                              domain(patents, 2, QStringLiteral("Patents")),
                              domain(software, 2, QStringLiteral("Software"))});
}

// The widget fixture's twelve languages, numbered 1… as the simulator numbers them.
inline QList<VLLanguage> numberedLanguages()
{
    QList<VLLanguage> list = VLWidgetFixture::commonLanguages();
    for (qsizetype i = 0; i < list.size(); ++i) {
        list[i].Id = i + 1;
        list[i].No = qint32(i + 1);
    }
    return list;
}

inline void signIn(VLSimFixture &simulator)
{
    VLWidgetFixture::signIn(simulator);
    VLMainDataModel *model = VLMainDataModel::shareModel();
    model->updateLanguageList(numberedLanguages());
    installDomains(model);
}

} // namespace VLMemoryTest

namespace VLMemoryTest {

// A store of the demo account straight into the simulator, with `pairs` sentence pairs.
inline VLSimMemory &addStore(VLSimFixture &simulator, const QString &name, const QString &createDate = {},
                             int pairs = 0, QList<VLSimLanguagePair> groups = {}, qint64 domainCode = 0)
{
    VLSimStore &store = simulator.store();
    const QString account = simulator.sim().options().demoAccount;
    VLSimMemory memory;
    memory.Id = QStringLiteral("M%1").arg(store.memories.memories.size() + 1, 4, 10, QLatin1Char('0'));
    memory.Account = account;
    memory.MeName = name;
    memory.Domain = domainCode;
    memory.CreateDate = memory.UpdateTime =
        createDate.isEmpty() ? QStringLiteral("2024-05-01T10:00:00") : createDate + QStringLiteral("T10:00:00");
    memory.sequence = ++store.memories.lastMemorySequence;
    memory.groups = std::move(groups);
    for (int i = 0; i < pairs; ++i) {
        VLSimCorpus corpus;
        corpus.Id = memory.Id + QStringLiteral("-%1").arg(i);
        corpus.MemoryId = memory.Id;
        corpus.Account = account;
        corpus.SrcText = QStringLiteral("source %1").arg(i);
        corpus.TgtText = QStringLiteral("target %1").arg(i);
        store.memories.corpora.push_back(corpus);
    }
    store.memories.memories.push_back(memory);
    return store.memories.memories.back();
}

// The fields a request carried besides the three every request carries.
inline QJsonObject ownFields(const QJsonObject &params)
{
    QJsonObject own = params;
    for (const char *common : {"Passport", "AppId", "ClientId"})
        own.remove(QLatin1String(common));
    return own;
}

// A memory file of two pairs, Chinese and English.
inline const QByteArray tmxFile =
    R"(<?xml version="1.0" encoding="UTF-8"?><tmx version="1.4"><header/><body>)"
    R"(<tu><tuv xml:lang="zh-CN"><seg>你好</seg></tuv><tuv xml:lang="en"><seg>Hello</seg></tuv></tu>)"
    R"(<tu><tuv xml:lang="zh-CN"><seg>再见</seg></tuv><tuv xml:lang="en"><seg>Goodbye</seg></tuv></tu>)"
    R"(</body></tmx>)";

// The path of a file written into `dir`; a file that cannot be written ends the test program.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the test file");
    return path;
}

// The keys of the alerts shown so far, in order.
inline QStringList alertKeys(const VLScriptedModalHost &modal)
{
    QStringList keys;
    for (const VLScriptedModalHost::AlertRun &run : modal.alerts())
        keys.append(run.request.scriptKey());
    return keys;
}

} // namespace VLMemoryTest
