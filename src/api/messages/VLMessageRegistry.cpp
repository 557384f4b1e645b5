#include "api/http/KRReplyRegistry.h"
#include "api/messages/VLMemoryMessages.h"
#include "api/messages/VLFileFragmentMessages.h"
#include "api/messages/VLTovikEmailMessages.h"
#include "api/messages/VLUserProjectMessages.h"
#include "api/messages/VLFeedbackMessages.h"

// One line per controller's message file.
void registerAllReplies(KRReplyRegistry &registry)
{
    Q_UNUSED(registry);
    registerMemoryReplies(registry);
    registerFileFragmentReplies(registry);
    registerTovikEmailReplies(registry);
    registerUserProjectReplies(registry);
    registerFeedbackReplies(registry);
}
