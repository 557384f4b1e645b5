/*
 * Builds one row of the add-pairs list: two language boxes filled from the shared data model, two
 * text fields and a control button, each reporting to a delegate the owner sets. Text changes,
 * button presses and accepted language choices reach the delegate as they happen. showLanguages
 * sets both boxes without telling anyone and records their positions. A choice equal to the other
 * box's index is undone on a later turn of the event loop and an alert explains why, and the
 * delegate hears nothing of it.
 */
#include "VLAddCorpusOneByOneTableCellView.h"

#include "ui_VLAddCorpusOneByOneTableCellView.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLModalHost.h"

#include <QPointer>
#include <QSignalBlocker>

namespace {

// The same colour goes to window, text and button text, so one call serves labels, combo boxes and
// line edits alike.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

VLAddCorpusOneByOneTableCellView *VLAddCorpusOneByOneTableCellView::cellNib(QWidget *parent)
{
    auto *cell = new VLAddCorpusOneByOneTableCellView(parent);
    cell->setObjectName(QStringLiteral("VLAddCorpusOneByOneTableCellView"));
    return cell;
}

VLAddCorpusOneByOneTableCellView::VLAddCorpusOneByOneTableCellView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLAddCorpusOneByOneTableCellView>())
{
    m_ui->setupUi(this);
    const QColor grey = VLPalette::secondaryText();
    m_ui->srcLanguageLabel->setText(localizedStringForKey(QStringLiteral("SourceLanguage")));
    m_ui->tgtLanguageLabel->setText(localizedStringForKey(QStringLiteral("TargetLanguage")));
    for (QLabel *label : {m_ui->srcLanguageLabel, m_ui->tgtLanguageLabel}) {
        label->setTextFormat(Qt::PlainText);
        // The grey reads under 4.5:1 on the row's light blue.
        setTextColor(label, VLPalette::text());
    }
    // Both boxes get the same list in the model's order, so an index in either box is a position
    // in languageList().
    const QList<VLLanguage> languages = dataModel()->languageList();
    for (QComboBox *box : {m_ui->srcLanguageCombobox, m_ui->tgtLanguageCombobox}) {
        // Signals stay off while the list fills, so adding the first item (which becomes current)
        // and the reset send nothing.
        const QSignalBlocker blocker(box);
        box->setEditable(false);
        for (const VLLanguage &language : languages)
            box->addItem(language.localName());
        // No language is chosen until showLanguages runs or the user picks one.
        box->setCurrentIndex(-1);
        setTextColor(box, grey);
    }
    for (QLineEdit *field : {m_ui->srcContentTextField, m_ui->tgtContentTextField}) {
        setTextColor(field, grey);
        // Every change reaches the row at once, so a command pressed while the field still
        // has the focus misses nothing.
        connect(field, &QLineEdit::textChanged, this, [this, field] { onTextFieldAction(field); });
        // Return or a focus change sends the text again, so the delegate may get the same text
        // twice.
        connect(field, &QLineEdit::editingFinished, this, [this, field] { onTextFieldAction(field); });
    }
    // Both boxes share one handler, told apart by the box pointer.
    connect(m_ui->srcLanguageCombobox, &QComboBox::currentIndexChanged, this,
            [this](int index) { comboBoxSelectionDidChange(m_ui->srcLanguageCombobox, index); });
    connect(m_ui->tgtLanguageCombobox, &QComboBox::currentIndexChanged, this,
            [this](int index) { comboBoxSelectionDidChange(m_ui->tgtLanguageCombobox, index); });
    // Tab reaches it; a press leaves the focus (and an edit) where it is.
    m_ui->controlButton->setFocusPolicy(Qt::TabFocus);
    // On Linux Qt names a combo box by its value; its label comes by this relation.
    m_ui->srcLanguageLabel->setBuddy(m_ui->srcLanguageCombobox);
    m_ui->tgtLanguageLabel->setBuddy(m_ui->tgtLanguageCombobox);
    connect(m_ui->controlButton, &QPushButton::clicked, this, &VLAddCorpusOneByOneTableCellView::onControlButtonAction);
}

VLAddCorpusOneByOneTableCellView::~VLAddCorpusOneByOneTableCellView()
{
    // Nothing this cell sends may reach the window while it goes.
    m_delegate = nullptr;
}

