/*
 * Builds the JSON schemas for four FileFragment request/reply pairs, registers the four reply
 * types, and defines VLFileFragmentData::items, which turns optional JSON text into a list of
 * objects. The two helpers in the anonymous namespace only shorten the base schema pointer passed
 * to every VL_SCHEMA. items is all-or-nothing: it returns a list only for well-formed JSON whose
 * top level is an array holding objects alone, and std::nullopt for anything else.
 */
#include "VLFileFragmentMessages.h"

#include "api/http/KRReplyRegistry.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
// Returns the address of the base request schema; nothing is built or stored here.
const JSONSchema *requestBase()
{
    return &KRBasicHTTPRequestObject::staticSchema();
}
const JSONSchema *replyBase()
{
    return &KRBasicHTTPResponseObject::staticSchema();
}
} // namespace

std::optional<QList<QJsonObject>> VLFileFragmentData::items(const std::optional<QString> &data)
{
    // A missing value gives std::nullopt, the same result as bad input, so callers cannot tell the
    // two apart from the return value.
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    // The text is encoded as UTF-8 because fromJson reads bytes; error records any parse failure.
    const QJsonDocument document = QJsonDocument::fromJson(data->toUtf8(), &error);
    // Rejects a parse error and also valid JSON that is not an array, such as "{}" or "5".
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<QJsonObject> result;
    // reserve only avoids regrowth while appending; it does not change the result.
    result.reserve(array.size());
    for (const QJsonValue &item : array) {
        // One element that is not an object discards the whole result: for [{"a":1},2] the first
        // object is appended, then the 2 returns std::nullopt.
        if (!item.isObject())
            return std::nullopt;
        result.append(item.toObject());
    }
    // An empty array "[]" reaches here with an empty list, which is different from std::nullopt.
    return result;
}

// Key strings are matched as written, so mixed capitals such as "Orderby" beside "OrderBy2", and
// the lower-case keys of the Search and TransUpdate requests, must stay exactly as they are.
VL_SCHEMA(VLFileFragmentGetFragmentBySearchHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("ProjectId", &VLFileFragmentGetFragmentBySearchHTTPRequest::ProjectId),
          jsonField("TaskId", &VLFileFragmentGetFragmentBySearchHTTPRequest::TaskId),
          jsonField("SubPId", &VLFileFragmentGetFragmentBySearchHTTPRequest::SubPId),
          jsonField("DId", &VLFileFragmentGetFragmentBySearchHTTPRequest::DId),
          jsonField("SrcTextKey", &VLFileFragmentGetFragmentBySearchHTTPRequest::SrcTextKey),
          jsonField("TgtTextKey", &VLFileFragmentGetFragmentBySearchHTTPRequest::TgtTextKey),
          jsonField("SearchStatus", &VLFileFragmentGetFragmentBySearchHTTPRequest::SearchStatus),
          jsonField("IsSensitive", &VLFileFragmentGetFragmentBySearchHTTPRequest::IsSensitive),
          jsonField("IsTgtEmpty", &VLFileFragmentGetFragmentBySearchHTTPRequest::IsTgtEmpty),
          jsonField("PageIndex", &VLFileFragmentGetFragmentBySearchHTTPRequest::PageIndex),
          jsonField("PageSize", &VLFileFragmentGetFragmentBySearchHTTPRequest::PageSize),
          jsonField("Orderby", &VLFileFragmentGetFragmentBySearchHTTPRequest::Orderby),
          jsonField("OrderBy2", &VLFileFragmentGetFragmentBySearchHTTPRequest::OrderBy2),
          jsonField("OtherTxtKey", &VLFileFragmentGetFragmentBySearchHTTPRequest::OtherTxtKey))

VL_SCHEMA(VLFileFragmentGetFragmentBySearchHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("ErrorMsg", &VLFileFragmentGetFragmentBySearchHTTPResponse::ErrorMsg),
          jsonField("ErrorCode", &VLFileFragmentGetFragmentBySearchHTTPResponse::ErrorCode),
          jsonField("Count", &VLFileFragmentGetFragmentBySearchHTTPResponse::Count),
          jsonField("Data", &VLFileFragmentGetFragmentBySearchHTTPResponse::Data))

VL_SCHEMA(VLFileFragmentEditFileFragmentSecComsHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("Id", &VLFileFragmentEditFileFragmentSecComsHTTPRequest::Id),
          jsonField("note", &VLFileFragmentEditFileFragmentSecComsHTTPRequest::note),
          jsonField("segId", &VLFileFragmentEditFileFragmentSecComsHTTPRequest::segId),
          jsonField("account", &VLFileFragmentEditFileFragmentSecComsHTTPRequest::account),
          jsonField("isCreate", &VLFileFragmentEditFileFragmentSecComsHTTPRequest::isCreate))

VL_SCHEMA(VLFileFragmentEditFileFragmentSecComsHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLFileFragmentSearchHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("fileFragmentId", &VLFileFragmentSearchHTTPRequest::fileFragmentId),
          jsonField("langNo", &VLFileFragmentSearchHTTPRequest::langNo),
          jsonField("tgtLangNo", &VLFileFragmentSearchHTTPRequest::tgtLangNo))

VL_SCHEMA(VLFileFragmentSearchHTTPResponse, replyBase(), JSONRule::Optional,
          jsonField("ErrorMsg", &VLFileFragmentSearchHTTPResponse::ErrorMsg),
          jsonField("Count", &VLFileFragmentSearchHTTPResponse::Count),
          jsonField("Data", &VLFileFragmentSearchHTTPResponse::Data),
          jsonField("ErrorCode", &VLFileFragmentSearchHTTPResponse::ErrorCode))

VL_SCHEMA(VLFileFragmentTransUpdateHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("Id", &VLFileFragmentTransUpdateHTTPRequest::Id),
          jsonField("tgtText", &VLFileFragmentTransUpdateHTTPRequest::tgtText),
          jsonField("srcText", &VLFileFragmentTransUpdateHTTPRequest::srcText),
          jsonField("srcLangCode", &VLFileFragmentTransUpdateHTTPRequest::srcLangCode),
          jsonField("tgtLangCode", &VLFileFragmentTransUpdateHTTPRequest::tgtLangCode),
          jsonField("srcLangNo", &VLFileFragmentTransUpdateHTTPRequest::srcLangNo),
          jsonField("tgtLangNo", &VLFileFragmentTransUpdateHTTPRequest::tgtLangNo),
          jsonField("companyKey", &VLFileFragmentTransUpdateHTTPRequest::companyKey),
          jsonField("memoryId", &VLFileFragmentTransUpdateHTTPRequest::memoryId),
          jsonField("account", &VLFileFragmentTransUpdateHTTPRequest::account),
          jsonField("domain", &VLFileFragmentTransUpdateHTTPRequest::domain))

VL_SCHEMA(VLFileFragmentTransUpdateHTTPResponse, replyBase(), JSONRule::Optional)

void registerFileFragmentReplies(KRReplyRegistry &registry)
{
    // Adds the four reply types, including the EditFileFragmentSecComs and TransUpdate replies,
    // which list no fields of their own; no request type is registered.
    registry.add<VLFileFragmentGetFragmentBySearchHTTPResponse>();
    registry.add<VLFileFragmentEditFileFragmentSecComsHTTPResponse>();
    registry.add<VLFileFragmentSearchHTTPResponse>();
    registry.add<VLFileFragmentTransUpdateHTTPResponse>();
}
