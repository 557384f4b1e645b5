/*
 * Binds the JSON keys of the two UserProject requests and replies, and adds both reply types to a
 * registry. Each reply schema builds on VLUserProjectReplyBase's schema, so Message, Code and Obj
 * are declared once.
 */
#include "VLUserProjectMessages.h"

#include "api/http/KRReplyRegistry.h"

// Code is bound to an integer here, whereas the TovikEmail reply base binds its Code as text.
VL_SCHEMA(VLUserProjectReplyBase, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Message", &VLUserProjectReplyBase::Message), jsonField("Code", &VLUserProjectReplyBase::Code),
          jsonField("Obj", &VLUserProjectReplyBase::Obj))

VL_SCHEMA(VLUserProjectGetUserProjectHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("account", &VLUserProjectGetUserProjectHTTPRequest::account))
VL_SCHEMA(VLUserProjectGetUserProjectHTTPResponse, &VLUserProjectReplyBase::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLUserProjectUpdateUserProjectCountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("account", &VLUserProjectUpdateUserProjectCountHTTPRequest::account))
VL_SCHEMA(VLUserProjectUpdateUserProjectCountHTTPResponse, &VLUserProjectReplyBase::staticSchema(), JSONRule::Optional)

void registerUserProjectReplies(KRReplyRegistry &registry)
{
    registry.add<VLUserProjectGetUserProjectHTTPResponse>();
    registry.add<VLUserProjectUpdateUserProjectCountHTTPResponse>();
}
