#pragma once

#include "VLSentencePage.h"

#include "app/l10n/VLLocalizable.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class VLTranslateRowView;

namespace Ui {
class VLTranslateRowView;
}

class VLTranslateRowViewDelegate
{
public:
    virtual ~VLTranslateRowViewDelegate() = default;
    virtual void onVLTranslateRowViewDelegateWith(VLTranslateRowView *rowView, const QString &text) = 0;
};

// One memory match under a sentence: its source and target, the memory's name, the score
// and the "use" button.
class VLTranslateRowView : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLTranslateRowView)
public:
    explicit VLTranslateRowView(QWidget *parent = nullptr);
    ~VLTranslateRowView() override;
    static VLTranslateRowView *createTranslateRowView(QWidget *parent = nullptr);

    QLabel *srcTextfield() const;
    QLabel *tgtTextField() const;
    QLabel *memoryNameLabel() const;
    QLabel *scoreLabel() const;
    QPushButton *responseButton() const;
    // Not owned.
    VLTranslateRowViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLTranslateRowViewDelegate *delegate) { m_delegate = delegate; }

    void fill(const VLSentenceMatch &match);
    void onResponseAction();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text in the lines the label has room for; cut, the last ends with "…" and the whole
    // text is the tooltip.
    static void fitText(QLabel *label, const QString &text);

    std::unique_ptr<Ui::VLTranslateRowView> m_ui;
    VLSentenceMatch m_match;
    VLTranslateRowViewDelegate *m_delegate = nullptr;
};
