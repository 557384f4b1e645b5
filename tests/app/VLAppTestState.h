/*
 * Helper that sets the interface language in the shared model's app settings.
 */
#pragma once

#include "VLFreshModel.h"

inline void setInterfaceLanguage(qint64 language)
{
    VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
}
