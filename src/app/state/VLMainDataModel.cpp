/*
 * Holds the login fields, the signed-in user, the language and domain lists and the settings
 * records, in one instance shared by the process. Plain fields go to VLUserDefaults and are synced
 * on every change. The password, the login name that owns it and the user's passport go to the
 * credential store, which must be loaded with load or loadAsync before its values mean anything.
 * Settings records report changes through watchSetting, and scheduleSave batches them into at most
 * one save a second, on the model's thread. m_mutex guards the store pointer, the lists and the
 * cached records, and some methods take it again while already holding it.
 */
#include "VLMainDataModel.h"

#include "VLKeychainCredentialStore.h"
#include "VLUserDefaults.h"

#include "app/l10n/VLPreferredLanguages.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLLogging.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// These keys are for values kept in VLUserDefaults. The password and the passport are kept under
// the credential store's items instead.
const QString currentUserKey = QStringLiteral("VLCurrentUser");
const QString userNameKey = QStringLiteral("VLUserName");
const QString isSelectSavePwdKey = QStringLiteral("VLIsSelectSavePwd");
const QString isNeedUpdateKey = QStringLiteral("VLIsNeedUpdate");
const QString enableAutoLoginKey = QStringLiteral("VLEnableAutoLogin");
const QString storeNoticeShownKey = QStringLiteral("VLCredentialStoreNoticeShown");

// The pointer is atomic so shareModel can read it without locking. creationMutex with a second
// check makes sure only one model is ever created.
std::atomic<VLMainDataModel *> sharedModel{nullptr};
QMutex creationMutex;

// A store that answers again: the next time none does, the user is told again.
void forgetStoreNotice()
{
    VLUserDefaults defaults;
    // Nothing is written when there is no notice to forget, which is the common case.
    if (!defaults.contains(storeNoticeShownKey))
        return;
    defaults.remove(storeNoticeShownKey);
    defaults.sync();
}

void storeDefault(const QString &key, const QVariant &value)
{
    VLUserDefaults defaults;
    defaults.setValue(key, value);
    defaults.sync();
}

} // namespace

VLMainDataModel *VLMainDataModel::shareModel()
{
    if (VLMainDataModel *model = sharedModel.load())
        return model;
    const QMutexLocker locker(&creationMutex);
    // A second check under the lock: another thread may have created the model while this one
    // waited.
    if (VLMainDataModel *model = sharedModel.load())
        return model;
    auto *model = new VLMainDataModel;
    // A child of the application, so it goes (and its settings save themselves) before the
    // application does, never in a static destructor.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        // The parent must live in the same thread. From another thread, the model is first moved
        // to the application's thread, and the parent is then set there by a queued call.
        if (QThread::currentThread() == application->thread()) {
            model->setParent(application);
        } else {
            model->moveToThread(application->thread());
            QMetaObject::invokeMethod(
                application, [model, application] { model->setParent(application); }, Qt::QueuedConnection);
        }
    }
    // The model is published before a queued setParent has run, so it may have no parent for a
    // while.
    sharedModel.store(model);
    return model;
}

void VLMainDataModel::resetSharedModelForTesting()
{
    const QMutexLocker locker(&creationMutex);
    // The destructor clears sharedModel itself, through compare_exchange.
    delete sharedModel.load();
}

// Changes come in bursts (a language pick sets two fields, the picker a list): the first
// change of a quiet time is saved at once, later ones at most once a second.
constexpr std::chrono::milliseconds settingSaveInterval{1000};

// The store is made for the default service. The model then takes the refusal hook and installs
// itself as the passport source and the language presentation.
VLMainDataModel::VLMainDataModel() : m_credentialStore(std::make_unique<VLKeychainCredentialStore>())
{
    // A child, so that it moves with the model to the application's thread.
    m_saveTimer.setParent(this);
    m_saveTimer.setSingleShot(true);
    // The timer's timeout runs one batch of pending saves.
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { savePendingSettings(); });
    watchCredentialStore();
    KRPassportSource::install(this);
    VLLanguagePresentation::install(this);
}

