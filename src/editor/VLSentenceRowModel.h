#pragma once

#include "VLSentencePage.h"

#include <functional>

// Where the rows of the sentence table come from: the page's sentences with, under one
// sentence, either its comment area (an input row and/or one row per comment) or its match
// area (one row per match). Holds the table's edit state; no widgets, so it is tested apart
// from the view. At most one of the two areas is open at a time.
//
// The flags below say which area the user wants; the rows answer only for the area as it was
// last put on screen (showArea), so that the table view and this model always agree on where
// each sentence is, whatever order the flags change in. An area comes off the screen only as a
// whole (hideArea), at the place it was shown.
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

    // The rows of the comment area the flags ask for.
    int commentRowCount() const;
    // The comment rows on screen (0 when the area shown is not the comment area).
    int lastCommentRowCount() const { return m_area == Area::Comments ? m_areaRows : 0; }
    // Resets the area flags and counts; leaves the matches and the rows on screen alone.
    void clearStatus();

    // Puts the area the flags ask for on screen, in place of the one shown; call it where the
    // view is told of the rows (inside an insertion or a reset).
    void showArea();
    // Takes the area off the screen; call it inside the removal of areaFirstRow()..+areaRows().
    void hideArea();
    bool hasArea() const { return m_areaRows > 0; }
    // The sentence the area on screen stands under, the first row and the count of its rows.
    int areaSentence() const { return m_areaSentence; }
    int areaFirstRow() const { return m_areaSentence + 1; }
    int areaRows() const { return m_areaRows; }

    int numberOfRows() const;
    Row mapRow(int row) const;
    // The sentence of a row that shows one; -1 for an area row.
    int sentenceOfRow(int row) const;
    // The table row of a sentence with the area on screen.
    int rowOfSentence(int sentence) const;
    double heightOfRow(int row, const Geometry &geometry) const;

private:
    enum class Area { None, Comments, Matches };

    VLSentencePageRef m_page;
    Area m_area = Area::None;
    int m_areaSentence = 0;
    int m_areaRows = 0;
    bool m_areaHasInput = false;
};
