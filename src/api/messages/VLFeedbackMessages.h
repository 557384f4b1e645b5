#pragma once

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"

class KRReplyRegistry;

// "api/Feeaback" on the web API host (the server's spelling; the classes say Feedback).

class VLFeedbackUploadHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLFeedbackUploadHTTPRequest, "Upload", false)
public:
    std::optional<QString> account;
    std::optional<QString> Title;
    std::optional<QString> Detail;
    std::optional<QString> Type;
    // "yyyy-MM-dd"
    std::optional<QString> CreateDate;
    // The attached photo as text; up to 2 MiB of picture, so held as bytes.
    std::optional<QByteArray> Data;
};

class VLFeedbackUploadHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLFeedbackUploadHTTPResponse)
public:
    std::optional<QString> Code;
    std::optional<QString> Obj;

    // The web host's Code is the text "1" on success; a reply without Code is a failure.
    bool isCodeSuccess() const { return Code == QStringLiteral("1"); }
    bool isSuccessWithCode() const { return isSuccess() && isCodeSuccess(); }
};

void registerFeedbackReplies(KRReplyRegistry &registry);
