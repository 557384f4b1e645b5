#pragma once

// A real alert answered from the keyboard, as a person does: once the alert is open and active,
// the keys go to its focused button. Header-only.

#include "VLUserInput.h"

#include "app/ui/VLAlertDialog.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QTimer>

#include <memory>

struct VLAlertKeysSeen
{
    bool opened = false;
    // The text of the button that had the focus when the alert opened, and before the last key.
    QString focusedAtOpen;
    QString focusedAtLastKey;
};

// From now on, the next alert that opens gets `keys` in order. Read the result once the alert
// has closed.
inline std::shared_ptr<VLAlertKeysSeen> vlAnswerNextAlertByKeys(const QList<Qt::Key> &keys)
{
    auto seen = std::make_shared<VLAlertKeysSeen>();
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen, keys] {
        auto *dialog = qobject_cast<VLAlertDialog *>(QApplication::activeModalWidget());
        if (!dialog || QApplication::activeWindow() != dialog || !QApplication::focusWidget())
            return;
        poll->stop();
        poll->deleteLater();
        seen->opened = true;
        const auto focusedText = [] {
            auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
            return button ? button->text() : QString();
        };
        seen->focusedAtOpen = focusedText();
        for (const Qt::Key key : keys) {
            seen->focusedAtLastKey = focusedText();
            VLUserInput::key(key);
        }
    });
    poll->start();
    return seen;
}
