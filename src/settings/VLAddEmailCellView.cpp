#include "VLAddEmailCellView.h"

#include "app/ui/VLTextFit.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLAddEmailCellView.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

VLAddEmailCellView::VLAddEmailCellView(QWidget *parent) : NSTrackingTableCellView(parent)
{
    m_ui = std::make_unique<Ui::VLAddEmailCellView>();
    m_ui->setupUi(this);
    // A shown address may be longer than the row: it is cut with "…" and whole in its tooltip,
    // which a line edit cannot do. The field stays for the input row.
    m_addressLabel = new QLabel(this);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Not transparent to the mouse, or its tooltip would never show: a label takes no press,
    // so a press still reaches the table, which selects the row.
    m_addressLabel->setFont(m_ui->textLabel->font());
    m_addressLabel->setForegroundRole(QPalette::Text);
    m_ui->rootLayout->insertWidget(0, m_addressLabel, 1);
    connect(m_ui->textLabel, &QLineEdit::textChanged, m_addressLabel,
            [this](const QString &text) { VLTextFit::setElidedText(m_addressLabel, text); });
    // An imageless button would still delete: it only shows, and works, with its image.
    m_ui->actionButton->hide();
    connect(m_ui->actionButton, &QToolButton::clicked, this, &VLAddEmailCellView::buttonAction);
    setEditable(false);
}

VLAddEmailCellView::~VLAddEmailCellView() = default;

VLAddEmailCellView *VLAddEmailCellView::createAddEmailCellView()
{
    return new VLAddEmailCellView;
}

QLineEdit *VLAddEmailCellView::textLabel() const
{
    return m_ui->textLabel;
}

QToolButton *VLAddEmailCellView::actionButton() const
{
    return m_ui->actionButton;
}

void VLAddEmailCellView::setEditable(bool editable)
{
    QLineEdit *field = m_ui->textLabel;
    field->setVisible(editable);
    m_addressLabel->setVisible(!editable);
    field->setReadOnly(!editable);
    field->setFrame(editable);
    field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    // A shown address lets a press through to the table, which selects the row.
    field->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    if (!editable) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(palette);
    }
}

void VLAddEmailCellView::mouseEntered(QEvent *)
{
    if (!m_isShowPhoto)
        return;
    m_ui->actionButton->setIcon(VLUtils::imageNamed(QStringLiteral("addEmialView_delectEmail")));
    m_ui->actionButton->show();
}

void VLAddEmailCellView::mouseExited(QEvent *)
{
    if (!m_isShowPhoto)
        return;
    m_ui->actionButton->setIcon(QIcon());
    m_ui->actionButton->hide();
}

void VLAddEmailCellView::buttonAction()
{
    m_ui->textLabel->setReadOnly(true);
    onCallSendAction();
}

void VLAddEmailCellView::onCallSendAction()
{
    if (m_isEditing)
        return;
    m_isEditing = true;
    if (m_delegate)
        m_delegate->sendActionWith(this);
}
