/*
 * The update notice is a QDialog parented to the modal host's dialog parent. windowDidLoad()
 * builds it from its form with localized texts and a bordered download button. While runModal()
 * runs it through the modal host, an application-wide event filter watches for other windows
 * closing. The filter is removed when the run returns, and the destructor removes it again. The
 * download button ends the run through accept(), and any other window's close ends it through
 * reject().
 */
#include "VLCheckUpdateWindowController.h"

#include "VLButtonStyle.h"
#include "VLModalHost.h"
#include "app/services/VLWebSiteService.h"
#include "ui_VLCheckUpdateWindowController.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

VLCheckUpdateWindowController::VLCheckUpdateWindowController(QObject *parent) : VLBasicWindowController(parent) {}

VLCheckUpdateWindowController::~VLCheckUpdateWindowController()
{
    qApp->removeEventFilter(this);
}

QWidget *VLCheckUpdateWindowController::createWindow()
{
    return new QDialog(VLModalHost::dialogParent());
}

QDialog *VLCheckUpdateWindowController::dialog()
{
    // The cast holds because createWindow() returns a QDialog; an override of createWindow() must
    // keep that.
    return static_cast<QDialog *>(window());
}

void VLCheckUpdateWindowController::windowDidLoad()
{
    QDialog *shown = dialog();
    m_ui = std::make_unique<Ui::VLCheckUpdateWindowController>();
    m_ui->setupUi(shown);
    shown->setWindowTitle(QStringLiteral("%1").arg(localizedStringForKey(QStringLiteral("title"))));
    m_ui->titleLabel->setText(QStringLiteral("%1").arg(localizedStringForKey(QStringLiteral("newTips"))));
    m_ui->contentLabel->setText(QStringLiteral("%1").arg(localizedStringForKey(QStringLiteral("tipsContent"))));
    m_ui->downButton->setText(QStringLiteral("%1").arg(localizedStringForKey(QStringLiteral("downPackage"))));
    VLButtonStyle::setTitleColor(m_ui->downButton, QColor::fromRgbF(0.31f, 0.31f, 0.31f, 1.0f));
    // Appended to the sheet setTitleColor() built; a later VLButtonStyle call rebuilds the sheet
    // and drops this border.
    m_ui->downButton->setStyleSheet(m_ui->downButton->styleSheet()
                                    + QStringLiteral("QPushButton { border: 2px solid rgb(135, 135, 135); "
                                                     "border-radius: 0px; padding: 4px 18px; }"));
    connect(m_ui->downButton, &QPushButton::clicked, this, &VLCheckUpdateWindowController::downAction);
    // The form's size hint, but never below 400 by 180, fixed so the notice cannot be resized.
    shown->setFixedSize(shown->sizeHint().expandedTo(QSize(400, 180)));
}

int VLCheckUpdateWindowController::runModal()
{
    QDialog *shown = dialog();
    // Any window closing while the notice runs ends it, as its own close does.
    qApp->installEventFilter(this);
    const int result = VLModalHost::current()->runDialog(shown, staticLocalizationClassName());
    qApp->removeEventFilter(this);
    return result;
}

void VLCheckUpdateWindowController::onCloseAction()
{
    // Without m_ui the window was never loaded; the check avoids building the dialog just to
    // reject it.
    if (m_ui)
        dialog()->reject();
}

void VLCheckUpdateWindowController::downAction()
{
    VLWebSiteService::sharedService()->openWebSiteForUpdateDownload();
    dialog()->accept();
}

QString VLCheckUpdateWindowController::titleText() const
{
    return m_ui ? m_ui->titleLabel->text() : QString();
}

QString VLCheckUpdateWindowController::contentText() const
{
    return m_ui ? m_ui->contentLabel->text() : QString();
}

bool VLCheckUpdateWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Only top-level widgets other than this dialog count; the dialog's own close ends the run
    // through QDialog.
    if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && watched != window())
        onCloseAction();
    return VLBasicWindowController::eventFilter(watched, event);
}
