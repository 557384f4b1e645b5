/*
 * Walks a shown Qt widget tree and reports, as readable strings, texts that do not fit their
 * widgets, widgets that overlap or stick out of their parent or screen, disabled controls drawn
 * like enabled ones, marker text shown as markup or mnemonics, and text whose drawn contrast falls
 * below 4.5:1. findings() runs the layout checks through walk(). walk() sends each visible widget
 * to a per-type check, then descends into non-window children, stopping at composite controls.
 * contrastFindings() grabs the window into an image, gathers the rectangles where text is drawn
 * through collectTexts(), and measures each one pixel by pixel with renderedContrast().
 * outsideFindings() checks the window and its plain controls against a given screen area; each
 * entry point builds and returns its own list.
 */
#include "VLLayoutCheck.h"

#include "app/ui/VLTextFit.h"
#include "editor/VLMemoryStoreQueryTableCellView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QtMath>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace VLLayoutCheck {

namespace {

// The single-character ellipsis that elided texts end with; a text ending in three separate dots
// is not taken as cut.
const QChar ellipsis(0x2026);

// Names a widget for a report line. It uses the widget's object name, else the nearest named
// ancestor's name plus the widget's class (e.g. "toolbar/QLabel"), else the bare class name. The
// name is followed by at most the first 80 characters of the text, in quotes.
QString describe(const QWidget *widget, const QString &text)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        // The nearest named ancestor places an unnamed widget.
        for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty()) {
                name = up->objectName() + u"/"_s + QString::fromLatin1(widget->metaObject()->className());
                break;
            }
        }
    }
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    return u"%1 \"%2\""_s.arg(name, text.left(80));
}

// What a tooltip shows: rich text as the reader sees it, plain text as it stands.
QString shownToolTip(const QString &toolTip)
{
    // Rich text is flattened through a document fragment, so tags and entities compare as the
    // reader sees them. Zero-width spaces are then stripped, so a tooltip with break hints still
    // matches the plain text it carries.
    QString shown = Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
    // The breaks a long run may take are no part of the text.
    return shown.remove(QChar(0x200B));
}

// The tooltip a pointer resting on `widget` shows: a widget that lets the mouse through shows
// none of its own, the one under it does.
QString reachableToolTip(const QWidget *widget)
{
    // Climbs past mouse-transparent widgets to the first one that receives the pointer, stopping
    // at a window so the climb never leaves it; a null start yields an empty tooltip.
    while (widget && widget->testAttribute(Qt::WA_TransparentForMouseEvents) && !widget->isWindow())
        widget = widget->parentWidget();
    return widget ? widget->toolTip() : QString();
}

// A text the client cut to fit (VLTextFit) must show whole in a tooltip the pointer reaches.
void checkElidedToolTip(QWidget *widget, const QString &shown, QStringList &out)
{
    // A text counts as cut only when VLTextFit recorded a whole text, that text differs from what
    // is shown, and what is shown ends in the ellipsis. The reachable tooltip must then start with
    // the whole text, so a tooltip that adds lines after it still passes.
    const QString whole = VLTextFit::wholeText(widget);
    if (whole.isEmpty() || whole == shown || !shown.endsWith(ellipsis))
        return;
    if (!shownToolTip(reachableToolTip(widget)).startsWith(whole))
        out << u"cut without a tooltip that shows: "_s + describe(widget, whole);
}

// A text cut at its end with "…" whose whole text is the widget's tooltip.
bool elidedWithToolTip(const QWidget *widget, const QString &shown)
{
    if (!shown.endsWith(ellipsis))
        return false;
    const QString whole = shownToolTip(reachableToolTip(widget));
    // The tooltip must be at least as long as the shown text and begin with it minus the ellipsis.
    // "Quarterly re…" passes against the tooltip "Quarterly report", since that starts with
    // "Quarterly re".
    return whole.size() >= shown.size() && whole.startsWith(shown.chopped(1));
}

// A button's text as drawn: "&&" shows one "&", a single "&" marks the mnemonic.
QString withoutMnemonic(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // On an "&" with a character after it, the loop steps over the "&" and keeps the next
        // character, so "Save && &Quit" becomes "Save & Quit". A lone "&" at the very end is kept
        // as it stands.
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown.append(text.at(i));
    }
    return shown;
}

