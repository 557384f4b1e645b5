#pragma once

#include "api/http/KRBasicHTTPManager.h"

#include <QStringList>

class VLTranslationService;

// What the translation workflow tells its owner (the desktop widget). Every call is made on
// the main thread; the service holds its delegate without owning it.
class VLTranslationServiceDelegate
{
public:
    virtual ~VLTranslationServiceDelegate() = default;

    // The run ended without a result; the service is no longer busy. The error is always
    // absent: a failing step has shown its own alert, or the stop was the user's.
    virtual void translationServiceDidFailWithError(VLTranslationService *service, const KRError &error) = 0;
    // The overall progress, 0 to 100, has a new value.
    virtual void translationServiceDidChangeProgress(VLTranslationService *service, qint64 progress) = 0;
    // The run succeeded; the list holds the full path of the saved archive. The service is no
    // longer busy.
    virtual void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *service,
                                                                           const QStringList &paths) = 0;
};
