// Record layer against raw QJsonDocument on the two shapes that matter: a reply holding a long
// list of records, and a request carrying a document as base64 text.
#include "api/http/JSONRecord.h"
#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QRandomGenerator>

#include <cstdio>
#include <map>
#include <string>

#include <atomic>
#include <malloc.h>

// Live heap bytes and their peak, to show how many copies of a large body exist at once.
extern "C" void *__libc_malloc(size_t);
// glibc's own allocator entry points; the replacements below forward to them, since calling malloc
// from inside the replacement malloc would recurse into itself.
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void __libc_free(void *);
namespace {
// Sum of malloc_usable_size over live blocks, so it counts what the allocator hands out, which can
// be a little more than each requested size; atomic because any thread may allocate or free.
std::atomic<long long> liveBytes{0};
// Highest value liveBytes has reached since the last reset; callers set it to the current live
// count before a measured step, so afterwards it holds that step's high-water mark.
std::atomic<long long> peakBytes{0};
// Adds the block's usable size and raises the peak if the new total is above it.
// compare_exchange_weak reloads peak on failure, so the loop ends either when this thread stores
// its total or when another thread has stored one at least as high: with peak 500 and now 800 it
// stores 800, and if a racing thread has already stored 900 it stops.
void noteAllocated(void *p)
{
    // A failed allocation returns null and adds nothing.
    if (!p)
        return;
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}
// Subtracts the block's usable size; it must run while the block is still allocated, because
// malloc_usable_size measures a live block.
void noteFreed(void *p)
{
    if (p)
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
}
} // namespace
// Defining malloc, calloc, realloc and free in the executable makes calls that resolve to these
// symbols in the process reach the counters, including calls from Qt and the C++ runtime.
extern "C" void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    noteAllocated(p);
    return p;
}
extern "C" void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    noteAllocated(p);
    return p;
}
extern "C" void *realloc(void *old, size_t size)
{
    // The old block is uncounted before the call, because after a successful realloc it may be
    // moved or freed and can no longer be measured.
    noteFreed(old);
    void *p = __libc_realloc(old, size);
    noteAllocated(p ? p : (size ? nullptr : nullptr));
    // A failed realloc with a nonzero size leaves the old block allocated, so its size is counted
    // back. In glibc, realloc to size zero frees the block, so it stays uncounted.
    if (!p && size && old)
        noteAllocated(old);
    return p;
}
extern "C" void free(void *p)
{
    // Uncounted before it is released, for the same reason as in realloc.
    noteFreed(p);
    __libc_free(p);
}

namespace {

// One list entry; each of its ten fields has a key of the same name in every entry that listReply
// writes.
class BenchItem : public JSONRecord
{
    VL_RECORD(BenchItem)
public:
    qint64 Id = 0;
    std::optional<QString> Name;
    std::optional<QString> Code;
    std::optional<QString> Description;
    std::optional<QString> CreateTime;
    qint32 Status = 0;
    qint32 Sort = 0;
    double Rate = 0;
    bool IsShow = false;
    std::optional<QString> Owner;
};
// Each jsonField pairs a JSON key with a member; the keys are spelled exactly as listReply writes
// them.
VL_SCHEMA(BenchItem, nullptr, JSONRule::Optional, jsonField("Id", &BenchItem::Id), jsonField("Name", &BenchItem::Name),
          jsonField("Code", &BenchItem::Code), jsonField("Description", &BenchItem::Description),
          jsonField("CreateTime", &BenchItem::CreateTime), jsonField("Status", &BenchItem::Status),
          jsonField("Sort", &BenchItem::Sort), jsonField("Rate", &BenchItem::Rate),
          jsonField("IsShow", &BenchItem::IsShow), jsonField("Owner", &BenchItem::Owner))

class BenchListResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(BenchListResponse)
public:
    // DecodeList_Record treats any count other than 1,000 as a failed decode.
    std::optional<QList<BenchItem>> List;
};
VL_SCHEMA(BenchListResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("List", &BenchListResponse::List))