VLMainDataModel::~VLMainDataModel()
{
    VLMainDataModel *self = this;
    // The shared pointer is cleared only if it still points here, so deleting some other model
    // leaves the shared one in place.
    sharedModel.compare_exchange_strong(self, nullptr);
    KRPassportSource::install(nullptr);
    // The language presentation is removed only if it is still this model.
    if (&VLLanguagePresentation::current() == this)
        VLLanguagePresentation::install(nullptr);
    // Pending saves run before the records are dropped.
    savePendingSettings();
    // Dropping the records saves them.
    m_userSetting.reset();
    m_appSetting.reset();
}

// Credential store

void VLMainDataModel::setCredentialStore(std::unique_ptr<VLCredentialStore> store)
{
    const QMutexLocker locker(&m_mutex);
    // A null store keeps the current one. Either way the notice flag resets, so
    // takeCredentialStoreNotice may report again.
    if (store) {
        m_credentialStore = std::move(store);
        watchCredentialStore();
    }
    m_storeNoticeShown = false;
}

void VLMainDataModel::watchCredentialStore()
{
    // A refused write may have lost the password just remembered, and what the store still
    // holds would be an older one: the next run must not fill it in.
    m_credentialStore->setOnRefused([] {
        VLUserDefaults defaults;
        defaults.remove(isSelectSavePwdKey);
        defaults.sync();
    });
}

bool VLMainDataModel::load(std::chrono::milliseconds timeout)
{
    const QMutexLocker locker(&m_mutex);
    // Reads three items: the password, its owner's login name and the passport. It returns false
    // when the store did not answer in time or has no store.
    if (!m_credentialStore->load({userPwdItem, userPwdLoginNameItem, currentUserItem}, timeout))
        return false;
    dropStalePassword();
    // A store that answered clears the persisted notice flag, so a later run without a store tells
    // the user again.
    forgetStoreNotice();
    return true;
}

void VLMainDataModel::dropStalePassword()
{
    // A password kept without the remember flag is one that a run without a store was told
    // to forget (or never to keep), and one kept for another login name belongs to someone
    // else: neither is ever filled in, so neither is kept.
    if (!m_credentialStore->value(userPwdItem).isEmpty() && (!isSelectSavePwd() || !rememberedPasswordMatchesName())) {
        m_credentialStore->removeValue(userPwdItem);
        m_credentialStore->removeValue(userPwdLoginNameItem);
    }
}

bool VLMainDataModel::rememberedPasswordMatchesName() const
{
    const QString owner = m_credentialStore->value(userPwdLoginNameItem);
    // An empty owner never matches, even when the user name is empty too.
    return !owner.isEmpty() && owner == userName();
}

void VLMainDataModel::loadAsync(std::function<void(bool)> done, std::chrono::milliseconds timeout)
{
    VLCredentialStore *store = nullptr;
    {
        const QMutexLocker locker(&m_mutex);
        // Only the pointer is read under the lock, and loadAsync is called outside it.
        store = m_credentialStore.get();
    }
    QPointer<VLMainDataModel> self(this);
    store->loadAsync({userPwdItem, userPwdLoginNameItem, currentUserItem}, timeout,
                     [self, done = std::move(done)](bool answered) {
                         // If the model is gone or the store did not answer, only done runs. done
                         // always gets the store's answer.
                         if (self && answered) {
                             const QMutexLocker locker(&self->m_mutex);
                             self->dropStalePassword();
                             forgetStoreNotice();
                         }
                         done(answered);
                     });
}

bool VLMainDataModel::isCredentialStoreAvailable() const
{
    const QMutexLocker locker(&m_mutex);
    return m_credentialStore->state() == VLCredentialStore::State::Available;
}