// The widest of the text's lines in pixels, split at "\n", so a multi-line text is held to its
// longest line and not to the advance of the whole string.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// True when some ancestor is the viewport of a scroll area; such widgets are left out of the edge
// checks, since scrolling moves them.
bool insideScrolledView(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        if (area && area->viewport() == up)
            return true;
    }
    return false;
}

// Overlays and pop-ups are meant to cover what lies under them.
bool covers(const QWidget *widget)
{
    // Matches by class name, calendar type, two object names, or being a window. Matching widgets
    // are left out of the sibling overlap check, and the texts under them are not collected for
    // contrast.
    return widget->inherits("ProgressOverlay") || qobject_cast<const QCalendarWidget *>(widget)
        || widget->objectName() == "functionMenu"_L1 || widget->objectName() == "homePromptMask"_L1
        || widget->isWindow();
}

void checkLabel(QLabel *label, QStringList &out)
{
    QString text = label->text();
    // Empty labels and labels showing a pixmap (non-zero cache key) have no text to measure.
    if (text.isEmpty() || label->pixmap().cacheKey() != 0)
        return;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    // The marker holds tags and an "&". Finding it whole in a label that renders rich text means
    // text carrying it went through the markup parser instead of being shown literally.
    if (rich && text.contains(serverMarker()))
        out << u"server text as markup: "_s + describe(label, text);
    if (rich)
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    const QFontMetrics metrics(label->font());
    // The room is the contents rectangle less the margin on every side and the indent on the left
    // only. E.g. 200 px of contents with margin 4 and indent 10 leaves 182 px.
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    // For a wrapping label only height matters. The height it needs at its current width may
    // exceed its actual height by one pixel before it counts as cut.
    if (label->wordWrap()) {
        // QLabel breaks a word only where it is wider than the whole room, as it must.
        if (label->heightForWidth(label->width()) > label->height() + 1)
            out << u"wrapped text cut: "_s + describe(label, text);
        return;
    }
    if (elidedWithToolTip(label, text))
        return;
    // Width is checked before height, so a label that is too narrow gets one report. The height
    // check allows two pixels: three lines at 16 px need 48 px and pass in a 46 px room.
    if (widestLine(metrics, text) > room.width())
        out << u"text cut (%1 > %2 px): "_s.arg(widestLine(metrics, text)).arg(room.width()) + describe(label, text);
    else if (metrics.height() * (text.count(u'\n') + 1) > room.height() + 2)
        out << u"text cut in height: "_s + describe(label, text);
}

void checkButton(QAbstractButton *button, QStringList &out)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
    // A button takes "&" as a mnemonic, so the marker in a button text means that text reached a
    // mnemonic-parsing widget with its "&" unescaped.
    if (text.contains(serverMarker()))
        out << u"server text as mnemonic: "_s + describe(button, text);
    const QString shown = withoutMnemonic(text);
    if (elidedWithToolTip(button, shown))
        return;
    auto *tool = qobject_cast<QToolButton *>(button);
    // Icon-only tool buttons draw no text, so nothing can be cut.
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    // Other buttons are held to their size hint. Push buttons get a tighter measure below, since
    // their hint includes a style minimum width that short texts need not fill.
    int need = button->sizeHint().width();
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        // The style's padding around the text, without its minimum width for short texts.
        QStyleOptionButton option;
        option.initFrom(push);
        option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QFontMetrics metrics(push->font());
        int content = metrics.horizontalAdvance(shown);
        if (!push->icon().isNull())
            content += push->iconSize().width() + 4;
        const QSize padding =
            push->style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, metrics.height()), push);
        // Sizing a zero-width content through the style gives just its padding. Adding the text
        // advance and, with an icon, its width plus 4 px gives the width the text needs: 30 px
        // padding, 60 px of text and a 16 px icon need 110 px.
        need = padding.width() + content;
    }
    if (button->width() < need)
        out << u"text cut (%1 < %2 px): "_s.arg(button->width()).arg(need) + describe(button, shown);
}