// A reply carrying an archive as base64 text, as the result download gets it.
class BenchArchiveResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(BenchArchiveResponse)
public:
    // Kept as raw base64 bytes: DecodeArchive_Record requires its size to equal archiveBase64Size,
    // so the text must come through undecoded.
    std::optional<QByteArray> Result;
};
VL_SCHEMA(BenchArchiveResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Result", &BenchArchiveResponse::Result))

class BenchUploadRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(BenchUploadRequest, "UploadFile", false)
public:
    std::optional<QString> FileName;
    std::optional<QString> CompanyKey;
    qint64 Size = 0;
    // Base64 text of a 20 MiB document (27,962,028 bytes), while Size holds the unencoded byte
    // count.
    std::optional<QByteArray> Data;
};
VL_SCHEMA(BenchUploadRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("FileName", &BenchUploadRequest::FileName),
          jsonField("CompanyKey", &BenchUploadRequest::CompanyKey), jsonField("Size", &BenchUploadRequest::Size),
          jsonField("Data", &BenchUploadRequest::Data))

QByteArray listReply()
{
    QJsonArray list;
    for (int i = 0; i < 1000; ++i) {
        list.append(
            QJsonObject{{QStringLiteral("Id"), 100000 + i},
                        {QStringLiteral("Name"), QStringLiteral("项目 report %1.docx").arg(i)},
                        {QStringLiteral("Code"), QStringLiteral("zh-cn")},
                        {QStringLiteral("Description"), QStringLiteral("A short description of item %1").arg(i)},
                        {QStringLiteral("CreateTime"), QStringLiteral("2026-12-15T10:20:30")},
                        {QStringLiteral("Status"), 900},
                        {QStringLiteral("Sort"), i},
                        {QStringLiteral("Rate"), 99.5},
                        {QStringLiteral("IsShow"), true},
                        {QStringLiteral("Owner"), QStringLiteral("demo")}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("ServiceCode"), 0},
                                     {QStringLiteral("ErrorResult"), QString()},
                                     {QStringLiteral("List"), list}})
        .toJson(QJsonDocument::Compact);
}

QByteArray documentBase64()
{
    // Every byte is filled below, so Uninitialized skips zeroing 20 MiB first.
    QByteArray document(20 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // fillRange writes 32-bit words, so the count is size / 4: 20,971,520 bytes / 4 = 5,242,880
    // words, which covers the buffer exactly. The fixed seed 7 makes every run encode the same
    // bytes.
    generator.fillRange(reinterpret_cast<quint32 *>(document.data()), document.size() / 4);
    // Base64 turns each 3 bytes into 4 characters, rounded up: ceil(20,971,520 / 3) = 6,990,507
    // groups of 4, which gives 27,962,028 bytes.
    return document.toBase64();
}

// 104,857,600 characters, a multiple of 4, so the text is a whole number of base64 groups with no
// '=' padding.
constexpr qsizetype archiveBase64Size = 100 * 1024 * 1024;

// A reply of 100 MiB: the envelope and one base64 text, padded the way the HTTP path pads it.
const QByteArray &archiveReply()
{
    // A function-local static, built once on the first call and shared by both archive benchmarks.
    // Each benchmark calls archiveReply() before its loop, so building the body never falls inside
    // a measured peak.
    static const QByteArray body = [] {
        QByteArray base64(archiveBase64Size, Qt::Uninitialized);
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        QRandomGenerator generator(11);
        for (qsizetype i = 0; i < base64.size(); ++i)
            base64[i] = alphabet[generator.bounded(64)];
        QByteArray json = R"({"ServiceCode":0,"ErrorResult":"","Result":")" + base64 + "\"}";
        JSONRecord::reservePadding(json);
        return json;
    }();
    return body;
}

// Peak of live heap bytes above the start, over one call, as a multiple of the reply's size.
template <class F>
double extraPeakRatio(F &&decode, qsizetype replySize)
{
    malloc_trim(0);
    const long long before = liveBytes.load();
    peakBytes = before;
    decode();
    return double(peakBytes.load() - before) / double(replySize);
}