bool VLMainDataModel::takeCredentialStoreNotice()
{
    const QMutexLocker locker(&m_mutex);
    // The notice is reported only for an Unavailable store, and at most once until
    // setCredentialStore resets the flag.
    if (m_storeNoticeShown || m_credentialStore->state() != VLCredentialStore::State::Unavailable)
        return false;
    m_storeNoticeShown = true;
    // Told once, not at every start: a desktop without a store stays without one.
    VLUserDefaults defaults;
    // The persisted flag makes the notice once across runs, until a load that succeeds clears it.
    if (defaults.value(storeNoticeShownKey, false).toBool())
        return false;
    defaults.setValue(storeNoticeShownKey, true);
    defaults.sync();
    return true;
}

// Login fields

bool VLMainDataModel::enableAutoLogin() const
{
    // The value is read fresh on each call, and is false when the key is absent.
    return VLUserDefaults().value(enableAutoLoginKey, false).toBool();
}

void VLMainDataModel::setEnableAutoLogin(bool enable)
{
    storeDefault(enableAutoLoginKey, enable);
}

bool VLMainDataModel::isSelectSavePwd() const
{
    return VLUserDefaults().value(isSelectSavePwdKey, false).toBool();
}

void VLMainDataModel::setIsSelectSavePwd(bool select)
{
    {
        const QMutexLocker locker(&m_mutex);
        // Without a store nothing was kept: a flag left on would fill in an older password.
        if (select && m_credentialStore->state() == VLCredentialStore::State::Unavailable)
            select = false;
    }
    if (select) {
        storeDefault(isSelectSavePwdKey, true);
        return;
    }
    // Off is stored by removing the key, and readers treat a missing key as false.
    VLUserDefaults defaults;
    defaults.remove(isSelectSavePwdKey);
    defaults.sync();
}

QString VLMainDataModel::userName() const
{
    return VLUserDefaults().value(userNameKey).toString();
}

void VLMainDataModel::setUserName(const QString &name)
{
    // An empty name is ignored, and the previous name stays.
    if (!name.isEmpty())
        storeDefault(userNameKey, name);
}

QString VLMainDataModel::userPwd() const
{
    const QMutexLocker locker(&m_mutex);
    // When the owner no longer matches the user name, for example after another name was set, the
    // result is empty.
    return rememberedPasswordMatchesName() ? m_credentialStore->value(userPwdItem) : QString();
}

void VLMainDataModel::setUserPwd(const QString &password)
{
    const QMutexLocker locker(&m_mutex);
    const QString owner = userName();
    // The user name must be set first. The call is ignored when the store is Unavailable. While
    // the store is NotLoaded, the change is kept as a pre-load change.
    if (password.isEmpty() || owner.isEmpty() || m_credentialStore->state() == VLCredentialStore::State::Unavailable)
        return;
    // The store writes in order and drops what follows a refused change: the name goes last,
    // so an interrupted change never pairs a name with another account's password.
    m_credentialStore->removeValue(userPwdLoginNameItem);
    m_credentialStore->setValue(userPwdItem, password);
    m_credentialStore->setValue(userPwdLoginNameItem, owner);
}

void VLMainDataModel::clearUserAndPwd()
{
    {
        const QMutexLocker locker(&m_mutex);
        // The password, its owner and the remember flag are cleared, but the user name stays.
        m_credentialStore->removeValue(userPwdItem);
        m_credentialStore->removeValue(userPwdLoginNameItem);
    }
    VLUserDefaults defaults;
    defaults.remove(isSelectSavePwdKey);
    defaults.sync();
}

// Signed-in user

std::optional<VLUserInfo> VLMainDataModel::currentUser() const
{
    const QString text = VLUserDefaults().value(currentUserKey).toString();
    // A missing text, or one that does not parse, gives no user.
    if (text.isEmpty())
        return std::nullopt;
    std::optional<VLUserInfo> user = JSONRecord::fromJSONData<VLUserInfo>(text.toUtf8());
    if (!user)
        return std::nullopt;
    // The passport comes from the credential store only, whatever the stored text holds.
    const QString passport = [this] {
        const QMutexLocker locker(&m_mutex);
        return m_credentialStore->value(currentUserItem);
    }();
    // An empty value in the store means no passport.
    user->passport = passport.isEmpty() ? std::nullopt : std::optional<QString>(passport);
    return user;
}

