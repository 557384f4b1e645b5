#include "VLOpenWork.h"

#include "api/http/VLConfiguration.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <memory>

VLOpenWork::VLOpenWork(QObject *parent) : QObject(parent) {}

VLOpenWork *VLOpenWork::shared()
{
    static QPointer<VLOpenWork> instance;
    if (!instance)
        instance = new VLOpenWork(QCoreApplication::instance());
    return instance;
}

double VLOpenWork::waitLimit()
{
    return VLConfiguration::current().startupTimeoutInterval;
}

void VLOpenWork::editOpened(QWidget *editor, std::function<void()> end)
{
    editClosed(editor);
    m_edits.append({editor, std::move(end)});
}

void VLOpenWork::editClosed(QWidget *editor)
{
    m_edits.removeIf([editor](const Edit &edit) { return !edit.editor || edit.editor == editor; });
}

bool VLOpenWork::hasOpenEdit(const QWidget *window) const
{
    for (const Edit &edit : m_edits) {
        if (edit.editor && (!window || edit.editor->window() == window))
            return true;
    }
    return false;
}

void VLOpenWork::saveStarted()
{
    ++m_savesInFlight;
}

void VLOpenWork::saveSettled()
{
    if (m_savesInFlight > 0 && --m_savesInFlight == 0)
        Q_EMIT savesSettled();
}

namespace {

// `window` is the holder, or a widget or window the holder lies in (a window parented to
// another lies in it too).
bool belongsTo(const QWidget *holder, const QWidget *window)
{
    if (!window)
        return true;
    for (const QWidget *w = holder; w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

} // namespace

void VLOpenWork::unsentTextHeld(QWidget *holder, std::function<void()> send)
{
    unsentTextGone(holder);
    if (holder)
        m_unsent.append({holder, std::move(send)});
}

void VLOpenWork::unsentTextGone(QWidget *holder)
{
    m_unsent.removeIf([holder](const Unsent &unsent) { return !unsent.holder || unsent.holder == holder; });
}

bool VLOpenWork::hasUnsentText(const QWidget *window) const
{
    for (const Unsent &unsent : m_unsent) {
        if (unsent.holder && belongsTo(unsent.holder, window))
            return true;
    }
    return false;
}

void VLOpenWork::askBeforeDiscarding(QWidget *window, std::function<void()> leave)
{
    QList<Unsent> concerned;
    for (const Unsent &unsent : std::as_const(m_unsent)) {
        if (unsent.holder && belongsTo(unsent.holder, window))
            concerned.append(unsent);
    }
    if (concerned.isEmpty()) {
        leave();
        return;
    }
    // One question at a time: whatever asks while it shows waits for the user's answer to it.
    if (m_asking)
        return;
    const bool canSend =
        std::all_of(concerned.cbegin(), concerned.cend(), [](const Unsent &unsent) { return bool(unsent.send); });

    const VLLocalizationService *texts =
        VLLocalizationService::serviceForResourceName(QStringLiteral("VLOpenWork_Localization"));
    VLAlert alert;
    alert.setMessageKey(QStringLiteral("UnsentTextAlert"));
    alert.setMessageText(texts->localizedStringForKey(QStringLiteral("UnsentTextTitle")));
    alert.setInformativeText(texts->localizedStringForKey(QStringLiteral("UnsentTextInfo")));
    alert.addButtonWithTitle(texts->localizedStringForKey(QStringLiteral("UnsentTextStay")),
                             VLAlert::ButtonRole::Dismiss);
    alert.addButtonWithTitle(texts->localizedStringForKey(QStringLiteral("UnsentTextLeave")));
    if (canSend)
        alert.addButtonWithTitle(texts->localizedStringForKey(QStringLiteral("UnsentTextSend")));

    const QPointer<QWidget> guard(window);
    m_asking = true;
    const qint64 answer = alert.runModal();
    m_asking = false;
    // The question ran an event loop: the window may have gone meanwhile, and with it what
    // `leave` acts on.
    if (window && !guard)
        return;
    if (answer != VLModalResponse::SecondButton && !(canSend && answer == VLModalResponse::ThirdButton)) {
        Q_EMIT userStayed();
        return;
    }
    for (const Unsent &unsent : std::as_const(concerned))
        unsentTextGone(unsent.holder);
    if (answer == VLModalResponse::ThirdButton) {
        for (const Unsent &unsent : std::as_const(concerned)) {
            if (unsent.holder)
                unsent.send();
        }
    }
    leave();
}

namespace {
QWidget *overlayPlace(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}
} // namespace

void VLOpenWork::finish(QWidget *window, QWidget *covered, std::function<void()> done)
{
    if (!covered) {
        for (const Edit &edit : std::as_const(m_edits)) {
            if (edit.editor && (!window || edit.editor->window() == window)) {
                covered = overlayPlace(edit.editor->window());
                break;
            }
        }
    }
    // Ending an edit starts its save; the list may change meanwhile.
    QList<Edit> ending;
    for (const Edit &edit : std::as_const(m_edits)) {
        if (edit.editor && (!window || edit.editor->window() == window))
            ending.append(edit);
    }
    for (const Edit &edit : std::as_const(ending)) {
        if (edit.editor && edit.end)
            edit.end();
    }
    const QPointer<QWidget> asked(window);
    auto ask = [this, asked, wasWindow = window != nullptr, done = std::move(done)] {
        if (wasWindow && !asked)
            return;
        askBeforeDiscarding(asked, done);
    };
    if (m_savesInFlight == 0) {
        ask();
        return;
    }
    QPointer<QWidget> overlay(covered);
    if (overlay)
        ProgressOverlay::showWaitingHUDFromView(overlay);
    auto finished = std::make_shared<bool>(false);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    auto *connection = new QMetaObject::Connection;
    const auto complete = [finished, overlay, timer, connection, ask = std::move(ask)] {
        if (*finished)
            return;
        *finished = true;
        QObject::disconnect(*connection);
        delete connection;
        timer->deleteLater();
        if (overlay)
            ProgressOverlay::dismissFromView(overlay);
        ask();
    };
    *connection = connect(this, &VLOpenWork::savesSettled, this, complete);
    connect(timer, &QTimer::timeout, this, complete);
    timer->start(int(waitLimit() * 1000));
}
