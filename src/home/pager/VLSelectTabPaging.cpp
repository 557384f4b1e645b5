/*
 * The pager's arithmetic without widgets. pagesFor turns a page size and record count into a page
 * count, and build lays out the numbered buttons' pages, rightmost first. click turns a press into
 * a target page and a slide distance, and hands them to moveSelect. moveSelect always records the
 * selection, but slides the window only when judgeMove agrees. minIndex and maxIndex read the
 * window's ends from the tag list.
 */
#include "VLSelectTabPaging.h"

qint64 VLSelectTabPaging::pagesFor(qint64 pageSize, qint64 recordCount)
{
    if (pageSize < 1 || recordCount < 0)
        return 0;
    // Rounds up below 10000 records: pagesFor(20, 45) gives (45 + 19) / 20 = 3; from 10000 on,
    // pagesFor(30, 20000) gives 333.
    if (recordCount < 10000)
        return (recordCount + pageSize - 1) / pageSize;
    return 10000 / pageSize;
}

void VLSelectTabPaging::build(qint64 pages)
{
    m_pages = pages;
    m_selectIndex = 1;
    m_tags.clear();
    const qint64 count = qMin(qMax<qint64>(pages, 0), maxButtons);
    for (qint64 tag = count; tag >= 1; --tag)
        m_tags.append(tag);
}

bool VLSelectTabPaging::judgeMove(qint64 index, qint64 distance) const
{
    const qint64 mid = (minIndex() + maxIndex()) / 2;
    if (distance > 0) {
        if (maxIndex() == m_pages)
            return false;
        // Slides forward only when the window does not already end on the last page and the target
        // is at or past its middle; tags 5..1 give a middle of 3.
        return mid <= index || maxIndex() + distance > m_pages;
    }
    if (minIndex() == 1)
        return false;
    return mid >= index || minIndex() + distance <= 0;
}

void VLSelectTabPaging::moveSelect(qint64 index, qint64 distance)
{
    if (m_tags.isEmpty())
        return;
    m_selectIndex = index;
    // With five pages or fewer every page has its button, so the window never slides.
    if (!judgeMove(index, distance) || m_pages <= maxButtons)
        return;
    // Clamps the slide so the rightmost button lands on the last page: with 7 pages, tags 5..1 and
    // a distance of 4, the distance becomes 2, giving tags 7..3.
    if (distance > 0 && maxIndex() + distance >= m_pages)
        distance = m_pages - maxIndex();
    if (distance < 0 && minIndex() + distance <= 1)
        distance = 1 - minIndex();
    for (qint64 &tag : m_tags)
        tag += distance;
}

std::optional<VLSelectTabPaging::Click> VLSelectTabPaging::click(Kind kind, qint64 tag, qint64 gotoValue)
{
    if (m_tags.isEmpty())
        return std::nullopt;
    const qint64 page = m_selectIndex;
    Click result;
    qint64 distance = 0;
    if (kind == Kind::Page) {
        result.target = tag;
        distance = tag - page;
    } else if (tag == PreviousTag) {
        if (page == 1)
            return std::nullopt;
        result.target = page - 1;
        distance = -1;
    } else if (tag == NextTag) {
        if (page == m_pages)
            return std::nullopt;
        result.target = page + 1;
        distance = 1;
    } else if (tag == GotoTag) {
        // A go-to value beyond either end is clamped into 1..pages, and the field's new text is
        // recorded.
        qint64 target = gotoValue;
        if (target > m_pages) {
            target = m_pages;
            result.rewrittenField = target;
        }
        if (target < 1) {
            target = 1;
            result.rewrittenField = target;
        }
        distance = target - page;
        if (distance > 0 && maxIndex() + distance > m_pages)
            distance = m_pages - maxIndex();
        if (distance < 0 && minIndex() + distance <= 0)
            distance = 1 - minIndex();
        result.target = target;
    } else {
        return std::nullopt;
    }
    moveSelect(result.target, distance);
    return result;
}
