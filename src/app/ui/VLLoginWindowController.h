#pragma once

#include "VLBasicWindowController.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

#include <QLineEdit>
class VLLoginWindowController;
class VLScrollView;
class VLUserLoginHTTPResponse;
struct KRHTTPError;

namespace Ui {
class VLLoginWindowController;
}

class VLLoginWindowControllerDelegate
{
public:
    virtual ~VLLoginWindowControllerDelegate() = default;
    virtual void loginWindowControllerDidLogin(VLLoginWindowController *controller) = 0;
};

// The only window while nobody is signed in: signs the user in, optionally remembers the
// name and password, and links to registration, password recovery and the version window.
// Closing it by hand quits the application; the delegate's own close after a login does not.
class VLLoginWindowController : public VLBasicWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLLoginWindowController)
public:
    explicit VLLoginWindowController(QObject *parent = nullptr);
    ~VLLoginWindowController() override;

    // Draws the form's picture for the window built next. Any thread may: start-up's worker
    // does, while the main thread waits for the server.
    static void preparePicture(qreal devicePixelRatio);

    VLLoginWindowControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLLoginWindowControllerDelegate *delegate) { m_delegate = delegate; }

    // Closes the window without quitting (the hand-over after a login).
    void closeForHandOver();

    void loginAction();
    void registerAccountAction();
    void forgetPwdAction();
    void selectRememberAction();
    void clickCloseButton();
    void onMainMenuVersionItemAction();
    void showVersionInfo();

    void initialUserNameAndPwd();
    // A window built before the credential store answered: reads the remembered name,
    // password and check box state again and shows them.
    void reloadRememberedFields();
    void rememberUserNameAndPwd();
    void clearUserNameAndPwd();
    bool judgeUserInput() const;
    void setNationalLanguage();

    QString userName() const { return m_userName; }
    QString userPwd() const { return m_userPwd; }
    // The fields, made first if they are not yet (the form makes them once the fonts are in).
    QLineEdit *userNameCell();
    QLineEdit *userPwdCell();
    VLScrollView *userNameScrollView() const;
    VLScrollView *userPwdScrollView() const;
    bool isRememberPwdChecked() const;
    void setRememberPwdChecked(bool checked);
    bool isLoginRunning() const { return m_loginRunning; }

protected:
    void windowDidLoad() override;
    void windowWillShow() override;
    void finishNextPart();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeInputCells();
    void fillRememberedFields();
    void finishAllParts();
    void controlTextDidChange(QLineEdit *field);
    void loginDidEnd(const VLUserLoginHTTPResponse &reply);
    void giveWindowBack();

    std::unique_ptr<Ui::VLLoginWindowController> m_ui;
    VLLoginWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QLineEdit> m_userNameCell;
    QPointer<QLineEdit> m_userPwdCell;
    QString m_userName;
    QString m_userPwd;
    bool m_closingForHandOver = false;
    bool m_loginRunning = false;
    bool m_storeNoticeChecked = false;
    // What building the form leaves for later turns of the event loop.
    std::deque<std::function<void()>> m_unfinished;
};
