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

    // Ends the open edits of `window` (of every window when null; a widget stands for its part
    // of a window, as for hasUnsentText), then, once every save in flight has been answered or
    // has given up, asks about the text still unsent (askBeforeDiscarding) and runs `done`
    // unless the user stays. The view that shows the waiting overlay meanwhile: `covered`,
    // else the window of the first open edit. `stayed` runs when the user stays.
    void finish(QWidget *window, QWidget *covered, std::function<void()> done, std::function<void()> stayed = {});

    // Typed text that has not reached the server and would be lost if its window went: a
    // target whose save failed or gave up, a form the user filled in and has not sent.
    // `holder` is the widget that holds it; it is forgotten when it is destroyed or calls
    // unsentTextGone. `send`, when given, sends the text, and the question then offers "Send".
    void unsentTextHeld(QWidget *holder, std::function<void()> send = {});
    void unsentTextGone(QWidget *holder);
    // A holder belongs to `window` when `window` is the holder's window or an ancestor of it
    // (a window parented to it); null means every window. Any widget the holder lies in
    // serves as `window` too, so a page may ask about its own part of a window.
    bool hasUnsentText(const QWidget *window = nullptr) const;
    // Before anything takes the typed text of `window` away: when some is unsent, asks — Stay
    // (the default button, and Escape), Leave without it, and Send where every holder concerned
    // can send — and runs `leave` unless the user stays. After Send it waits, under the
    // overlay over `covered` (else over the holder's window), until the sends have been
    // answered or have given up, and asks again about what is still unsent. Runs `leave` at
    // once when nothing is unsent; `stayed` runs when the user stays. Asked through VLModalHost.
    void askBeforeDiscarding(QWidget *window, std::function<void()> leave, QWidget *covered = nullptr,
                             std::function<void()> stayed = {});

    // Runs `then` once no save is in flight (at once when none is), under the waiting overlay
    // over `covered` meanwhile. A save gives up by itself after the page time-out of each of
    // its requests; the wait ends at the latest when the longest save could have given up.
    void waitForSaves(QWidget *covered, std::function<void()> then);

    // Seconds a request a page waits on goes without progress before it gives up.
    static double waitLimit();

Q_SIGNALS:
    // The last save in flight has settled.
    void savesSettled();
    // The user chose to stay with unsent text: what asked does not go on.
    void userStayed();
    // The user chose to leave without the text `holder` held: it is not to be kept anywhere.
    void unsentTextLetGo(QWidget *holder);

private:
    explicit VLOpenWork(QObject *parent);

    struct Edit
    {
        QPointer<QWidget> editor;
        std::function<void()> end;
    };
    QList<Edit> m_edits;
    struct Unsent
    {
        QPointer<QWidget> holder;
        std::function<void()> send;
    };
    QList<Unsent> m_unsent;
    bool m_asking = false;
    int m_savesInFlight = 0;
};