bool VLMainDataModel::setCurrentUser(const VLUserInfo &user)
{
    VLUserInfo withoutPassport = user;
    // The text kept in defaults never holds the passport.
    withoutPassport.passport.reset();
    const QByteArray text = withoutPassport.toJSONData();
    // Checked here, where it is stored: a text that reads back as another user (or as none)
    // would surface later as a sign-in that expired for no reason. Nothing of it is logged.
    const std::optional<VLUserInfo> readBack = JSONRecord::fromJSONData<VLUserInfo>(text);
    // The read-back is written out again and compared byte for byte with the stored text.
    if (!readBack || readBack->toJSONData() != text) {
        qCWarning(vlAppLog) << "The signed-in user cannot be stored: it would not read back as it is";
        // On failure, both the stored user and the passport are removed, so currentUser gives no
        // user afterwards.
        VLUserDefaults defaults;
        defaults.remove(currentUserKey);
        defaults.sync();
        const QMutexLocker locker(&m_mutex);
        m_credentialStore->removeValue(currentUserItem);
        return false;
    }
    storeDefault(currentUserKey, QString::fromUtf8(text));

    const QMutexLocker locker(&m_mutex);
    const QString passport = user.passport.value_or(QString());
    // An empty or absent passport removes the item, so an old passport is not left behind.
    if (passport.isEmpty())
        m_credentialStore->removeValue(currentUserItem);
    else
        m_credentialStore->setValue(currentUserItem, passport);
    return true;
}

bool VLMainDataModel::updateCurrentUser(const VLUserInfo &user)
{
    if (!setCurrentUser(user))
        return false;
    // Called for its effect: it switches the cached record to the new login name, or creates one.
    // The result is not used.
    userSetting();
    return true;
}

void VLMainDataModel::removeCurrentPassport()
{
    const QMutexLocker locker(&m_mutex);
    m_credentialStore->removeValue(currentUserItem);
}

QString VLMainDataModel::currentPassport() const
{
    // The passport is taken through currentUser, so it is empty when no user text is stored, even
    // if the store holds a passport.
    const std::optional<VLUserInfo> user = currentUser();
    return user ? user->passport.value_or(QString()) : QString();
}

// Update

bool VLMainDataModel::isNeedUpdate() const
{
    return VLUserDefaults().value(isNeedUpdateKey, false).toBool();
}

void VLMainDataModel::updateIsNeedUpdate(bool needUpdate)
{
    // Told at every start, before the first window shows: the file is written only for a change.
    if (VLUserDefaults defaults;
        defaults.contains(isNeedUpdateKey) && defaults.value(isNeedUpdateKey).toBool() == needUpdate)
        return;
    // Only reached when the key is absent or holds the other value.
    storeDefault(isNeedUpdateKey, needUpdate);
}

QString VLMainDataModel::updateLink() const
{
    const QMutexLocker locker(&m_mutex);
    return m_updateLink;
}

void VLMainDataModel::setUpdateLink(const QString &link)
{
    const QMutexLocker locker(&m_mutex);
    m_updateLink = link;
}

// Settings

std::shared_ptr<VLAppSetting> VLMainDataModel::appSetting() const
{
    const QMutexLocker locker(&m_mutex);
    if (m_appSetting)
        return m_appSetting;
    // A saved record is used first. A new default record gets restore(), the same call the save
    // path makes.
    m_appSetting = VLAppSetting::currentAppSetting();
    if (!m_appSetting) {
        m_appSetting = createAppDefaultSetting();
        m_appSetting->restore();
    }
    watchSetting(m_appSetting);
    return m_appSetting;
}

