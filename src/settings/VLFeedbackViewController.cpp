/*
 * Builds the feedback form, restores a form kept from a refused send, attaches at most one photo
 * and uploads the whole. viewDidLoad sets up the widgets and the draft. addPhotoButtonAction asks
 * for a file, attachPhotoAtPath checks it and stores its bytes, and showPhoto draws the button
 * from them. m_imageData and m_isReadyPhoto change together and showPhoto reads both.
 * submitButtonAction asks formRefusal first, then uploads, and the reply handler either clears the
 * form or keeps it as a draft. holdsUnsentText and unsentTextSender let the base page send text
 * that is still pending.
 */
#include "VLFeedbackViewController.h"

#include "VLSettingsDrafts.h"

#include "api/managers/VLFeedbackHTTPManager.h"
#include "app/services/VLFilePanels.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLFeedbackViewController.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>

VLFeedbackViewController::VLFeedbackViewController(QObject *parent) : VLSettingsPageController(parent) {}

VLFeedbackViewController::~VLFeedbackViewController() = default;

const QStringList &VLFeedbackViewController::photoSuffixes()
{
    // Kept in lower case: isPhotoFileName compares without regard to case, and
    // addPhotoButtonAction adds upper-case copies for the panel.
    static const QStringList suffixes{QStringLiteral("jpg"),  QStringLiteral("png"),  QStringLiteral("bmp"),
                                      QStringLiteral("jif"),  QStringLiteral("pcx"),  QStringLiteral("jp2"),
                                      QStringLiteral("jpc"),  QStringLiteral("djvu"), QStringLiteral("jpeg"),
                                      QStringLiteral("jfif"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                                      QStringLiteral("gif"),  QStringLiteral("djv"),  QStringLiteral("jb2")};
    return suffixes;
}

bool VLFeedbackViewController::isPhotoFileName(const QString &path)
{
    // QFileInfo::suffix is the text after the last dot, so "scan.tar.png" gives "png"; a name
    // without a dot gives an empty suffix, which is not in the list.
    return photoSuffixes().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// The indexes follow the combo box order set in viewDidLoad; any other index, such as -1 for an
// empty box, gives an empty string, which formRefusal refuses.
QString VLFeedbackViewController::typeText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("意见反馈");
    case 1: return QStringLiteral("功能反馈");
    default: return QString();
    }
}

qsizetype VLFeedbackViewController::countedLength(const QString &text)
{
    // Only U+0020 is left out; tabs, line feeds and no-break spaces still count. For example "ab c
    // d" has size 6 with two blanks, so its counted length is 4.
    return text.size() - text.count(u' ');
}

void VLFeedbackViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLFeedbackViewController>();
    m_ui->setupUi(page);

    {
        // The blocker keeps clearing and filling the box from sending index changes while the page
        // is still being built.
        const QSignalBlocker blocker(m_ui->typeComboBox);
        m_ui->typeComboBox->clear();
        m_ui->typeComboBox->addItem(localizedStringForKey(QStringLiteral("OpinionFeedback")));
        m_ui->typeComboBox->addItem(localizedStringForKey(QStringLiteral("FunctionFeedback")));
    }
    m_ui->typeComboBox->setCurrentIndex(0);
    settingNationalLanguage();
    VLButtonStyle::setBlueBackgroundColor(m_ui->submitButton);
    m_ui->deletePhotoButton->setIcon(page->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // Connected before the draft is restored, so text restored below is also reported through
    // unsentTextChanged.
    connect(m_ui->titleText, &QLineEdit::textChanged, this, &VLFeedbackViewController::unsentTextChanged);
    connect(m_ui->contentText, &QPlainTextEdit::textChanged, this, &VLFeedbackViewController::unsentTextChanged);
    if (const std::optional<VLSettingsDrafts::Feedback> refused = VLSettingsDrafts::shared()->takeFeedback()) {
        m_ui->titleText->setText(refused->title);
        m_ui->contentText->setPlainText(refused->content);
        m_ui->typeComboBox->setCurrentIndex(refused->typeIndex);
        // The flag follows whether the draft holds a photo, so the flag and the bytes agree from
        // the start.
        m_isReadyPhoto = refused->photo.has_value();
        m_imageData = refused->photo.value_or(QByteArray());
    }
    // Runs in both cases, so the label, the delete button and the icon match m_isReadyPhoto before
    // the page is first shown.
    showPhoto();

    // The panel and the alerts are modal: they run once the click has been handled.
    VLModalHost::connectLater(m_ui->addPhotoButton, &QAbstractButton::clicked, this,
                              [this] { addPhotoButtonAction(); });
    // Connected directly because deleting opens no panel or alert.
    connect(m_ui->deletePhotoButton, &QAbstractButton::clicked, this,
            &VLFeedbackViewController::deletePhotoButtonAction);
    VLModalHost::connectLater(m_ui->submitButton, &QAbstractButton::clicked, this, [this] { submitButtonAction(); });
}

