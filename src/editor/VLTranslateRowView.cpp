/*
 * Shows one memory match in a row. fill() stores the match and fits its source and target into
 * their labels. The event filter fits each label again when it is resized. The "Use" button hands
 * the match's candidate target to the delegate.
 */
#include "VLTranslateRowView.h"

#include "ui_VLTranslateRowView.h"

#include "VLAlignmentTextFieldCell.h"

#include "app/ui/VLBasicTableController.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLTextFit.h"

#include <QEvent>

#include <algorithm>

VLTranslateRowView::VLTranslateRowView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::VLTranslateRowView>())
{
    m_ui->setupUi(this);
    m_ui->responseButton->setText(localizedStringForKey(QStringLiteral("Use")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->responseButton);
    connect(m_ui->responseButton, &QPushButton::clicked, this, &VLTranslateRowView::onResponseAction);
    // The texts take the room the row has; they never size the row.
    for (QLabel *label : {m_ui->srcTextfield, m_ui->tgtTextField}) {
        // Wrapping stays off until fitText() finds that the label can wrap the text itself.
        label->setWordWrap(false);
        QSizePolicy policy = label->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
        label->installEventFilter(this);
    }
}

VLTranslateRowView::~VLTranslateRowView() = default;

VLTranslateRowView *VLTranslateRowView::createTranslateRowView(QWidget *parent)
{
    return new VLTranslateRowView(parent);
}

QLabel *VLTranslateRowView::srcTextfield() const
{
    return m_ui->srcTextfield;
}

QLabel *VLTranslateRowView::tgtTextField() const
{
    return m_ui->tgtTextField;
}

QLabel *VLTranslateRowView::memoryNameLabel() const
{
    return m_ui->memoryNameLabel;
}

QLabel *VLTranslateRowView::scoreLabel() const
{
    return m_ui->scoreLabel;
}

QPushButton *VLTranslateRowView::responseButton() const
{
    return m_ui->responseButton;
}

void VLTranslateRowView::fill(const VLSentenceMatch &match)
{
    // The stored match is what later resizes refit from and what "Use" passes on.
    m_match = match;
    fitText(m_ui->srcTextfield, match.ConvertedText);
    fitText(m_ui->tgtTextField, match.CandidateTgt);
    VLTextFit::setElidedText(m_ui->memoryNameLabel, localizedStringForKey(QStringLiteral("MemoryName")) + match.Memory);
    // Reads as the localized score title, a colon, then the score as returnNewScoreString() writes
    // it.
    m_ui->scoreLabel->setText(QStringLiteral("%1:%2").arg(localizedStringForKey(QStringLiteral("TableScore")),
                                                          VLBasicTableController::returnNewScoreString(match.Score)));
}

void VLTranslateRowView::onResponseAction()
{
    // Without a delegate, a click does nothing.
    if (m_delegate)
        m_delegate->onVLTranslateRowViewDelegateWith(this, m_match.CandidateTgt);
}

bool VLTranslateRowView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_ui->srcTextfield)
            fitText(m_ui->srcTextfield, m_match.ConvertedText);
        else if (watched == m_ui->tgtTextField)
            fitText(m_ui->tgtTextField, m_match.CandidateTgt);
    }
    // The filter only watches resizes; every event still goes on to the label.
    return QWidget::eventFilter(watched, event);
}

void VLTranslateRowView::fitText(QLabel *label, const QString &text)
{
    const QRect room = label->contentsRect();
    // An empty contents rect means there is no room to measure yet.
    if (room.width() <= 0 || room.height() <= 0) {
        // Not laid out yet: the first resize fits it.
        label->setText(text);
        label->setToolTip(QString());
        return;
    }
    const QStringList lines = VLAlignmentTextFieldCell::visibleLines(text, label->font(), room.width(), room.height());
    QString plain = text;
    plain.remove(QLatin1Char('\n'));
    // True when nothing was cut. For example, "ab cd" split into "ab " and "cd" joins back to the
    // text without its newlines.
    const bool whole = lines.join(QString()) == plain;
    // Broken only between words, the label wraps the text itself just the same.
    const bool betweenWords = std::all_of(lines.begin(), lines.end() - std::min<qsizetype>(1, lines.size()),
                                          [](const QString &line) { return line.isEmpty() || line.back().isSpace(); });
    // Only uncut text broken at blanks is left to the label's own wrapping; anything else is shown
    // as the fitted lines with wrapping off.
    const bool wraps = whole && betweenWords;
    label->setWordWrap(wraps);
    // The blank at a break is not drawn, and must not count against the room.
    QStringList shownLines = lines;
    for (QString &line : shownLines) {
        // Trailing blanks are dropped from each fitted line before the lines are joined with
        // newlines.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    const QString shown = wraps ? text : shownLines.join(QLatin1Char('\n'));
    // The text is set only when it changed, so an unchanged fit does not lay the label out again.
    if (label->text() != shown)
        label->setText(shown);
    // The tooltip holds the full text only when part of it is cut.
    label->setToolTip(whole ? QString() : VLTextFit::plainToolTip(text));
}
