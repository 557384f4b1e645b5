#pragma once

#include "VLSimHandler.h"
#include "VLSimProjectData.h"
#include "VLSimReply.h"
#include "VLSimTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class VLSimStore;
class VLSimulator;
struct VLSimRequest;

// What the project, file, flow, progress and import controllers share: the records' wire
// forms, the account's own records, and the flows that translate and check documents.
namespace VLSimProjects {

inline constexpr qint32 statusTranslating = 100;
inline constexpr qint32 statusFinished = 900;
inline constexpr qint32 statusFailed = 450;
inline constexpr int holdDays = 30;
inline const QString verifyFlow = QStringLiteral("FileVerify");
inline const QString translateFlow = QStringLiteral("TranslateRestore");
inline const QString pdfTranslateFlow = QStringLiteral("PDFTranslateRestore");
inline const QString restoreFlow = QStringLiteral("Restore");
inline const QString importFlow = QStringLiteral("ImportMemory");
QString stamp(const QDateTime &time);
QString newId(VLSimStore &store, const QString &kind);
VLSimReply notFound(const QString &what);
VLSimReply wrongType(const QString &key);
VLSimReply missing(const QString &key);

// Strict base64 as the service reads documents: the standard alphabet, padded, nothing else
// (no line breaks, no blanks).
std::optional<QByteArray> strictBase64(const QString &text);

// The account's own records only: another account's ids answer as unknown ones, so that
// nobody can probe which ids exist.
VLSimFile *ownFile(VLSimStore &store, const VLSimRequest &request, const QString &id);
VLSimProject *ownProject(VLSimStore &store, const VLSimRequest &request, const QString &id);
VLSimTask *ownTask(VLSimStore &store, const VLSimRequest &request, const QString &id);
VLSimFlow *ownFlow(VLSimStore &store, const VLSimRequest &request, const QString &id);
QJsonObject fileFields(const VLSimFile &file);
QJsonObject projectJson(const VLSimProject &project);
QJsonObject taskJson(VLSimStore &store, const VLSimTask &task);
QJsonObject taskFileJson(VLSimStore &store, const VLSimTask &task);
QJsonArray taskFilesOf(VLSimStore &store, const VLSimProject &project);

// A reply describing a file, with its content as base64 in Result ("" when there is none).
VLSimReply fileReply(const QJsonObject &fields, const QByteArray *content);
bool isTextDocument(const QString &fileName);
void projectStatusFromTasks(VLSimStore &store, VLSimProject &project);
void setTaskStatus(VLSimStore &store, VLSimTask &task, qint32 status);

// Writes the task's restored file anew from its source.
void restoreTask(VLSimStore &store, VLSimTask &task, const QString &targetCode, int restoreMode);

// A flow parameter that holds a JSON array of objects as text; nullopt when it does not.
std::optional<QJsonArray> jsonListParameter(const VLSimFlow &flow, const QString &key);
QJsonObject entryForTask(const std::optional<QJsonArray> &list, const QString &idKey, const QString &taskId);
void finishTranslation(VLSimStore &store, VLSimFlow &flow);

// The file check's findings, one per checked file, as the service reports them.
void finishVerification(VLSimStore &store, VLSimFlow &flow);

// One progress read: the flow moves one step on, and ends on its last one.
void advance(VLSimStore &store, VLSimFlow &flow);
QJsonObject progressJson(const VLSimFlow &flow);
struct ParameterDefinition
{
    const char16_t *key;
    const char16_t *defaultValue;
    const char16_t *description;
    bool must;
};
const QList<ParameterDefinition> *parameterDefinitions(const QString &flowName);
VLSimFlow &addFlow(VLSimStore &store, const VLSimRequest &request, const QString &name, const QString &businessId,
                   const QStringList &tasks, QHash<QString, QString> parameters);

struct Action
{
    const char16_t *name;
    VLSimHandler handler;
    VLSimMethod method = VLSimMethod::Post;
};
// The controller's actions on the main host, each for a signed-in account.
void addActions(VLSimulator &simulator, const QString &controller, const QList<Action> &actions);

} // namespace VLSimProjects
