#pragma once

#include "app/ui/NSTrackingTableCellView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class VLTaskCellView;

namespace Ui {
class VLTaskCellView;
}

// What a task cell stands for: its project's index, its place in the project, the ids and
// the task's state, all taken when the row was filled.
struct VLTaskCellIdentity
{
    qint64 projectIndex = -1;
    qint64 taskIndex = -1;
    QString projectId;
    QString taskId;
    qint32 status = 0;
};

class VLTaskCellViewDelegate
{
public:
    virtual ~VLTaskCellViewDelegate() = default;
    virtual void clickWhichTaskCell(VLTaskCellView *) {}
};

// One task row: its title as a button. A task that is not finished reads grey.
class VLTaskCellView : public NSTrackingTableCellView
{
    Q_OBJECT
public:
    // The reuse identifier of task cells.
    static inline const QString identifier = QStringLiteral("taskCellView");

    explicit VLTaskCellView(QWidget *parent = nullptr);
    ~VLTaskCellView() override;

    // A new cell from its form.
    static VLTaskCellView *createTaskCellView(QWidget *parent = nullptr);

    QPushButton *titleLabel() const;

    // The title as plain text, indented by `indent` points; `finished` false shows it grey.
    void setTitle(const QString &title, int indent, bool finished);
    QString title() const { return m_title; }
    bool isGreyed() const { return m_greyed; }

    const VLTaskCellIdentity &identity() const { return m_identity; }
    void setIdentity(VLTaskCellIdentity identity) { m_identity = std::move(identity); }

    VLTaskCellViewDelegate *delegate() const;
    void setDelegate(VLTaskCellViewDelegate *delegate);

    void cellAction();

private:
    std::unique_ptr<Ui::VLTaskCellView> m_ui;
    VLTaskCellViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    VLTaskCellIdentity m_identity;
    QString m_title;
    bool m_greyed = false;
};
