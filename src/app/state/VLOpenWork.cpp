#include "VLOpenWork.h"

#include "api/http/VLConfiguration.h"
#include "app/ui/ProgressOverlay.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>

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
    if (m_savesInFlight == 0) {
        done();
        return;
    }
    QPointer<QWidget> overlay(covered);
    if (overlay)
        ProgressOverlay::showWaitingHUDFromView(overlay);
    auto finished = std::make_shared<bool>(false);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    auto *connection = new QMetaObject::Connection;
    const auto complete = [finished, overlay, timer, connection, done = std::move(done)] {
        if (*finished)
            return;
        *finished = true;
        QObject::disconnect(*connection);
        delete connection;
        timer->deleteLater();
        if (overlay)
            ProgressOverlay::dismissFromView(overlay);
        done();
    };
    *connection = connect(this, &VLOpenWork::savesSettled, this, complete);
    connect(timer, &QTimer::timeout, this, complete);
    timer->start(int(waitLimit() * 1000));
}
