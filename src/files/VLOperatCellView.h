#pragma once

#include "app/ui/NSTrackingTableCellView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class VLOperatCellView;

namespace Ui {
class VLOperatCellView;
}

// What an operation cell stands for, taken when its row was filled.
struct VLOperatCellIdentity
{
    qint64 projectIndex = -1;
    qint64 taskIndex = -1; // -1 on a project row
    QString projectId;
};

class VLOperatCellViewDelegate
{
public:
    virtual ~VLOperatCellViewDelegate() = default;
    // Option 1 for the first button (download), 2 for the second (delete or edit).
    virtual void operatWith(VLOperatCellView *cell, qint64 option) = 0;
};

// The last column of the more-files table: download and delete for a project, download and
// edit for a task.
class VLOperatCellView : public NSTrackingTableCellView
{
    Q_OBJECT
public:
    static inline const QString identifier = QStringLiteral("VLOperatCellView");

    explicit VLOperatCellView(QWidget *parent = nullptr);
    ~VLOperatCellView() override;

    static VLOperatCellView *creatOperatCellView(QWidget *parent = nullptr);

    QPushButton *fButton() const;
    QPushButton *sButton() const;

    bool isTaskCell() const { return m_isTaskCell; }
    // The second button's image follows: edit for a task, delete for a project.
    void setIsTaskCell(bool taskCell);

    const VLOperatCellIdentity &identity() const { return m_identity; }
    void setIdentity(VLOperatCellIdentity identity) { m_identity = std::move(identity); }

    VLOperatCellViewDelegate *delegate() const;
    void setDelegate(VLOperatCellViewDelegate *delegate);

    void buttonAction(QPushButton *sender);

private:
    std::unique_ptr<Ui::VLOperatCellView> m_ui;
    VLOperatCellViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_isTaskCell = false;
    VLOperatCellIdentity m_identity;
};
