#pragma once

#include "app/l10n/VLLocalizable.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VLAddCorpusOneByOneTableCellView;
class VLMainDataModel;

namespace Ui {
class VLAddCorpusOneByOneTableCellView;
}

class VLAddCorpusOneByOneTableCellViewDelegate
{
public:
    virtual ~VLAddCorpusOneByOneTableCellViewDelegate() = default;
    virtual void addCorpusOneByOneTableCellViewDidTapControlButton(VLAddCorpusOneByOneTableCellView *cell) = 0;
    virtual void addCorpusOneByOneTableCellDidSelectSrcLanguageAtIndex(VLAddCorpusOneByOneTableCellView *cell,
                                                                       qint64 index) = 0;
    virtual void addCorpusOneByOneTableCellViewDidSelectTgtLanguageAtIndex(VLAddCorpusOneByOneTableCellView *cell,
                                                                           qint64 index) = 0;
    virtual void addCorpusOneByOneTableCellDidChangeSrcContentWithText(VLAddCorpusOneByOneTableCellView *cell,
                                                                       const QString &text) = 0;
    virtual void addCorpusOneByOneTableCellViewDidChangeTgtContentWithText(VLAddCorpusOneByOneTableCellView *cell,
                                                                           const QString &text) = 0;
};

// One row of the add-pairs window: a language box and a text for each side, and the button
// that adds a row (first row) or removes its own. Both boxes list the model's languages; a
// choice of the language the other box shows is refused and the box goes back.
class VLAddCorpusOneByOneTableCellView : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLAddCorpusOneByOneTableCellView)
public:
    static constexpr int cellHeight() { return 133; }
    static VLAddCorpusOneByOneTableCellView *cellNib(QWidget *parent = nullptr);

    explicit VLAddCorpusOneByOneTableCellView(QWidget *parent = nullptr);
    ~VLAddCorpusOneByOneTableCellView() override;

    void setDelegate(VLAddCorpusOneByOneTableCellViewDelegate *delegate) { m_delegate = delegate; }
    static VLMainDataModel *dataModel();

    QLineEdit *srcContentTextField() const;
    QLineEdit *tgtContentTextField() const;
    QComboBox *srcLanguageCombobox() const;
    QComboBox *tgtLanguageCombobox() const;
    QPushButton *controlButton() const;
    QLabel *srcLanguageLabel() const;
    QLabel *tgtLanguageLabel() const;
    qint64 srcComboboxSelect() const { return m_srcComboboxSelect; }
    qint64 tgtComboboxSelect() const { return m_tgtComboboxSelect; }

    // Shows the row's languages (positions in the model's list, -1 for none) without telling
    // the delegate; they become the positions a refused choice returns to.
    void showLanguages(qint64 srcIndex, qint64 tgtIndex);

    void onControlButtonAction();
    void onTextFieldAction(QLineEdit *field);

private:
    void comboBoxSelectionDidChange(QComboBox *box, int index);

    std::unique_ptr<Ui::VLAddCorpusOneByOneTableCellView> m_ui;
    VLAddCorpusOneByOneTableCellViewDelegate *m_delegate = nullptr;
    qint64 m_srcComboboxSelect = 0;
    qint64 m_tgtComboboxSelect = 0;
};
