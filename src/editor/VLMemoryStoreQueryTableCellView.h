#pragma once

#include "app/util/VLStringUtils.h"

#include <QColor>
#include <QWidget>

// A text whose hits are drawn red, wrapped as the sentence pages wrap (VLTextWrap). The text is never read as markup.
class VLHighlightedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit VLHighlightedLabel(QWidget *parent = nullptr);

    void setHighlightedText(const VLUtils::VLHighlightedText &text);
    const VLUtils::VLHighlightedText &highlightedText() const { return m_text; }
    QString text() const { return m_text.text; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    VLUtils::VLHighlightedText m_text;
    QColor m_color;
};

// The cell of a memory search result: one sentence with its hits marked. The memory query panel
// and the sentence-pair page put one in each text cell.
class VLMemoryStoreQueryTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit VLMemoryStoreQueryTableCellView(QWidget *parent = nullptr);

    // The identifier hosts make these cells under.
    static QString identifier() { return QStringLiteral("VLMemoryStoreQueryTableCellView"); }
    // A new cell, as the form of the class builds it.
    static VLMemoryStoreQueryTableCellView *nib(QWidget *parent = nullptr);

    VLHighlightedLabel *contentLabel() const { return m_contentLabel; }
    // Shows a server text whose hits are marked with "<em>" and "</em>".
    void setServerText(const QString &text);

private:
    VLHighlightedLabel *m_contentLabel = nullptr;
};
