#pragma once

#include <QList>

// Application-wide events. Every message is optional: a receiver overrides what it handles.
class VLMessageProtocol
{
public:
    virtual ~VLMessageProtocol() = default;
    virtual void showMainWindow() {}
    virtual void logoutWithCurrentUser() {}
    virtual void serverIsUnderMaintenance() {}
    virtual void passportIsExpired() {}
};

// Relays the events to its receivers, which it holds without owning them. A receiver removes
// itself before it is destroyed; one removed while a message is being relayed is not called.
class VLMessageCenter final : public VLMessageProtocol
{
public:
    using Message = void (VLMessageProtocol::*)();

    static VLMessageCenter *sharedCenter();

    void addReceiver(VLMessageProtocol *receiver);
    void removeReceiver(VLMessageProtocol *receiver);
    void sendMessage(Message message);

    void showMainWindow() override { sendMessage(&VLMessageProtocol::showMainWindow); }
    void logoutWithCurrentUser() override { sendMessage(&VLMessageProtocol::logoutWithCurrentUser); }
    void serverIsUnderMaintenance() override { sendMessage(&VLMessageProtocol::serverIsUnderMaintenance); }
    void passportIsExpired() override { sendMessage(&VLMessageProtocol::passportIsExpired); }

private:
    VLMessageCenter() = default;
    QList<VLMessageProtocol *> m_receiverValueSet;
};