void checkLineEdit(QLineEdit *edit, QStringList &out)
{
    const QString placeholder = edit->placeholderText();
    // Only an empty edit showing a placeholder is checked; typed text scrolls inside the edit and
    // is not measured here.
    if (!edit->text().isEmpty() || placeholder.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame width is set as the line edit sets it, so the style returns the contents rectangle
    // with the frame taken off.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    // QLineEdit keeps two pixels of its own on each side.
    const int width = room.width() - 4;
    // A 120 px contents rectangle with no text margins leaves 116 px for the placeholder.
    if (QFontMetrics(edit->font()).horizontalAdvance(placeholder) > width)
        out << u"placeholder cut: "_s + describe(edit, placeholder);
}

void checkComboBox(QComboBox *box, QStringList &out)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    // The edit field is the part of the combo box beside the arrow. The current text is measured
    // against it and passes if it is elided with a matching tooltip.
    const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int need = QFontMetrics(box->font()).horizontalAdvance(text);
    if (need > room.width() && !elidedWithToolTip(box, text))
        out << u"choice cut (%1 > %2 px): "_s.arg(need).arg(room.width()) + describe(box, text);
}

void checkHeader(QHeaderView *header, QStringList &out)
{
    QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    auto *view = qobject_cast<QAbstractItemView *>(header->parentWidget());
    // With a visible horizontal scroll bar, columns past the header's right edge can be scrolled
    // to, so only text fit is checked. Without one, such a column is reported as out of view and
    // its text is not measured.
    const bool scrolls = view && view->horizontalScrollBar()->isVisible();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant font = model->headerData(section, Qt::Horizontal, Qt::FontRole);
        // A per-section font from the model overrides the header's own font.
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : header->font());
        const int start = header->sectionViewportPosition(section);
        const int size = header->sectionSize(section);
        // Reports name the header, or its view when the header is unnamed, followed by the section
        // number, e.g. "ordersTable[3]".
        const QString where =
            u"%1[%2]"_s.arg(header->objectName().isEmpty() && view ? view->objectName() : header->objectName())
                .arg(section);
        if (!scrolls && start + size > header->width() + 1) {
            out << u"column out of view: %1 \"%2\""_s.arg(where, text);
            continue;
        }
        // The text plus the style's header margin on both sides must fit the section: a 90 px
        // section with 4 px margins holds at most 82 px of text.
        if (!text.isEmpty() && metrics.horizontalAdvance(text) + 2 * margin > size)
            out << u"header cut: %1 \"%2\""_s.arg(where, text);
    }
}

// The height of `text` wrapped as a view's delegate wraps it: at words, or anywhere in a word
// longer than the line.
int wrappedHeight(const QFont &font, const QString &text, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line is at least 1 px wide, and the result is the sum of the line heights rounded
        // up to whole pixels.
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    return qCeil(height);
}

void checkCells(QTableView *table, QStringList &out)
{
    QAbstractItemModel *model = table->model();
    if (!model)
        return;
    const QRect shown = table->viewport()->rect();
    // Every row and column of the model's top level is visited. Only cells whose visual rectangle
    // meets the viewport and that carry no index widget are measured, so cost grows with the whole
    // model, not just the rows on screen.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect place = table->visualRect(index);
            if (!place.intersects(shown) || table->indexWidget(index))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
            // The delegate's focus margin on each side; wrapped, the lines must fit the row.
            const QFont shownFont = font.isValid() ? font.value<QFont>() : table->font();
            // Wrapped lines are measured where Qt's own delegate draws them; a delegate of the
            // client's lays its text out itself.
            const bool ownDelegate =
                table->itemDelegateForIndex(index)->metaObject() != &QStyledItemDelegate::staticMetaObject;
            // The delegate test compares exact meta-objects, so even a subclass of
            // QStyledItemDelegate counts as the client's own. Only wrapped text is skipped for
            // such a delegate; unwrapped text is still measured by width.
            if (table->wordWrap() && ownDelegate)
                continue;
            // Both branches take 8 px off for the focus margins. A 100 px cell holds 92 px of
            // unwrapped text; wrapped text is laid out at 92 px and must be no taller than the
            // cell.
            const bool cut = table->wordWrap() ? wrappedHeight(shownFont, text, place.width() - 8) > place.height()
                                               : metrics.horizontalAdvance(text) + 8 > place.width();
            // A cut cell passes only when its tooltip, flattened like any tooltip, equals the
            // display text exactly.
            if (cut && shownToolTip(index.data(Qt::ToolTipRole).toString()) != text)
                out << u"cell cut without its tooltip: %1[%2,%3] \"%4\""_s.arg(table->objectName())
                           .arg(row)
                           .arg(column)
                           .arg(text.left(80));
        }
    }
}

void checkToolTip(QWidget *widget, QStringList &out)
{
    const QString toolTip = widget->toolTip();
    // Only a tooltip that would be parsed as rich text is reported; a plain tooltip shows the
    // marker literally.
    if (toolTip.contains(serverMarker()) && Qt::mightBeRichText(toolTip))
        out << u"server text as markup in a tooltip: "_s + describe(widget, toolTip);
}

