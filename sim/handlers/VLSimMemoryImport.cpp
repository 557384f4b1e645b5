/*
 * Turns an uploaded memory-import file into sentence pairs and stores them in the flow's memory
 * once an import flow has ended. finishImport picks a reader by the file's extension. tmxPairs
 * walks the translation units of a TMX document. xlsxPairs unzips a workbook, finds its first
 * worksheet through firstSheetPath and resolves shared-string cells through sharedStrings. An .xls
 * that starts with the compound-file signature is accepted with no pairs, and each reader returns
 * nothing for an unreadable file, which becomes a refused import record and Status 3; otherwise
 * each pair becomes one corpus entry and the import is logged with its pair count.
 */
#include "VLSimMemoryShared.h"
#include "VLSimReferenceHandlers.h"

#include "VLSimStore.h"
#include "VLSimZip.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The Status an import flow ends with when its file is not what its name says.
constexpr qint32 unreadableFileStatus = 3;

// A pair with an empty side is dropped, so a row with only column A, or a unit whose target
// segment is blank, adds nothing.
void appendPair(Pairs &pairs, const QString &source, const QString &target)
{
    if (!source.isEmpty() && !target.isEmpty())
        pairs.append({source, target});
}

// The pairs of a TMX document: of each translation unit its first two variants, source
// first. Nothing when it is not a well-formed TMX document.
std::optional<Pairs> tmxPairs(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    Pairs pairs;
    QStringList unit;
    // sawRoot turns the first start element into the root check: a document whose outermost
    // element is not tmx is refused before any unit is read.
    bool sawRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !sawRoot) {
            if (xml.name() != "tmx"_L1)
                return std::nullopt;
            sawRoot = true;
        } else if (xml.isStartElement() && xml.name() == "tu"_L1) {
            // Each tu start clears the segment list, so segments of an earlier unit never carry
            // into the next one.
            unit.clear();
        } else if (xml.isStartElement() && xml.name() == "seg"_L1) {
            // IncludeChildElements keeps the text of markup nested inside a seg instead of failing
            // on it.
            unit.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        } else if (xml.isEndElement() && xml.name() == "tu"_L1) {
            // Only the first two seg texts count: a unit with three variants drops the third, and
            // a unit with a single variant adds nothing.
            if (unit.size() >= 2)
                appendPair(pairs, unit[0], unit[1]);
        }
    }
    // A parse error anywhere, or a document with no root element, refuses the whole file even when
    // pairs were already collected.
    if (xml.hasError() || !sawRoot)
        return std::nullopt;
    return pairs;
}

// The texts of the workbook's shared-string table, in order.
QStringList sharedStrings(const QByteArray &content)
{
    // An absent or empty table gives an empty list, and shared-string cells then read as empty.
    QStringList strings;
    QXmlStreamReader xml(content);
    QString current;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // An si item may split its text over several t runs; they are joined so that each item's
        // index in the list matches its position in the table.
        if (xml.isStartElement() && xml.name() == "si"_L1) {
            inItem = true;
            current.clear();
        } else if (inItem && xml.isStartElement() && xml.name() == "t"_L1) {
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == "si"_L1) {
            inItem = false;
            strings.append(current);
        }
    }
    return strings;
}

// The path of the first worksheet: the workbook's first sheet through its relationships,
// else "xl/worksheets/sheet1.xml".
QString firstSheetPath(const QHash<QString, QByteArray> &entries)
{
    QString relationId;
    QXmlStreamReader workbook(entries.value(u"xl/workbook.xml"_s));
    while (!workbook.atEnd() && relationId.isEmpty()) {
        workbook.readNext();
        // The first sheet element with an attribute whose local name is id supplies the
        // relationship id, and reading stops as soon as one is found.
        if (workbook.isStartElement() && workbook.name() == "sheet"_L1) {
            for (const QXmlStreamAttribute &attribute : workbook.attributes()) {
                if (attribute.name() == "id"_L1)
                    relationId = attribute.value().toString();
            }
        }
    }
    QXmlStreamReader relations(entries.value(u"xl/_rels/workbook.xml.rels"_s));
    while (!relations.atEnd() && !relationId.isEmpty()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == "Relationship"_L1
            && relations.attributes().value(u"Id"_s) == relationId) {
            QString target = relations.attributes().value(u"Target"_s).toString();
            // Targets are relative to xl/ unless they start with a slash: "worksheets/sheet2.xml"
            // and "/xl/worksheets/sheet2.xml" both become "xl/worksheets/sheet2.xml".
            if (target.startsWith(u'/'))
                return target.mid(1);
            return u"xl/"_s + target;
        }
    }
    return u"xl/worksheets/sheet1.xml"_s;
}

