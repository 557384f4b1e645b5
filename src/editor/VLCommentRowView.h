#pragma once

#include "VLTextView.h"

#include "app/l10n/VLLocalizable.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class VLCommentRowView;

namespace Ui {
class VLCommentRowView;
}

class VLCommentRowViewDelegate
{
public:
    virtual ~VLCommentRowViewDelegate() = default;
    virtual void addCommentRowViewWith(VLCommentRowView *rowView) = 0;
    virtual void deleteCommentRowViewWith(VLCommentRowView *rowView) = 0;
};

// One comment of a comment area: its text, its date line, the add-comment link and a delete button.
class VLCommentRowView : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLCommentRowView)
public:
    explicit VLCommentRowView(QWidget *parent = nullptr);
    ~VLCommentRowView() override;
    static VLCommentRowView *createCommentRowView(QWidget *parent = nullptr);

    VLTextView *contentTextView() const;
    QLabel *dateLabel() const;
    QPushButton *addCommentButton() const;
    QPushButton *deleteButton() const;
    // Not owned.
    VLCommentRowViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLCommentRowViewDelegate *delegate) { m_delegate = delegate; }

    // Content as plain text and "<Date>    <date and time>".
    void fill(const QString &content, const QString &serverDate);

    void addCommentButtonAction();
    void deleteButtonAction();

private:
    std::unique_ptr<Ui::VLCommentRowView> m_ui;
    VLCommentRowViewDelegate *m_delegate = nullptr;
};
