/*
 * Builds and runs the window for one VLAlertRequest. The constructor lays out an icon beside a
 * column holding the message, the informative text, the check boxes and a row of buttons, and each
 * button ends the dialog with its own response. The dialog works on its own copy of the request: a
 * box click goes through VLAlertRequest::clickCheckBox on that copy and then every box widget is
 * reset from it, so checkStates() reports the copy. Escape and a window close reach reject(),
 * which answers only the request's stop response.
 */
#include "VLAlertDialog.h"
#include "VLPalette.h"

#include "app/l10n/VLProductName.h"

#include "VLKeyboardAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Plain text format keeps markup-like characters in a message from being read as rich text; the
// label wraps and can be selected with the mouse.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(text);
    return label;
}

// Warning, and any value the switch does not list, falls through to the warning icon.
QStyle::StandardPixmap pixmapForStyle(VLAlertRequest::Style style)
{
    switch (style) {
    case VLAlertRequest::Style::Informational: return QStyle::SP_MessageBoxInformation;
    case VLAlertRequest::Style::Critical: return QStyle::SP_MessageBoxCritical;
    case VLAlertRequest::Style::Warning: break;
    }
    return QStyle::SP_MessageBoxWarning;
}

} // namespace

VLAlertDialog::VLAlertDialog(const VLAlertRequest &request, QWidget *parent) : QDialog(parent), m_request(request)
{
    VLKeyboardAccess::ensure();
    // CustomizeWindowHint with only the title hint leaves no title-bar buttons, unless the request
    // asks for the close button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (request.showsCloseButton)
        flags |= Qt::WindowCloseButtonHint;
    // The dialog takes on a stays-on-top parent's flag so the parent cannot cover its own alert.
    if (parent && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    VLPalette::apply(this);
    setWindowModality(Qt::ApplicationModal);
    VLProductName::applyAsDisplayName();
    setWindowTitle(VLProductName::displayName());

    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(16);
    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmapForStyle(request.style), nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    outer->addWidget(icon, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    outer->addLayout(column, 1);
    // An empty text adds no label, so an alert with only informative text has no bold line.
    if (!request.messageText.isEmpty()) {
        QLabel *message = plainLabel(request.messageText, this);
        message->setObjectName(QStringLiteral("messageText"));
        message->setToolTip(request.messageToolTip);
        QFont bold = message->font();
        bold.setBold(true);
        message->setFont(bold);
        column->addWidget(message);
    }
    if (!request.informativeText.isEmpty()) {
        QLabel *informative = plainLabel(request.informativeText, this);
        informative->setObjectName(QStringLiteral("informativeText"));
        column->addWidget(informative);
    }

    // Boxes of one group share a row, led by the accessory label; boxes on their own follow.
    QHBoxLayout *groupRow = nullptr;
    // A null groupRow means no row is open. A box of group 0 closes the open row, so a later box
    // of the same group starts a new row rather than joining the earlier one.
    qint32 rowGroup = 0;
    // An empty accessory label counts as placed; otherwise it leads the first group row.
    bool labelPlaced = request.accessoryLabel.isEmpty();
    for (qsizetype i = 0; i < request.checkBoxes.size(); ++i) {
        const VLAlertCheckBox &box = request.checkBoxes.at(i);
        auto *widget = new QCheckBox(this);
        widget->setText(box.title);
        widget->setChecked(box.checked);
        widget->setProperty("tag", box.tag);
        // The captured index ties the click to the request's box at the same position as
        // m_boxWidgets.
        connect(widget, &QCheckBox::clicked, this, [this, i] { boxClicked(i); });
        m_boxWidgets.append(widget);
        if (box.group != 0) {
            if (!groupRow || rowGroup != box.group) {
                groupRow = new QHBoxLayout;
                rowGroup = box.group;
                if (!labelPlaced) {
                    QLabel *label = plainLabel(request.accessoryLabel, this);
                    // In the text's own colour: greyed, it read as a choice that cannot be made.
                    label->setWordWrap(false);
                    groupRow->addWidget(label);
                    labelPlaced = true;
                }
                column->addLayout(groupRow);
            }
            groupRow->addWidget(widget);
        } else {
            groupRow = nullptr;
            column->addWidget(widget);
        }
    }
    // Only the row still open at the end gets the stretch that pushes its boxes to the left.
    if (groupRow)
        groupRow->addStretch(1);
    // Reaching here unplaced means no box was grouped, so each box is a direct item of the column.
    // Example: message, informative text and 2 boxes give count 4, and 4 - 2 puts the label at
    // index 2, just above the first box.
    if (!labelPlaced)
        column->insertWidget(column->count() - int(m_boxWidgets.size()), plainLabel(request.accessoryLabel, this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    column->addSpacing(8);
    column->addLayout(buttons);
    // The first button is the default and sits rightmost, the others to its left in order. The
    // alert opens with the focus on it, and Return presses the button that has the focus: a
    // user who tabs to Cancel gets Cancel.
    QPushButton *defaultButton = nullptr;
    // Adding in reverse after the stretch puts the first button rightmost. With OK and Cancel,
    // Cancel is added first, giving [stretch][Cancel][OK]; OK still answers FirstButton + 0 and
    // Cancel FirstButton + 1.
    for (qsizetype i = request.buttons.size() - 1; i >= 0; --i) {
        auto *button = new QPushButton(this);
        button->setText(request.buttons.at(i));
        button->setProperty("response", VLModalResponse::FirstButton + i);
        // Auto-default lets Return press whichever button has the focus, not only the default one.
        button->setAutoDefault(true);
        if (i == 0) {
            button->setDefault(true);
            defaultButton = button;
        }
        connect(button, &QPushButton::clicked, this, [this, i] { done(int(VLModalResponse::FirstButton + i)); });
        buttons->addWidget(button);
    }
    if (defaultButton)
        defaultButton->setFocus(Qt::OtherFocusReason);
    setMinimumWidth(360);
}

// The request copy, kept in step by boxClicked, is read instead of the widgets.
QList<bool> VLAlertDialog::checkStates() const
{
    QList<bool> states;
    for (const VLAlertCheckBox &box : m_request.checkBoxes)
        states.append(box.checked);
    return states;
}

void VLAlertDialog::boxClicked(qsizetype index)
{
    // clickCheckBox may change other boxes as well, so every widget is refreshed, not only the
    // clicked one; the blocker keeps the refresh from emitting the widgets' state signals.
    VLAlertRequest::clickCheckBox(m_request.checkBoxes, index);
    for (qsizetype i = 0; i < m_boxWidgets.size(); ++i) {
        QCheckBox *widget = m_boxWidgets.at(i);
        const QSignalBlocker blocker(widget);
        widget->setChecked(m_request.checkBoxes.at(i).checked);
    }
}

// QDialog routes both Escape and a close request here; a close it does not answer is refused.
void VLAlertDialog::reject()
{
    // Without a stop response, QDialog::reject is never called and the dialog stays open.
    if (const std::optional<qint64> stop = m_request.stopResponse())
        done(int(*stop));
}
