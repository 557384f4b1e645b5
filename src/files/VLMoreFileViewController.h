#pragma once

#include "VLMoreFileTableController.h"

#include "app/services/KREventReceiverProtocol.h"
#include "editor/VLEditTaskViewController.h"
#include "home/pager/VLPagerHost.h"
#include "home/shell/VLHomePageViewController.h"

#include <QDate>
#include <QPointer>

#include <memory>
#include <optional>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class VLProjectSearchProjectByParasHTTPRequest;

namespace Ui {
class VLMoreFileViewController;
}

// The more-files page: the user's projects page by page, filtered by name, languages and a
// creation date range, with downloads, single and batch deletes, and the task-editing page
// laid over it. It reloads its page each time it is shown.
class VLMoreFileViewController : public VLMoreFilePage,
                                 public VLPagerHost,
                                 public VLMoreFileTableControllerDelegate,
                                 public KREventReceiverProtocol,
                                 public VLEditTaskViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLMoreFileViewController)
public:
    explicit VLMoreFileViewController(QObject *parent = nullptr);
    ~VLMoreFileViewController() override;

    VLMoreFileTableController *tableController() const { return m_tableController; }
    // The task-editing page laid over this one; null when none is.
    VLEditTaskViewController *editTaskController() const { return m_editTaskController; }
    qint64 pageSize() const { return m_pageSize; }
    qint64 currentPage() const { return m_currentPage; }
    qint64 recordCount() const { return m_recordCount; }
    bool reloadTabView() const { return m_reloadTabView; }
    qint32 srcNo() const { return m_srcNo; }
    qint32 tgtNo() const { return m_tgtNo; }
    qint64 indexButton() const { return m_indexButton; }

    QLineEdit *fNameText() const;
    QLineEdit *startDate() const;
    QLineEdit *endDate() const;
    QComboBox *srcComboBox() const;
    QComboBox *tgtComboBox() const;
    QToolButton *startButton() const;
    QToolButton *endButton() const;
    QPushButton *searchButton() const;
    QPushButton *batchDeleteButton() const;
    QCalendarWidget *datePicker() const { return m_datePicker; }
    bool isDatePickerShown() const;

    // The request the page sends for the current filters and page.
    VLProjectSearchProjectByParasHTTPRequest searchRequest() const;
    // The end of the range as sent: the day after the end date; none for an empty or
    // unreadable text.
    static std::optional<QString> endCreateDateFor(const QString &endText);

    void getHistoryList();
    // The key of what is wrong with the typed or picked dates: "DateFormatError" for a text
    // that is not a "yyyy-MM-dd" date, "EndDateSize" for an end before the start; none when
    // the range may be sent.
    std::optional<QString> dateRangeProblem() const;
    void checkButtonAction();
    void batchDeleteAction();
    // Shows the calendar under the start (1) or end (2) button.
    void datePicker(qint64 which);
    // The user picked a date in the calendar.
    void setDateFormatterToText(const QDate &date);

    // Table.
    void tableViewNeedReloadDataByDeleteRow(VLMoreFileTableController *table, bool emptiedPage) override;
    void tableViewNeedReloadDataByDeleteList(VLMoreFileTableController *table, bool emptiedPage) override;
    void moreFileTableControllerDidSelectPFileAndFile(VLMoreFileTableController *table, const SearchPTask &project,
                                                      const TaskFile &task) override;
    // Task-editing page.
    void popVLEditTaskViewWith(VLEditTaskViewController *page) override;
    // Mouse-down service.
    void mouseLeftButtonDownOutsideView(QWidget *view) override;

    void clearSubViewControllers() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override;

private:
    void languageSelectionDidChange(QComboBox *box, int index);
    void recoverAfterDelete(bool emptiedPage);
    void hideDatePicker();
    void dropEditTaskPage();

    std::unique_ptr<Ui::VLMoreFileViewController> m_ui;
    QPointer<VLMoreFileTableController> m_tableController;
    QPointer<VLEditTaskViewController> m_editTaskController;
    qint64 m_pageSize = 10;
    qint64 m_currentPage = 1;
    qint64 m_recordCount = 0;
    bool m_reloadTabView = true;
    qint32 m_srcNo = 0;
    qint32 m_tgtNo = 0;
    qint64 m_indexButton = 0;
    QFrame *m_datePickerFrame = nullptr;
    QCalendarWidget *m_datePicker = nullptr;
    // Only the latest load's reply is applied.
    quint64 m_loadGeneration = 0;
    bool m_appeared = false;
};