// Cells A and B of each row of the first worksheet, shared and inline strings and plain
// values alike. Nothing when it is not a workbook.
std::optional<Pairs> xlsxPairs(const QByteArray &content)
{
    const std::optional<QList<VLSimZipEntry>> archive = vlSimUnzip(content);
    if (!archive)
        return std::nullopt;
    QHash<QString, QByteArray> entries;
    for (const VLSimZipEntry &entry : *archive)
        entries.insert(entry.name, entry.data);
    const QString sheetPath = firstSheetPath(entries);
    // The sheet path is checked against the archive, so a relationship that points at an absent
    // part refuses the file rather than reading nothing.
    if (!entries.contains(u"xl/workbook.xml"_s) || !entries.contains(sheetPath))
        return std::nullopt;
    const QStringList strings = sharedStrings(entries.value(u"xl/sharedStrings.xml"_s));

    Pairs pairs;
    QXmlStreamReader xml(entries.value(sheetPath));
    QString columnA;
    QString columnB;
    QString cellColumn;
    QString cellType;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == "row"_L1) {
            columnA.clear();
            columnB.clear();
        } else if (xml.isStartElement() && xml.name() == "c"_L1) {
            const QString reference = xml.attributes().value(u"r"_s).toString();
            // The column is the cell reference up to its first digit: "B12" gives "B", and "AA3"
            // gives "AA", which is neither A nor B and is ignored.
            cellColumn = reference.left(reference.indexOf(QRegularExpression(u"[0-9]"_s)));
            cellType = xml.attributes().value(u"t"_s).toString();
        } else if (xml.isStartElement() && (xml.name() == "v"_L1 || xml.name() == "t"_L1)) {
            // A v element holds a plain or shared-string value, and a t element holds the text of
            // an inline string.
            QString text = xml.readElementText();
            // A shared-string cell stores an index, so "4" reads entry 4 of the table, while an
            // index past the end or a non-number reads as empty.
            if (cellType == "s"_L1 && xml.name() == "v"_L1) {
                bool ok = false;
                const int index = text.toInt(&ok);
                text = ok ? strings.value(index) : QString();
            }
            // Text is appended rather than assigned, so an inline string split over several t runs
            // is joined.
            if (cellColumn == "A"_L1)
                columnA += text;
            else if (cellColumn == "B"_L1)
                columnB += text;
        } else if (xml.isEndElement() && xml.name() == "row"_L1) {
            // A row is emitted at its end tag, after all of its cells have been read; both sides
            // are trimmed first, so whitespace-only cells count as empty.
            appendPair(pairs, columnA.trimmed(), columnB.trimmed());
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return pairs;
}

// An .xls workbook is a compound file; the service keeps it but reads no pairs from it here.
bool isCompoundFile(const QByteArray &content)
{
    // Only the leading signature bytes are checked; the rest of the file is not parsed.
    static const QByteArray signature = QByteArray::fromHex("D0CF11E0A1B11AE1");
    return content.startsWith(signature);
}

} // namespace

// In the flow's languages. A file that is not what its name says ends the flow with Status 3.
void VLSimMemories::finishImport(VLSimStore &store, VLSimFlow &flow)
{
    const VLSimFile *file = store.projects.file(flow.Parameters.value(u"FileId"_s));
    VLSimMemory *memory = store.memories.findMemory(flow.Parameters.value(u"MemoryId"_s));
    const QString owner = accountName(store, flow.Owner);
    // A missing or foreign file or memory ends here, with no import record and no status change.
    // The file is matched on account id and the memory on account name, which is why owner is
    // looked up first.
    if (!file || file->Owner != flow.Owner || !memory || memory->Account != owner)
        return;

    VLSimImportRecord record;
    record.MemoryId = memory->Id;
    record.FileName = file->Name;
    std::optional<Pairs> pairs;
    const QString extension = file->extension();
    // Any other extension, or an xls without the signature, leaves pairs unset, so the file is
    // refused below.
    if (extension == "tmx"_L1) {
        pairs = tmxPairs(file->Content);
    } else if (extension == "xlsx"_L1) {
        pairs = xlsxPairs(file->Content);
    } else if (extension == "xls"_L1 && isCompoundFile(file->Content)) {
        // An empty list rather than nothing lets the xls pass the refusal check; it is recorded as
        // Unread with zero pairs.
        pairs = Pairs();
        record.outcome = VLSimImportRecord::Outcome::Unread;
    }
    if (!pairs) {
        record.outcome = VLSimImportRecord::Outcome::Refused;
        flow.Status = unreadableFileStatus;
        store.memories.imports.append(record);
        return;
    }

    // Both language numbers are mapped to codes once and shared by every corpus entry of this
    // import.
    const VLSimLanguagePair languages{vlSimLanguageCode(flow.Parameters.value(u"SrcLangNo"_s).toLongLong()),
                                      vlSimLanguageCode(flow.Parameters.value(u"TgtLangNo"_s).toLongLong())};
    const VLSimAccount *account = store.findAccount(owner);
    for (const auto &[source, target] : std::as_const(*pairs)) {
        VLSimCorpus corpus;
        corpus.Id = newId();
        corpus.MemoryId = memory->Id;
        corpus.Account = owner;
        // The company key is copied when the owner's account record exists and is left empty
        // otherwise.
        corpus.CompanyKey = account ? account->Companykey : QString();
        corpus.languages = languages;
        corpus.SrcText = source;
        corpus.TgtText = target;
        corpus.Domain = memory->Domain;
        store.memories.corpora.push_back(corpus);
    }
    // The memory gains the language group only when at least one pair arrived, so an Unread xls or
    // an empty workbook leaves its groups unchanged.
    if (!pairs->isEmpty())
        addGroup(*memory, languages);
    record.pairsAdded = pairs->size();
    store.memories.imports.append(record);
}