void VLFeedbackViewController::settingNationalLanguage()
{
    m_ui->opinionTitleLabel->setText(localizedStringForKey(QStringLiteral("OpinionTitle")));
    m_ui->titleText->setPlaceholderText(localizedStringForKey(QStringLiteral("TitleConstrain")));
    m_ui->contentText->setPlaceholderText(localizedStringForKey(QStringLiteral("TextView")));
    m_ui->addLabel->setText(localizedStringForKey(QStringLiteral("AddPhoto")));
    m_ui->addPhotoButton->setToolTip(localizedStringForKey(QStringLiteral("AddPhoto")));
    m_ui->supportLabel->setText(localizedStringForKey(QStringLiteral("Support")));
    m_ui->submitButton->setText(localizedStringForKey(QStringLiteral("Submit")));
}

QString VLFeedbackViewController::contentString() const
{
    // Before the view has loaded there is no editor, and the content counts as empty.
    if (!m_ui)
        return QString();
    // The raw text keeps a no-break space as typed (the plain text would make it a blank);
    // only the paragraph breaks become line feeds.
    QString text = m_ui->contentText->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

void VLFeedbackViewController::addPhotoButtonAction()
{
    view();
    // The upper-case copies let "PHOTO.JPG" pass the panel's filter on case-sensitive file
    // systems; the 15 suffixes become 30 entries.
    QStringList suffixes = photoSuffixes();
    for (const QString &suffix : photoSuffixes())
        suffixes.append(suffix.toUpper());
    VLOpenPanelRequest request;
    request.allowedSuffixes = suffixes;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    const QStringList chosen = VLFilePanels::current()->runOpenPanel(request);
    // No path chosen leaves the page as it was.
    if (chosen.isEmpty())
        return;
    // Multiple selection is off, so only the first path matters.
    attachPhotoAtPath(chosen.constFirst());
}

void VLFeedbackViewController::attachPhotoAtPath(const QString &path)
{
    view();
    const auto unreadable = [this] {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("PhotoUnreadable")),
                                   QStringLiteral("PhotoUnreadable"));
    };
    const auto tooLarge = [this] {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("PhotoSize")), QStringLiteral("PhotoSize"));
    };
    // Judged before anything is read: a folder, a pipe or a device would hang the page or
    // never end, and a huge file would fill the memory.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        unreadable();
        return;
    }
    // The panel's filter does not hold a name typed into it: the name chosen and the file it
    // leads to must both be pictures.
    if (!isPhotoFileName(path) || !isPhotoFileName(info.canonicalFilePath())) {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("PhotoUnsupported")),
                                   QStringLiteral("PhotoUnsupported"));
        return;
    }
    // The limit is 2097152 bytes: a file of exactly that size passes, and one of 2097153 bytes is
    // refused.
    if (info.size() > maxPhotoSize) {
        tooLarge();
        return;
    }
    QFile file(path);
    // A sequential device cannot be measured in advance, so it is refused even after passing
    // isFile.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
        unreadable();
        return;
    }
    // Never more than the limit, also when the file grew since it was judged.
    QByteArray data = file.read(maxPhotoSize + 1);
    if (file.error() != QFileDevice::NoError) {
        unreadable();
        return;
    }
    if (data.size() > maxPhotoSize) {
        tooLarge();
        return;
    }
    // Set only after every check, so a refused file leaves any earlier photo in place.
    m_imageData = std::move(data);
    m_isReadyPhoto = true;
    showPhoto();
}

void VLFeedbackViewController::deletePhotoButtonAction()
{
    view();
    // With no photo there is nothing to clear or redraw.
    if (!m_isReadyPhoto)
        return;
    m_isReadyPhoto = false;
    m_imageData.clear();
    showPhoto();
}

