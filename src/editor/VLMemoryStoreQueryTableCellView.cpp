/*
 * VLHighlightedLabel paints a text with its format ranges and reports a height that depends on its
 * width. Measuring and painting both wrap through VLTextWrap::layOut, so the height a layout
 * reserves matches the lines drawn. The cell view holds one such label at 14 points with no
 * margins, and turns a server string into highlighted text before passing it on.
 */
#include "VLMemoryStoreQueryTableCellView.h"

#include "VLTextWrap.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

VLHighlightedLabel::VLHighlightedLabel(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width set, layouts ask heightForWidth for a given width instead of using a
    // fixed size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VLHighlightedLabel::setHighlightedText(const VLUtils::VLHighlightedText &text)
{
    m_text = text;
    // New text can change the height, so the geometry is recomputed as well as repainted; a colour
    // change only repaints.
    updateGeometry();
    update();
}

void VLHighlightedLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

int VLHighlightedLabel::heightForWidth(int width) const
{
    QTextLayout layout(m_text.text, font());
    // layOut returns a fractional height, which is rounded up so the last line is not clipped:
    // 37.2 becomes 38.
    return int(std::ceil(VLTextWrap::layOut(layout, width)));
}

QSize VLHighlightedLabel::sizeHint() const
{
    // At least 40 pixels wide, so a label with no width hint of its own still gets a usable
    // height.
    const int width = std::max(40, QWidget::sizeHint().width());
    return QSize(width, heightForWidth(width));
}

void VLHighlightedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    QTextLayout layout(m_text.text, font());
    // The format ranges are applied only when painting; heightForWidth lays out the plain text.
    layout.setFormats(m_text.formatRanges());
    VLTextWrap::layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

void VLHighlightedLabel::changeEvent(QEvent *event)
{
    // A new font changes how the text wraps, so layouts must ask for the height again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

VLMemoryStoreQueryTableCellView::VLMemoryStoreQueryTableCellView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_contentLabel = new VLHighlightedLabel(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    QFont font = m_contentLabel->font();
    font.setPointSizeF(14);
    m_contentLabel->setFont(font);
    layout->addWidget(m_contentLabel);
    setAttribute(Qt::WA_TranslucentBackground);
}

VLMemoryStoreQueryTableCellView *VLMemoryStoreQueryTableCellView::nib(QWidget *parent)
{
    auto *cell = new VLMemoryStoreQueryTableCellView(parent);
    // Named after identifier() so hosts can find these cells by that name.
    cell->setObjectName(identifier());
    return cell;
}

void VLMemoryStoreQueryTableCellView::setServerText(const QString &text)
{
    m_contentLabel->setHighlightedText(VLUtils::toHighlightedFormatString(text));
}