std::shared_ptr<VLAppSetting> VLMainDataModel::createAppDefaultSetting() const
{
    // Only the first preferred language counts. "zh-Hans" or "zh-Hant" gives SimplifiedChinese;
    // anything else, including an empty list, gives English.
    const QStringList preferred = VLPreferredLanguages::appleLanguages();
    const QString first = preferred.value(0);
    qCInfo(vlAppLog).noquote() << QStringLiteral("Preferred Language:") + first;
    auto setting = std::make_shared<VLAppSetting>();
    const bool chinese = first == u"zh-Hans" || first == u"zh-Hant";
    setting->setSystemLanguage(chinese ? VLLanguagePresentation::SimplifiedChinese : VLLanguagePresentation::English);
    // A record set to save itself when dropped still saves if it outlives the model.
    setting->setSavesWhenDropped(true);
    return setting;
}

std::shared_ptr<VLUserSetting> VLMainDataModel::userSetting() const
{
    const QMutexLocker locker(&m_mutex);
    // currentUser takes m_mutex again while it is held here.
    const std::optional<VLUserInfo> user = currentUser();
    const QString loginName = user ? user->LoginName().value_or(QString()) : QString();
    // With no user or an empty login name, the cached record is dropped and the result is null.
    if (loginName.isEmpty()) {
        m_userSetting.reset();
        return nullptr;
    }
    if (m_userSetting && m_userSetting->LoginName() == loginName)
        return m_userSetting;
    // Another name's record saves itself under its own name as it goes.
    m_userSetting.reset();
    m_userSetting = VLUserSetting::userSettingWithLoginName(loginName);
    if (!m_userSetting) {
        // No saved record exists for this name, so defaults are built from the current language
        // list and restored.
        m_userSetting = createUserDefaultSettingWithUser(loginName);
        m_userSetting->restore();
    }
    watchSetting(m_userSetting);
    return m_userSetting;
}

std::shared_ptr<VLUserSetting> VLMainDataModel::createUserDefaultSettingWithUser(const QString &loginName) const
{
    // The lock is taken again here, and systemLanguage goes through appSetting, which takes it
    // once more.
    const QMutexLocker locker(&m_mutex);
    auto setting = std::make_shared<VLUserSetting>();
    setting->setLoginName(loginName);
    // Index 1 is the source in the Chinese interface, 0 in every other. A list too short
    // for one of them gives its first language, an empty list an empty language.
    const bool chinese = systemLanguage() == VLLanguagePresentation::SimplifiedChinese;
    const auto entry = [this](qsizetype index) {
        if (index < m_languageList.size())
            return m_languageList.at(index);
        return m_languageList.isEmpty() ? VLLanguage() : m_languageList.first();
    };
    // For the list [A, B, C], the Chinese interface gives source B and destination A; any other
    // gives A and B. For [A], both are A.
    setting->setSourceLanguage(entry(chinese ? 1 : 0));
    setting->setDestinationLanguage(entry(chinese ? 0 : 1));
    // At most the first twelve languages are kept; a shorter list is kept whole.
    setting->setSelectedLanguageList(m_languageList.mid(0, 12));
    setting->setCompareSetting(0);
    setting->setNeedNotTransWordsPrompt(false);
    setting->setNeedNotAppGuidePage(false);
    setting->setIsShowEmailAlert(true);
    setting->setIsNeedEmail(true);
    setting->setSavesWhenDropped(true);
    return setting;
}

bool VLMainDataModel::isEnglishLanguage() const
{
    return systemLanguage() == VLLanguagePresentation::English;
}

qint64 VLMainDataModel::systemLanguage() const
{
    return appSetting()->systemLanguage();
}

template <class Setting>
void VLMainDataModel::watchSetting(const std::shared_ptr<Setting> &setting) const
{
    // The weak pointer keeps the hook from holding the record alive. The record's address is the
    // key, so repeated changes to one record replace its pending save.
    const std::weak_ptr<Setting> weak = setting;
    const void *record = setting.get();
    // A record may outlive the model (it still saves itself when dropped).
    const QPointer<VLMainDataModel> model(const_cast<VLMainDataModel *>(this));
    setting->setOnChange([model, weak, record] {
        if (!model)
            return;
        // If the record is gone by the time the batch runs, its save does nothing.
        model->scheduleSave(record, [weak] {
            if (const std::shared_ptr<Setting> held = weak.lock())
                held->restore();
        });
    });
}

