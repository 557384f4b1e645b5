/*
 * Lays the sentence table's rows out as the page's sentences plus at most one area of extra rows
 * under one sentence, and answers row counts, row kinds and row heights for the table view. The
 * public flags say which area is wanted; showArea copies them into the private m_area,
 * m_areaSentence, m_areaRows and m_areaHasInput, and every row query reads only that copy.
 * hideArea clears the copy. The view must see showArea and hideArea inside its own insertion,
 * reset or removal calls, so that its row count and numberOfRows change at the same moment.
 */
#include "VLSentenceRowModel.h"

#include <algorithm>

const VLSentenceRecord *VLSentenceRowModel::sentence(int index) const
{
    // Null when there is no page or the index is out of range, so every caller can pass any
    // sentence number, including -1.
    if (!m_page || index < 0 || index >= m_page->size())
        return nullptr;
    return &m_page->taskTableSource.at(index);
}

int VLSentenceRowModel::countOfCommentWithRow(int index) const
{
    const VLSentenceRecord *record = sentence(index);
    return record ? int(record->SegComs.size()) : 0;
}

// Follows the flags rather than the rows on screen: it is the count to insert, not the count
// shown.
int VLSentenceRowModel::commentRowCount() const
{
    if (!isEditing)
        return 0;
    // Adding one more comment puts an input row above the existing comments; for example, 3
    // comments give 4 rows.
    if (isAddingComment)
        return countOfCommentWithRow(editingRow) + 1;
    // A sentence with no comments yet gets only its input row.
    return isFirstComment ? 1 : countOfCommentWithRow(editingRow);
}

void VLSentenceRowModel::clearStatus()
{
    editingRow = 0;
    translateRowCount = 0;
    isTranslating = false;
    isAddingComment = false;
    isFirstComment = false;
    isEditing = false;
}

// Matches win over comments when both flags are on. The area stands under editingRow, whatever
// sentence was shown before.
void VLSentenceRowModel::showArea()
{
    m_areaSentence = editingRow;
    if (isTranslating) {
        m_area = Area::Matches;
        // A negative translateRowCount becomes 0, so an area with no rows is never counted.
        m_areaRows = std::max(0, translateRowCount);
        m_areaHasInput = false;
    } else if (isEditing) {
        m_area = Area::Comments;
        m_areaRows = commentRowCount();
        m_areaHasInput = isAddingComment || isFirstComment;
    } else {
        hideArea();
    }
    // Also taken when there is no page, because sentenceCount is then 0; hideArea puts the area
    // sentence back to 0.
    if (m_areaSentence < 0 || m_areaSentence >= sentenceCount())
        hideArea();
}

void VLSentenceRowModel::hideArea()
{
    m_area = Area::None;
    m_areaSentence = 0;
    m_areaRows = 0;
    m_areaHasInput = false;
}

int VLSentenceRowModel::numberOfRows() const
{
    return sentenceCount() + m_areaRows;
}

// Rows up to and including the area's sentence are unchanged. The next k rows belong to the area,
// and later rows shift back by k. Example: area under sentence 3 with 2 rows and an input row
// gives row 3 as sentence 3, row 4 as the input row, row 5 as comment 0, and row 6 as sentence 4.
VLSentenceRowModel::Row VLSentenceRowModel::mapRow(int r) const
{
    const int e = m_areaSentence;
    const int k = m_areaRows;
    if (k == 0 || r <= e)
        return {Kind::Sentence, r};
    if (r > e + k)
        return {Kind::Sentence, r - k};
    if (m_area == Area::Matches)
        return {Kind::Match, r - e - 1};
    if (m_areaHasInput && r == e + 1)
        return {Kind::InputRow, 0};
    // With an input row, comments start one row lower, so the index subtracts 2 instead of 1.
    return {Kind::Comment, m_areaHasInput ? r - e - 2 : r - e - 1};
}

int VLSentenceRowModel::sentenceOfRow(int r) const
{
    const Row row = mapRow(r);
    return row.kind == Kind::Sentence ? row.index : -1;
}

int VLSentenceRowModel::rowOfSentence(int s) const
{
    // Inverse of mapRow for sentence rows; with no area, m_areaRows is 0 and the row equals the
    // sentence.
    return s <= m_areaSentence ? s : s + m_areaRows;
}

double VLSentenceRowModel::heightOfRow(int r, const Geometry &g) const
{
    // Any open area switches all rows to a fixed 12-point measure instead of the table's font
    // size.
    const double size = hasArea() ? 12.0 : g.fontSize;
    const auto h = [&](const QString &text, double width) {
        // Empty text or no measure function gives height 0, and the width is clamped to at least 1
        // before measuring.
        return text.isEmpty() || !g.measure ? 0.0 : g.measure(text, std::max(1.0, width), size);
    };
    const Row row = mapRow(r);
    switch (row.kind) {
    case Kind::InputRow: return 40;
    case Kind::Comment: {
        const VLSentenceRecord *record = sentence(m_areaSentence);
        const bool valid = record && row.index >= 0 && row.index < record->SegComs.size();
        // Comment text wraps in the table width less 460, plus 40 of fixed space; an out-of-range
        // comment index measures as empty, giving 40.
        return h(valid ? record->SegComs.at(row.index).Content : QString(), g.tableWidth - 460) + 40;
    }
    case Kind::Match: {
        const bool valid = row.index >= 0 && row.index < translateDataArray.size();
        const VLSentenceMatch match = valid ? translateDataArray.at(row.index) : VLSentenceMatch();
        // Each match shows two texts side by side, each in half the table width less 60; the
        // taller one sets the row, plus 80.
        const double width = g.tableWidth * 0.5 - 60;
        return std::max(h(match.ConvertedText, width), h(match.CandidateTgt, width)) + 80;
    }
    case Kind::Sentence: break;
    }
    const VLSentenceRecord *record = sentence(row.index);
    // A row whose sentence is missing still gets the base height of 90.
    if (!record)
        return 90;
    return std::max(h(record->Src, g.sourceWidth), h(record->Tgt, g.targetWidth)) + 90;
}
