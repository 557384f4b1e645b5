#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One comment of a sentence, as the sentence page lists it.
struct VLSentenceComment
{
    QString Content;
    QString Date; // the server's date text, with milliseconds
    QString SegId;
};

// The row record of one sentence: the keys of its Fragment the table reads. Missing or null
// texts read as "".
struct VLSentenceRecord
{
    QString Src;
    QString Tgt;
    QString Score; // a number written as text, or the server's numeric text
    QList<VLSentenceComment> SegComs;
};

// One memory match of a sentence.
struct VLSentenceMatch
{
    QString ConvertedText;
    QString CandidateTgt;
    QString Memory;
    QString Score;
};

// One page of a task's sentences: the rows in server order and, at the same position, the
// fragment id the server knows each sentence by. Host and table hold the same object, so a
// saved target is seen by both at once.
struct VLSentencePage
{
    QList<VLSentenceRecord> taskTableSource;
    QStringList sentenceIdArray;
    // All sentences the query matched, over every page.
    qint64 Count = 0;

    int size() const { return int(taskTableSource.size()); }
};

using VLSentencePageRef = std::shared_ptr<VLSentencePage>;
