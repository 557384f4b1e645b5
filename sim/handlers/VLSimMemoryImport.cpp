#include "VLSimMemoryShared.h"
#include "VLSimReferenceHandlers.h"

#include "VLSimStore.h"

#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The pairs of a TMX document: of each translation unit its first two variants, source
// first. Nothing when the document is not well-formed.
QList<QPair<QString, QString>> tmxPairs(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    QList<QPair<QString, QString>> pairs;
    QStringList unit;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == "tu"_L1) {
            unit.clear();
        } else if (xml.isStartElement() && xml.name() == "seg"_L1) {
            unit.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        } else if (xml.isEndElement() && xml.name() == "tu"_L1) {
            if (unit.size() >= 2 && !unit[0].isEmpty() && !unit[1].isEmpty())
                pairs.append({unit[0], unit[1]});
        }
    }
    return xml.hasError() ? QList<QPair<QString, QString>>() : pairs;
}

// Run when an import flow has ended: its file's pairs go into its memory, in the flow's

} // namespace

// In the flow's languages; spreadsheets are not read.
void VLSimMemories::finishImport(VLSimStore &store, VLSimFlow &flow)
{
    const VLSimFile *file = store.projects.file(flow.Parameters.value(u"FileId"_s));
    VLSimMemory *memory = store.memories.findMemory(flow.Parameters.value(u"MemoryId"_s));
    const QString owner = accountName(store, flow.Owner);
    if (!file || file->Owner != flow.Owner || !memory || memory->Account != owner || file->extension() != "tmx"_L1)
        return;
    const VLSimLanguagePair languages{vlSimLanguageCode(flow.Parameters.value(u"SrcLangNo"_s).toLongLong()),
                                      vlSimLanguageCode(flow.Parameters.value(u"TgtLangNo"_s).toLongLong())};
    const VLSimAccount *account = store.findAccount(owner);
    const QList<QPair<QString, QString>> pairs = tmxPairs(file->Content);
    for (const auto &[source, target] : pairs) {
        VLSimCorpus corpus;
        corpus.Id = newId();
        corpus.MemoryId = memory->Id;
        corpus.Account = owner;
        corpus.CompanyKey = account ? account->Companykey : QString();
        corpus.languages = languages;
        corpus.SrcText = source;
        corpus.TgtText = target;
        corpus.Domain = memory->Domain;
        store.memories.corpora.push_back(corpus);
    }
    if (!pairs.isEmpty())
        addGroup(*memory, languages);
}