/*
 * Builds the reply registry by handing one KRReplyRegistry to the register function of each of the
 * seventeen message files included here, in a fixed order. The register functions shown for
 * progress, project and publicity each add their reply classes with registry.add. A new message
 * file therefore needs both its include and a call here.
 */
#include "api/http/KRReplyRegistry.h"
#include "api/messages/VLLanguageMessages.h"
#include "api/messages/VLDomainMessages.h"
#include "api/messages/VLPublicityMessages.h"
#include "api/messages/VLCommonMessages.h"
#include "api/messages/VLDictionaryMessages.h"
#include "api/messages/VLContentTypeMessages.h"
#include "api/messages/VLUserMessages.h"
#include "api/messages/VLProjectMessages.h"
#include "api/messages/VLFileMessages.h"
#include "api/messages/VLFlowMessages.h"
#include "api/messages/VLProgressMessages.h"
#include "api/messages/VLImportMessages.h"
#include "api/messages/VLMemoryMessages.h"
#include "api/messages/VLFileFragmentMessages.h"
#include "api/messages/VLTovikEmailMessages.h"
#include "api/messages/VLUserProjectMessages.h"
#include "api/messages/VLFeedbackMessages.h"

// One line per controller's message file.
void registerAllReplies(KRReplyRegistry &registry)
{
    Q_UNUSED(registry);
    // The same registry reference goes to every call, so all files add to one shared set of reply
    // types.
    registerLanguageReplies(registry);
    registerDomainReplies(registry);
    registerPublicityReplies(registry);
    registerCommonReplies(registry);
    registerDictionaryReplies(registry);
    registerContentTypeReplies(registry);
    registerUserReplies(registry);
    registerProjectReplies(registry);
    registerFileReplies(registry);
    registerFlowReplies(registry);
    registerProgressReplies(registry);
    registerImportReplies(registry);
    registerMemoryReplies(registry);
    registerFileFragmentReplies(registry);
    registerTovikEmailReplies(registry);
    registerUserProjectReplies(registry);
    registerFeedbackReplies(registry);
}