// The same widget enabled and disabled, drawn: the two must differ.
void checkDisabled(QWidget *widget, QStringList &out, const QString &text)
{
    // WA_ForceDisabled is set when setEnabled(false) was called on the widget itself. The widget
    // is grabbed disabled, enabled and grabbed again, then disabled once more; identical pictures
    // mean no disabled state was drawn.
    if (!widget->testAttribute(Qt::WA_ForceDisabled) || text.isEmpty())
        return;
    const QImage disabled = widget->grab().toImage();
    widget->setEnabled(true);
    const QImage enabled = widget->grab().toImage();
    widget->setEnabled(false);
    if (disabled == enabled)
        out << u"disabled drawn as enabled: "_s + describe(widget, text);
}

void checkSiblings(QWidget *parent, QStringList &out)
{
    // Scroll areas, composite controls, buttons, line edits and covering widgets that are not
    // windows lay out their own children, so those children are not compared.
    if (qobject_cast<QAbstractScrollArea *>(parent) || qobject_cast<QComboBox *>(parent)
        || qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QCalendarWidget *>(parent)
        || qobject_cast<QAbstractButton *>(parent) || qobject_cast<QLineEdit *>(parent)
        || (covers(parent) && !parent->isWindow()))
        return;
    QList<QWidget *> shown;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Invisible, empty, mouse-transparent and covering children are left out, so an overlay
        // lying on top of other widgets is no overlap.
        if (widget && widget->isVisible() && !covers(widget) && !widget->geometry().isEmpty()
            && !widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            shown.append(widget);
    }
    // Each unordered pair of the remaining children is compared once, and any non-empty
    // intersection is reported with its size. Two 100x20 buttons on one row whose left edges are
    // 90 px apart overlap by 10x20 px.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect common = shown.at(i)->geometry() & shown.at(j)->geometry();
            if (!common.isEmpty())
                out << u"overlap (%1x%2 px): %3 and %4"_s.arg(common.width())
                           .arg(common.height())
                           .arg(describe(shown.at(i), {}), describe(shown.at(j), {}));
        }
    }
}

// A menu draws its items itself: each item's text whole in its row, rows apart, a disabled item
// drawn unlike an enabled one, server texts without mnemonics, and the menu on its screen.
void checkMenu(QMenu *menu, QStringList &out)
{
    // Report lines name the menu by its object name, falling back to its title.
    const QString where = menu->objectName().isEmpty() ? menu->title() : menu->objectName();
    const auto name = [&](const QString &text) { return u"%1 \"%2\""_s.arg(where, text.left(80)); };
    // The whole menu geometry must lie in its screen's available area; a menu with no screen is
    // not checked.
    if (const QScreen *screen = menu->screen(); screen && !screen->availableGeometry().contains(menu->geometry()))
        out << u"menu past its screen's edge: "_s + name(menu->title());
    const int iconSide = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    QList<QRect> rows;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QRect row = menu->actionGeometry(action);
        // Each visible non-separator row is compared with every earlier row. A row overlapping two
        // earlier rows yields the same line twice, which findings() later collapses.
        for (const QRect &other : std::as_const(rows)) {
            if (row.intersects(other))
                out << u"menu items overlap: "_s + name(action->text());
        }
        rows.append(row);
        const QString text = action->text();
        if (text.isEmpty())
            continue;
        if (text.contains(serverMarker()))
            out << u"server text as mnemonic: "_s + name(text);
        // The room the style asks for around the text, as the menu sizes its rows.
        QStyleOptionMenuItem option;
        option.initFrom(menu);
        // The style option is filled as a menu item: the action's font resolved against the menu
        // font, check type, submenu arrow, and an icon column when the item has an icon.
        option.font = action->font().resolve(menu->font());
        option.fontMetrics = QFontMetrics(option.font);
        option.text = text;
        option.icon = action->icon();
        option.menuItemType = action->menu() ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
        option.checkType =
            action->isCheckable() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
        option.checked = action->isChecked();
        option.menuHasCheckableItems =
            std::any_of(actions.begin(), actions.end(), [](QAction *a) { return a->isCheckable(); });
        option.maxIconWidth = option.icon.isNull() ? 0 : iconSide + 4;
        option.rect = row;
        // The text is measured with mnemonic handling, so an "&" marker takes no width. An icon
        // raises the content height to the small icon size.
        QSize content(option.fontMetrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width(),
                      option.fontMetrics.height());
        if (!option.icon.isNull())
            content.setHeight(std::max(content.height(), iconSide));
        const QSize need = menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, menu);
        // Width is judged by the style's full item size, but height only by the bare content
        // height, so a row may lack the style's vertical padding and still pass.
        if (row.width() < need.width() || row.height() < content.height())
            out << u"menu item cut (%1 < %2 px): "_s.arg(row.width()).arg(need.width()) + name(text);
        if (!action->isEnabled()) {
            // A disabled item is grabbed, enabled, grabbed again and disabled again; only its own
            // row of the menu is compared.
            const QImage disabled = menu->grab(row).toImage();
            action->setEnabled(true);
            const QImage enabled = menu->grab(row).toImage();
            action->setEnabled(false);
            if (disabled == enabled)
                out << u"disabled drawn as enabled: "_s + name(text);
        }
    }
}

