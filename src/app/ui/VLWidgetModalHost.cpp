#include "VLWidgetModalHost.h"

#include "VLAlertDialog.h"
#include "VLBasicWindowController.h"

#include "app/state/VLOpenWork.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace {

// A dialog without a parent of its own is made transient for `parent`, without taking it as
// owner (the caller's dialog must not die with that window).
void attachToParent(QDialog *dialog, QWidget *parent)
{
    if (!parent || dialog->parentWidget())
        return;
    if (parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog->winId();
    if (QWindow *window = dialog->windowHandle())
        window->setTransientParent(parent->windowHandle());
}

} // namespace

VLAlertAnswer VLWidgetModalHost::runAlert(const VLAlertRequest &request)
{
    VLAlertAnswer answer;
    for (const VLAlertCheckBox &box : request.checkBoxes)
        answer.checkStates.append(box.checked);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return answer;

    QPointer<VLAlertDialog> dialog = new VLAlertDialog(request, VLModalHost::dialogParent());
    VLBasicWindowController::fitToScreen(dialog);
    const int result = dialog->exec();
    if (!dialog)
        return answer;
    answer.response = result;
    answer.checkStates = dialog->checkStates();
    dialog->deleteLater();
    return answer;
}

int VLWidgetModalHost::runDialog(QDialog *dialog, const QString &)
{
    if (!dialog)
        return QDialog::Rejected;
    QPointer<QDialog> guard = dialog;
    attachToParent(dialog, VLModalHost::dialogParent());
    dialog->setWindowModality(Qt::ApplicationModal);
    VLBasicWindowController::fitToScreen(dialog);
    const int result = dialog->exec();
    return guard ? result : QDialog::Rejected;
}

void VLWidgetModalHost::terminateApplication()
{
    // What is being typed is saved before the application ends. exit(), not quit(): a window
    // still waiting for a save that gave up would refuse its close, and so the quit.
    VLOpenWork::shared()->finish(nullptr, nullptr, [] { QCoreApplication::exit(0); });
}
