#pragma once

#include "api/http/KRSession.h"
#include "app/l10n/VLLocalizable.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QPushButton;
class QShortcut;
class QWidget;
class VLMainDataModel;

// Base of every window controller. It owns its window, made on first use: createWindow() gives
// the bare window and windowDidLoad() (run once) loads the form named after the concrete class,
// resources/ui/<Class>.ui, with its setupUi. A subclass declares VL_LOCALIZED(<Class>) so that
// its form name and its text table are its own.
class VLBasicWindowController : public QObject, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLBasicWindowController)
public:
    explicit VLBasicWindowController(QObject *parent = nullptr);
    ~VLBasicWindowController() override;

    // The form of the concrete class.
    QString windowNibName() const { return localizationClassName(); }

    // Made and loaded on the first call.
    QWidget *window();
    bool isWindowLoaded() const { return m_loaded; }
    // Shows the window in front and activates it.
    void showWindow();
    void close();

    VLMainDataModel *mainDataModel() const;

    // Before a window shows: no larger than the available area of the screen it opens on (the
    // one under the pointer, where a window manager puts it), its minimum too, and inside it.
    static void fitToScreen(QWidget *window);

protected:
    // The bare window; a plain top-level widget unless a subclass wants another kind.
    virtual QWidget *createWindow();
    // Loads the form and sets the window up; the base does nothing.
    virtual void windowDidLoad() {}
    // Called by showWindow before the window is placed and shown; the base does nothing.
    virtual void windowWillShow() {}
    // The usual pair at a form's foot: this window's "Confirm" and "Cancel" texts, blue and
    // grey. Confirm runs once the click has returned (it may alert); Cancel runs at once.
    void setUpConfirmCancelButtons(QPushButton *confirm, QPushButton *cancel, std::function<void()> confirmAction,
                                   std::function<void()> cancelAction);

    // Escape answers as this button does: Cancel, or the OK of a window that only informs. A
    // window without such a button closes on Escape as its title-bar close does (no button).
    // Confirm/Cancel pairs get it from setUpConfirmCancelButtons.
    void setEscapeButton(QAbstractButton *button);
    void setEscapeClosesWindow() { setEscapeButton(nullptr); }
    // The button Return means: the window opens with the focus on it (a window without fields
    // to fill), and in a dialog it answers Return wherever no other button has the focus.
    void setDefaultButton(QPushButton *button);

    // One request at a time from this window, under its waiting overlay when `covered`. The
    // context given ends the sending when the request ends without its reply (logout, an
    // event); the reply's handler calls endSending() first.
    bool isSending() const { return m_sending; }
    KRRequestContext beginSending(bool covered = true);
    void endSending();

private:
    void escape();

    QPointer<QWidget> m_window;
    QPointer<QShortcut> m_escapeShortcut;
    QPointer<QAbstractButton> m_escapeButton;
    bool m_loaded = false;
    bool m_sending = false;
    bool m_sendingCovered = false;
};