QString textOf(QWidget *widget)
{
    // The first matching type decides. An empty line edit yields its placeholder, and a widget of
    // no listed type yields no text, which turns off the checks that need text.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (auto *drawn = qobject_cast<VLHighlightedLabel *>(widget))
        return drawn->text();
    return {};
}

// A widget that lies partly outside the parent that should hold it is cut by that parent.
void checkInsideParent(QWidget *widget, QStringList &out, const QString &text)
{
    QWidget *parent = widget->parentWidget();
    // Windows, widgets without text, widgets inside a scrolled viewport, and children of scroll
    // areas or combo boxes are exempt; the rest must lie wholly in their parent's rectangle.
    if (!parent || widget->isWindow() || text.isEmpty() || insideScrolledView(widget))
        return;
    if (qobject_cast<QAbstractScrollArea *>(parent) || qobject_cast<QComboBox *>(parent))
        return;
    if (!parent->rect().contains(widget->geometry()))
        out << u"past its container's edge: "_s + describe(widget, text);
}

void walk(QWidget *widget, QStringList &out)
{
    // Hidden widgets and everything under them are skipped.
    if (!widget->isVisible())
        return;
    // Qt's own composite widgets are looked at as one control.
    const bool composite = qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
        || qobject_cast<QCalendarWidget *>(widget);
    const QString text = textOf(widget);
    // Every widget's tooltip is checked for the marker. The elided-tooltip check runs only for
    // labels and buttons, with buttons compared by their mnemonic-free text.
    checkToolTip(widget, out);
    if (qobject_cast<QLabel *>(widget))
        checkElidedToolTip(widget, text, out);
    else if (qobject_cast<QAbstractButton *>(widget))
        checkElidedToolTip(widget, withoutMnemonic(text), out);
    // One size check runs per widget, chosen by the first matching type; a line edit inside a
    // combo box is left to the combo box. Table cells, menus, disabled drawing and parent bounds
    // are checked independently of that choice.
    if (auto *label = qobject_cast<QLabel *>(widget))
        checkLabel(label, out);
    else if (auto *drawn = qobject_cast<VLHighlightedLabel *>(widget)) {
        // Draws its wrapped text itself, as a word-wrapping label does.
        if (!drawn->text().isEmpty() && drawn->heightForWidth(drawn->width()) > drawn->height() + 1)
            out << u"wrapped text cut: "_s + describe(drawn, drawn->text());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        checkButton(button, out);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && !qobject_cast<QComboBox *>(widget->parent()))
        checkLineEdit(edit, out);
    else if (auto *box = qobject_cast<QComboBox *>(widget))
        checkComboBox(box, out);
    else if (auto *header = qobject_cast<QHeaderView *>(widget))
        checkHeader(header, out);
    if (auto *table = qobject_cast<QTableView *>(widget))
        checkCells(table, out);
    if (auto *menu = qobject_cast<QMenu *>(widget))
        checkMenu(menu, out);
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget))
        checkDisabled(widget, out, text);
    checkInsideParent(widget, out, text);
    // Composite controls get their own checks, but their inner children are neither compared nor
    // walked. Window children are never walked.
    if (composite)
        return;
    // Sibling overlap is checked once per parent before descending, so recursion covers every
    // level of the tree.
    checkSiblings(widget, out);
    for (QObject *child : widget->children()) {
        auto *sub = qobject_cast<QWidget *>(child);
        if (sub && !sub->isWindow())
            walk(sub, out);
    }
}

