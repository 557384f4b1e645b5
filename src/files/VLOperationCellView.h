#pragma once

#include "app/l10n/VLLocalizable.h"
#include "app/ui/NSTrackingTableCellView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class VLOperationCellView;

namespace Ui {
class VLOperationCellView;
}

// What an operation cell stands for, taken when its row was filled.
struct VLOperationCellIdentity
{
    qint64 projectIndex = -1;
    qint64 taskIndex = -1; // -1 on a project row
    QString projectId;
};

class VLOperationCellViewDelegate
{
public:
    virtual ~VLOperationCellViewDelegate() = default;
    // Option 1 for the first button (download), 2 for the second (delete or edit).
    virtual void operateWith(VLOperationCellView *cell, qint64 option) = 0;
};

// The last column of the more-files table: download and delete for a project, download and
// edit for a task.
class VLOperationCellView : public NSTrackingTableCellView, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLOperationCellView)
public:
    static inline const QString identifier = QStringLiteral("VLOperationCellView");

    explicit VLOperationCellView(QWidget *parent = nullptr);
    ~VLOperationCellView() override;

    static VLOperationCellView *createOperationCellView(QWidget *parent = nullptr);

    QPushButton *fButton() const;
    QPushButton *sButton() const;

    bool isTaskCell() const { return m_isTaskCell; }
    // The second button's image follows: edit for a task, delete for a project.
    void setIsTaskCell(bool taskCell);

    const VLOperationCellIdentity &identity() const { return m_identity; }
    void setIdentity(VLOperationCellIdentity identity) { m_identity = std::move(identity); }

    VLOperationCellViewDelegate *delegate() const;
    void setDelegate(VLOperationCellViewDelegate *delegate);

    void buttonAction(QPushButton *sender);

private:
    std::unique_ptr<Ui::VLOperationCellView> m_ui;
    VLOperationCellViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_isTaskCell = false;
    VLOperationCellIdentity m_identity;
};