void VLMainDataModel::scheduleSave(const void *record, std::function<void()> save) const
{
    // Without an application there is no event loop to run the timer, so the save happens at once.
    if (!QCoreApplication::instance()) {
        save();
        return;
    }
    // A change from another thread is posted to the model's thread, so m_pendingSaves and the
    // timer are touched only there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            const_cast<VLMainDataModel *>(this),
            [this, record, save = std::move(save)]() mutable { scheduleSave(record, std::move(save)); },
            Qt::QueuedConnection);
        return;
    }
    // A newer save for the same record replaces the older one.
    m_pendingSaves.insert(record, std::move(save));
    // While the timer runs, the new save joins the batch it will fire.
    if (m_saveTimer.isActive())
        return;
    // If the last batch was 300 ms ago, the timer gets 700 ms. After 1500 ms, or when nothing was
    // saved yet, it gets 0 and fires on the next pass of the event loop.
    const auto waited =
        std::chrono::milliseconds(m_sinceLastSave.isValid() ? m_sinceLastSave.elapsed() : settingSaveInterval.count());
    m_saveTimer.start(std::max(std::chrono::milliseconds(0), settingSaveInterval - waited));
}

void VLMainDataModel::savePendingSettings() const
{
    // The timer stops here, so a forced run from the destructor or restoreUpdates is not followed
    // by another firing.
    m_saveTimer.stop();
    if (m_pendingSaves.isEmpty())
        return;
    // The map is emptied before the calls, so a save that schedules another lands in the new,
    // empty map.
    const QHash<const void *, std::function<void()>> pending = std::exchange(m_pendingSaves, {});
    for (const std::function<void()> &save : pending)
        save();
    // The one-second interval counts from the end of this batch.
    m_sinceLastSave.start();
}

void VLMainDataModel::restoreUpdates()
{
    // Pending saves run first, then both records are restored directly. appSetting takes m_mutex
    // again inside this block.
    savePendingSettings();
    {
        const QMutexLocker locker(&m_mutex);
        if (m_userSetting)
            m_userSetting->restore();
        appSetting()->restore();
    }
    // Outside the lock: the wait runs the event loop.
    if (m_credentialStore)
        m_credentialStore->flush(std::chrono::seconds(3));
}

QVariant VLMainDataModel::iconForCode(const QString &code) const
{
    const QIcon icon = VLUtils::imageNamed(code);
    // An image that is not found gives an empty QVariant.
    return icon.isNull() ? QVariant() : QVariant::fromValue(icon);
}

// Lists

QList<VLLanguage> VLMainDataModel::languageList() const
{
    const QMutexLocker locker(&m_mutex);
    return m_languageList;
}

void VLMainDataModel::updateLanguageList(const QList<VLLanguage> &list)
{
    const QMutexLocker locker(&m_mutex);
    m_languageList = list;
}

QList<VLDomain> VLMainDataModel::fDomainList() const
{
    const QMutexLocker locker(&m_mutex);
    return m_fDomainList;
}

void VLMainDataModel::updateFDomainList(const QList<VLDomain> &list)
{
    const QMutexLocker locker(&m_mutex);
    m_fDomainList = list;
}

QList<VLDomain> VLMainDataModel::sDomainList() const
{
    const QMutexLocker locker(&m_mutex);
    return m_sDomainList;
}

void VLMainDataModel::updatesDomainList(const QList<VLDomain> &list)
{
    const QMutexLocker locker(&m_mutex);
    m_sDomainList = list;
}

// Lookups

std::optional<VLLanguage> VLMainDataModel::getLanguageWithCode(const QString &code) const
{
    const QMutexLocker locker(&m_mutex);
    for (const VLLanguage &language : m_languageList) {
        // A language with no Code never matches, and the first match in list order wins.
        if (language.Code && *language.Code == code)
            return language;
    }
    return std::nullopt;
}

