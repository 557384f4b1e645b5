#pragma once

#include "app/l10n/VLLocalizable.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

// The waiting overlay: a spinner and a status text over a view, which takes no input while it
// is covered. There is one shared overlay; showing it again moves it to the new view with the
// new text. It is a child of the view it covers, so it never outlives it.
class ProgressOverlay final : public QWidget, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(ProgressOverlay)
public:
    // The status text is the lookup of `localizedKey` (this class's table, the global one, the key).
    static ProgressOverlay *showWaitingHUDFromView(QWidget *view, const QString &localizedKey);
    // The same with "HUD_waiting".
    static ProgressOverlay *showWaitingHUDFromView(QWidget *view);
    // Hides the shared overlay, whoever showed it.
    static void dismiss();
    // The shared overlay; null when none exists (never shown, or its view is gone).
    static ProgressOverlay *sharedOverlay();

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
    void cover(QWidget *view, const QString &text);
    void uncover();
    bool blocks(QObject *target) const;

    QString m_statusText;
    QBasicTimer m_spinTimer;
    int m_spinStep = 0;
    bool m_filtering = false;
};
