/*
 * Builds a pager bar of previous, numbered and next buttons, a page count, a go-to field and a
 * page-size combo box, leaving the page arithmetic to VLSelectTabPaging. rebuildPager makes a
 * fresh controller and swaps its view into the old one's place. Every button click goes through
 * buttonAction, which asks the paging model what the click means, retitles the numbered buttons
 * when their pages change, and tells the delegate last. A choice in the combo box reports the new
 * size without touching the selection.
 */
#include "VLSelectTabController.h"

#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLOnlyIntegerValueFormatter.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "ui_VLSelectTabController.h"

#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dynamic property that carries each button's tag, which is the page number on numbered
// buttons and a control tag on the others.
const char *const tagProperty = "vlTag";

// The design's light blue read 2.3:1 on the page: the palette's blue for text.
QColor titleColor()
{
    return VLPalette::accentText();
}

constexpr qint32 titleFontSize = 12;
constexpr int controlWidth = 65;
constexpr int controlHeight = 20;

// Hidden controls keep their place, so the numbered buttons stay where they were.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QLabel *makeLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // The desktop's font may be taller than the design's row.
    label->setFixedHeight(qMax(controlHeight, label->sizeHint().height()));
    // Fixed to its text's width so the bar's layout does not stretch it.
    label->setFixedWidth(label->sizeHint().width());
    keepPlaceWhenHidden(label);
    return label;
}

} // namespace

VLSelectTabController::VLSelectTabController(QObject *parent) : VLBasicViewController(parent) {}

VLSelectTabController::~VLSelectTabController() = default;

VLSelectTabController *VLSelectTabController::rebuildPager(VLSelectTabController *old,
                                                           VLSelectTabControllerDelegate *delegate, qint64 pageSize,
                                                           qint64 recordCount, qint64 page, bool isHiddenGoto,
                                                           QObject *parent, QBoxLayout *place)
{
    // The new pager's parent is the given one, or else the old pager's parent.
    auto *pager = new VLSelectTabController(parent ? parent : (old ? old->parent() : nullptr));
    // Pages are counted before the view loads, because viewDidLoad builds nothing when there are
    // none.
    pager->calculatePagesWithPageSize(pageSize, recordCount);
    pager->setIsHiddenGoto(isHiddenGoto);
    pager->setDelegate(delegate);
    // Asking for the view builds it now, so the combo box and the buttons exist for the calls
    // below.
    QWidget *view = pager->view();
    pager->selectPageSize(pageSize);
    if (pager->paging().hasButtons()) {
        // The page is clamped to the range: page 9 of 4 pages shows 4, and page 0 shows 1.
        const qint64 shown = qBound<qint64>(1, page, pager->pages());
        pager->moveSelectPageWithIndex(shown, shown - pager->maxIndex());
    }
    if (old) {
        // The old pager is detached first, so while it lives on until its deferred delete it
        // reports nothing.
        old->setDelegate(nullptr);
        if (QWidget *oldView = old->isViewLoaded() ? old->view() : nullptr) {
            QWidget *holder = oldView->parentWidget();
            if (holder && holder->layout() && holder->layout()->indexOf(oldView) >= 0) {
                // replaceWidget puts the new view at the old one's index and returns the old
                // layout item, which is deleted here; the old widget itself is handled below.
                delete holder->layout()->replaceWidget(oldView, view);
            } else if (holder) {
                // A holder without a layout, or whose layout does not list the old view, gets the
                // new view at the old view's geometry.
                view->setParent(holder);
                view->setGeometry(oldView->geometry());
                view->show();
            }
            oldView->hide();
            // Unparenting takes the old view out of the holder at once instead of waiting for the
            // deferred delete.
            oldView->setParent(nullptr);
        }
        old->deleteLater();
    }
    if (place) {
        // A first pager, or one whose predecessor had no loaded view, is added to place.
        if (!view->parentWidget())
            place->addWidget(view);
        // Every pager placed this way gets the same fixed height.
        view->setFixedHeight(barHeight);
        // In a layout it would show only at the next turn of the event loop.
        if (view->parentWidget())
            view->show();
    }
    return pager;
}

void VLSelectTabController::calculatePagesWithPageSize(qint64 pageSize, qint64 recordCount)
{
    m_paging.setPages(VLSelectTabPaging::pagesFor(pageSize, recordCount));
}

qint64 VLSelectTabController::tagOf(const QAbstractButton *button)
{
    // A null button, or one without the property, reads 0.
    return button ? button->property(tagProperty).toLongLong() : 0;
}

