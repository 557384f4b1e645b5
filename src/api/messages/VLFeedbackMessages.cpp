/*
 * Builds the schemas for the Feedback Upload request and reply and registers the reply type. The
 * request's six keys keep their own capitals: "account" is in lower case and the other five are
 * capitalised.
 */
#include "VLFeedbackMessages.h"

#include "api/http/KRReplyRegistry.h"

VL_SCHEMA(VLFeedbackUploadHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("account", &VLFeedbackUploadHTTPRequest::account),
          jsonField("Title", &VLFeedbackUploadHTTPRequest::Title),
          jsonField("Detail", &VLFeedbackUploadHTTPRequest::Detail),
          jsonField("Type", &VLFeedbackUploadHTTPRequest::Type),
          jsonField("CreateDate", &VLFeedbackUploadHTTPRequest::CreateDate),
          jsonField("Data", &VLFeedbackUploadHTTPRequest::Data))

VL_SCHEMA(VLFeedbackUploadHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Code", &VLFeedbackUploadHTTPResponse::Code), jsonField("Obj", &VLFeedbackUploadHTTPResponse::Obj))

void registerFeedbackReplies(KRReplyRegistry &registry)
{
    // Only the reply is registered.
    registry.add<VLFeedbackUploadHTTPResponse>();
}
