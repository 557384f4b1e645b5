#include "VLTextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace VLTextFit {

namespace {

const char *const wholeTextProperty = "vlWholeText";
const char *const ownToolTipProperty = "vlOwnToolTip";
const char *const inRowProperty = "vlFitsInRow";

QString toolTipFor(const QWidget *widget, bool cut)
{
    const QString own = widget->property(ownToolTipProperty).toString();
    if (!cut)
        return own;
    const QString whole = plainToolTip(widget->property(wholeTextProperty).toString());
    return own.isEmpty() ? whole
                         : whole.chopped(5) + QStringLiteral("<br>") + own.toHtmlEscaped() + QStringLiteral("</qt>");
}

QFontMetrics metricsOf(const QWidget *widget)
{
    return QFontMetrics(widget->font());
}

// The width a button's title may take: the button less the style's padding around it.
int titleRoom(const QAbstractButton *button)
{
    int padding = 8;
    if (auto *push = qobject_cast<const QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        padding = push->style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), push).width();
        if (!push->icon().isNull())
            padding += push->iconSize().width() + 4;
    }
    return button->width() - padding;
}

void refit(QWidget *widget)
{
    const QVariant whole = widget->property(wholeTextProperty);
    if (!whole.isValid())
        return;
    const QString text = whole.toString();
    const QFontMetrics metrics = metricsOf(widget);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const int margin = label->margin();
        const int room = label->contentsRect().width() - 2 * margin - std::max(0, label->indent());
        const QString shown =
            metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
        if (label->text() != shown)
            label->setText(shown);
        label->setToolTip(toolTipFor(label, shown != text));
        // In a row, room beyond the whole text goes to its neighbours.
        if (label->property(inRowProperty).toBool()) {
            const QMargins frame = label->contentsMargins();
            const int whole = metrics.horizontalAdvance(text) + 2 * margin + std::max(0, label->indent()) + frame.left()
                + frame.right() + 1;
            label->setMaximumWidth(std::max(label->minimumWidth(), whole));
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->property(inRowProperty).toBool()) {
            const int padding = button->width() - titleRoom(button);
            button->setMaximumWidth(std::max(button->minimumWidth(), metrics.horizontalAdvance(text) + padding + 1));
        }
        const int room = titleRoom(button);
        const QString shown =
            metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
        if (button->text() != buttonTitle(shown))
            button->setText(buttonTitle(shown));
        button->setToolTip(toolTipFor(button, shown != text));
    }
}

// The box layout, under `layout`, that holds `widget` as one of its own items.
QBoxLayout *boxHolding(QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return box;
        if (QBoxLayout *inner = boxHolding(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

// A row whose spacer takes the room left: the Qt layout gives an ignored width nothing there.
bool besideExpandingSpacer(QBoxLayout *row)
{
    if (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)
        return false;
    for (int i = 0; i < row->count(); ++i) {
        if (QSpacerItem *spacer = row->itemAt(i)->spacerItem();
            spacer && spacer->expandingDirections().testFlag(Qt::Horizontal))
            return true;
    }
    return false;
}

class Refitter final : public QObject
{
public:
    using QObject::QObject;
    static Refitter *instance()
    {
        static Refitter *refitter = new Refitter(qApp);
        return refitter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show: refit(static_cast<QWidget *>(watched)); break;
        default: break;
        }
        return false;
    }
};

class WheelGuard final : public QObject
{
public:
    using QObject::QObject;
    static WheelGuard *instance()
    {
        static WheelGuard *guard = new WheelGuard(qApp);
        return guard;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            // The page under the box scrolls instead.
            event->ignore();
            return true;
        }
        return false;
    }
};

void watch(QWidget *widget, const QString &text, const QString &toolTip)
{
    widget->setProperty(wholeTextProperty, text);
    widget->setProperty(ownToolTipProperty, toolTip);
    widget->removeEventFilter(Refitter::instance());
    widget->installEventFilter(Refitter::instance());
    // The text takes the room the layout gives it, not the other way round.
    widget->setMinimumWidth(
        std::min(metricsOf(widget).horizontalAdvance(text), metricsOf(widget).averageCharWidth() * 6));
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    widget->setSizePolicy(policy);
    // An ignored width counts as none beside a spacer that expands: the layout gave the text
    // nothing and placed its neighbour over the text's minimum. In a row the text takes the room
    // first, up to its whole text (refit caps it).
    if (widget->parentWidget()) {
        QBoxLayout *row = boxHolding(widget->parentWidget()->layout(), widget);
        if (row && besideExpandingSpacer(row)) {
            widget->setProperty(inRowProperty, true);
            if (row->stretch(row->indexOf(widget)) == 0)
                row->setStretchFactor(widget, 1);
        }
    }
    refit(widget);
}

} // namespace

QFont fontForDesignSize(qreal points)
{
    QFont font = QApplication::font();
    const qreal body = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    font.setPointSizeF(body * points / 13.0);
    return font;
}

QFont bodyFont()
{
    return QApplication::font();
}

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // "<qt>" makes the tooltip rich text, so the escaped text shows exactly as it is. A rich
    // tooltip wraps at blanks only: a long run without one (a file name, an address) ran off
    // the screen, so such a run gets a break it may take (a zero-width space) every so often.
    constexpr qsizetype longestRun = 40;
    QString breakable;
    breakable.reserve(text.size() + text.size() / longestRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestRun && !c.isLowSurrogate()) {
            breakable.append(QChar(0x200B));
            run = 1;
        }
        breakable.append(c);
    }
    return QStringLiteral("<qt>") + breakable.toHtmlEscaped() + QStringLiteral("</qt>");
}

QString buttonTitle(const QString &text)
{
    QString title = text;
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setElidedText(QLabel *label, const QString &text, const QString &toolTip)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setText(text);
    watch(label, text, toolTip);
}

void setElidedText(QAbstractButton *button, const QString &text, const QString &toolTip)
{
    if (!button)
        return;
    button->setText(buttonTitle(text));
    watch(button, text, toolTip);
}

QString wholeText(const QObject *widget)
{
    return widget ? widget->property(wholeTextProperty).toString() : QString();
}

void keepWheelForFocus(QComboBox *box)
{
    if (!box)
        return;
    box->setFocusPolicy(Qt::StrongFocus);
    box->removeEventFilter(WheelGuard::instance());
    box->installEventFilter(WheelGuard::instance());
}

} // namespace VLTextFit