// Relative luminance of an sRGB colour: each channel is linearised, then weighted by 0.2126,
// 0.7152 and 0.0722. Black gives 0 and white gives 1.
double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance plus 0.05 over the darker plus 0.05, independent of argument order. It
    // ranges from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A rectangle where text is drawn, with the report name of its widget and text.
struct TextPlace
{
    QRect rect; // in the window's picture
    // The describe() string used in the report line.
    QString where;
};

// The contrast of the text drawn in `rect`: the commonest colour there is what lies behind it;
// the text's own colour is what its strokes reach, not the one pixel that stands out most. An
// antialiased stroke seldom covers whole pixels, so a grey text reads lighter than its colour:
// held to its darkest pixel (or to an underline drawn in its full colour) a #6B6B6B caption on
// #EDEDED passed at 4.55:1 while its letters read near #8D8D8D. So the ink is the contrast that
// a tenth of the glyphs' pixels reach, and rows that hold a long straight run (an underline, a
// rule, a frame's edge) are no glyphs.
double renderedContrast(const QImage &picture, const QRect &rect, QRgb *background = nullptr, QRgb *ink = nullptr)
{
    // Only the part of the rectangle inside the picture is read. Pixels are read as 32-bit values
    // with alpha forced opaque, which relies on a 32-bit format such as the RGB32 image
    // contrastFindings builds.
    const QRect place = rect & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = place.left(); x <= place.right(); ++x)
            ++counts[line[x] | 0xFF000000];
    }
    // The background is the most frequent colour; among equal counts, the first one met in hash
    // order wins.
    QRgb behind = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            behind = it.key();
        }
    }
    // What stands out from the background at all: glyph pixels and their antialiased edges.
    const auto standsOut = [&](QRgb rgb) { return ratio(behind, rgb | 0xFF000000) > 1.15; };
    constexpr int longestGlyphRun = 24;
    QList<std::pair<double, QRgb>> glyphs;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        int run = 0;
        int longest = 0;
        for (int x = place.left(); x <= place.right(); ++x) {
            run = standsOut(line[x]) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // A row holding 24 or more consecutive ink pixels is dropped whole, glyph pixels on it
        // included.
        if (longest >= longestGlyphRun)
            continue;
        for (int x = place.left(); x <= place.right(); ++x) {
            if (standsOut(line[x]))
                glyphs.append({ratio(behind, line[x] | 0xFF000000), line[x] | 0xFF000000});
        }
    }
    double reached = 1.0;
    QRgb strongest = behind;
    if (!glyphs.isEmpty()) {
        // Ink pixels are partitioned by contrast, highest first; the element at index size/10 is
        // the level a tenth of them reach. With 250 ink pixels that is the 26th highest ratio.
        // With no ink, the contrast is 1.0 and the ink equals the background.
        const qsizetype tenth = glyphs.size() / 10;
        std::nth_element(glyphs.begin(), glyphs.begin() + tenth, glyphs.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        reached = glyphs.at(tenth).first;
        strongest = glyphs.at(tenth).second;
    }
    if (background)
        *background = behind;
    if (ink)
        *ink = strongest;
    return reached;
}

// The part of a widget's `local` rectangle that shows, in the window's picture.
QRect shownPlace(QWidget *widget, QWidget *window, const QRect &local)
{
    // Clipping uses the bounding rectangle of the widget's visible region, so a place partly
    // hidden under a sibling may still count as shown.
    const QRect visible = local & widget->visibleRegion().boundingRect();
    // A row cut by a scrolled view's edge may show none of its text, only its margin.
    if (visible.isEmpty() || visible.height() < local.height())
        return {};
    // The kept rectangle is mapped into window coordinates, which match the picture's pixels
    // because contrastFindings scales the grab to the window size.
    return QRect(widget->mapTo(window, visible.topLeft()), visible.size());
}