VLMainDataModel *VLAddCorpusOneByOneTableCellView::dataModel()
{
    return VLMainDataModel::shareModel();
}

QLineEdit *VLAddCorpusOneByOneTableCellView::srcContentTextField() const
{
    return m_ui->srcContentTextField;
}
QLineEdit *VLAddCorpusOneByOneTableCellView::tgtContentTextField() const
{
    return m_ui->tgtContentTextField;
}
QComboBox *VLAddCorpusOneByOneTableCellView::srcLanguageCombobox() const
{
    return m_ui->srcLanguageCombobox;
}
QComboBox *VLAddCorpusOneByOneTableCellView::tgtLanguageCombobox() const
{
    return m_ui->tgtLanguageCombobox;
}
QPushButton *VLAddCorpusOneByOneTableCellView::controlButton() const
{
    return m_ui->controlButton;
}
QLabel *VLAddCorpusOneByOneTableCellView::srcLanguageLabel() const
{
    return m_ui->srcLanguageLabel;
}
QLabel *VLAddCorpusOneByOneTableCellView::tgtLanguageLabel() const
{
    return m_ui->tgtLanguageLabel;
}

void VLAddCorpusOneByOneTableCellView::showLanguages(qint64 srcIndex, qint64 tgtIndex)
{
    // Blocked so the new positions skip comboBoxSelectionDidChange, which would tell the delegate
    // or refuse equal indices: showLanguages(2, 2) shows both at 2 without the alert.
    const QSignalBlocker source(m_ui->srcLanguageCombobox);
    const QSignalBlocker target(m_ui->tgtLanguageCombobox);
    m_ui->srcLanguageCombobox->setCurrentIndex(int(srcIndex));
    m_ui->tgtLanguageCombobox->setCurrentIndex(int(tgtIndex));
    // A refused choice returns to what the row holds, never to the other box's language.
    m_srcComboboxSelect = srcIndex;
    m_tgtComboboxSelect = tgtIndex;
}

void VLAddCorpusOneByOneTableCellView::onControlButtonAction()
{
    // A press with no delegate set does nothing.
    if (m_delegate)
        m_delegate->addCorpusOneByOneTableCellViewDidTapControlButton(this);
}

void VLAddCorpusOneByOneTableCellView::onTextFieldAction(QLineEdit *field)
{
    if (!m_delegate)
        return;
    // Only the row's two fields are reported; any other field is ignored.
    if (field == m_ui->srcContentTextField)
        m_delegate->addCorpusOneByOneTableCellDidChangeSrcContentWithText(this, field->text());
    else if (field == m_ui->tgtContentTextField)
        m_delegate->addCorpusOneByOneTableCellViewDidChangeTgtContentWithText(this, field->text());
}

void VLAddCorpusOneByOneTableCellView::comboBoxSelectionDidChange(QComboBox *box, int index)
{
    const bool isSource = box == m_ui->srcLanguageCombobox;
    QComboBox *other = isSource ? m_ui->tgtLanguageCombobox : m_ui->srcLanguageCombobox;
    // A cleared box (index -1) is neither stored nor reported, and it is never compared with the
    // other box.
    if (index < 0)
        return;
    // For example, the source shows 3 and the user picks 3 in the target: the target goes back to
    // m_tgtComboboxSelect, the alert shows, and the stored indices stay unchanged.
    if (index == other->currentIndex()) {
        // The row keeps its language: the box goes back to it, out of its own handler.
        VLModalHost::runLater(this, [this, box, isSource] {
            {
                // Blocked so going back to the stored position is not taken as a new choice.
                const QSignalBlocker blocker(box);
                box->setCurrentIndex(int(isSource ? m_srcComboboxSelect : m_tgtComboboxSelect));
            }
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("LanguageRepet")),
                                       QStringLiteral("LanguageRepet"));
        });
        return;
    }
    if (isSource) {
        // The accepted index becomes the position a later refused choice returns to, and only then
        // is the delegate told.
        m_srcComboboxSelect = index;
        if (m_delegate)
            m_delegate->addCorpusOneByOneTableCellDidSelectSrcLanguageAtIndex(this, index);
    } else {
        m_tgtComboboxSelect = index;
        if (m_delegate)
            m_delegate->addCorpusOneByOneTableCellViewDidSelectTgtLanguageAtIndex(this, index);
    }
}
