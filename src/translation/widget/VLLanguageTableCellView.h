#pragma once

#include "app/ui/NSTrackingTableCellView.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class VLLanguageTableCellView;

namespace Ui {
class VLLanguageTableCellView;
}

class VLLanguageTableCellViewDelegate
{
public:
    virtual ~VLLanguageTableCellViewDelegate() = default;
    virtual void didClickButtonStateChangeWithTableCellView(VLLanguageTableCellView *cell) = 0;
};

// One language of the common-language picker: its flag, its name and a check box. The cell
// carries its grid position as decimal text in its object value; the owner finds the language
// by it.
class VLLanguageTableCellView : public NSTrackingTableCellView
{
    Q_OBJECT
public:
    explicit VLLanguageTableCellView(QWidget *parent = nullptr);
    ~VLLanguageTableCellView() override;

    // A new cell from its form.
    static VLLanguageTableCellView *createCell(QWidget *parent = nullptr);

    QCheckBox *clickButton() const;
    QLabel *flagImageView() const;
    QLabel *nationalName() const;

    // Not owned. A delegate that is a QObject is dropped when it is destroyed; any other one
    // must outlive the cell.
    VLLanguageTableCellViewDelegate *delegate() const;
    void setDelegate(VLLanguageTableCellViewDelegate *delegate);

    // The check box's action: tells the delegate, which reads the box's new state.
    void clickButtonAction();

private:
    std::unique_ptr<Ui::VLLanguageTableCellView> m_ui;
    VLLanguageTableCellViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
