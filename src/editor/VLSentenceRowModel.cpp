#include "VLSentenceRowModel.h"

#include <algorithm>

const VLSentenceRecord *VLSentenceRowModel::sentence(int index) const
{
    if (!m_page || index < 0 || index >= m_page->size())
        return nullptr;
    return &m_page->taskTableSource.at(index);
}

int VLSentenceRowModel::countOfCommentWithRow(int index) const
{
    const VLSentenceRecord *record = sentence(index);
    return record ? int(record->SegComs.size()) : 0;
}

int VLSentenceRowModel::commentRowCount() const
{
    m_lastCommentRowCount = computedCommentRows();
    return m_lastCommentRowCount;
}

int VLSentenceRowModel::computedCommentRows() const
{
    int count = 0;
    if (isEditing) {
        count = isFirstComment ? 1 : countOfCommentWithRow(editingRow);
        if (isAddingComment)
            count = countOfCommentWithRow(editingRow) + 1;
    }
    return count;
}

void VLSentenceRowModel::clearStatus()
{
    editingRow = 0;
    m_lastCommentRowCount = 0;
    translateRowCount = 0;
    isTranslating = false;
    isAddingComment = false;
    isFirstComment = false;
    isEditing = false;
}

int VLSentenceRowModel::numberOfRows() const
{
    const int n = sentenceCount();
    return isTranslating ? n + translateRowCount : n + computedCommentRows();
}

VLSentenceRowModel::Row VLSentenceRowModel::mapRow(int r) const
{
    const int e = editingRow;
    const int c = isTranslating ? 0 : computedCommentRows();
    const int t = isTranslating ? translateRowCount : 0;
    if (c > 0) {
        if (r > e + c)
            return {Kind::Sentence, r - c};
        if (r > e) {
            if ((isAddingComment || isFirstComment) && r == e + 1)
                return {Kind::InputRow, 0};
            return {Kind::Comment, isAddingComment ? r - e - 2 : r - e - 1};
        }
        return {Kind::Sentence, r};
    }
    if (t > 0) {
        if (r > e && r <= e + t)
            return {Kind::Match, r - e - 1};
        if (r > e + t)
            return {Kind::Sentence, r - t};
    }
    return {Kind::Sentence, r};
}

int VLSentenceRowModel::sentenceIndexForSavedRow(int r) const
{
    const int e = editingRow;
    const int c = isTranslating ? 0 : computedCommentRows();
    const int t = isTranslating ? translateRowCount : 0;
    if (c == 0 && t == 0)
        return r;
    if (r > e + c && isEditing)
        r -= c;
    if (r > e + t && isTranslating)
        r -= t;
    return r;
}

int VLSentenceRowModel::sentenceIndexForButtonRow(int r) const
{
    if (r <= editingRow)
        return r;
    if (isEditing)
        r -= isTranslating ? 0 : computedCommentRows();
    if (isTranslating)
        r -= translateRowCount;
    return r;
}

int VLSentenceRowModel::rowOfSentence(int s) const
{
    if (s <= editingRow)
        return s;
    return s + (isTranslating ? translateRowCount : computedCommentRows());
}

double VLSentenceRowModel::heightOfRow(int r, const Geometry &g) const
{
    const double size = isEditing || isTranslating ? 12.0 : g.fontSize;
    const auto h = [&](const QString &text, double width) {
        return text.isEmpty() || !g.measure ? 0.0 : g.measure(text, std::max(1.0, width), size);
    };
    const Row row = mapRow(r);
    switch (row.kind) {
    case Kind::InputRow: return 40;
    case Kind::Comment: {
        const VLSentenceRecord *record = sentence(editingRow);
        const bool valid = record && row.index >= 0 && row.index < record->SegComs.size();
        return h(valid ? record->SegComs.at(row.index).Content : QString(), g.tableWidth - 460) + 40;
    }
    case Kind::Match: {
        const bool valid = row.index >= 0 && row.index < translateDataArray.size();
        const VLSentenceMatch match = valid ? translateDataArray.at(row.index) : VLSentenceMatch();
        const double width = g.tableWidth * 0.5 - 60;
        return std::max(h(match.ConvertedText, width), h(match.CandidateTgt, width)) + 80;
    }
    case Kind::Sentence: break;
    }
    const VLSentenceRecord *record = sentence(row.index);
    if (!record)
        return 90;
    return std::max(h(record->Src, g.sourceWidth), h(record->Tgt, g.targetWidth)) + 90;
}
