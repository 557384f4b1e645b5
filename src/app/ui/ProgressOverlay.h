#pragma once

#include "app/l10n/VLLocalizable.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

// The waiting overlay: a spinner and a status text over a view, which takes no input while it
// is covered. Each view has its own overlay, so one window's run ending never uncovers another
// window whose run goes on. It is a child of the view it covers, so it never outlives it.
class ProgressOverlay final : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(ProgressOverlay)
public:
    // The status text is the lookup of `localizedKey` (this class's table, the global one, the key).
    static ProgressOverlay *showWaitingHUDFromView(QWidget *view, const QString &localizedKey);
    // The same with "HUD_waiting".
    static ProgressOverlay *showWaitingHUDFromView(QWidget *view);
    // Uncovers that view alone; other views stay covered.
    static void dismissFromView(QWidget *view);
    // Uncovers every view. Only for the start-up chain, which runs before any window shows one.
    static void dismiss();
    // The view's own overlay; null when it never had one.
    static ProgressOverlay *overlayForView(const QWidget *view);

    QString statusText() const { return m_statusText; }
    QWidget *coveredView() const { return parentWidget(); }
    bool isCovering() const { return isVisible(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    explicit ProgressOverlay(QWidget *view);
    static ProgressOverlay *overlayMadeForView(QWidget *view);
    void cover(const QString &text);
    void uncover();
    bool blocks(QObject *target) const;

    QString m_statusText;
    QBasicTimer m_spinTimer;
    int m_spinStep = 0;
    bool m_filtering = false;
};
