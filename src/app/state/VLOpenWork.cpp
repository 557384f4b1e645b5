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
        if (edit.editor && belongsTo(edit.editor, window))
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

namespace {
QWidget *overlayPlace(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}
} // namespace

void VLOpenWork::askBeforeDiscarding(QWidget *window, std::function<void()> leave, QWidget *covered,
                                     std::function<void()> stayed)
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
    // One question at a time: whatever asks while it shows does not go on (as if it stayed).
    if (m_asking) {
        if (stayed)
            stayed();
        return;
    }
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
    QPointer<QWidget> overlay(covered);
    if (!overlay)
        overlay = overlayPlace(concerned.first().holder->window());
    m_asking = true;
    const qint64 answer = alert.runModal();
    m_asking = false;
    // The question ran an event loop: the window may have gone meanwhile, and with it what
    // `leave` acts on.
    if (window && !guard)
        return;
    if (answer != VLModalResponse::SecondButton && !(canSend && answer == VLModalResponse::ThirdButton)) {
        Q_EMIT userStayed();
        if (stayed)
            stayed();
        return;
    }
    for (const Unsent &unsent : std::as_const(concerned))
        unsentTextGone(unsent.holder);
    if (answer == VLModalResponse::SecondButton) {
        for (const Unsent &unsent : std::as_const(concerned)) {
            if (unsent.holder)
                Q_EMIT unsentTextLetGo(unsent.holder);
        }
        leave();
        return;
    }
    for (const Unsent &unsent : std::as_const(concerned)) {
        if (unsent.holder)
            unsent.send();
    }
    // What asked goes on only once the sends are on the server: a send that fails holds its
    // text again, and the question comes back.
    waitForSaves(overlay,
                 [this, guard, wasWindow = window != nullptr, overlay, leave = std::move(leave),
                  stayed = std::move(stayed)] {
                     if (wasWindow && !guard)
                         return;
                     askBeforeDiscarding(guard, leave, overlay, stayed);
                 });
}

void VLOpenWork::waitForSaves(QWidget *covered, std::function<void()> then)
{
    if (m_savesInFlight == 0) {
        then();
        return;
    }
    QPointer<QWidget> overlay(covered);
    if (overlay)
        ProgressOverlay::showWaitingHUDFromView(overlay);
    auto finished = std::make_shared<bool>(false);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    auto *connection = new QMetaObject::Connection;
    const auto complete = [finished, overlay, timer, connection, then = std::move(then)] {
        if (*finished)
            return;
        *finished = true;
        QObject::disconnect(*connection);
        delete connection;
        timer->deleteLater();
        if (overlay)
            ProgressOverlay::dismissFromView(overlay);
        then();
    };
    *connection = connect(this, &VLOpenWork::savesSettled, this, complete);
    connect(timer, &QTimer::timeout, this, complete);
    // Every save gives up by itself (a default-memory lookup and the save, each after the
    // page time-out): waiting for it, rather than a clock of the same length, never goes on
    // just before its answer. This only ends a wait for a save that never settles.
    timer->start(int((2 * waitLimit() + 1) * 1000));
}

void VLOpenWork::finish(QWidget *window, QWidget *covered, std::function<void()> done, std::function<void()> stayed)
{
    if (!covered) {
        for (const Edit &edit : std::as_const(m_edits)) {
            if (edit.editor && belongsTo(edit.editor, window)) {
                covered = overlayPlace(edit.editor->window());
                break;
            }
        }
    }
    // Ending an edit starts its save; the list may change meanwhile.
    QList<Edit> ending;
    for (const Edit &edit : std::as_const(m_edits)) {
        if (edit.editor && belongsTo(edit.editor, window))
            ending.append(edit);
    }
    for (const Edit &edit : std::as_const(ending)) {
        if (edit.editor && edit.end)
            edit.end();
    }
    const QPointer<QWidget> asked(window);
    const QPointer<QWidget> overlay(covered);
    waitForSaves(covered,
                 [this, asked, overlay, wasWindow = window != nullptr, done = std::move(done),
                  stayed = std::move(stayed)] {
                     if (wasWindow && !asked)
                         return;
                     askBeforeDiscarding(asked, done, overlay, stayed);
                 });
}
