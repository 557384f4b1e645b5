#pragma once

#include "VLFreshModel.h"
#include "VLSimFixture.h"
#include "VLTranslationRun.h"

#include "translation/service/VLTranslationService.h"

#include <QJsonArray>
#include <QJsonObject>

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

// The parameters of a flow creation as the simulator received them: Key to Value.
inline QHash<QString, QString> sentParameters(const QJsonObject &params)
{
    QHash<QString, QString> values;
    const QJsonArray list = params.value(u"Parameters").toObject().value(u"ParameterList").toArray();
    for (const QJsonValue &entry : list)
        values.insert(entry.toObject().value(u"Key").toString(), entry.toObject().value(u"Value").toString());
    return values;
}
