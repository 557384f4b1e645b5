#pragma once

#include "app/l10n/VLLocalizable.h"
#include "app/ui/NSTrackingTableCellView.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class VLProjectCellView;

namespace Ui {
class VLProjectCellView;
}

// What a project cell stands for, set by the table that fills it. The history list reads the
// project's index and id; the more-files table its position on the page.
struct VLProjectCellIdentity
{
    qint64 index = -1;
    QString projectId;
};

class VLProjectCellViewDelegate
{
public:
    virtual ~VLProjectCellViewDelegate() = default;
    virtual void clickWhichProjectCell(VLProjectCellView *) {}
    virtual void deleteProjectCell(VLProjectCellView *) {}
    virtual void selectCellViewOption(VLProjectCellView *, qint64 /*option*/) {}
};

// One project row: its title, an arrow that points down while the project is open, a delete
// button and a check box. Shared by the history list and the more-files table, which show or
// hide the parts they use.
class VLProjectCellView : public NSTrackingTableCellView, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLProjectCellView)
public:
    // The reuse identifier of project cells.
    static inline const QString identifier = QStringLiteral("VLProjectCellView");

    explicit VLProjectCellView(QWidget *parent = nullptr);
    ~VLProjectCellView() override;

    // A new cell from its form.
    static VLProjectCellView *createProjectCellView(QWidget *parent = nullptr);

    QPushButton *titleLabel() const;
    QPushButton *arrowButton() const;
    QPushButton *deleteButton() const;
    QCheckBox *selectButton() const;

    // The title as plain text (no mnemonic), indented by `indent` points.
    void setTitle(const QString &title, int indent = 0);
    QString title() const { return m_title; }
    // The arrow's image: down while the project is open.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    const VLProjectCellIdentity &identity() const { return m_identity; }
    void setIdentity(VLProjectCellIdentity identity) { m_identity = std::move(identity); }

    // Not owned; held by QPointer when it is a QObject.
    VLProjectCellViewDelegate *delegate() const;
    void setDelegate(VLProjectCellViewDelegate *delegate);

    // The actions: the title and the arrow, the delete button, the check box.
    void cellAction();
    void openAction() { cellAction(); }
    void deleteAction();
    void selectAction();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::VLProjectCellView> m_ui;
    VLProjectCellViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    VLProjectCellIdentity m_identity;
    QString m_title;
    bool m_open = false;
};

// The text of a button title shown as it stands: '&' would otherwise mark a shortcut.
QString vlPlainButtonText(const QString &text);
