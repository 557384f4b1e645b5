#pragma once

#include "VLAddEmailViewController.h"
#include "VLSelectEmailDelegate.h"
#include "VLSendEmailViewController.h"
#include "VLSettingsPageController.h"
#include "app/services/KREventReceiverProtocol.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QTableWidget;

namespace Ui {
class VLEmailSettingViewController;
}

// The notification e-mail page: the local switch that says whether a translation offers the
// e-mail notification, the account's common addresses, and the addresses (at most five)
// notifications go to, moved between the two lists with the add and remove buttons. The
// account and both lists are read afresh at every show.
class VLEmailSettingViewController : public VLSettingsPageController,
                                     public KREventReceiverProtocol,
                                     private VLSelectEmailDelegate,
                                     private VLAddEmailViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLEmailSettingViewController)
public:
    static constexpr qsizetype sendEmailLimit = 5;

    explicit VLEmailSettingViewController(QObject *parent = nullptr);
    ~VLEmailSettingViewController() override;

    void settingNationalLanguage();
    // GetAccount: the registered address afresh; `completion` hears whether it came.
    void getAccountInformationWith(std::function<void(bool)> completion);
    void initUserEmailData();

    void addAddresseeButtonAction();
    void addEmailButtonAction();
    void removeEmailButtonAction();
    void openNotificationButtonAction();
    void updateEmailNotificationWithState(bool state);

    VLAddEmailViewController *addEmailViewController() const { return m_addEmailViewController; }
    VLSendEmailViewController *sendEmailViewController() const { return m_sendEmailViewController; }
    // The chosen common address (-1 none, -2 the header row) and send-to address (-1 none).
    qint64 addIndex() const { return m_addIndex; }
    qint64 removeIndex() const { return m_removeIndex; }

    // A change of the addresses is on its way, or the account or the lists are being read.
    bool isBusy() const;
    bool isLoading() const { return m_loading > 0; }

    void eventServiceDidSendEvent(KREventService *service, const QMouseEvent *event) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void sessionDidEnd() override;

private:
    void selectedRowWithViewController(QObject *controller, qint64 row) override;
    void onRefreshAllEmailTableWith(VLAddEmailViewController *controller) override;
    // A press outside the table and outside both buttons turns the table's button off.
    void onJudgeEventLocalInViewWith(const QMouseEvent *event, QTableWidget *tableView);
    static bool pressLiesIn(const QMouseEvent *event, const QWidget *view);
    void turnAddButton(bool on);
    void turnRemoveButton(bool on);
    void resetSelections();
    QString account() const;

    std::unique_ptr<Ui::VLEmailSettingViewController> m_ui;
    QPointer<VLAddEmailViewController> m_addEmailViewController;
    QPointer<VLSendEmailViewController> m_sendEmailViewController;
    qint64 m_addIndex = -1;
    qint64 m_removeIndex = -1;
    int m_loading = 0;
    // Only the answer to the latest read of the lists is shown: an earlier one is older.
    quint64 m_infoGeneration = 0;
};