std::optional<VLLanguage> VLMainDataModel::getLanguageWithNo(qint32 no) const
{
    const QMutexLocker locker(&m_mutex);
    for (const VLLanguage &language : m_languageList) {
        if (language.No == no)
            return language;
    }
    return std::nullopt;
}

std::optional<VLDomain> VLMainDataModel::getDomainWithCode(qint64 code) const
{
    const QMutexLocker locker(&m_mutex);
    // The first-level list is searched first, so a code found in both lists gives the first-level
    // domain.
    for (const QList<VLDomain> *list : {&m_fDomainList, &m_sDomainList}) {
        for (const VLDomain &domain : *list) {
            if (domain.Code == code)
                return domain;
        }
    }
    return std::nullopt;
}

std::optional<VLDomain> VLMainDataModel::firstDomainForSecondDomain(const VLDomain &domain) const
{
    constexpr qint64 firstLevelUnit = 10'000'000'000LL;
    const QMutexLocker locker(&m_mutex);
    for (const VLDomain &first : m_fDomainList) {
        // Domains belong together when their codes agree after dividing by ten billion:
        // 12340000000000 and 12345600000000 both give 1234.
        if (first.Code / firstLevelUnit == domain.Code / firstLevelUnit)
            return first;
    }
    return std::nullopt;
}

QList<VLDomain> VLMainDataModel::getSubDomainListWithDomain(const VLDomain *domain) const
{
    QList<VLDomain> result;
    if (!domain)
        return result;
    const QString code = QString::number(domain->Code);
    // A code with fewer than five digits gives an empty list. Otherwise the second-level domains
    // whose codes start with the same five digits are returned.
    if (code.size() < 5)
        return result;
    const QString prefix = code.left(5);
    const QMutexLocker locker(&m_mutex);
    for (const VLDomain &second : m_sDomainList) {
        if (QString::number(second.Code).startsWith(prefix))
            result.append(second);
    }
    return result;
}

void VLMainDataModel::getFirstAndSecondDomainWithCode(qint64 code, std::optional<VLDomain> *firstDomain,
                                                      std::optional<VLDomain> *secondDomain) const
{
    std::optional<VLDomain> first;
    std::optional<VLDomain> second;
    const std::optional<VLDomain> domain = getDomainWithCode(code);
    // LV 1 fills only the first domain. LV 2 fills both, though the first may be empty if no
    // first-level domain matches. Any other level, or an unknown code, leaves both empty.
    if (domain && domain->LV == 1) {
        first = domain;
    } else if (domain && domain->LV == 2) {
        first = firstDomainForSecondDomain(*domain);
        second = domain;
    }
    // A null out-pointer is skipped, so callers can ask for just one of the two.
    if (firstDomain)
        *firstDomain = first;
    if (secondDomain)
        *secondDomain = second;
}

qint64 VLMainDataModel::domainCodeWithFirstDomain(const VLDomain *firstDomain, const VLDomain *secondDomain) const
{
    // The second domain takes priority over the first; with neither, the result is 0.
    if (secondDomain)
        return secondDomain->Code;
    return firstDomain ? firstDomain->Code : 0;
}

std::optional<QString> VLMainDataModel::getNationalBoxName(const VLDomain &domain) const
{
    if (!domain.Domain)
        return std::nullopt;
    // Domain holds JSON text with a "Name" object. Text that does not parse gives an empty object
    // and so no name.
    const QJsonDocument document = QJsonDocument::fromJson(domain.Domain->toUtf8());
    const QJsonValue name = document.object().value(u"Name");
    if (!name.isObject())
        return std::nullopt;
    // "en" is used in the English interface and "zs" in any other; a missing or non-string entry
    // gives no name.
    const QJsonValue text = name.toObject().value(isEnglishLanguage() ? u"en" : u"zs");
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}