void DecodeArchive_Record(benchmark::State &state)
{
    const QByteArray &body = archiveReply();
    double ratio = 0;
    // Keeps the worst ratio over the fixed number of iterations set at registration.
    for (auto _ : state) {
        ratio = std::max(ratio,
                         extraPeakRatio(
                             [&] {
                                 // Constructed inside the measured call, so its copy of the text
                                 // is counted in the peak and freed before the next iteration.
                                 BenchArchiveResponse reply;
                                 if (!reply.fillFromJSONData(body) || reply.Result->size() != archiveBase64Size)
                                     state.SkipWithError("decode failed");
                                 benchmark::DoNotOptimize(reply.Result->constData());
                             },
                             body.size()));
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    // Google Benchmark names a run with a fixed iteration count as name/iterations:N, and main
    // looks this counter up under that name.
    state.counters["extra_peak_x_reply"] = ratio;
}

// What the reader did before: the parsed document, the UTF-16 text and its UTF-8 copy.
void DecodeArchive_QJsonDocumentToUtf8(benchmark::State &state)
{
    const QByteArray &body = archiveReply();
    double ratio = 0;
    for (auto _ : state) {
        ratio = std::max(ratio,
                         extraPeakRatio(
                             [&] {
                                 // QString holds UTF-16 at two bytes per character. The
                                 // 104,857,600-character Result therefore takes about 200 MiB as a
                                 // QString and another 100 MiB after toUtf8, on top of the parsed
                                 // document.
                                 const QJsonDocument document = QJsonDocument::fromJson(body);
                                 const QByteArray result =
                                     document.object().value(QLatin1StringView("Result")).toString().toUtf8();
                                 benchmark::DoNotOptimize(result.constData());
                             },
                             body.size()));
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["extra_peak_x_reply"] = ratio;
}

void DecodeList_Record(benchmark::State &state)
{
    // Built once outside the loop, so only the decode is timed; each iteration decodes into a
    // fresh reply object.
    const QByteArray body = listReply();
    for (auto _ : state) {
        BenchListResponse reply;
        const bool ok = reply.fillFromJSONData(body);
        benchmark::DoNotOptimize(ok);
        if (!ok || reply.List->size() != 1000)
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

void DecodeList_RawQJsonDocument(benchmark::State &state)
{
    const QByteArray body = listReply();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // Only parses; object().size() is kept so the parse is not optimised away. main divides
        // DecodeList_Record's time by this run's time.
        benchmark::DoNotOptimize(document.object().size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

// The same extraction written by hand: what the record layer costs over doing it per class.
void DecodeList_HandWritten(benchmark::State &state)
{
    const QByteArray body = listReply();
    for (auto _ : state) {
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        QList<BenchItem> items;
        const QJsonArray list = object.value(QLatin1StringView("List")).toArray();
        items.reserve(list.size());
        for (QJsonValueConstRef value : list) {
            const QJsonObject o = value.toObject();
            BenchItem item;
            item.Id = o.value(QLatin1StringView("Id")).toInteger();
            // Keys are not checked for presence: an absent key gives an undefined QJsonValue,
            // whose conversions return defaults. The optional strings are therefore engaged with
            // an empty string even when the key is missing.
            item.Name = o.value(QLatin1StringView("Name")).toString();
            item.Code = o.value(QLatin1StringView("Code")).toString();
            item.Description = o.value(QLatin1StringView("Description")).toString();
            item.CreateTime = o.value(QLatin1StringView("CreateTime")).toString();
            item.Status = o.value(QLatin1StringView("Status")).toInt();
            item.Sort = o.value(QLatin1StringView("Sort")).toInt();
            item.Rate = o.value(QLatin1StringView("Rate")).toDouble();
            item.IsShow = o.value(QLatin1StringView("IsShow")).toBool();
            item.Owner = o.value(QLatin1StringView("Owner")).toString();
            items.append(std::move(item));
        }
        benchmark::DoNotOptimize(items.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

void BuildUploadBody_Record(benchmark::State &state)
{
    // The request is built once outside the loop, so its 27,962,028-byte base64 text is already
    // live when each iteration takes its baseline.
    BenchUploadRequest request;
    request.FileName = QStringLiteral("report.docx");
    request.CompanyKey = QStringLiteral("key");
    request.Size = 20 * 1024 * 1024;
    request.Data = documentBase64();
    const long long base64Size = request.Data->size();
    long long peakAbove = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        peakBytes = before;
        const QByteArray body = request.toJSONData();
        benchmark::DoNotOptimize(body.constData());
        // body is still alive here, so the peak includes it. If the body held one full copy of the
        // text and nothing else stayed allocated, the ratio would be about 1.0.
        peakAbove = std::max(peakAbove, peakBytes.load() - before);
    }
    state.SetBytesProcessed(state.iterations() * base64Size);
    // Copies of the body alive at the peak, besides the request's own base64 text.
    state.counters["extra_copies_at_peak"] = double(peakAbove) / double(base64Size);
}

void BuildUploadBody_RawQJsonDocument(benchmark::State &state)
{
    const QByteArray base64 = documentBase64();
    long long peakAbove = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        peakBytes = before;
        // QString::fromLatin1 makes a UTF-16 copy at two bytes per character, about 55.9 MB for
        // the 27,962,028-byte text. It is allocated after the baseline, so it counts toward this
        // run's peak.
        const QJsonObject object{{QStringLiteral("AppId"), QStringLiteral("100002")},
                                 {QStringLiteral("ClientId"), QStringLiteral("1000004")},
                                 {QStringLiteral("CompanyKey"), QStringLiteral("key")},
                                 {QStringLiteral("Data"), QString::fromLatin1(base64)},
                                 {QStringLiteral("FileName"), QStringLiteral("report.docx")},
                                 {QStringLiteral("Passport"), QString()},
                                 {QStringLiteral("Size"), 20 * 1024 * 1024}};
        const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(body.constData());
        peakAbove = std::max(peakAbove, peakBytes.load() - before);
    }
    state.SetBytesProcessed(state.iterations() * base64.size());
    state.counters["extra_copies_at_peak"] = double(peakAbove) / double(base64.size());
}

} // namespace

// List decodes report in microseconds and upload bodies in milliseconds; the time ratio main
// computes compares only the two DecodeList runs, which share a unit.
BENCHMARK(DecodeList_RawQJsonDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeList_Record)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeList_HandWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildUploadBody_Record)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildUploadBody_RawQJsonDocument)->Unit(benchmark::kMillisecond);
// Fixed iteration counts keep each 100 MiB decode to a few runs. They also add /iterations:3 and
// /iterations:2 to the run names that main reads counters under.
BENCHMARK(DecodeArchive_Record)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeArchive_QJsonDocumentToUtf8)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// Keeps each run's time per iteration and counters, to print the goals after the table.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    // Collects figures before the console prints the table. Only plain iteration runs without
    // errors are kept, so aggregate rows from repetitions and runs stopped by SkipWithError leave
    // no figure for main.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            // GetAdjustedRealTime is time per iteration in the run's own unit, not seconds. The
            // two DecodeList runs both use microseconds, so dividing one by the other gives a
            // plain ratio.
            seconds[name] = run.GetAdjustedRealTime();
            for (const auto &[key, counter] : run.counters)
                counters[name + "/" + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> counters;
};

void printGoal(const char *what, double ratio, double goal)
{
    // A ratio equal to the goal counts as met.
    std::printf("%-70s %6.2fx  goal <= %.1fx  %s\n", what, ratio, goal, ratio <= goal ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    // A benchmark filter can leave runs out, so each goal below is printed only if its figures
    // were collected.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    const auto &t = reporter.seconds;
    // Record decode time over parse-only time. A goal of 1.0 means the record layer must be no
    // slower than QJsonDocument::fromJson on its own.
    if (t.count("DecodeList_Record") && t.count("DecodeList_RawQJsonDocument"))
        printGoal("1,000 records: record layer / QJsonDocument::fromJson alone (time)",
                  t.at("DecodeList_Record") / t.at("DecodeList_RawQJsonDocument"), 1.0);
    const auto &c = reporter.counters;
    if (c.count("DecodeArchive_Record/iterations:3/extra_peak_x_reply"))
        printGoal("100 MiB base64 reply: extra peak heap / reply size (record layer)",
                  c.at("DecodeArchive_Record/iterations:3/extra_peak_x_reply"), 1.2);
    // Printed without a goal, as the figure to set beside the record layer's ratio.
    if (c.count("DecodeArchive_QJsonDocumentToUtf8/iterations:2/extra_peak_x_reply"))
        std::printf("%-70s %6.2fx  (the reader before)\n",
                    "100 MiB base64 reply: extra peak heap, QJsonDocument + toUtf8",
                    c.at("DecodeArchive_QJsonDocumentToUtf8/iterations:2/extra_peak_x_reply"));
    benchmark::Shutdown();
    return 0;
}
