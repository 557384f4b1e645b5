/*
 * Shows the version window and keeps at most one controller for it in a static QPointer.
 * showVersionWindow() schedules any earlier controller for deletion, then creates and shows a
 * fresh one. windowDidLoad() builds the form and fills it once. The text and button accessors read
 * the form back and give empty or false results before it exists.
 */
#include "VLVersionWindowController.h"

#include "app/l10n/VLProductName.h"

#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLVersionWindowController.h"

#include <QGuiApplication>
#include <QPointer>

namespace {
QPointer<VLVersionWindowController> &versionWindow()
{
    static QPointer<VLVersionWindowController> instance;
    return instance;
}
} // namespace

VLVersionWindowController::VLVersionWindowController(QObject *parent) : VLBasicWindowController(parent) {}

VLVersionWindowController::~VLVersionWindowController() = default;

VLVersionWindowController *VLVersionWindowController::showVersionWindow()
{
    QPointer<VLVersionWindowController> &kept = versionWindow();
    // An existing window is replaced rather than brought forward; deleteLater leaves its
    // destruction to the event loop.
    if (kept)
        kept->deleteLater();
    // With the application object as its parent, the controller lives until it is deleted, not
    // until a window closes.
    kept = new VLVersionWindowController(QCoreApplication::instance());
    kept->showWindow();
    return kept.data();
}

VLVersionWindowController *VLVersionWindowController::currentVersionWindow()
{
    return versionWindow().data();
}

void VLVersionWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLVersionWindowController>();
    m_ui->setupUi(shown);
    shown->setWindowTitle(localizedStringForKey(QStringLiteral("Title")));

    m_ui->appIconImage->setPixmap(VLUtils::imageNamed(bundleIconFile()).pixmap(QSize(96, 96)));
    m_ui->appNameText->setText(VLProductName::displayName());
    QFont nameFont = m_ui->appNameText->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    m_ui->appNameText->setFont(nameFont);
    // Builds the localized word, a space, the version, then the build number in brackets with no
    // space before them.
    m_ui->appVersionText->setText(QStringLiteral("%1 %2(%3)")
                                      .arg(localizedStringForKey(QStringLiteral("version")),
                                           QStringLiteral(VELORA_VERSION), QStringLiteral(VELORA_BUILD_NUMBER)));
    m_ui->appCopyrightText->setText(localizedStringForKey(QStringLiteral("VersionCopy")));
    m_ui->downButton->setText(localizedStringForKey(QStringLiteral("download")));
    // Whether an update is needed is read only at load; a later change does not show or hide the
    // button.
    m_ui->downButton->setVisible(mainDataModel()->isNeedUpdate());
    connect(m_ui->downButton, &QPushButton::clicked, this, &VLVersionWindowController::downloadAction);
    setEscapeClosesWindow();
    // Each side is raised separately: a 350 by 320 hint becomes 380 by 320.
    shown->setFixedSize(shown->sizeHint().expandedTo(QSize(380, 300)));
}

void VLVersionWindowController::downloadAction()
{
    VLWebSiteService::sharedService()->openWebSiteForUpdateDownload();
}

QString VLVersionWindowController::appNameText() const
{
    // m_ui stays null until windowDidLoad has run.
    return m_ui ? m_ui->appNameText->text() : QString();
}

QString VLVersionWindowController::appVersionText() const
{
    return m_ui ? m_ui->appVersionText->text() : QString();
}

QString VLVersionWindowController::appCopyrightText() const
{
    return m_ui ? m_ui->appCopyrightText->text() : QString();
}

bool VLVersionWindowController::isDownloadButtonShown() const
{
    // isHidden() reports the flag set at load, even while the window itself is not shown.
    return m_ui && !m_ui->downButton->isHidden();
}
