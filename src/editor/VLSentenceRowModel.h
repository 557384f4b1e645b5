#pragma once

#include "VLSentencePage.h"

#include <functional>

// Where the rows of the sentence table come from: the page's sentences with, under the
// sentence `editingRow`, either its comment area (an input row and/or one row per comment) or
// its match area (one row per match). Holds the table's edit state; no widgets, so it is
// tested apart from the view. At most one of the two areas is open at a time.
class VLSentenceRowModel
{
public:
    enum class Kind { Sentence, InputRow, Comment, Match };
    struct Row
    {
        Kind kind = Kind::Sentence;
        int index = 0; // sentence, comment or match index
        friend bool operator==(const Row &, const Row &) = default;
    };

    // H(text, width, point size): the height of the text wrapped in that width; 0 for "".
    using Measure = std::function<double(const QString &text, double width, double pointSize)>;
    struct Geometry
    {
        double tableWidth = 0;
        double sourceWidth = 0; // current width of column "2"
        double targetWidth = 0; // current width of column "3"
        double fontSize = 14;
        Measure measure;
    };

    // The edit state; everything starts at 0 or off.
    int editingRow = 0;
    bool isEditing = false;
    bool isAddingComment = false;
    bool isFirstComment = false;
    bool isTranslating = false;
    int translateRowCount = 0;
    QList<VLSentenceMatch> translateDataArray;

    const VLSentencePageRef &page() const { return m_page; }
    void setPage(VLSentencePageRef page) { m_page = std::move(page); }
    int sentenceCount() const { return m_page ? m_page->size() : 0; }
    const VLSentenceRecord *sentence(int index) const;
    int countOfCommentWithRow(int sentence) const;

    // Computed from the flags on every call; stores its result in lastCommentRowCount(). The
    // row operations below compute it without storing, so that only an insertion or removal
    // moves the count of the rows on screen.
    int commentRowCount() const;
    int computedCommentRows() const;
    int lastCommentRowCount() const { return m_lastCommentRowCount; }
    void setLastCommentRowCount(int count) { m_lastCommentRowCount = count; }
    // Resets the area flags and counts; leaves the matches alone.
    void clearStatus();

    int numberOfRows() const;
    Row mapRow(int row) const;
    // The sentence of the row whose target is being saved.
    int sentenceIndexForSavedRow(int row) const;
    // The sentence of the row whose cell button was used, with `editingRow` still the old one.
    int sentenceIndexForButtonRow(int row) const;
    // The table row of a sentence with the areas as they stand.
    int rowOfSentence(int sentence) const;
    double heightOfRow(int row, const Geometry &geometry) const;

private:
    VLSentencePageRef m_page;
    mutable int m_lastCommentRowCount = 0;
};