// `entered`: a covering widget whose own texts are read (a menu open over the page).
void collectTexts(QWidget *widget, QWidget *window, QList<TextPlace> &out, const QWidget *entered = nullptr)
{
    // A disabled control may read faint; a label is no control, and a faint one reads as one that
    // cannot be used.
    if (!widget->isVisible() || (!widget->isEnabled() && !qobject_cast<QLabel *>(widget))
        || (covers(widget) && widget != window && widget != entered))
        return;
    // Whitespace-only texts are skipped, and so are places two pixels or less in either direction
    // after clipping.
    const auto add = [&](QWidget *owner, const QRect &local, const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        const QRect place = shownPlace(owner, window, local);
        if (place.width() > 2 && place.height() > 2)
            out.append({place, describe(owner, text)});
    };
    QStyle *style = widget->style();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->pixmap().cacheKey() == 0) {
            QRect room = label->contentsRect();
            // A label is read in its contents rectangle less margins, with indent and alignment
            // ignored; pixmap labels are skipped.
            room.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
            add(label, room, label->text());
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        auto *tool = qobject_cast<QToolButton *>(button);
        const bool textShown =
            !button->text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // Only text buttons without an icon are read, inset 2 px. Check boxes and radio buttons
        // use the style's contents rectangle, which excludes the indicator.
        if (textShown && button->icon().isNull()) {
            QRect room = button->rect().adjusted(2, 2, -2, -2);
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                QStyleOptionButton option;
                option.initFrom(button);
                room = style->subElementRect(qobject_cast<QCheckBox *>(button) ? QStyle::SE_CheckBoxContents
                                                                               : QStyle::SE_RadioButtonContents,
                                             &option, button);
            }
            add(button, room, button->text());
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit).adjusted(1, 1, -1, -1);
        // Text in a non-normal echo mode is not read at all; an empty edit has its placeholder
        // read instead.
        const QString shown = edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
        if (edit->text().isEmpty())
            add(edit, room, edit->placeholderText());
        else if (!shown.isEmpty())
            add(edit, room, shown);
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const QRect room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        if (box->itemIcon(box->currentIndex()).isNull())
            add(box, room, box->currentText());
        // A combo box reads only its current text, and only when that item has no icon. It returns
        // without visiting its popup or editor children.
        return;
    } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && tabs->tabIcon(i).isNull())
                add(tabs, tabs->tabRect(i).adjusted(4, 3, -4, -3), tabs->tabText(i));
    } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
        if (QAbstractItemModel *model = header->model(); model && header->orientation() == Qt::Horizontal) {
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                // Each visible section's text is read inset 3 px at the sides and 2 px at top and
                // bottom. The rectangle is in viewport coordinates, hence the viewport as its
                // owner.
                const QRect room(header->sectionViewportPosition(section) + 3, 2, header->sectionSize(section) - 6,
                                 header->height() - 4);
                add(header->viewport(), room, model->headerData(section, Qt::Horizontal).toString());
            }
        }
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        if (QAbstractItemModel *model = view->model()) {
            const QRect shown = view->viewport()->rect();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row) {
                for (int column = 0; column < model->columnCount(root); ++column) {
                    const QModelIndex index = model->index(row, column, root);
                    const QRect place = view->visualRect(index);
                    // A row cut by the view's edge may show none of its text.
                    if (!shown.contains(place) || view->indexWidget(index) || !index.data(Qt::DecorationRole).isNull()
                        || index.data(Qt::CheckStateRole).isValid())
                        continue;
                    // Only cells wholly inside the viewport with no index widget, icon or check
                    // state are read, inset 3 px at the sides and 2 px at top and bottom. Only the
                    // model's root level under the view's root index is visited.
                    add(view->viewport(), place.adjusted(3, 2, -3, -2), index.data(Qt::DisplayRole).toString());
                }
            }
        }
    } else if (auto *drawn = qobject_cast<VLHighlightedLabel *>(widget)) {
        add(drawn, drawn->rect(), drawn->text());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
        add(text->viewport(), text->viewport()->rect().adjusted(2, 2, -2, -2), text->toPlainText());
    } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        add(rich->viewport(), rich->viewport()->rect().adjusted(2, 2, -2, -2), rich->toPlainText());
    }
    // Spin boxes and calendars match no branch above, so their texts are not read, and they are
    // not descended into.
    if (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QCalendarWidget *>(widget))
        return;
    for (QObject *child : widget->children()) {
        auto *sub = qobject_cast<QWidget *>(child);
        if (sub && !sub->isWindow())
            collectTexts(sub, window, out, entered);
    }
}

QString hex(QRgb rgb)
{
    // The colour as "#rrggbb" for report lines.
    return QColor(rgb).name();
}

} // namespace

// Contrast ratio of two colours by the same formula the rendered checks use.
double contrastRatio(const QColor &a, const QColor &b)
{
    return ratio(a.rgb(), b.rgb());
}

