/*
 * Tests the shared message center, which relays each message to its registered receivers.
 * Receivers are plain local objects, so each test removes every receiver it added before
 * returning; the center outlives the test and would otherwise keep pointers to destroyed objects.
 */
#include "api/http/VLMessageCenter.h"

#include <QTest>

namespace {

struct Receiver : VLMessageProtocol
{
    int shown = 0;
    std::function<void()> onShow;
    void showMainWindow() override
    {
        ++shown;
        if (onShow)
            onShow();
    }
};

// Implements nothing: every message is skipped.
struct Silent : VLMessageProtocol
{};

} // namespace

class TestMessageCenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void relaysToEveryReceiverOnce()
    {
        auto *center = VLMessageCenter::sharedCenter();
        center->showMainWindow(); // nobody registered: nothing happens
        Receiver a, b;
        Silent silent;
        center->addReceiver(&a);
        // Adding the same receiver twice must still call it once, as the shown count of 1 checks.
        center->addReceiver(&a);
        center->addReceiver(&b);
        center->addReceiver(&silent);
        center->showMainWindow();
        // No receiver here implements this message, so the shown counts must not change.
        center->logoutWithCurrentUser();
        QCOMPARE(a.shown, 1);
        QCOMPARE(b.shown, 1);
        center->removeReceiver(&a);
        center->removeReceiver(&b);
        center->removeReceiver(&silent);
    }

    void receiverRemovedDuringRelayIsNotCalled()
    {
        auto *center = VLMessageCenter::sharedCenter();
        Receiver first, second;
        // Whichever runs first removes the other.
        first.onShow = [&] { center->removeReceiver(&second); };
        second.onShow = [&] { center->removeReceiver(&first); };
        center->addReceiver(&first);
        center->addReceiver(&second);
        center->showMainWindow();
        QCOMPARE(first.shown + second.shown, 1);
        // Cleanup removes both receivers even though one is already gone, so removing an absent
        // receiver must be harmless.
        center->removeReceiver(&first);
        center->removeReceiver(&second);
    }
};

QTEST_GUILESS_MAIN(TestMessageCenter)
#include "tst_messagecenter.moc"
