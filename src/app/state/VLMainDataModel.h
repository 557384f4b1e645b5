#pragma once

#include "VLAppSetting.h"
#include "VLCredentialStore.h"
#include "VLUserSetting.h"

#include "api/http/KRPassportSource.h"
#include "api/records/VLAccountRecords.h"
#include "api/records/VLReferenceRecords.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The one shared state of the client: the signed-in user, the remembered login fields, the
// app and user settings, the update flag and link, the language and domain lists of start-up
// and their lookups. It is the passport source of every request and tells the records the
// interface language.
//
// Lives on the main thread. The passport read (and the state behind it) is also safe from
// other threads; work handed to a worker thread gets value copies, never the model.
//
// Kept in the user defaults: "VLCurrentUser" (the user without passport), "VLUserName",
// "VLIsSelectSavePwd", "VLIsNeedUpdate", "VLEnableAutoLogin", "VLCredentialStoreNoticeShown",
// "VLAppSetting" and
// "VLUserSetting_<login name>". In the credential store: "VLUserPwd" with
// "VLUserPwdLoginName" (whose password it is) and "VLCurrentUser" (the passport). The secrets never go to the user defaults or a log.
class VLMainDataModel final : public QObject, public KRPassportSource, public VLLanguagePresentation
{
public:
    static VLMainDataModel *shareModel();
    // Tests only: drops the instance (its settings save themselves) so the next shareModel()
    // starts afresh from what is stored, as a restart would.
    static void resetSharedModelForTesting();

    // The credential store, replaced before load() (tests give an in-memory one). The default
    // is the desktop's secret service.
    void setCredentialStore(std::unique_ptr<VLCredentialStore> store);
    // Reads the credential store once, before start-up, waiting at most `timeout`. Returns
    // whether the store answered. Until then the secrets read as "".
    bool load(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same read beside other work (the start-up requests): `done` runs on the main thread
    // with whether the store answered, at once when it was read before.
    void loadAsync(std::function<void(bool)> done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool isCredentialStoreAvailable() const;
    // true once when there is no credential store: the login window then says the password
    // is not remembered (text key "CredentialStoreUnavailable"). Once per installation
    // ("VLCredentialStoreNoticeShown" in the user defaults), until a store answers again.
    bool takeCredentialStoreNotice();

    // Login fields.
    bool enableAutoLogin() const;
    void setEnableAutoLogin(bool enable);
    bool isSelectSavePwd() const;
    // Without a credential store the flag is never stored on: no password was kept.
    void setIsSelectSavePwd(bool select);
    QString userName() const;
    // "" keeps the remembered name.
    void setUserName(const QString &name);
    // The remembered password, only while the remembered login name is the one it was kept
    // for; "" otherwise.
    QString userPwd() const;
    // Remembers the password for the remembered login name (set that first). "" keeps the
    // remembered password; without a credential store nothing is remembered.
    void setUserPwd(const QString &password);
    // Forgets the password and the remember-password flag; the login name stays.
    void clearUserAndPwd();

    // Signed-in user: a new record on every read; absent when nothing is stored or the stored
    // text does not decode.
    std::optional<VLUserInfo> currentUser() const;
    // false, with nobody stored, when the user's record would not read back equal.
    bool setCurrentUser(const VLUserInfo &user);
    // setCurrentUser, then loads (or creates) that login name's setting.
    bool updateCurrentUser(const VLUserInfo &user);
    // Drops the stored passport, keeping the rest of the user: the start-up chain's answer to
    // an expired passport, so that it can ask again without one.
    void removeCurrentPassport();

    bool isNeedUpdate() const;
    void updateIsNeedUpdate(bool needUpdate);
    QString updateLink() const;
    void setUpdateLink(const QString &link);

    // Settings. The records are shared: a change made to them is saved soon after, at most one
    // write of a record a second, and also when the model drops them, when a default is made,
    // and by restoreUpdates().
    std::shared_ptr<VLAppSetting> appSetting() const;
    // Null when nobody is signed in or the user has no login name.
    std::shared_ptr<VLUserSetting> userSetting() const;
    bool isEnglishLanguage() const;
    // Saves the user setting, then the app setting, and waits a moment for the secrets still
    // being written (at termination).
    void restoreUpdates();
    // First launch: the interface language from the first preferred language.
    std::shared_ptr<VLAppSetting> createAppDefaultSetting() const;
    std::shared_ptr<VLUserSetting> createUserDefaultSettingWithUser(const QString &loginName) const;

    // Lists of start-up, in reply order; empty until loaded.
    QList<VLLanguage> languageList() const;
    void updateLanguageList(const QList<VLLanguage> &list);
    QList<VLDomain> fDomainList() const;
    void updateFDomainList(const QList<VLDomain> &list);
    QList<VLDomain> sDomainList() const;
    void updatesDomainList(const QList<VLDomain> &list);

    // Lookups: the first match in list order.
    std::optional<VLLanguage> getLanguageWithCode(const QString &code) const;
    std::optional<VLLanguage> getLanguageWithNo(qint32 no) const;
    // fDomainList before sDomainList.
    std::optional<VLDomain> getDomainWithCode(qint64 code) const;
    std::optional<VLDomain> firstDomainForSecondDomain(const VLDomain &domain) const;
    // The second-level domains whose code starts with the same five digits; none for a code
    // of fewer than five characters, or no domain.
    QList<VLDomain> getSubDomainListWithDomain(const VLDomain *domain) const;
    // Each result is written only where a place is given.
    void getFirstAndSecondDomainWithCode(qint64 code, std::optional<VLDomain> *firstDomain,
                                         std::optional<VLDomain> *secondDomain) const;
    qint64 domainCodeWithFirstDomain(const VLDomain *firstDomain, const VLDomain *secondDomain) const;
    // The "Name" of the domain's JSON text in the interface language ("en" or "zs").
    std::optional<QString> getNationalBoxName(const VLDomain &domain) const;

    // The passport of the signed-in user, "" when there is none.
    QString currentPassport() const override;
    // 1 Simplified Chinese, 2 English, from the app setting.
    qint64 systemLanguage() const override;
    QVariant iconForCode(const QString &code) const override;

    static inline const QString userPwdItem = QStringLiteral("VLUserPwd");
    // The login name the remembered password was kept for.
    static inline const QString userPwdLoginNameItem = QStringLiteral("VLUserPwdLoginName");
    static inline const QString currentUserItem = QStringLiteral("VLCurrentUser");

private:
    // After the store was read; with the lock held.
    void dropStalePassword();
    VLMainDataModel();
    ~VLMainDataModel() override;

    void watchCredentialStore();
    template <class Setting>
    void watchSetting(const std::shared_ptr<Setting> &setting) const;
    void scheduleSave(const void *record, std::function<void()> save) const;
    void savePendingSettings() const;
    bool rememberedPasswordMatchesName() const;

    mutable QRecursiveMutex m_mutex;
    std::unique_ptr<VLCredentialStore> m_credentialStore;
    bool m_storeNoticeShown = false;
    mutable std::shared_ptr<VLAppSetting> m_appSetting;
    mutable std::shared_ptr<VLUserSetting> m_userSetting;
    QList<VLLanguage> m_languageList;
    QList<VLDomain> m_fDomainList;
    QList<VLDomain> m_sDomainList;
    QString m_updateLink;
    // Changed records waiting for their save (main thread only).
    mutable QHash<const void *, std::function<void()>> m_pendingSaves;
    mutable QTimer m_saveTimer;
    mutable QElapsedTimer m_sinceLastSave;
};
