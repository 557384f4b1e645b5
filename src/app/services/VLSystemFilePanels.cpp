/*
 * Builds Qt file dialogs from the panel requests and runs them in three ways: a modal open, a
 * modeless open with a later callback, and a modal save. Every dialog is parented to the modal
 * host's dialog parent and starts in the requested folder, or in the home folder when none is
 * given. The modal runs hold the dialog through a QPointer, since it may be destroyed while exec()
 * spins its loop, and release it with deleteLater afterwards.
 */
#include "VLSystemFilePanels.h"

#include "app/ui/VLModalHost.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {

// Turns suffixes into one space-separated pattern, e.g. {"tmx","txt"} gives "*.tmx *.txt". No
// suffixes give an empty filter, which callers skip so that every file shows.
QString nameFilter(const QStringList &suffixes)
{
    if (suffixes.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns.append(QStringLiteral("*.") + suffix);
    return patterns.join(u' ');
}

QFileDialog *makeOpenDialog(const VLOpenPanelRequest &request)
{
    auto *dialog = new QFileDialog(VLModalHost::dialogParent(), request.title,
                                   request.directory.isEmpty() ? QDir::homePath() : request.directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ReadOnly turns off folder creation inside the dialog, so it follows canCreateDirectories
    // inverted.
    dialog->setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    // Folder mode is chosen only when folders alone are allowed; a request that allows both files
    // and folders gets file selection.
    if (request.canChooseDirectories && !request.canChooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        const QString filter = nameFilter(request.allowedSuffixes);
        if (!filter.isEmpty())
            dialog->setNameFilter(filter);
    }
    return dialog;
}

} // namespace

void VLSystemFilePanels::beginOpenPanel(const VLOpenPanelRequest &request, QObject *context,
                                        std::function<void(const QStringList &)> completion)
{
    QFileDialog *dialog = makeOpenDialog(request);
    dialog->setWindowModality(Qt::NonModal);
    // Nothing else owns the modeless dialog, so closing it is what frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The QPointer turns null if the context is destroyed before the answer comes; runLater is
    // handed that pointer.
    const QPointer<QObject> guard(context);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, guard, completion = std::move(completion)](int result) {
                         const QStringList paths =
                             result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
                         // Out of the dialog's own signal: what follows may run a modal alert.
                         VLModalHost::runLater(guard.data(), [completion, paths] { completion(paths); });
                     });
    dialog->show();
}

QStringList VLSystemFilePanels::runOpenPanel(const VLOpenPanelRequest &request)
{
    QPointer<QFileDialog> dialog = makeOpenDialog(request);
    const int result = dialog->exec();
    // exec() runs a nested loop during which the dialog may be deleted with its parent; a null
    // pointer then means no selection.
    if (!dialog)
        return {};
    QStringList paths = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    return paths;
}

std::optional<QString> VLSystemFilePanels::runSavePanel(const VLSavePanelRequest &request)
{
    const QString directory = request.directory.isEmpty() ? QDir::homePath() : request.directory;
    QPointer<QFileDialog> dialog =
        new QFileDialog(VLModalHost::dialogParent(), request.title, QDir(directory).filePath(request.fileName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString filter = nameFilter(request.allowedSuffixes);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    // The first suffix becomes the default, so a name typed without one gets it added, e.g.
    // "notes" with {"tmx"} is saved as "notes.tmx".
    if (!request.allowedSuffixes.isEmpty())
        dialog->setDefaultSuffix(request.allowedSuffixes.first());
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<QString> path;
    // An accepted dialog with no selected file still yields nullopt.
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().first();
    dialog->deleteLater();
    return path;
}
