#pragma once

#include "VLMemoryWindowController.h"

#include "api/records/VLMemoryRecords.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class VLDeleteMemoryWindowController;

namespace Ui {
class VLDeleteMemoryWindowController;
}

class VLDeleteMemoryWindowControllerDelegate
{
public:
    virtual ~VLDeleteMemoryWindowControllerDelegate() = default;
    virtual void deleteMemoryWindowControllerDeleteDone(VLDeleteMemoryWindowController *controller) = 0;
};

// Asks whether to delete a whole store and deletes it. The store list asks with an alert of
// its own; this window is for hosts that want a window.
class VLDeleteMemoryWindowController : public VLMemoryWindowController
{
    Q_OBJECT
    VL_LOCALIZED(VLDeleteMemoryWindowController)
public:
    explicit VLDeleteMemoryWindowController(const VLTBMemoryLang &memory, QObject *parent = nullptr);
    ~VLDeleteMemoryWindowController() override;

    const VLTBMemoryLang &memory() const { return m_memory; }
    void setDelegate(VLDeleteMemoryWindowControllerDelegate *delegate);

    QLabel *titleLabel() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;

    void onConfirmButtonAction();
    void onCancelButtonAction();

protected:
    void windowDidLoad() override;

private:
    VLDeleteMemoryWindowControllerDelegate *delegate() const;

    std::unique_ptr<Ui::VLDeleteMemoryWindowController> m_ui;
    VLTBMemoryLang m_memory;
    VLDeleteMemoryWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateTracked = false;
};
