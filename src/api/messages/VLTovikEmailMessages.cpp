/*
 * Binds the JSON keys of the six TovikEmail requests and replies to their members, and adds the
 * six reply types to a registry. Every request schema builds on the basic request schema. Every
 * reply schema builds on VLTovikEmailReplyBase's schema, so Code, Message and Obj are declared
 * once and shared by all six replies. Only replies are registered; the requests get schemas but no
 * registration.
 */
#include "VLTovikEmailMessages.h"

#include "api/http/KRReplyRegistry.h"

namespace {
// Parent schema shared by all six request schemas below.
const JSONSchema *requestBase()
{
    return &KRBasicHTTPRequestObject::staticSchema();
}
// Parent of all six reply schemas. Pointing them at the reply base, rather than at the basic
// response schema, is what gives them Code, Message and Obj without listing those keys again.
const JSONSchema *replyBase()
{
    return &VLTovikEmailReplyBase::staticSchema();
}
} // namespace

// The shared reply fields. Code is bound as text, so the success test compares it with the string
// "1", not with a number.
VL_SCHEMA(VLTovikEmailReplyBase, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Code", &VLTovikEmailReplyBase::Code), jsonField("Message", &VLTovikEmailReplyBase::Message),
          jsonField("Obj", &VLTovikEmailReplyBase::Obj))

VL_SCHEMA(VLTovikEmailTovikEmailInfoHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailInfoHTTPRequest::account))
VL_SCHEMA(VLTovikEmailTovikEmailInfoHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLTovikEmailTovikEmailAppendHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailAppendHTTPRequest::account),
          jsonField("emails", &VLTovikEmailTovikEmailAppendHTTPRequest::emails))
VL_SCHEMA(VLTovikEmailTovikEmailAppendHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLTovikEmailTovikEmailRemoveHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailRemoveHTTPRequest::account),
          jsonField("emails", &VLTovikEmailTovikEmailRemoveHTTPRequest::emails))
VL_SCHEMA(VLTovikEmailTovikEmailRemoveHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLTovikEmailTovikEmailSendAppendHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailSendAppendHTTPRequest::account),
          jsonField("emails", &VLTovikEmailTovikEmailSendAppendHTTPRequest::emails))
VL_SCHEMA(VLTovikEmailTovikEmailSendAppendHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLTovikEmailTovikEmailSendRemoveHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailSendRemoveHTTPRequest::account),
          jsonField("emails", &VLTovikEmailTovikEmailSendRemoveHTTPRequest::emails))
VL_SCHEMA(VLTovikEmailTovikEmailSendRemoveHTTPResponse, replyBase(), JSONRule::Optional)

VL_SCHEMA(VLTovikEmailTovikEmailUpdateSendHTTPRequest, requestBase(), JSONRule::Optional,
          jsonField("account", &VLTovikEmailTovikEmailUpdateSendHTTPRequest::account),
          jsonField("issend", &VLTovikEmailTovikEmailUpdateSendHTTPRequest::issend))
VL_SCHEMA(VLTovikEmailTovikEmailUpdateSendHTTPResponse, replyBase(), JSONRule::Optional)

void registerTovikEmailReplies(KRReplyRegistry &registry)
{
    // Only reply types are added here; the request types have schemas above but are never
    // registered.
    registry.add<VLTovikEmailTovikEmailInfoHTTPResponse>();
    registry.add<VLTovikEmailTovikEmailAppendHTTPResponse>();
    registry.add<VLTovikEmailTovikEmailRemoveHTTPResponse>();
    registry.add<VLTovikEmailTovikEmailSendAppendHTTPResponse>();
    registry.add<VLTovikEmailTovikEmailSendRemoveHTTPResponse>();
    registry.add<VLTovikEmailTovikEmailUpdateSendHTTPResponse>();
}
