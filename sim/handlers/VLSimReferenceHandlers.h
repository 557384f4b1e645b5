#pragma once

#include <QString>

class VLSimulator;

// Reference data on the main host: "api/Language", "api/Domain", "api/Publicity",
// "api/Common", "api/Dictionary" and "api/ ContentType".
void registerReferenceRoutes(VLSimulator &simulator);

// The service's languages are numbered from 1 in list order (Id = No); "" and 0 when unknown.
QString vlSimLanguageCode(qint64 number);
int vlSimLanguageNumber(const QString &code);
