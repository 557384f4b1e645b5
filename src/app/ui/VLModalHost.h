#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QObject;
class QWidget;

// Results of a modal run. The buttons of an alert answer 1000, 1001, … in the order they were
// added.
namespace VLModalResponse {
inline constexpr qint64 FirstButton = 1000;
inline constexpr qint64 SecondButton = 1001;
inline constexpr qint64 ThirdButton = 1002;
// The alert's window was closed from its title bar.
inline constexpr qint64 Stop = -1000;
// The alert went away without an answer (its window was destroyed under it).
inline constexpr qint64 Abort = -1001;
} // namespace VLModalResponse

struct VLAlertCheckBox
{
    QString title;
    qint32 tag = 0;
    bool checked = false;
    // Boxes sharing a non-zero group are one choice: exactly one is on, and clicking the one
    // that is on leaves it on. Group 0 boxes toggle on their own.
    qint32 group = 0;
};

// One alert, as the modal host shows it.
struct VLAlertRequest
{
    enum class Style { Warning, Informational, Critical };

    // What test scripts answer by; the message text stands in when it is empty.
    QString key;
    QString messageText;
    // The message's tooltip (already in its final form).
    QString messageToolTip;
    QString informativeText;
    // A line shown before the first group of check boxes.
    QString accessoryLabel;
    QStringList buttons;
    // The button that ends the alert without acting (a Cancel, or the OK of an alert that only
    // informs), by its response; none when every button is an answer that acts.
    std::optional<qint64> dismissResponse;
    QList<VLAlertCheckBox> checkBoxes;
    // A title bar with a close button that ends the run with VLModalResponse::Stop.
    bool showsCloseButton = false;
    Style style = Style::Warning;

    QString scriptKey() const { return key.isEmpty() ? messageText : key; }

    // What Escape and a window close answer: VLModalResponse::Stop when the alert has a close
    // button, else its dismissing button. None means the alert refuses to close that way, so
    // that neither ever picks an answer that acts.
    std::optional<qint64> stopResponse() const;

    // A click on the box at `index`, by the box rules above.
    static void clickCheckBox(QList<VLAlertCheckBox> &boxes, qsizetype index);
};

struct VLAlertAnswer
{
    qint64 response = VLModalResponse::Abort;
    // The final state of every check box, in the request's order.
    QList<bool> checkStates;
};

// Every modal run of the client goes through the one installed host: alerts, the client's own
// dialogs run modally, and ending the application. The real host shows real dialogs over the
// active window; tests install a scripted one.
//
// A modal run spins a nested event loop in which replies and events arrive: hold delegates in
// QPointer and delete objects with deleteLater. Never start one inside a drag, drop or mouse
// handler: queue it with runLater().
class VLModalHost
{
public:
    virtual ~VLModalHost() = default;

    virtual VLAlertAnswer runAlert(const VLAlertRequest &request) = 0;
    // Runs the dialog modally and returns its result code. Scripts answer by `dialogClass`.
    virtual int runDialog(QDialog *dialog, const QString &dialogClass) = 0;
    template <class Dialog>
    int runDialog(Dialog *dialog)
    {
        return runDialog(dialog, QString::fromLatin1(Dialog::staticMetaObject.className()));
    }
    virtual void terminateApplication() = 0;

    // The installed host, else the real one.
    static VLModalHost *current();
    // Not owned; nullptr goes back to the real one.
    static void setCurrent(VLModalHost *host);

    // The window a modal dialog belongs to: the active modal dialog, else the active window,
    // else a visible always-on-top window; null when there is none.
    static QWidget *dialogParent();
    // Runs `work` once control is back in the event loop, unless `context` is gone by then.
    static void runLater(QObject *context, std::function<void()> work);
    // Connects `signal` so that `action` runs through runLater: for a click whose action may
    // run a modal.
    template <typename Sender, typename Signal>
    static QMetaObject::Connection connectLater(Sender *sender, Signal signal, QObject *context,
                                                std::function<void()> action)
    {
        return QObject::connect(sender, signal, context,
                                [context, action = std::move(action)] { runLater(context, action); });
    }
};
