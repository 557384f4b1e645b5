#pragma once

#include "VLFreshModel.h"
#include "VLSimFixture.h"

#include "translation/service/VLTranslationService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

// A fresh model with the simulator's demo user signed in and an English to Chinese setting.
inline VLMainDataModel *signedInModel(const VLSimOptions &options = {})
{
    VLMainDataModel *model = freshModel();
    VLUserInfo user;
    user.Account = options.demoAccount;
    user.Email = options.demoEmail;
    user.Companykey = QStringLiteral("company-1");
    model->updateCurrentUser(user);
    return model;
}

inline VLLanguage testLanguage(const QString &code, qint32 no, const QString &cultureCode)
{
    VLLanguage language;
    language.Code = code;
    language.No = no;
    language.CultureCode = cultureCode;
    language.ENName = code;
    return language;
}

// Source English (No 1), target Simplified Chinese (No 2, two regions), no compare output,
// no e-mail question.
inline void resetUserSetting()
{
    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    setting->setSourceLanguage(testLanguage(QStringLiteral("en"), 1, QStringLiteral("en-US")));
    setting->setDestinationLanguage(testLanguage(QStringLiteral("zh"), 2, QStringLiteral("zh-CN|zh-SG")));
    setting->setCompareSetting(0);
    setting->setIsShowEmailAlert(false);
}

// Records what the service tells its widget, and checks that it is told on the main thread.
class VLRecordingTranslationDelegate final : public QObject, public VLTranslationServiceDelegate
{
public:
    QList<qint64> progress;
    int failures = 0;
    int successes = 0;
    QStringList paths;
    bool offMainThread = false;
    bool busyWhenTold = false;
    bool errorGiven = false;

    int ends() const { return failures + successes; }

    void translationServiceDidFailWithError(VLTranslationService *service, const KRError &error) override
    {
        check(service);
        errorGiven |= error.has_value();
        busyWhenTold |= service->isBussy();
        ++failures;
    }
    void translationServiceDidChangeProgress(VLTranslationService *service, qint64 value) override
    {
        check(service);
        progress.append(value);
    }
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *service,
                                                                   const QStringList &list) override
    {
        check(service);
        busyWhenTold |= service->isBussy();
        ++successes;
        paths = list;
    }

private:
    void check(VLTranslationService *service)
    {
        Q_UNUSED(service)
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

// The parameters of a flow creation as the simulator received them: Key to Value.
inline QHash<QString, QString> sentParameters(const QJsonObject &params)
{
    QHash<QString, QString> values;
    const QJsonArray list = params.value(u"Parameters").toObject().value(u"ParameterList").toArray();
    for (const QJsonValue &entry : list)
        values.insert(entry.toObject().value(u"Key").toString(), entry.toObject().value(u"Value").toString());
    return values;
}
