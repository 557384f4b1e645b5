#pragma once

#include "app/ui/VLBasicViewController.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class VLHomePromptMaskViewController;
}

// The first-use guide over the home window: a dark veil with the guide drawn in an image, a
// do-not-show-again mark and a confirm button. Shown at most once per run, and only while the
// user has not asked never to see it again. While it shows it keeps the focus, so what it
// covers takes no keys; Return and Escape close it as its button does.
class VLHomePromptMaskViewController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLHomePromptMaskViewController)
public:
    explicit VLHomePromptMaskViewController(QObject *parent = nullptr);
    ~VLHomePromptMaskViewController() override;

    // The first call of the run makes the one mask and shows it over the view; later calls do
    // nothing, also when the setting kept the first from showing. The mask lives as long as
    // that view.
    static void showPromptInView(QWidget *view);
    // The mask of the run; null before the first showPromptInView and once its view is gone.
    static VLHomePromptMaskViewController *sharedMask();
    // Tests only: the next showPromptInView is the run's first again.
    static void resetForTesting();

    void showInView(QWidget *view);
    bool isShown() const { return isShowUpInCurrentView(); }

    bool selected() const { return m_selected; }
    void updateDisplay();
    void onNeedNotPromptAgainButtonAction();
    void onHadReadButtonAction();

    QLabel *imageView() const;
    QPushButton *confirmButton() const;
    QPushButton *needNotPromptAgainButton() const;
    int needNotPromptAgainButtonLeft() const { return m_needNotPromptAgainButtonLeft; }
    // The index of maskImageList on show.
    int displayedImageIndex() const { return m_selected ? 1 : 0; }
    QStringList maskImageNames() const { return m_maskImageNames; }

    // One callout of the guide, in the mask's coordinates: its text in a box, and an arrow from
    // the box to the control it explains, placed from that control as it is laid out now.
    struct Callout
    {
        QString text;
        QRect target;
        QRect box;
        QPoint arrowStart;
        QPoint arrowEnd;
    };
    // The callouts whose controls are shown in the window under the mask.
    QList<Callout> callouts();

protected:
    void viewDidLoad() override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void pinToHost();
    void placeControls();
    QRect targetRect(const QList<QWidget *> &widgets);

    std::unique_ptr<Ui::VLHomePromptMaskViewController> m_ui;
    bool m_selected = false;
    QStringList m_maskImageNames;
    QList<QIcon> m_maskImageList;
    int m_needNotPromptAgainButtonLeft = 0;
    QPointer<QWidget> m_covered;
    QPointer<QWidget> m_callouts;
};
