/*
 * Builds the sentence search request from a query, sends it, and turns the reply into an outcome
 * and a shared page of rows. Reading is lenient: textOf and scoreText turn JSON strings and
 * numbers into text and anything else into "", so malformed items give empty fields rather than
 * errors. load ties the steps together: requestFor builds the request, the manager's callback
 * passes the reply through readReply, and done receives the result.
 */
#include "VLSentencePageLoader.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLFileFragmentHTTPManager.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // A numeric JSON value becomes text through scoreText, so an Id or SegId sent as a number
    // still reads.
    if (value.isDouble())
        return VLSentencePageLoader::scoreText(value);
    return QString();
}

QList<VLSentenceComment> commentsOf(const QJsonValue &value)
{
    QList<VLSentenceComment> comments;
    // A missing or non-array SegComs gives no comments.
    if (!value.isArray())
        return comments;
    for (const QJsonValue &item : value.toArray()) {
        // A non-object item becomes an empty object, so it gives a comment of three empty texts.
        const QJsonObject object = item.toObject();
        comments.append({textOf(object.value(QLatin1String("Content"))), textOf(object.value(QLatin1String("Date"))),
                         textOf(object.value(QLatin1String("SegId")))});
    }
    return comments;
}

} // namespace

QString VLSentencePageLoader::scoreText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Fifteen significant digits in 'g' form drop trailing zeros: 87.5 gives "87.5" and 100.0
        // gives "100".
        return QString::number(number, 'g', 15);
    }
    return value.isString() ? value.toString() : QString();
}

VLFileFragmentGetFragmentBySearchHTTPRequest VLSentencePageLoader::requestFor(const Query &query)
{
    VLFileFragmentGetFragmentBySearchHTTPRequest request;
    // With no task chosen (the my-file page's filter) neither id is sent, not "".
    if (!query.projectId.isEmpty())
        request.ProjectId = query.projectId;
    if (!query.taskId.isEmpty())
        request.TaskId = query.taskId;
    request.OtherTxtKey = query.otherTxtKey;
    VLDoubleval range;
    range.StarValue = 0;
    range.EndValue = 0;
    request.DId = range;
    request.IsSensitive = false;
    request.SearchStatus = query.searchStatus;
    request.IsTgtEmpty = 0;
    request.PageIndex = query.pageIndex;
    request.PageSize = query.pageSize;
    VLOrderBy2 order;
    order.DId = 1;
    request.OrderBy2 = order;
    return request;
}

VLSentencePageLoader::Result VLSentencePageLoader::readReply(const VLFileFragmentGetFragmentBySearchHTTPResponse &reply)
{
    Result result;
    result.reply = reply;
    // A reply failing isSuccess is Failed whatever its ErrorCode. Only a successful reply whose
    // ErrorCode is present and not "0" is Unchanged, and an absent ErrorCode counts as success.
    if (!reply.isSuccess()) {
        result.outcome = Outcome::Failed;
        return result;
    }
    if (reply.ErrorCode && *reply.ErrorCode != QLatin1String("0")) {
        result.outcome = Outcome::Unchanged;
        return result;
    }
    result.outcome = Outcome::Loaded;
    // An absent item list gives an empty page that still keeps the reply's Count.
    result.page = pageFromItems(reply.dataItems().value_or(QList<QJsonObject>()), reply.Count);
    return result;
}

VLSentencePageRef VLSentencePageLoader::pageFromItems(const QList<QJsonObject> &items, qint64 count)
{
    auto page = std::make_shared<VLSentencePage>();
    page->Count = count;
    page->taskTableSource.reserve(items.size());
    page->sentenceIdArray.reserve(items.size());
    for (const QJsonObject &item : items) {
        // An item without a Fragment object reads as an empty object and gives a row of empty
        // texts, while its Id is still appended, so rows and ids stay aligned by position.
        const QJsonObject fragment = item.value(QLatin1String("Fragment")).toObject();
        VLSentenceRecord record;
        record.Src = textOf(fragment.value(QLatin1String("Src")));
        record.Tgt = textOf(fragment.value(QLatin1String("Tgt")));
        record.Score = scoreText(fragment.value(QLatin1String("Score")));
        record.SegComs = commentsOf(fragment.value(QLatin1String("SegComs")));
        page->taskTableSource.append(std::move(record));
        page->sentenceIdArray.append(textOf(item.value(QLatin1String("Id"))));
    }
    return page;
}

QList<VLSentenceMatch> VLSentencePageLoader::matchesFromItems(const std::optional<QList<QJsonObject>> &items)
{
    QList<VLSentenceMatch> matches;
    if (!items)
        return matches;
    for (const QJsonObject &item : *items) {
        const QJsonObject fragment = item.value(QLatin1String("Fragment")).toObject();
        VLSentenceMatch match;
        match.ConvertedText =
            textOf(fragment.value(QLatin1String("SrcConvertCache")).toObject().value(QLatin1String("ConvertedText")));
        match.CandidateTgt = textOf(fragment.value(QLatin1String("CandidateTgt")));
        match.Memory = textOf(fragment.value(QLatin1String("TransMemory")).toObject().value(QLatin1String("Memory")));
        match.Score = scoreText(fragment.value(QLatin1String("Score")));
        matches.append(match);
    }
    return matches;
}

void VLSentencePageLoader::load(const Query &query, std::function<void(const Result &)> done, KRRequestContext context)
{
    // The user waits on the page under its overlay.
    if (!context.timeoutInterval)
        context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    // The callback captures done by move and owns it until the reply arrives.
    VLFileFragmentHTTPManager().getFragmentBySearchWithRequest(
        requestFor(query),
        [done = std::move(done)](const VLFileFragmentGetFragmentBySearchHTTPResponse &reply, const KRError &) {
            // When done is empty, the reply is dropped unread.
            if (done)
                done(readReply(reply));
        },
        std::move(context));
}
