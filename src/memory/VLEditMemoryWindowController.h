/*
 * Declares the store edit window controller and the delegate that hears of a finished edit. The
 * controller also acts as the domain manager's delegate. Its two overrides are empty because the
 * domains are read from the manager only when sending.
 */
#pragma once

#include "VLMemoryWindowController.h"

#include "VLDomainComboBoxesManager.h"

#include "api/records/VLMemoryRecords.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VLEditMemoryWindowController;

namespace Ui {
class VLEditMemoryWindowController;
}

class VLEditMemoryWindowControllerDelegate
{
public:
    virtual ~VLEditMemoryWindowControllerDelegate() = default;
    // Called after a successful update, once the window has closed. When no live delegate exists,
    // storesDidChange is emitted instead.
    virtual void editMemoryWindowControllerEditDone(VLEditMemoryWindowController *controller) = 0;
};

// Renames a store and, while it holds no sentence pairs, changes its domain. A store with
// pairs shows its domain as text and keeps it.
class VLEditMemoryWindowController : public VLMemoryWindowController, public VLDomainComboBoxesManagerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLEditMemoryWindowController)
public:
    explicit VLEditMemoryWindowController(const VLTBMemoryLang &memory, QObject *parent = nullptr);
    ~VLEditMemoryWindowController() override;

    const VLTBMemoryLang &memory() const { return m_memory; }
    void setDelegate(VLEditMemoryWindowControllerDelegate *delegate);
    VLDomainComboBoxesManager *domainComboBoxesManager() const { return m_domainComboBoxesManager; }
    // True when the store record counts at least one sentence pair. Such a store keeps its domain.
    bool hasSentencePairs() const;

    QLineEdit *memoryNameTextField() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;
    QLabel *regionTitleLabel() const;
    QComboBox *firstRegionComboBox() const;
    QComboBox *secondRegionComboBox() const;

    void onConfirmButtonAction();
    void onCancelButtonAction();

    // Empty, because onConfirmButtonAction reads the selected domains straight from the manager.
    void domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}
    void domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}

protected:
    void windowDidLoad() override;
    bool hasUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    // Null when unset or when a tracked QObject delegate has been destroyed.
    VLEditMemoryWindowControllerDelegate *delegate() const;

    // Null until windowDidLoad. The Ui pointers for the region boxes are nulled when those boxes
    // are deleted.
    std::unique_ptr<Ui::VLEditMemoryWindowController> m_ui;
    VLTBMemoryLang m_memory;
    VLEditMemoryWindowControllerDelegate *m_delegate = nullptr;
    // Watches the delegate's QObject side, so a destroyed delegate reads as null.
    QPointer<QObject> m_delegateObject;
    // Set only in setDelegate. It is true when the delegate was a QObject then, and it tells a
    // destroyed delegate apart from one that was never tracked.
    bool m_delegateTracked = false;
    // Owned through QObject parenting, not through this pointer.
    VLDomainComboBoxesManager *m_domainComboBoxesManager = nullptr;
};