QStringList contrastFindings(QWidget *window)
{
    QStringList out;
    // A translucent window is seen over the desktop: a mid grey stands for it.
    QImage picture(window->size(), QImage::Format_RGB32);
    // Filled before painting, so transparent parts of the grab blend over mid grey.
    picture.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter painter(&picture);
        // The grab is scaled to the window's logical size so that a high-density grab lines up
        // with widget coordinates.
        painter.drawPixmap(0, 0, window->grab().scaled(window->size()));
    }
    QList<TextPlace> places;
    // A menu window reads its rows from the action geometry, inset 4 px at the sides and 2 px at
    // top and bottom. Invisible, separator, disabled, empty and icon rows are left out.
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (QAction *action : menu->actions()) {
            // The row under the pointer is in the desktop theme's own highlight pair, which the
            // client does not choose; the other rows still show any colour of ours on the menu.
            if (action->isVisible() && !action->isSeparator() && action->isEnabled() && !action->text().isEmpty()
                && action->icon().isNull() && action != menu->activeAction())
                places.append({menu->actionGeometry(action).adjusted(4, 2, -4, -2),
                               u"%1 \"%2\""_s.arg(menu->title(), action->text())});
        }
    } else {
        collectTexts(window, window, places);
        // The user menu open over the page hides what lies under it; its own entries are read.
        for (QWidget *menu : window->findChildren<QWidget *>(u"functionMenu"_s)) {
            if (!menu->isVisible())
                continue;
            // Page texts under the open menu are dropped wherever they meet its rectangle. Its own
            // texts are then collected with it passed as entered, so covers() does not skip it.
            const QRect over(menu->mapTo(window, QPoint()), menu->size());
            places.removeIf([&](const TextPlace &place) { return place.rect.intersects(over); });
            collectTexts(menu, window, places, menu);
        }
    }
    for (const TextPlace &place : std::as_const(places)) {
        QRgb background = 0;
        QRgb ink = 0;
        const double contrast = renderedContrast(picture, place.rect, &background, &ink);
        // VELORA_LAYOUT_CONTRASTS=1 lists every text's measure, for a look at the margins.
        if (qEnvironmentVariableIsSet("VELORA_LAYOUT_CONTRASTS"))
            qInfo().noquote() << u"contrast %1:1 (%2 on %3): "_s.arg(contrast, 0, 'f', 2).arg(hex(ink), hex(background))
                    + place.where;
        // Texts below 4.5:1 are reported; the line names the measured ink and background colours.
        if (contrast < 4.5)
            out << u"contrast %1:1 (%2 on %3): "_s.arg(contrast, 0, 'f', 2).arg(hex(ink), hex(background))
                    + place.where;
    }
    // Different places can give identical lines, such as two cells with the same text in one view,
    // since both are described by the viewport; duplicates are collapsed.
    out.removeDuplicates();
    return out;
}

QStringList outsideFindings(QWidget *window, const QRect &area)
{
    QStringList out;
    // The window's frame, decorations included, must fit inside `area`, which is taken in global
    // coordinates.
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        out << u"window past the screen's available area (%1,%2 %3x%4 in %5x%6): "_s.arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(area.width())
                    .arg(area.height())
                + describe(window, window->windowTitle());
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Only visible, non-window children outside scrolled views are judged, by the visible part
        // of each mapped to global coordinates. Only buttons, labels, line edits and combo boxes
        // are reported.
        if (!child->isVisible() || child->isWindow() || insideScrolledView(child))
            continue;
        const QRect shown = child->visibleRegion().boundingRect();
        if (shown.isEmpty())
            continue;
        const QRect global(child->mapToGlobal(shown.topLeft()), shown.size());
        if (!area.contains(global)
            && (qobject_cast<QAbstractButton *>(child) || qobject_cast<QLabel *>(child)
                || qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)))
            out << u"control past the screen's available area: "_s + describe(child, textOf(child));
    }
    return out;
}

QString serverMarker()
{
    // The checks above search texts for this marker. It holds both tags and an "&", so it changes
    // visibly when shown as rich text or as a mnemonic text.
    return u"<i>R&D</i>"_s;
}

QStringList findings(QWidget *window)
{
    QStringList out;
    // Runs the layout checks over the window's tree; the contrast and screen-edge checks are
    // separate entry points.
    walk(window, out);
    out.removeDuplicates();
    return out;
}

} // namespace VLLayoutCheck