void VLFeedbackViewController::showPhoto()
{
    m_ui->addLabel->setVisible(!m_isReadyPhoto);
    m_ui->deletePhotoButton->setVisible(m_isReadyPhoto);
    if (!m_isReadyPhoto) {
        m_ui->addPhotoButton->setIcon(VLUtils::imageNamed(QStringLiteral("feedbackView_addPhoto")));
        return;
    }
    // The reader decodes straight from the stored bytes, so the photo is kept exactly as read from
    // the file.
    QBuffer buffer(&m_imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the image, so a rotated camera photo shows upright.
    reader.setAutoTransform(true);
    const QSize box = m_ui->addPhotoButton->iconSize();
    // The size comes from the header before decoding, and images are only ever shrunk: a 4000x3000
    // photo in a 64x64 box decodes at 64x48, while a 32x32 one stays as it is.
    if (const QSize size = reader.size();
        size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    // A suffix Qt cannot decode still goes as it is; the button shows a picture in general.
    m_ui->addPhotoButton->setIcon(picture.isNull() ? VLUtils::imageNamed(QStringLiteral("FileImage"))
                                                   : QIcon(QPixmap::fromImage(picture)));
}

bool VLFeedbackViewController::holdsUnsentText() const
{
    // Trimmed, so blanks alone do not count as unsent; before the view has loaded it is false.
    return m_ui && (!m_ui->titleText->text().trimmed().isEmpty() || !contentString().trimmed().isEmpty());
}

std::function<void()> VLFeedbackViewController::unsentTextSender()
{
    // An empty function tells the caller that the form cannot be sent as it stands. The sender
    // returned otherwise holds a QPointer, so it does nothing once the page is gone.
    if (formRefusal())
        return {};
    return [self = QPointer<VLFeedbackViewController>(this)] {
        if (self)
            self->submitButtonAction();
    };
}

std::optional<QString> VLFeedbackViewController::formRefusal() const
{
    // The inclusive limits are 10 to 250 counted characters for the content and 4 to 15 for the
    // title. The content is checked first, so 9 content characters give "ContentError" even when
    // the title is also wrong.
    const qsizetype contentLength = countedLength(contentString());
    if (contentLength < 10 || contentLength > 250)
        return QStringLiteral("ContentError");
    const qsizetype titleLength = countedLength(m_ui->titleText->text());
    if (titleLength < 4 || titleLength > 15)
        return QStringLiteral("HeaderError");
    // Both the shown text and the label sent to the service must be non-empty.
    if (m_ui->typeComboBox->currentText().isEmpty() || typeText(m_ui->typeComboBox->currentIndex()).isEmpty())
        return QStringLiteral("CheckFeedback");
    return std::nullopt;
}

void VLFeedbackViewController::submitButtonAction()
{
    view();
    // Stops a second upload while the page is still waiting on one.
    if (isWaiting())
        return;
    if (const std::optional<QString> refusal = formRefusal()) {
        VLAlert::showAlertWithTips(localizedStringForKey(*refusal), *refusal);
        return;
    }
    const QString content = contentString();
    const QString title = m_ui->titleText->text();
    const int typeIndex = m_ui->typeComboBox->currentIndex();

    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLFeedbackUploadHTTPRequest request;
    // Without a current user the account stays empty.
    request.account = user ? user->Account : std::nullopt;
    request.Title = title;
    request.Detail = content;
    request.Type = typeText(typeIndex);
    request.CreateDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_isReadyPhoto)
        request.Data = m_imageData.toBase64();
    // The answer is told, and a refused form kept for the page's next opening, also when the
    // page has gone with its window meanwhile.
    VLSettingsDrafts::Feedback sent{title, content, typeIndex, std::nullopt};
    if (m_isReadyPhoto)
        sent.photo = m_imageData;
    const QString thanks = localizedStringForKey(QStringLiteral("ThxFeedback"));
    const QString failed = localizedStringForKey(QStringLiteral("FeedbackFail"));
    QPointer<VLFeedbackViewController> self(this);
    // The callback captures the form by value, so keeping the draft needs no pointer to the page.
    KRRequestContext context = sendingContext([sent] { VLSettingsDrafts::shared()->keepFeedback(sent); });
    // It carries the photo: an upload keeps the usual time-out.
    context.timeoutInterval.reset();
    VLFeedbackHTTPManager().uploadWithRequest(
        request,
        [self, sent, thanks, failed](const VLFeedbackUploadHTTPResponse &reply, const KRError &) {
            // Three outcomes follow: a non-zero ServiceCode shows the response alert, a zero code
            // without success shows "FeedbackFail", and otherwise the thanks are shown.
            const bool accepted = reply.ServiceCode == 0 && reply.isCodeSuccess();
            // While the page lives, its fields still hold the form, so a draft is kept only for a
            // page that is gone and a send that was refused.
            if (self) {
                self->dismissWaiting();
                self->unsentTextChanged();
            } else if (!accepted) {
                VLSettingsDrafts::shared()->keepFeedback(sent);
            }
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            if (!accepted) {
                VLAlert::showAlertWithTips(failed, QStringLiteral("FeedbackFail"));
                return;
            }
            // The form is cleared only on acceptance; deletePhotoButtonAction also redraws the
            // photo button.
            if (self) {
                self->m_ui->titleText->clear();
                self->m_ui->contentText->clear();
                self->deletePhotoButtonAction();
            }
            VLAlert::showInformationWithTips(thanks, QStringLiteral("ThxFeedback"));
        },
        std::move(context));
}
