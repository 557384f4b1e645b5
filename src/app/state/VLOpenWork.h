#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// What the user has under way and not yet on the server: the edits open in the windows (a
// target being typed, a comment being written) and the saves they started. Closing a window,
// quitting and logging out first end the edits as a focus loss would and wait for their
// saves, so that nothing typed is lost.
class VLOpenWork final : public QObject
{
    Q_OBJECT
public:
    static VLOpenWork *shared();

    // An edit opened in `editor`; `end` ends it as a focus loss would. The edit is forgotten
    // when it is closed or the editor goes.
    void editOpened(QWidget *editor, std::function<void()> end);
    void editClosed(QWidget *editor);
    bool hasOpenEdit(const QWidget *window = nullptr) const;

    // A save on its way to the server, and its end however it ended.
    void saveStarted();
    void saveSettled();
    int savesInFlight() const { return m_savesInFlight; }

    // Ends the open edits of `window` (of every window when null), then runs `done` once no
    // save is in flight, or once the wait has lasted the page time-out (a save has given up
    // by then). Runs `done` at once when there is nothing to wait for. The view that shows
    // the waiting overlay meanwhile: `covered`, else the window of the first open edit.
    void finish(QWidget *window, QWidget *covered, std::function<void()> done);

    // Seconds a window or a page waits for saves at most.
    static double waitLimit();

Q_SIGNALS:
    // The last save in flight has settled.
    void savesSettled();

private:
    explicit VLOpenWork(QObject *parent);

    struct Edit
    {
        QPointer<QWidget> editor;
        std::function<void()> end;
    };
    QList<Edit> m_edits;
    int m_savesInFlight = 0;
};
