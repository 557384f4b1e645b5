/*
 * Keeps receivers in the order they were added and relays each message by calling one member
 * function on each of them.
 */
#include "VLMessageCenter.h"

VLMessageCenter *VLMessageCenter::sharedCenter()
{
    static VLMessageCenter center;
    return &center;
}

void VLMessageCenter::addReceiver(VLMessageProtocol *receiver)
{
    // Null, the center itself and duplicates are ignored; adding the center would make each
    // message relay back into itself without end.
    if (receiver && receiver != this && !m_receiverValueSet.contains(receiver))
        m_receiverValueSet.append(receiver);
}

void VLMessageCenter::removeReceiver(VLMessageProtocol *receiver)
{
    m_receiverValueSet.removeAll(receiver);
}

void VLMessageCenter::sendMessage(Message message)
{
    // A receiver may add or remove receivers (or itself) while handling the message.
    const QList<VLMessageProtocol *> receivers = m_receiverValueSet;
    for (VLMessageProtocol *receiver : receivers) {
        // A receiver removed earlier in this pass is skipped; one added during the pass first
        // hears the next message.
        if (m_receiverValueSet.contains(receiver))
            (receiver->*message)();
    }
}