QPushButton *VLSelectTabController::makeButton(qint64 tag, const QString &title, bool checkable)
{
    auto *button = new QPushButton(title);
    button->setProperty(tagProperty, tag);
    button->setCheckable(checkable);
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    VLButtonStyle::setTitleColor(button, titleColor(), titleFontSize);
    button->setFixedHeight(controlHeight);
    keepPlaceWhenHidden(button);
    // The button is captured, so one slot serves numbered and control buttons alike.
    connect(button, &QPushButton::clicked, this, [this, button] { buttonAction(button); });
    // 65 points where there is room, never narrower than its word.
    button->setMinimumWidth(QFontMetrics(button->font()).horizontalAdvance(title) + 12);
    // Example: a 40-point title gives a minimum of 52 and a maximum of 65; an 80-point title gives
    // 92 for both.
    button->setMaximumWidth(qMax(controlWidth, button->minimumWidth()));
    return button;
}

void VLSelectTabController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLSelectTabController>();
    m_ui->setupUi(view());
    // The page sizes the combo box offers; selectPageSize and selectedPageSize convert between
    // these strings and numbers.
    m_comboboxArray = {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")};
    const qint64 pages = m_paging.pages();
    // With no pages the bar stays empty. No combo box, field or buttons are made, and the methods
    // that check for them do nothing.
    if (pages <= 0)
        return;
    // Readies the paging model for this page count before its tags are read below.
    m_paging.build(pages);

    auto *sizeCaption = makeLabel(localizedStringForKey(QStringLiteral("ShowEachPage-2")));
    m_itemComboBox = new QComboBox;
    for (qint64 i = 0; i < numberOfItemsInComboBox(); ++i)
        m_itemComboBox->addItem(comboBoxObjectValueForItemAtIndex(i));
    // Index 1, the size 10, holds until selectPageSize picks the size in use.
    m_itemComboBox->setCurrentIndex(1);
    m_itemComboBox->setFixedHeight(26);
    m_itemComboBox->setMaximumWidth(controlWidth);
    VLTextFit::keepWheelForFocus(m_itemComboBox);
    keepPlaceWhenHidden(m_itemComboBox);
    // activated fires only on the user's choice, not on setCurrentIndex, so selectPageSize never
    // reports a new size.
    connect(m_itemComboBox, &QComboBox::activated, this, &VLSelectTabController::comboBoxWillDismiss);
    auto *sizePrompt = makeLabel(localizedStringForKey(QStringLiteral("ShowEachPage-1")));
    // On Linux Qt names a combo box by its value; its label comes by this relation.
    sizePrompt->setBuddy(m_itemComboBox);

    QPushButton *gotoButton =
        makeButton(VLSelectTabPaging::GotoTag, localizedStringForKey(QStringLiteral("AlertSureButton")), false);
    m_pageLabel = new QLineEdit(QStringLiteral("1"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // The validator limits what can be typed into the page field.
    m_pageLabel->setValidator(new VLOnlyIntegerValueFormatter(m_pageLabel));
    m_pageLabel->setFixedHeight(controlHeight);
    // Wide enough for four digits plus padding.
    m_pageLabel->setMinimumWidth(QFontMetrics(m_pageLabel->font()).horizontalAdvance(QStringLiteral("0000")) + 12);
    m_pageLabel->setMaximumWidth(controlWidth);
    // Named for what it takes, not after the page count shown before it.
    m_pageLabel->setAccessibleName(localizedStringForKey(QStringLiteral("PageNumberName")));
    keepPlaceWhenHidden(m_pageLabel);
    // The page count, placed between two localized pieces.
    m_pageCountLabel = makeLabel(QStringLiteral("%1%2%3")
                                     .arg(localizedStringForKey(QStringLiteral("TotalPage-1")))
                                     .arg(pages)
                                     .arg(localizedStringForKey(QStringLiteral("TotalPage-2"))));
    QPushButton *nextButton =
        makeButton(VLSelectTabPaging::NextTag, localizedStringForKey(QStringLiteral("NextPage")), false);

    // One width for every numbered button, wide enough for any page after a slide.
    int numberWidth = 0;
    for (qint64 tag : m_paging.tags()) {
        QPushButton *button = makeButton(tag, QString::number(tag), true);
        if (numberWidth == 0)
            numberWidth = QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("1000")) + 10;
        button->setFixedWidth(numberWidth);
        m_pageButtons.append(button);
    }
    QPushButton *previousButton =
        makeButton(VLSelectTabPaging::PreviousTag, localizedStringForKey(QStringLiteral("PreviousPage")), false);
    // The control buttons are kept apart from the numbered ones; buttonAction tells the two kinds
    // apart by membership in m_pageButtons.
    m_controlArr = {gotoButton, nextButton, previousButton};

    // Laid out from the left; the stretch pushes the bar to the right edge.
    QHBoxLayout *bar = m_ui->barLayout;
    bar->addStretch(1);
    bar->addWidget(previousButton);
    // The numbered buttons are added from the last of m_paging.tags() to the first.
    for (auto it = m_pageButtons.crbegin(); it != m_pageButtons.crend(); ++it)
        bar->addWidget(*it);
    bar->addWidget(nextButton);
    bar->addWidget(m_pageCountLabel);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(5);
    bar->addWidget(gotoButton);
    bar->addWidget(sizePrompt);
    bar->addWidget(m_itemComboBox);
    bar->addWidget(sizeCaption);

    // Checks and disables the button of the selected page.
    updateButtons();

    // Hidden controls keep their place, so only the numbered buttons show, where they would stand
    // anyway.
    if (m_isHiddenGoto) {
        for (QWidget *control :
             std::initializer_list<QWidget *>{previousButton, nextButton, gotoButton, m_pageCountLabel, m_pageLabel,
                                              sizePrompt, m_itemComboBox, sizeCaption})
            control->hide();
    }
}

void VLSelectTabController::selectPageSize(qint64 pageSize)
{
    // A size that is not offered, such as 25, leaves the combo box as it is.
    const qsizetype index = m_comboboxArray.indexOf(QString::number(pageSize));
    if (m_itemComboBox && index >= 0)
        m_itemComboBox->setCurrentIndex(int(index));
}

qint64 VLSelectTabController::selectedPageSize() const
{
    if (!m_itemComboBox)
        return 0;
    // For index -1, value gives an empty string, which reads as 0.
    return m_comboboxArray.value(m_itemComboBox->currentIndex()).toLongLong();
}

void VLSelectTabController::moveSelectPageWithIndex(qint64 index, qint64 distance)
{
    if (!m_paging.hasButtons())
        return;
    // The tags are compared before and after, so the titles are rewritten only when the set of
    // pages shown changed.
    const QList<qint64> before = m_paging.tags();
    m_paging.moveSelect(index, distance);
    if (m_paging.tags() != before)
        refreshButtonTitle();
    updateButtons();
}

void VLSelectTabController::refreshButtonTitle()
{
    const QList<qint64> &tags = m_paging.tags();
    for (qsizetype i = 0; i < m_pageButtons.size() && i < tags.size(); ++i) {
        QPushButton *button = m_pageButtons.at(i);
        button->setProperty(tagProperty, tags.at(i));
        button->setText(QString::number(tags.at(i)));
        VLButtonStyle::setTitleColor(button, titleColor(), titleFontSize);
    }
}

void VLSelectTabController::updateButtons()
{
    for (QPushButton *button : std::as_const(m_pageButtons)) {
        // The button whose tag equals the selected page is checked and disabled so it cannot be
        // clicked again; the others are enabled.
        const bool selected = tagOf(button) == m_paging.selectIndex();
        button->setChecked(selected);
        button->setEnabled(!selected);
    }
}

void VLSelectTabController::buttonAction(QAbstractButton *button)
{
    if (!button || !m_paging.hasButtons())
        return;
    auto *pushButton = qobject_cast<QPushButton *>(button);
    // An empty or non-numeric field reads as 0; the paging model decides what that means.
    const qint64 gotoValue = m_pageLabel ? m_pageLabel->text().trimmed().toLongLong() : 0;
    const QList<qint64> before = m_paging.tags();
    const std::optional<VLSelectTabPaging::Click> click =
        m_paging.click(m_pageButtons.contains(pushButton) ? VLSelectTabPaging::Kind::Page
                                                          : VLSelectTabPaging::Kind::Control,
                       tagOf(button), gotoValue);
    // No result means the click changes nothing, and the delegate hears nothing.
    if (!click) {
        // A checkable button that did nothing keeps its state.
        updateButtons();
        return;
    }
    // When the model rewrites the typed page, the field shows the rewritten number.
    if (click->rewrittenField && m_pageLabel)
        m_pageLabel->setText(QString::number(*click->rewrittenField));
    if (m_paging.tags() != before)
        refreshButtonTitle();
    updateButtons();
    // Last: the host may replace this pager.
    if (m_delegate)
        m_delegate->getProjectWith(this, click->target, selectedPageSize());
}

void VLSelectTabController::comboBoxWillDismiss(int selectedIndex)
{
    // -1 means nothing was chosen, and without a combo box there is no bar to act on.
    if (selectedIndex < 0 || !m_itemComboBox)
        return;
    // Reports the current page and the new size and leaves the buttons alone; a VLPagerHost
    // reloads from page 1 and rebuilds the pager.
    if (m_delegate)
        m_delegate->onSelectNewPageSizeWith(this, m_paging.selectIndex(),
                                            m_comboboxArray.value(selectedIndex).toLongLong());
}
