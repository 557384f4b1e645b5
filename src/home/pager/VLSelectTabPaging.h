#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// The arithmetic of the pager, without widgets: the page count, the numbered buttons' pages
// (a window of at most five that slides by the distance travelled) and the selected page.
class VLSelectTabPaging
{
public:
    // Tags of the three other buttons.
    enum ControlTag : qint64 { PreviousTag = 110, NextTag = 120, GotoTag = 130 };
    static constexpr qint64 maxButtons = 5;

    // Pages for the records: ceiling(count / size) below 10000 records, 10000 / size rounded
    // down from there (the service pages no further). A negative count or a size below 1
    // gives 0.
    static qint64 pagesFor(qint64 pageSize, qint64 recordCount);

    // The numbered buttons for `pages` pages, page 1 selected; none for 0 pages.
    void build(qint64 pages);

    qint64 pages() const { return m_pages; }
    // Changes the limits only; the buttons stay as built.
    void setPages(qint64 pages) { m_pages = pages; }
    qint64 selectIndex() const { return m_selectIndex; }
    // The numbered buttons' pages, rightmost first.
    const QList<qint64> &tags() const { return m_tags; }
    bool hasButtons() const { return !m_tags.isEmpty(); }
    // 0 when there are no buttons.
    qint64 minIndex() const { return m_tags.isEmpty() ? 0 : m_tags.constLast(); }
    qint64 maxIndex() const { return m_tags.isEmpty() ? 0 : m_tags.constFirst(); }

    bool judgeMove(qint64 index, qint64 distance) const;
    // Selects the page and slides the window when the slide decision says so.
    void moveSelect(qint64 index, qint64 distance);

    struct Click
    {
        qint64 target = 0;
        // The go-to field's new text when the value was clamped.
        std::optional<qint64> rewrittenField;
    };
    // What a click on a control (by its tag) or on the numbered button of a page does; nothing
    // for previous on page 1, next on the last page, or without buttons. `gotoValue` is the
    // go-to field's integer value. The selection has moved when a click is returned. Controls
    // and pages are told apart by the kind, not the tag: pages 110, 120 and 130 exist.
    enum class Kind { Control, Page };
    std::optional<Click> click(Kind kind, qint64 tag, qint64 gotoValue);

private:
    qint64 m_pages = 0;
    qint64 m_selectIndex = 1;
    QList<qint64> m_tags;
};
