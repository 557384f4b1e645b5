#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <deque>

// Translation memories and their sentence pairs, the sentences of tasks, notification
// addresses, project counters and feedback. Languages are kept by Code; the memory
// handlers turn language Id and No values into codes with the reference data's list.

// One language pair of a memory, by language Code.
struct VLSimLanguagePair
{
    QString SrcLangCode;
    QString TgtLangCode;
    friend bool operator==(const VLSimLanguagePair &, const VLSimLanguagePair &) = default;
};

struct VLSimMemory
{
    QString Id;
    QString Account;
    QString CompanyKey;
    QString MeName;
    QString MeNumber;
    qint64 Domain = 0;
    int IsDefault = 0;
    QString CreateDate; // "yyyy-MM-ddTHH:mm:ss", the service's own stamp
    QString UpdateTime;
    quint64 sequence = 0; // creation order, newest last
    // Grows as pairs of a new language pair arrive; stays when they are deleted.
    QList<VLSimLanguagePair> groups;
};

// One sentence pair of a memory.
struct VLSimCorpus
{
    QString Id;
    QString MemoryId;
    QString Account;
    QString CompanyKey;
    VLSimLanguagePair languages;
    QString SrcText;
    QString TgtText;
    qint64 Domain = 0;
    bool IsActive = true;
    bool IsPrivate = true;
};

struct VLSimComment
{
    QString SegId;
    QString Account;
    QString Content;
    QDateTime Date;
};

// One segment of a task's document.
struct VLSimSentence
{
    QString Id;
    QString Src;
    QString Tgt;
    QString OriginalTgt; // the first target, before any edit
    int Score = 0;       // the best memory match when the task was segmented; 0 below 75
    QString MatchMemory; // name of the memory that gave Score, if any
    QList<VLSimComment> comments;
};

// A task's document as the sentence handlers need it.
struct VLSimTaskText
{
    QString TaskId;
    QString ProjectId;
    QString Account;
    QString FileName;
    QString Text;
    int SrcLangNo = 0;
    int TgtLangNo = 0;
};

struct VLSimTaskSentences
{
    VLSimTaskText task;
    QList<VLSimSentence> sentences;
};

// "api/TovikEmail": one record per account, made on first use.
struct VLSimEmailSettings
{
    QString Id;
    bool IsSendEmail = false;
    QStringList Emails;     // the common addresses; the registered one first
    QStringList SendEmails; // at most five, each one of Emails
};

// "api/UserProject": one counter per account, made on first use.
struct VLSimProjectCounter
{
    QString Id;
    int ProjectCount = 0;
    QDateTime LastUpdateDt;
};

struct VLSimFeedback
{
    QString Id;
    QString Account;
    QString Title;
    QString Detail;
    QString Type;
    QString CreateDate;
    qsizetype dataSize = 0; // the attached picture's text length; not kept
};

// One finished memory import, as the service logs it.
struct VLSimImportRecord
{
    enum class Outcome { Imported, Unread, Refused };
    QString MemoryId;
    QString FileName;
    qsizetype pairsAdded = 0;
    // Imported: the pairs were read; Unread: a format the service keeps but does not read
    // (.xls); Refused: the file is not what its name says (the flow ends with Status 3).
    Outcome outcome = Outcome::Imported;
};

struct VLSimMemoryData
{
    std::deque<VLSimMemory> memories;
    std::deque<VLSimCorpus> corpora;
    // By task Id. Filled from the task's document on first use; taskTexts lets a test or
    // another area hand in a document the project data does not hold.
    QHash<QString, VLSimTaskSentences> taskSentences;
    QHash<QString, VLSimTaskText> taskTexts;
    // By account name.
    QHash<QString, VLSimEmailSettings> emailSettings;
    QHash<QString, VLSimProjectCounter> projectCounters;
    QList<VLSimFeedback> feedback;
    QList<VLSimImportRecord> imports;
    quint64 lastMemorySequence = 0;

    VLSimMemory *findMemory(const QString &id)
    {
        for (VLSimMemory &memory : memories) {
            if (memory.Id == id)
                return &memory;
        }
        return nullptr;
    }
    VLSimCorpus *findCorpus(const QString &id)
    {
        for (VLSimCorpus &corpus : corpora) {
            if (corpus.Id == id)
                return &corpus;
        }
        return nullptr;
    }
    qsizetype corpusCount(const QString &memoryId) const
    {
        qsizetype count = 0;
        for (const VLSimCorpus &corpus : corpora)
            count += corpus.MemoryId == memoryId;
        return count;
    }
};
