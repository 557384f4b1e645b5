#pragma once

// A signed-in user for the tests of the widget and the home window: twelve common languages, Chinese to English, the
// help already seen, the English interface, and the simulator answering the widget's own
// requests (it asks for the words left when it loads). Header-only.

#include "VLFreshModel.h"
#include "VLSimFixture.h"

#include <QList>

namespace VLWidgetFixture {

inline VLLanguage language(const QString &code, const QString &englishName, const QString &chineseName = {})
{
    VLLanguage l;
    l.Code = code;
    l.ENName = englishName;
    l.Name = chineseName.isEmpty() ? englishName : chineseName;
    return l;
}

inline const QList<VLLanguage> &commonLanguages()
{
    static const QList<VLLanguage>
        list{language(QStringLiteral("zh-cn"), QStringLiteral("Chinese"), QStringLiteral("中文")),
             language(QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("英语")),
             language(QStringLiteral("ja"), QStringLiteral("Japanese"), QStringLiteral("日语")),
             language(QStringLiteral("ko"), QStringLiteral("Korean"), QStringLiteral("韩语")),
             language(QStringLiteral("fr"), QStringLiteral("French"), QStringLiteral("法语")),
             language(QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("德语")),
             language(QStringLiteral("es"), QStringLiteral("Spanish"), QStringLiteral("西班牙语")),
             language(QStringLiteral("ru"), QStringLiteral("Russian"), QStringLiteral("俄语")),
             language(QStringLiteral("pt"), QStringLiteral("Portuguese"), QStringLiteral("葡萄牙语")),
             language(QStringLiteral("it"), QStringLiteral("Italian"), QStringLiteral("意大利语")),
             language(QStringLiteral("ar"), QStringLiteral("Arabic"), QStringLiteral("阿拉伯语")),
             language(QStringLiteral("th"), QStringLiteral("Thai"), QStringLiteral("泰语"))};
    return list;
}

inline QString codeOf(const VLLanguage &l)
{
    return l.Code.value_or(QString());
}

// Signs the simulator's demo account in and makes it the client's current user.
inline std::shared_ptr<VLUserSetting> signIn(VLSimFixture &simulator, bool hadShowHelp = true)
{
    VLMainDataModel *model = freshModel();
    model->appSetting()->setSystemLanguage(2);
    const QString passport = simulator.signIn();
    const VLSimAccount *account = simulator.store().findAccount(simulator.sim().options().demoAccount);
    VLUserInfo user;
    user.Account = account->Account;
    user.Id = account->Id;
    user.Email = account->Email;
    user.passport = passport;
    model->updateCurrentUser(user);
    std::shared_ptr<VLUserSetting> setting = model->userSetting();
    setting->setSelectedLanguageList(commonLanguages());
    setting->setSourceLanguage(commonLanguages().at(0));
    setting->setDestinationLanguage(commonLanguages().at(1));
    setting->setHadShowHelpInfoWhenFirstLogin(hadShowHelp);
    return setting;
}

} // namespace VLWidgetFixture
