#include "api/http/KRReplyRegistry.h"

// One line per controller's message file.
void registerAllReplies(KRReplyRegistry &registry)
{
    Q_UNUSED(registry);
}
